// The run snapshot from outside: hostile files are refused whole and kept
// aside; the header follows the live player down; nothing is written in
// co-op or with the console allowed.
#include "coop/coop_kinds.h"
#include "flow/make_game.h"
#include "run/snapshot_fixture.h"
#include "weapons/wep_pickup.h"
#include "world/drops.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hvx::test {
namespace {

// Makes one valid snapshot by playing a short run, then derives altered files from it by unpacking
// its six texts, replacing one and packing them again. The altered files go either to scrGameLoad
// in a prepared game or into the data folder before a boot, and the tests compare state, messages
// and files afterwards. The later tests write snapshots through room ends instead and read them
// back. The valid bytes are built on the first call and shared by the tests after that.
std::string good_snapshot() {
    static const std::string bytes = [] {
        TempDir dir;
        save_a_run(dir.path().string(), [](GameWorld& gw, GameCont& gc, Player&) {
            // The mutation and the player record give the cases real content to alter: edits of
            // text 4 reach into record "0".
            gc.skills.add(3);
            gw.uc()->playerinstances = Value::parse(R"({"0":{"index":0,"race":1,"skin":0,"cwep":1,"hp":8,"randchar":0}})");
        });
        return read_file(dir.file("gamestate.dat"));
    }();
    return bytes;
}

// The good snapshot with text n (1-6) changed.
std::string with_text(std::size_t n, const std::function<void(Value&)>& change) {
    // Texts are counted from 1 and the vector from 0, hence n - 1. The other five keep their exact
    // text, so a refusal can only come from the changed one.
    SnapshotTexts texts = unpacked(good_snapshot());
    Value v = Value::parse(texts[n - 1]);
    change(v);
    texts[n - 1] = value_dump(v);
    return packed(texts);
}
// Takes the text as it stands, for input that a parsed Value could not be dumped to, such as JSON
// cut off after "area": or the number 1e999.
std::string with_raw_text(std::size_t n, const std::string& raw) {
    SnapshotTexts texts = unpacked(good_snapshot());
    texts[n - 1] = raw;
    return packed(texts);
}

// What a restore could touch, to see that a refused one touched nothing.
Value run_state(GameWorld& gw) {
    Game& g = gw.g();
    Value v = Value::object();
    v["run"] = fields_write(*gw.world.first<GameCont>());
    v["player"] = fields_write(*gw.world.first<Player>());
    // With the generator's state included, even a single random draw during a refused load would
    // show up as a difference.
    v["rng"] = g.rng.rng_state_value();
    v["seed"] = g.rng.seed();
    v["globals"] = {g.load.index, g.is_server, g.time, g.crownpick, drop_globals(gw.world).party_gun_dropped, g._KeyCont.players};
    v["uc"] = {gw.uc()->daily_run, gw.uc()->weekly_run, gw.uc()->playerinstances};
    v["pickups"] = gw.world.count<WepPickup>();
    return v;
}

// The dispatcher's restore of `file` into a fresh run record and player.
struct Restore {
    // Declared before gw because members are built in order and gw needs the path; the folder is
    // also removed only after the game is gone.
    TempDir dir;
    GameWorld gw{dir.path().string()};
    explicit Restore(const std::string& file, const std::function<void(GameWorld&)>& before = {}) {
        gw.start();
        gw.frame();
        gw.world.create<GameCont>(0, 0);
        gw.world.create<Player>(0, 0);
        if (before) before(gw);
        // Written after the boot and its first frame, so the start-up offer does not meet the file
        // and the test's own scrGameLoad call is the first to read it.
        write_file(dir.file("gamestate.dat"), file);
    }
};

TEST(Snapshot, HostileSnapshotsAreRefusedKeptAsideAndChangeNothing) {
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    // 16 << 20 is 16777216 zero bytes, four times the 4194304 limit, yet they compress to a small
    // file. The size therefore has to be caught while inflating, not from the file's length.
    const std::string bomb = as_text(zlib_compress(as_bytes(std::string(std::size_t(16) << 20, '\0'))));
    SnapshotTexts five = unpacked(good_snapshot());
    five.pop_back();
    const Case cases[] = {
        {"not zlib", "plain text, no stream", "the file is not one whole zlib stream"},
        {"five texts", packed(five), "text 6 of 6 is missing"},
        {"bad JSON", with_raw_text(3, R"({"area":)"), "text 3 is not JSON"},
        {"a global \"gamepath\"", with_text(2, [](Value& v) { v["gamepath"] = "/etc/"; }),
         "the globals: unknown member \"gamepath\""},
        {"index 7", with_text(2, [](Value& v) { v["index"] = 7; }), "the globals: index out of range"},
        {"seed -1", with_text(2, [](Value& v) { v["seed"] = -1; }), "the globals: rng_state, seed or custom_seed"},
        {"area 55", with_text(3, [](Value& v) { v["area"] = 55; }), "the run state: area"},
        {"weapon 200", with_text(5, [](Value& v) { v["wep"] = 200; }), "the local player: wep"},
        {"non-finite ammunition", with_raw_text(5, R"({"ammo":[999,1e999,0,0,0,0]})"), "text 5 is not JSON"},
        {"repeated mutations", with_text(3, [](Value& v) { v["skills"] = "[3,3]"; }), "the run state: skills"},
        {"an inflation bomb", bomb, "the file is not one whole zlib stream of at most 4194304 bytes"},
        {"a header without health", with_text(1, [](Value& v) { v.erase("hp"); }), "the header: no hp"},
        {"a route shorter than its count", with_text(3, [](Value& v) { v["waypoints"] = 50; }),
         "the run state: the route"},
        {"a record under another slot", with_text(4, [](Value& v) { v["0"]["index"] = 2; }),
         "player record 0: index out of range"},
        {"a record's start weapon past the table", with_text(4, [](Value& v) { v["0"]["cwep"] = 126; }),
         "player record 0: cwep out of range"},
        {"too many carried weapons", with_text(6, [](Value& v) { v = Value(std::vector<int>(300, 1)); }),
         "the carried weapons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Restore r(c.file);
            GameWorld& gw = r.gw;
            // Taken after the run record and player exist, since run_state dereferences both, and
            // before the load, so both sides of the comparison come from the same game.
            const Value before = run_state(gw);
            EXPECT_FALSE(scrGameLoad(gw.world));
            ASSERT_EQ(gw.g().messages.size(), 1u);
            // rfind with position 0 matches only at the start, so the message must begin with this
            // reason but may carry more detail after it.
            EXPECT_EQ(gw.g().messages[0].rfind("Exception handled:\n\nFailed to load gamestate:\n" +
                                                   std::string(c.reason),
                                               0),
                      0u)
                << gw.g().messages[0];
            EXPECT_EQ(run_state(gw), before);
        }
        {
            // The offer at start-up: reported, kept aside, the boot goes on.
            TempDir dir;
            // Here the file is in place before the game starts, so the boot itself finds it.
            write_file(dir.file("gamestate.dat"), c.file);
            GameWorld gw(dir.path().string());
            gw.start();
            gw.frames(3);
            EXPECT_FALSE(std::filesystem::exists(dir.file("gamestate.dat")));
            // The bytes survive unchanged under the m_ name, while the original name is freed, so
            // the next start does not meet the same file again.
            EXPECT_EQ(read_file(dir.file("m_gamestate.dat")), c.file);
            ASSERT_EQ(gw.host.shown.size(), 1u);
            EXPECT_NE(gw.host.shown[0].find(c.reason), std::string::npos) << gw.host.shown[0];
            EXPECT_EQ(gw.world.room(), gw.world.room_index("romGame"));
            // A valid file leaves a MakeGame standing at this stage; a refused one must not.
            EXPECT_FALSE(gw.world.exists<MakeGame>());
        }
    }
}

TEST(Snapshot, RecordsMayStartWithAnyStartWeapon) {
    // 125 is the last value before the refused 126 of the case table, and 255 is accepted although
    // it lies above that bound. A plain upper limit on cwep would fail one of the two.
    for (double cwep : {0.0, 1.0, 125.0, 255.0}) {
        SCOPED_TRACE(cwep);
        Restore r(with_text(4, [&](Value& v) { v["0"]["cwep"] = cwep; }));
        ASSERT_TRUE(scrGameLoad(r.gw.world)) << r.gw.g().messages.front();
        EXPECT_EQ(r.gw.uc()->playerinstances["0"]["cwep"], cwep);
    }
}

TEST(Snapshot, ARestoredPlayersSkillTextsAreInTheGamesLanguage) {
    // The language is set before the load because the restore fills in the skill texts; the locale
    // table maps the English text to its translation.
    Restore r(good_snapshot(), [](GameWorld& gw) {
        gw.uc()->AllLocales["xx"] = Value::object({{"WATER BOOST", "AGUA"}});
        gw.g().locale_code = "xx";
    });
    ASSERT_TRUE(scrGameLoad(r.gw.world));
    const Player& p = *r.gw.world.first<Player>();
    ASSERT_EQ(p.race, character::fish);
    EXPECT_EQ(p.mutations.row(mutation::halvorax_butt)->skill_text, "AGUA");
}

TEST(Snapshot, TheOfferLeavesTheFileAsItIs) {
    TempDir dir;
    write_file(dir.file("gamestate.dat"), good_snapshot());
    GameWorld gw(dir.path().string());
    gw.start();
    // Thirty frames pass with the offer unanswered, enough to show that merely presenting it
    // neither consumes nor rewrites the file.
    gw.frames(30);
    ASSERT_TRUE(gw.world.exists<MakeGame>());
    EXPECT_EQ(read_file(dir.file("gamestate.dat")), good_snapshot());
}

TEST(Snapshot, LaterRoomEndsLowerTheHeaderOnly) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    GameCont* gc = gw.world.create<GameCont>(0, 0);
    Player* p = gw.world.create<Player>(0, 0);
    p->hp = 8, p->spirit = 1;
    p->ammo = {999, 30, 10, 0, 0, 0};
    // Marks the room end as a portal's, which makes the restart below write a full snapshot.
    gc->level_end = 1;
    gw.world.room_restart();
    gw.frame();
    const std::string saved = read_file(dir.file("gamestate.dat"));
    EXPECT_EQ(snapshot_text(saved, 1)["hp"], 8);
    // A room end without a portal (the detour into the crib) finds less.
    p->hp = 3, p->spirit = 0;
    // One ammunition count rises and one falls, so the header must take the lower of each pair:
    // min(30, 40) is 30 and min(10, 2) is 2, giving [999,30,2,0,0,0].
    p->ammo = {999, 40, 2, 0, 0, 0};
    // level_end is not set again, so this room end only lowers the header.
    gw.world.room_restart();
    gw.frame();
    const std::string lowered = read_file(dir.file("gamestate.dat"));
    const Value header = snapshot_text(lowered, 1);
    EXPECT_EQ(header["hp"], 3);
    EXPECT_EQ(header["ammo"], Value::parse("[999,30,2,0,0,0]"));
    EXPECT_EQ(header["spirit"], 0);
    const SnapshotTexts a = unpacked(saved), b = unpacked(lowered);
    ASSERT_EQ(b.size(), 6u);
    // Starts at 1 to skip the header, the one text allowed to differ.
    for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(a[i], b[i]) << "text " << i + 1 << " stays byte for byte";
    // Health gained since does not raise it again.
    p->hp = 7;
    // The header holds 3 and the player now has 7; the lower value stays.
    gw.world.room_restart();
    gw.frame();
    EXPECT_EQ(snapshot_text(read_file(dir.file("gamestate.dat")), 1)["hp"], 3);
    // A file that cannot be read is reported and left as it is.
    write_file(dir.file("gamestate.dat"), "broken");
    gw.world.room_restart();
    gw.frame();
    EXPECT_EQ(read_file(dir.file("gamestate.dat")), "broken");
    EXPECT_TRUE(gw.has_message("Exception handled:\n\nFailed to lower the gamestate header:\nthe file is not one whole "
                               "zlib stream of at most 4194304 bytes"));
}

TEST(Snapshot, NoneInCoopOrWithTheConsoleAllowed) {
    // Each pass sets just one of the two conditions, so each must block the write by itself.
    for (bool coop : {true, false}) {
        SCOPED_TRACE(coop ? "co-op" : "console");
        TempDir dir;
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        if (coop)
            gw.world.create<CoopController>(0, 0);
        else
            gw.uc()->opt_console = 1;
        GameCont* gc = gw.world.create<GameCont>(0, 0);
        gw.world.create<Player>(0, 0);
        // The same portal end that writes a snapshot in an ordinary run, so the missing file is
        // due to the condition set above.
        gc->level_end = 1;
        gw.world.room_restart();
        gw.frame();
        EXPECT_FALSE(std::filesystem::exists(dir.file("gamestate.dat")));
        // The flag is cleared even when nothing is written, so it does not carry over to a later
        // room end.
        EXPECT_EQ(gc->level_end, 0);
    }
}

} // namespace
} // namespace hvx::test

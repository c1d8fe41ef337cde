// The run history on the real game drawn headless, from a history file
// written beforehand: its rows, pages and pictures, and what a broken or
// hand-edited file shows (nothing of what is broken) and logs.
#include "render/drawn_game.h"

#include "core/records_file.h"
#include "core/save.h"
#include "engine/data/files.h"
#include "frontend/char_select.h"
#include "frontend/daily_list.h"
#include "frontend/run_history.h"
#include "weapons/weapon_table.h"

#include <gtest/gtest.h>

#include <string>

namespace hvx::test {
namespace {

// Seven daily runs of 1-1, the run of day D made at time D, with D x 10 kills.
Value seven_days() {
    // The keys run from 1001 to 1007 and the kills from 10 to 70. The timestamps rise with the
    // day, so day 7 is the newest run.
    Value daily = Value::object();
    for (int d = 1; d <= 7; ++d)
        daily[std::to_string(1000 + d)] =
            Value{{"race", 1},    {"wep", 1},   {"bwep", 0},       {"crown", 1},
                  {"day", d},     {"month", 3}, {"timestamp", d},  {"area", 1},
                  {"subarea", 1}, {"loop", 0},  {"kills", d * 10}, {"killed_by", 385}};
    // The two totals are for daily and weekly runs, in that order. The daily total of 70 over
    // seven runs gives an average of 10. The runs' own kills add up to 280 and would give 40, so
    // the test can tell which figure the list uses.
    return Value{{"daily", daily}, {"weekly", Value::object()}, {"kills", Value::array({70, 0})}};
}

// A drawn game with its own history file. The file has to be written before the list draws its
// first frame, so open() writes it first and then creates the list; open_as() serves tests that
// have put their own bytes there.
struct History {
    DrawnGame g{false};
    World& w() { return g.world(); }
    std::string path() { return g.dir.file("dailyruns.dat"); }
    DailyList& open(const Value& file, const std::string& kind = "daily") {
        EXPECT_TRUE(struct_secure_save(path(), file));
        return open_as(kind);
    }
    DailyList& open_as(const std::string& kind) {
        DailyList* list = w().create<DailyList>(0, 0);
        // The kind is set after creation, so a test must not run a frame between the two.
        list->viewtype = kind;
        return *list;
    }
    // The texts the frame drew in white (shadows and veils left out).
    std::vector<std::string> texts(const DrawLog& log) {
        std::vector<std::string> out;
        for (const DrawCall& c : texts_in(log, c_white))
            out.push_back(c.text);
        return out;
    }
    // Looks for a part of a line, so a test need not know the whole message.
    bool logged(const std::string& part) {
        for (const std::string& l : g.gw.g().console_log.lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// The average score's line, below its label at (38, 14).
std::string average_shown(const DrawLog& log) {
    // The value is found by its place, as a text of the label's colour at the same x and 1 to 15
    // px lower. The two fallback texts show in a failed comparison whether the label or only the
    // value was absent.
    const DrawCall* label = text_of(log, "AVERAGE SCORE:");
    if (!label || label->x != 38 || label->y != 14) return "no label";
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::text && c.colour == label->colour && c.x == 38 && c.y > 14 && c.y < 30)
            return c.text;
    return "none";
}

// Compares whole texts, so looking for "70" is not satisfied by a longer text that contains it.
bool has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(RunHistory, ShowsTheNewestRunsSixToAPageAndTurnsPagesRoundAbout) {
    History h;
    DailyList& list = h.open(seven_days());
    const DrawLog& first = h.g.frame();
    auto t = h.texts(first);
    EXPECT_TRUE(has(t, "DAILY")) << "the title, away from the campfire";
    EXPECT_TRUE(has(t, "1/2"));
    // Days 7 down to 2 fill the six rows of the first page. Months count from 1, so month 3 reads
    // MAR., and the day is padded to two digits.
    for (int d = 7; d >= 2; --d)
        EXPECT_TRUE(has(t, "MAR. 0" + std::to_string(d) + " 1-1")) << d;
    EXPECT_FALSE(has(t, "MAR. 01 1-1")) << "the oldest run is on page 2";
    EXPECT_TRUE(has(t, "70")) << "the newest run's kills";
    EXPECT_EQ(average_shown(first), "10");
    const auto splats = sprites_named(first, "sprDailySplat");
    ASSERT_EQ(splats.size(), 6u);
    // Rows are 30 px apart from 48 down, and the splat sits 3 px lower. The sixth is therefore at
    // 48 + 150 + 3 = 201.
    EXPECT_EQ(splats[0].y, 48 + 3);
    EXPECT_EQ(splats[5].y, 48 + 5 * 30 + 3);
    const auto arrows = sprites_named(first, "sprDailyListArrow");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].x, h.w().gui_w / 2 - 96);
    EXPECT_EQ(arrows[1].x, h.w().gui_w / 2 + 96);
    EXPECT_TRUE(sprites_named(first, "sprDailyNoCause").empty()) << "a numeric cause shows no picture";

    h.g.gw.frame_with([](InputState& in) { in.key_down(vk::right); });
    EXPECT_EQ(list.page, 1);
    t = h.texts(h.g.frame());
    EXPECT_TRUE(has(t, "2/2"));
    EXPECT_TRUE(has(t, "MAR. 01 1-1"));
    EXPECT_EQ(sprites_named(h.g.log, "sprDailySplat").size(), 1u);
    // The key is released first so that the next key_down counts as a new press and not as the
    // same one still held.
    h.g.gw.frame_with([](InputState& in) { in.key_up(vk::right); });
    h.g.gw.frame_with([](InputState& in) { in.key_down(vk::right); });
    EXPECT_EQ(list.page, 0) << "right from the last page wraps to the first";
    // The click falls 5 px to the right of the left arrow's x. From page 0 that arrow goes to the
    // last page, which is page 1 here.
    h.g.gw.click(h.w().gui_w / 2 - 96 + 5, h.w().gui_h - 16 - 5);
    EXPECT_EQ(list.page, 1) << "the left arrow wraps the other way";

    // One page: no arrows, and the arrow keys do nothing.
    History one;
    Value few = seven_days();
    // Removing days 1 to 5 leaves two runs, which fit on one page.
    for (int d = 1; d <= 5; ++d)
        few["daily"].erase(std::to_string(1000 + d));
    DailyList& single = one.open(few);
    EXPECT_TRUE(sprites_named(one.g.frame(), "sprDailyListArrow").empty());
    one.g.gw.frame_with([](InputState& in) { in.key_down(vk::right); });
    EXPECT_EQ(single.page, 0);
}

TEST(RunHistory, ARowShowsTheRunsCharacterWeaponsCrownMutationsAndCause) {
    History h;
    const double bandit_gun = 2; // any weapon with a sprite of its own
    // The timestamps 3, 2 and 1 fix the order of the rows: the full run at 48, the run with a
    // vanished cause at 78 and the hand-edited one at 108.
    Value daily{
        {"1", Value{{"race", 2},
                    {"skin", 1},
                    {"ultra", 1},
                    {"skills", Value::array({3, 9, 1})},
                    {"patienceskill", 9},
                    {"wep", 1},
                    {"bwep", bandit_gun},
                    {"crown", 4},
                    {"day", 2},
                    {"month", 12},
                    {"timestamp", 3},
                    {"area", 3},
                    {"subarea", 2},
                    {"loop", 1},
                    {"kills", 12},
                    {"killed_by", "sprBanditBossDead"}}},
        {"2", Value{{"race", 1}, {"wep", 1}, {"timestamp", 2}, {"killed_by", "sprNoLongerThere"}}},
        // Hand-edited numbers far outside any run: shown as harmless text.
        {"3", Value{{"race", 1e300},
                    {"wep", -1e300},
                    {"bwep", 1e300},
                    {"crown", 1e300},
                    {"day", 1e300},
                    {"area", 1e300},
                    {"subarea", -1e300},
                    {"loop", 1e300},
                    {"ultra", 2},
                    {"skills", Value::array({1e300, -4, "x", 2.5})},
                    {"timestamp", 1}}},
    };
    h.open(Value{{"daily", daily}}); // no "kills": the average reads 0
    const DrawLog& log = h.g.frame();
    const double W = h.w().gui_w;
    const auto t = h.texts(log);
    EXPECT_EQ(average_shown(log), "0") << "no kill totals: an average of 0";

    // A cause given as text is taken as a sprite's name and drawn at 0.7 of its size in the run's
    // own row.
    const auto cause = sprites_named(log, "sprBanditBossDead");
    ASSERT_EQ(cause.size(), 1u);
    EXPECT_EQ(cause[0].x, W - 96);
    EXPECT_EQ(cause[0].y, 48 + 3);
    EXPECT_DOUBLE_EQ(cause[0].xscale, 0.7);
    const auto none = sprites_named(log, "sprDailyNoCause");
    // Only the second run counts here. The third has no cause at all, and that draws no picture
    // either.
    ASSERT_EQ(none.size(), 1u) << "a cause without a sprite shows the no-cause picture";
    EXPECT_EQ(none[0].y, 78 + 3);

    const auto portrait = sprites_named(log, "sprMapIconB");
    ASSERT_EQ(portrait.size(), 1u) << "the second skin's set";
    // The portrait's frame is the character's number, 2, and the skin chooses which set it comes
    // from.
    EXPECT_EQ(portrait[0].frame, 2);
    EXPECT_EQ(portrait[0].x, 14);
    const auto crowns = sprites_named(log, "sprLoadoutCrown");
    // Each of the three runs draws a crown, even the one whose crown number is absurd. The first
    // run's sits at 48 and not at 51, 3 px higher than in a row without a secondary weapon.
    ASSERT_EQ(crowns.size(), 3u);
    EXPECT_EQ(crowns[0].frame, 4);
    EXPECT_EQ(crowns[0].y, 48) << "moved up beside a secondary weapon";
    EXPECT_EQ(crowns[1].y, 78 + 3);
    // The sprite's name is looked up through the weapon table, so the test holds whatever picture
    // that weapon has.
    const std::string second = h.g.sprites.get(static_cast<int>(weapon_row(bandit_gun)->wep_sprt))->name;
    const auto behind = sprites_named(log, second);
    ASSERT_FALSE(behind.empty());
    EXPECT_EQ(behind[0].x, W / 2 + 14);

    const auto skills = sprites_named(log, "sprSkillIconHUD");
    // All three icons belong to the first run. None of the third run's entries is a usable
    // mutation: 1e300, -4, a text and 2.5 are passed over one by one.
    ASSERT_EQ(skills.size(), 3u);
    // The third run also has an ultra set, but its character is none, so only the first run's icon
    // is drawn.
    EXPECT_EQ(sprites_named(log, "sprUltraIconHUD").size(), 1u);
    EXPECT_EQ(skills[0].x, 38) << "after the ultra's icon";
    EXPECT_EQ(skills[1].frame, 9);
    const auto patience = sprites_named(log, "sprPatienceIconHUD");
    ASSERT_EQ(patience.size(), 1u);
    EXPECT_EQ(patience[0].x, skills[1].x) << "over the mutation PATIENCE gave";
    // Built from month 12, day 2, area 3, subarea 2 and loop 1. The runs with loop 0 show no L
    // part, as in "MAR. 07 1-1".
    EXPECT_TRUE(has(t, "DEC. 02 3-2 L1"));
    EXPECT_EQ(sprites_named(log, "sprDailySplat").size(), 3u);
    // The one ordinary portrait is the second run's. The first run draws from the other set, and
    // the third draws none.
    EXPECT_EQ(sprites_named(log, "sprMapIcon").size(), 1u) << "no portrait for a character that is none";
}

// Whatever is wrong with the file, the screen stays whole, shows nothing of
// the broken part, says why in the log, and the file is kept as it was.
TEST(RunHistory, ABrokenOrHandEditedFileShowsNothingOfItAndSaysWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Encodes a value properly, so the file can be decoded and is refused only for what it
    // contains. The first case skips this and fails at the decoding itself.
    auto encoded = [](const Value& v) {
        const auto b = secure_encode(v);
        return std::string(b.begin(), b.end());
    };
    const Case cases[] = {
        {"not the file's format", "certainly not zlib", "Failed to load"},
        {"not a record", encoded(Value::array({1, 2})), "is not a record of runs"},
        {"runs of the wrong kind", encoded(Value{{"daily", "lots"}, {"kills", "many"}}),
         "\"daily\" is not a record"},
        {"a run that is not a record", encoded(Value{{"daily", Value{{"77", 5}}}}),
         "daily run \"77\" is not a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History h;
        // The bytes are written directly because open() would encode them and so could not produce
        // the first case.
        write_file(h.path(), c.bytes);
        h.open_as("daily");
        const DrawLog& log = h.g.frame();
        EXPECT_TRUE(drew_text(log, "NOTHING TO SHOW... YET"));
        EXPECT_TRUE(sprites_named(log, "sprDailySplat").empty());
        EXPECT_TRUE(h.logged(c.why));
        // Opening the list must not rewrite or clear the file, so its bytes are compared with
        // those written above.
        EXPECT_EQ(file_read_text(h.path()).value_or(""), c.bytes) << "the file is left alone";
    }
}

TEST(RunHistory, OverTheCampfireItDimsTheSceneInsteadOfATitle) {
    History h;
    // The menu has to exist before the list draws, since its presence decides between the veil and
    // the title.
    h.w().create<Menu>(0, 0);
    h.open(seven_days(), "weekly");
    DrawLog log;
    // The veil darkens over several frames, so only the last frame's log is kept for the checks.
    for (int i = 0; i < 8; ++i)
        log = h.g.frame();
    EXPECT_FALSE(drew_text(log, "WEEKLY"));
    EXPECT_TRUE(drew_text(log, "NOTHING TO SHOW... YET")) << "no weekly runs yet";
    bool veil = false;
    // The veil is recognised as a black rectangle at exactly half opacity that reaches the right
    // edge of the screen. Further frames must not darken it beyond that.
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::rectangle && c.colour == c_black && c.alpha == 0.5 &&
            c.x2 >= h.w().gui_w - 1)
            veil = true;
    EXPECT_TRUE(veil) << "the veil stops at half";
}

} // namespace
} // namespace hvx::test

namespace hvx::test {
namespace {

// The end of a daily or weekly run keeps its result; the list shows it.
TEST(RunHistory, ARunsEndIsKeptOncePerImprovementAndListed) {
    DrawnGame g;
    World& w = g.world();
    UberCont& uc = g.uc();
    GameCont& gc = *g.run;
    g.add_player();
    const std::string path = g.dir.file("dailyruns.dat");
    // The run is filed under the generator's seed as text. The daily seed, 4242, is a separate
    // number that goes into the save to mark the day's run as played.
    const std::string seed = number_text(g.gw.g().rng.seed());
    // Reads the file anew at each call. A file that cannot be read gives an empty value, so the
    // checks on it fail instead of stopping the test.
    auto history = [&] { return struct_secure_load(w, path).value_or(Value()); };

    uc.daily_run = 1;
    uc.daily_seed = 4242;
    uc.continued_run = 1;
    uc.update_info = Value::object();
    // This first call must write nothing, which the next line can only tell because no history
    // file exists yet.
    scrSendDailyData(w);
    EXPECT_FALSE(file_exists(path)) << "a continued run is not recorded";
    uc.continued_run = 0;
    gc.kills = 12;
    write_file(path, "not a history"); // what does not read is kept beside the new one
    scrSendDailyData(w);
    EXPECT_EQ(file_read_text(path + ".bad").value_or(""), "not a history");
    Value h = history();
    EXPECT_EQ(value_number(h["daily"][seed]["kills"]), 12);
    EXPECT_EQ(value_number(h["kills"][0]), 12);
    EXPECT_EQ(save_get_num(w, "etc", "seed", -1), 4242) << "today's daily is played";
    // The bytes are taken before the weaker run of 5 kills is sent, so that the comparison shows
    // that nothing at all was rewritten.
    const auto bytes = file_read_text(path);
    gc.kills = 5;
    scrSendDailyData(w);
    EXPECT_EQ(file_read_text(path), bytes) << "fewer kills leave the file as it was";

    uc.weekly_run = 1;
    gc.kills = 20;
    scrSendDailyData(w);
    gc.kills = 30;
    scrSendDailyData(w);
    h = history();
    // The first weekly run adds 20. The rerun has the same seed and adds only 30 - 20 = 10, which
    // makes 30 and not 50. The daily total stays at 12, although the daily flag is still set.
    EXPECT_EQ(value_number(h["kills"][1]), 30) << "the rerun adds its gain of 10";
    EXPECT_EQ(value_number(h["kills"][0]), 12);

    w.create<DailyList>(0, 0)->viewtype = "weekly";
    const DrawLog& log = g.frame();
    EXPECT_TRUE(drew_text(log, "30"));
    // Two weekly results were sent under one seed, and the better one replaced the other, so a
    // single row is listed.
    EXPECT_EQ(sprites_named(log, "sprDailySplat").size(), 1u);
}

} // namespace
} // namespace hvx::test

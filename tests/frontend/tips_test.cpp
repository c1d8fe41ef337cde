// Loading tips: the shipped lists, the kinds by their weights, the rules
// that leave a pick empty, and the tip on the generation screen.
#include "support/build_paths.h"
#include "core/startup_harness.h"
#include "engine/data/files.h"
#include "frontend/text_assets.h"
#include "frontend/tips.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "support/rendered_game.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace hvx::test {
namespace {

// Reads from the source tree's assets, so these checks cover the files as shipped. A file that
// does not parse gives a default Value, which the ASSERTs on is_object in the test below are there
// to stop.
Value shipped(const std::string& file) {
    auto v = value_parse(read_file(std::string(::hvx::source_assets_dir()) + "/" + file));
    return v ? *v : Value();
}

// Gathers every tip line from the general, area and character lists into one vector while checking
// the sizes, then tests them all together: each must be a key of the English localisation and at
// most 40 bytes long.
TEST(Tips, TheShippedListsKeepToTheirCountsAndAreLocalisationKeys) {
    const Value tips = shipped("tips.json");
    const Value en = shipped("localizations/en.loc");
    ASSERT_TRUE(tips.is_object());
    ASSERT_TRUE(en.is_object());
    // text_lines takes an object and a member name, so a bare list is wrapped as member "l" first.
    auto lines = [&](const Value& list) { return text_lines(Value{{"l", list}}, "l"); };
    int blue = 0, empty_more = 0;
    std::vector<std::string> all;
    for (const char* list : {"general_a", "general_a_more", "general_b"})
        for (const std::string& l : lines(tips[list])) all.push_back(l);
    EXPECT_EQ(lines(tips["general_a"]).size(), 15u);
    EXPECT_EQ(lines(tips["general_a_more"]).size(), 16u);
    EXPECT_EQ(lines(tips["general_b"]).size(), 16u);
    // Adds one for each blank line. The ten blanks among sixteen also set the share of empty
    // general picks that the weights test expects, so changing the list means changing both.
    for (const std::string& l : lines(tips["general_a_more"])) empty_more += l.empty();
    for (const std::string& l : lines(tips["general_b"])) blue += l.find("@b") != std::string::npos;
    EXPECT_EQ(empty_more, 10) << "most of the further list is empty on purpose";
    EXPECT_EQ(blue, 1);

    const std::map<std::string, std::size_t> areas = {
        {"0", 2},   {"1", 7},   {"2", 7},   {"3", 7},   {"4", 6},   {"5", 6},   {"6", 3},   {"7", 2},
        {"100", 1}, {"101", 1}, {"102", 2}, {"103", 4}, {"104", 4}, {"105", 4}, {"106", 1}, {"107", 2}};
    // Upper limits by character number, 0 to 16; character 6, for instance, may have up to 16
    // normal and 9 late lines. The 0 for character 0 means it must have no normal list at all.
    // Both arrays need 17 entries, as the loop below has a fixed bound.
    const std::size_t normal[] = {0, 6, 2, 5, 6, 7, 16, 6, 7, 6, 6, 7, 6, 2, 1, 3, 1};
    const std::size_t late[] = {1, 2, 2, 3, 2, 1, 9, 2, 4, 3, 2, 3, 3, 3, 3, 5, 1};
    struct Keyed {
        const char* member;
        std::map<std::string, std::size_t> most;
    } keyed[] = {{"area", areas}, {"character", {}}, {"character_late", {}}};
    for (int c = 0; c <= 16; ++c) {
        if (normal[c]) keyed[1].most[std::to_string(c)] = normal[c];
        keyed[2].most[std::to_string(c)] = late[c];
    }
    for (const Keyed& k : keyed) {
        ASSERT_TRUE(tips[k.member].is_object()) << k.member;
        // Checks both directions: a key in the file that is not expected fails here, and the next
        // loop fails for an expected key that is missing, empty or over its limit.
        for (auto it = tips[k.member].begin(); it != tips[k.member].end(); ++it)
            EXPECT_TRUE(k.most.count(it.key())) << k.member << " " << it.key() << " is no list of the tips";
        for (const auto& [id, most] : k.most) {
            const auto got = text_lines(tips[k.member], id);
            EXPECT_GE(got.size(), 1u) << k.member << " " << id;
            EXPECT_LE(got.size(), most) << k.member << " " << id;
            for (const std::string& l : got) {
                EXPECT_FALSE(l.empty()) << k.member << " " << id;
                all.push_back(l);
            }
        }
    }
    // The cursed caves say four of the caves' lines with their words reversed.
    const auto caves = text_lines(tips["area"], "4");
    for (const std::string& l : text_lines(tips["area"], "104")) {
        std::vector<std::string> words;
        // Splits at spaces and puts each word in front of the earlier ones, so "a b c" becomes "c
        // b a". For the last word find returns npos, min turns that into the length, and the next
        // start lies past the end and stops the loop.
        for (std::size_t at = 0; at <= l.size();) {
            const std::size_t end = std::min(l.find(' ', at), l.size());
            words.insert(words.begin(), l.substr(at, end - at));
            at = end + 1;
        }
        std::string back;
        for (const std::string& w : words) back += (back.empty() ? "" : " ") + w;
        EXPECT_NE(std::find(caves.begin(), caves.end(), back), caves.end()) << l;
    }
    for (const std::string& l : all) {
        // Blank entries are allowed in the further general list and have no localisation key; the
        // area and character lists were already checked to have none.
        if (l.empty()) continue;
        EXPECT_TRUE(en.contains(l)) << l;
        EXPECT_LE(l.size(), 40u) << "fits the view on one line: " << l;
    }
    const Value tutorial = shipped("tutorial.json");
    for (const std::string& p : text_lines(tutorial, "prompts")) EXPECT_TRUE(en.contains(p)) << p;
}

// A booted game with a run and its player, as the generator finds them.
struct TipRun {
    TempDir dir;
    // Must stay below dir, whose path its initialiser uses.
    GameWorld gw{dir.path().string(), nullptr, 11};
    GameCont* gc = nullptr;
    Player* p = nullptr;
    // The defaults give every kind of tip something to say: an area, a character, a mutation, a
    // crown and a weapon in hand. Tests then take one of them away. With player false, p stays
    // null.
    explicit TipRun(bool player = true) {
        gw.start();
        gw.frame();
        gc = gw.world.create<GameCont>(0, 0);
        gc->area = 3, gc->level = 5, gc->race = 5, gc->crown = 3;
        gc->skills.add(mutation::rhino_skin);
        if (player) p = gw.world.create<Player>(10016, 10016), p->wep = 1;
    }
    // Counts n raw picks by kind. It calls scr_tip_pick and not scrTips because the latter picks
    // again when the text is empty, which would hide the empty picks and shift the shares.
    std::map<TipKind, int> kinds(int n, std::map<TipKind, int>* empty = nullptr) {
        std::map<TipKind, int> seen;
        for (int i = 0; i < n; ++i) {
            const TipPick pick = scr_tip_pick(gw.world);
            ++seen[pick.kind];
            if (empty && pick.text.empty()) ++(*empty)[pick.kind];
        }
        return seen;
    }
};

TEST(Tips, KindsFollowTheirWeightsAndEveryKindHasALine) {
    TipRun r;
    constexpr int n = 32000;
    std::map<TipKind, int> empty;
    const auto seen = r.kinds(n, &empty);
    // The weights add up to 16, so a general tip is expected in 7 of 16 picks, about 14000 of the
    // 32000, and a weapon tip in about 2000. They are doubles, which keeps weight / 16 from being
    // cut to 0.
    const std::pair<TipKind, double> weights[] = {{TipKind::general, 7}, {TipKind::area, 4}, {TipKind::character, 2},
                                                  {TipKind::weapon, 1},  {TipKind::mutation, 1}, {TipKind::crown, 1}};
    for (const auto& [kind, weight] : weights) {
        SCOPED_TRACE(static_cast<int>(kind));
        const double share = seen.count(kind) ? static_cast<double>(seen.at(kind)) / n : 0;
        EXPECT_NEAR(share, weight / 16, 0.01);
        if (kind != TipKind::general) EXPECT_EQ(empty[kind], 0) << "this run has a line of every kind";
    }
    // Only the further list's empty slots leave a general pick empty: one
    // in two lists, one in sixteen slots, ten in sixteen lines.
    EXPECT_NEAR(static_cast<double>(empty[TipKind::general]) / seen.at(TipKind::general), 0.5 / 16 * 10 / 16, 0.01);
}

// Takes away one condition per case and looks at the kind that depends on it. The kind is still
// drawn at its usual weight but has no text, so outside the general kind "can be empty" is held to
// the stricter rule that every such pick is empty.
TEST(Tips, EmptyPicksAndWhatEachRunStateAllows) {
    struct Case {
        const char* name;
        bool player;
        double level, race, crown;
        TipKind kind;      // the kind in question
        bool can_be_empty; // its picks may come out empty
        bool never_empty;  // ... or never do
    } cases[] = {
        {"no player: general only", false, 5, 5, 3, TipKind::general, true, false},
        {"level 1: no mutation tip", true, 1, 5, 3, TipKind::mutation, true, false},
        {"no crown worn: no crown tip", true, 5, 5, 1, TipKind::crown, true, false},
        {"character 0 has no normal list", true, 5, 0, 3, TipKind::character, true, false},
        {"a crown with a tip", true, 5, 5, 3, TipKind::crown, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipRun r(c.player);
        r.gc->level = c.level, r.gc->race = c.race, r.gc->crown = c.crown;
        std::map<TipKind, int> empty;
        const auto seen = r.kinds(3000, &empty);
        if (!c.player) {
            EXPECT_EQ(seen.size(), 1u);
        }
        // Guards the checks after it: with no pick of this kind, comparing zero with zero would
        // pass and prove nothing. At a weight of 1 in 16, 3000 picks give about 190.
        ASSERT_GT(seen.count(c.kind), 0u);
        if (c.kind != TipKind::general && c.can_be_empty) {
            EXPECT_EQ(empty[c.kind], seen.at(c.kind));
        }
        if (c.never_empty) EXPECT_EQ(empty[c.kind], 0);
        for (int i = 0; i < 300; ++i) EXPECT_FALSE(scrTips(r.gw.world).empty()) << "an empty pick is picked again";
    }
}

// A broken install: the file's failure is logged once; with a player the
// other kinds still speak, and without one the pick gives up.
TEST(Tips, AMissingTipFileIsReportedOnceAndNeverHangs) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player);
        TipRun r(player);
        TempDir empty;
        // The folder is swapped after the boot and before the first tip is asked for, so the boot
        // still finds its assets and only the tip list fails to load.
        r.gw.g().platform.assets_dir = empty.path().string();
        std::set<std::string> tips;
        // A set keeps just the distinct results, so being equal to {""} below means that all 50
        // calls came back empty.
        for (int i = 0; i < 50; ++i) tips.insert(scrTips(r.gw.world));
        if (player) {
            EXPECT_FALSE(tips.count("")) << "the weapon, mutation and crown tips remain";
        } else {
            EXPECT_EQ(tips, std::set<std::string>{""});
        }
        // Fifty requests must leave a single log line naming the file, so a failed load has to be
        // remembered and not tried and reported again for each tip.
        int reports = 0;
        for (const std::string& line : r.gw.g().console_log.lines()) reports += line.find("tips.json") != std::string::npos;
        EXPECT_EQ(reports, 1);
    }
}

TEST(Tips, LateInARunACharacterSometimesSpeaksItsLateLines) {
    TipRun r;
    // With no normal list for this character, any character tip that has text must come from the
    // late list, so the share of non-empty picks is exactly how often late lines are chosen: about
    // one in five. Some 2500 of the 20000 picks are of this kind.
    r.gc->race = 0; // no normal lines, one late line
    r.gc->level = 10;
    std::map<TipKind, int> empty;
    const auto seen = r.kinds(20000, &empty);
    const double spoken = 1 - static_cast<double>(empty[TipKind::character]) / seen.at(TipKind::character);
    EXPECT_NEAR(spoken, 0.2, 0.03);
}

TEST(Tips, TheSameSeedGivesTheSameTip) {
    std::vector<std::string> first;
    for (int round = 0; round < 2; ++round) {
        TipRun r;
        // Seeded after the run is built, so whatever the boot drew from the generator cannot
        // change the sequence that is compared.
        r.gw.world.rand.set_seed(99);
        std::vector<std::string> tips;
        for (int i = 0; i < 20; ++i) tips.push_back(scrTips(r.gw.world));
        if (round == 0) first = tips;
        else EXPECT_EQ(tips, first);
    }
}

// The generator picks its tip once, and its screen draws it in grey 24 px
// below the view's centre while the level builds.
TEST(Tips, TheGenerationScreenShowsItsTip) {
    RenderedGame g(R"({"game_tutorial":0})");
    g.gw.start_run();
    const GenCont* gen = g.w().first<GenCont>();
    ASSERT_NE(gen, nullptr);
    // Copied as a string so that it can be compared after the next frame with the tip of whichever
    // GenCont is then there.
    const std::string tip = gen->tip;
    EXPECT_FALSE(tip.empty());
    g.gw.frame();
    ASSERT_TRUE(g.w().exists<GenCont>());
    EXPECT_EQ(g.w().first<GenCont>()->tip, tip);
    const Image& f = g.frame();
    // A strip 14 pixels high starting 18 below the middle, which brackets the text drawn at 24.
    // Counting more than 20 pixels of the exact grey shows that text is there without depending on
    // which tip was picked.
    const Image band = f.crop(0, f.h / 2 + 18, f.w, 14);
    const Pixel grey = make_pixel(make_colour_rgb(125, 131, 141), 255);
    EXPECT_GT(std::count(band.px.begin(), band.px.end(), grey), 20);
}

} // namespace
} // namespace hvx::test

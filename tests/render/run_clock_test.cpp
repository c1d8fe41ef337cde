// The run clock and the mutation row, drawn by the run record in a real run.
#include "render/drawn_game.h"

#include "frontend/char_select.h"
#include "frontend/game_over.h"
#include "frontend/menu_gen.h"
#include "frontend/screen_kinds.h"
#include "render/run_clock.h"

namespace hvx::test {
namespace {

TEST(RunClock, ReadsMinutesSecondsAndRoundedHundredths) {
    const struct {
        double minutes, seconds, timer;
        const char* text;
    } cases[] = {
        {1, 5, 15, "01:05.50"}, {125, 0, 0, "125:00.00"}, {0, 0, 1, "00:00.03"},
        {0, 0, 2, "00:00.07"},  {0, 59, 29, "00:59.97"},  {10, 10, 3, "10:10.10"},
    };
    for (const auto& c : cases) {
        RunClockView v;
        v.minutes = c.minutes, v.seconds = c.seconds, v.timer = c.timer;
        EXPECT_EQ(run_clock_text(v), c.text);
    }
}

TEST(RunClock, ASavedRecordReadsLikeTheLiveOne) {
    // The timer here is text, which must count as 0 and not spoil the rest of the reading: the
    // clock ends in .00 while minutes and seconds come through.
    const auto record =
        value_parse(R"({"minutes":3,"seconds":9,"timer":"x","ultra":1,"race":2,"patienceskill":6})");
    // Entries are filtered one by one and the good ones keep their order. 99 is out of range,
    // "junk" is no number and 2.5 is no whole one, which leaves 6, 25 and 3.
    const auto skills = value_parse(R"([6, 25, 99, "junk", 2.5, 3])");
    const RunClockView v = run_clock_view(*record, *skills);
    EXPECT_EQ(run_clock_text(v), "03:09.00");
    EXPECT_EQ(v.ultra, 1);
    EXPECT_EQ(v.patienceskill, 6);
    EXPECT_EQ(v.skills, (std::vector<double>{6, 25, 3})) << "no mutation past 29, no text, no fraction";
    // Values that hold no record and no list are accepted too and give a view without mutations.
    EXPECT_TRUE(run_clock_view(Value(), Value()).skills.empty());
}

TEST(RunClock, StandsBottomRightAndHidesAtTheCampfireWithTheOptionOffAndDuringTheCredits) {
    const struct {
        const char* name;
        // Runs after the player is added and before the frame is drawn, so what it changes is in
        // force for the frame under test.
        std::function<void(DrawnGame&)> setup;
        bool shown;
    } cases[] = {
        {"in a level", [](DrawnGame&) {}, true},
        {"at the campfire", [](DrawnGame& g) { g.world().create<Menu>(0, 0); }, false},
        {"timer option off", [](DrawnGame& g) { g.uc().opt_timer = 0; }, false},
        {"credits showing", [](DrawnGame& g) { g.world().create<Credits>(0, 0); }, false},
        {"credits hidden", [](DrawnGame& g) { g.world().create<Credits>(0, 0)->visible = false; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps a menu, credits or option from one case out of the next.
        DrawnGame g;
        g.add_player();
        c.setup(g);
        // The clock is looked for by the start "02:07.0" because the timer may move while the
        // frame runs. Values 1 and 2 read .03 and .07 and still match; 3 reads .10 and would not.
        g.run->minutes = 2, g.run->seconds = 7, g.run->timer = 0;
        const DrawLog& log = g.frame();
        // Points into the log, so it may be used only while the log keeps its calls. Only white
        // text counts, which leaves out copies of the clock in other colours.
        const DrawCall* clock = nullptr;
        for (const DrawCall& d : log)
            if (d.kind == DrawCall::Kind::text && d.colour == c_white && d.text.starts_with("02:07.0"))
                clock = &d;
        // Checks both ways: a clock that should be hidden fails here as much as one that is
        // missing. The hidden cases then have nothing more to look at.
        ASSERT_EQ(clock != nullptr, c.shown);
        if (!clock) continue;
        // With right alignment x is the text's right edge, so the clock ends 1 px inside the
        // screen however many digits the minutes take.
        EXPECT_EQ(clock->x, g.world().gui_w - 1);
        EXPECT_EQ(clock->y, g.world().gui_h - 10);
        EXPECT_EQ(clock->halign, HAlign::Right);
        EXPECT_EQ(clock->pass, DrawPass::overlay);
    }
}

// One expected icon. The slot counts places of 16 px leftwards from the right end of the row, and
// two icons may share a slot.
struct Icon {
    const char* sprite;
    int frame;
    double slot, y;
};

// An ultra, if one is drawn, takes slot 0 and pushes the mutations one slot left. In the first
// case both ultras are set and only the co-op one shows. There PATIENCE and its pick share slot 1,
// so three mutations fill two slots, with the PATIENCE icon laid over the pick's.
TEST(MutationRow, UltraFirstThenEveryMutationNewestLeftmostPatienceCarryingItsPick) {
    const struct {
        const char* name;
        double coopultra, race, ultra, patienceskill;
        std::vector<double> skills;
        std::vector<Icon> want;
    } cases[] = {
        {"a co-op ultra takes the first slot; PATIENCE shows LUCKY SHOT",
         2,
         3,
         2,
         mutation::lucky_shot,
         {mutation::lucky_shot, mutation::patience, mutation::extra_feet},
         {{"sprUltraIconCoopHUD", 1, 0, 13},
          {"sprSkillIconHUD", 6, 1, 12},
          {"sprPatienceIconHUD", 0, 1, 12},
          {"sprSkillIconHUD", 2, 2, 12}}},
        {"a character ultra; PATIENCE with no pick yet",
         0,
         3,
         2,
         0,
         {mutation::patience, mutation::rhino_skin},
         {{"sprUltraIconHUD", 7, 0, 13}, {"sprSkillIconHUD", 25, 1, 12}, {"sprSkillIconHUD", 1, 2, 12}}},
        {"no ultra", 0, 1, 0, 0, {mutation::heavy_heart}, {{"sprSkillIconHUD", 29, 0, 12}}},
        {"an ultra the character has not", 0, 1, 3, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnGame g;
        g.add_player();
        GameCont& run = *g.run;
        run.coopultra = c.coopultra, run.race = c.race, run.ultra = c.ultra,
        run.patienceskill = c.patienceskill;
        // The order of adding decides the slots: the first mutation added stands nearest the right
        // edge.
        for (double m : c.skills)
            run.skills.add(m);
        const DrawLog& log = g.frame();
        std::vector<DrawCall> row;
        for (const char* s :
             {"sprUltraIconCoopHUD", "sprUltraIconHUD", "sprSkillIconHUD", "sprPatienceIconHUD"})
            for (const DrawCall& d : sprites_named(log, s))
                row.push_back(d);
        // Collecting by sprite name loses the order along the row, so it is rebuilt from x, right
        // to left. The sort has to be stable: the pick's icon and the PATIENCE icon have the same
        // x, and must stay in the order of the name list to match the expected row.
        std::stable_sort(row.begin(), row.end(),
                         [](const DrawCall& a, const DrawCall& b) { return a.x > b.x; });
        ASSERT_EQ(row.size(), c.want.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(row[i].sprite, c.want[i].sprite);
            EXPECT_EQ(row[i].frame, c.want[i].frame);
            // Slot 0 is centred on gui_w - 12 and slot 2 on gui_w - 12 - 32 = gui_w - 44.
            EXPECT_EQ(row[i].x, g.world().gui_w - 12 - 16 * c.want[i].slot);
            EXPECT_EQ(row[i].y, c.want[i].y);
        }
    }
}

TEST(MutationRow, StaysOnTheGameOverAndPauseScreensOnly) {
    DrawnGame g;
    g.remove_players(); // the level's next frame opens the game-over screen
    g.frame();
    g.run->skills.add(mutation::rhino_skin);
    EXPECT_TRUE(g.world().exists<GameOver>());
    EXPECT_EQ(sprites_named(g.frame(), "sprSkillIconHUD").size(), 1u);
    // With the game-over screen destroyed and the menu keeping a new one away, the game is neither
    // over nor paused, and the row must vanish although the run still has its mutation.
    for (Instance* i : g.world().snapshot(GameOver::static_type()))
        i->instance_destroy(false);
    g.world().create<Menu>(0, 0); // holds the game-over screen back
    EXPECT_TRUE(sprites_named(g.frame(), "sprSkillIconHUD").empty());
    // Only the pause flag changes here, so it alone brings the row back, even with the menu still
    // present.
    g.uc().paused = 1;
    EXPECT_EQ(sprites_named(g.frame(), "sprSkillIconHUD").size(), 1u);
}

} // namespace
} // namespace hvx::test

// Achievements (the table, the banner queue, the list), the statistics
// screen and its texts, and the gamepad over the menus.
#include "core/save.h"
#include "frontend/achievements.h"
#include "frontend/back_button.h"
#include "frontend/logo.h"
#include "frontend/menu_fixture.h"
#include "frontend/menu_options.h"
#include "frontend/options_update.h"
#include "player/player.h"
#include "support/run_start.h"
#include "frontend/stats.h"
#include "flow/gamepad_ui.h"
#include "engine/os/services.h"
#include "player/touch_controls.h"
#include "render/spiral_cont.h"
#include "run/gen_cont.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// Grants achievements, opens menu screens, feeds pad and volume events, then reads back what the
// game holds. Tests that need a world build a MenuWorld from save text, act by clicks, calls or
// stepped frames, and check the objects left in the world and the fields behind uc(). The text
// tests call the formatting functions directly with a ProgressFields. This helper gathers pointers
// to the live banners in the order the world visits them; frames destroy banners, so the tests
// call it again after stepping instead of keeping the old pointers.
std::vector<AchievementSplash*> banners(World& w) {
    std::vector<AchievementSplash*> out;
    w.with<AchievementSplash>([&](AchievementSplash& a) { out.push_back(&a); });
    return out;
}

} // namespace

// Three grants make three banners at once, but just the front one has ok set; the others wait
// behind it. The save entry for 31 is checked while its banner is still waiting, so recording a
// grant does not depend on its banner having been shown.
TEST(Achievements, BannersQueueOneAfterAnother) {
    MenuWorld mw("{\"game_tutorial\":0}");
    ASSERT_TRUE(banners(mw.w()).empty()) << "nothing to grant again at start";
    for (const int id : {30, 31, 32}) scrAchievement(mw.w(), id);
    auto b = banners(mw.w());
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->ok, 1);
    EXPECT_EQ(b[1]->ok, 0);
    EXPECT_EQ(b[2]->ok, 0);
    EXPECT_EQ(b[0]->str1, "BANDIT STOPPER");
    EXPECT_EQ(value_number(save_get_val(mw.w(), "achievement", 31, 0)), 1);
    // The title's tunnel stills the banners.
    mw.w().destroy_all(SpiralCont::static_type());
    mw.w().destroy_all(Spiral::static_type());
    // Both counts are in frames and the second starts where the first ended: the front banner
    // leaves after about 90, the next about 300 later, which leaves the one for 32. The tolerance
    // of 2 allows for the order of steps within a frame.
    const int first = mw.gw.until([&] { return banners(mw.w()).size() == 2; }, 400);
    EXPECT_NEAR(first, 90, 2);
    const int second = mw.gw.until([&] { return banners(mw.w()).size() == 1; }, 400);
    EXPECT_NEAR(second, 300, 2);
    EXPECT_EQ(banners(mw.w())[0]->achiev, 32);
    // The banner for 31 has already gone, so a repeated grant would show up as a second banner
    // here.
    scrAchievement(mw.w(), 31);
    EXPECT_EQ(banners(mw.w()).size(), 1u) << "granted once";
}

TEST(Achievements, ABannerWaitsWhileALevelIsBuiltAndNoneShowsWithTheOptionOff) {
    MenuWorld mw("{\"game_tutorial\":0}");
    scrAchievement(mw.w(), 30);
    mw.gw.start_run();
    ASSERT_TRUE(mw.w().exists<GenCont>());
    mw.gw.frames(3);
    ASSERT_EQ(banners(mw.w()).size(), 1u) << "it outlives the restart";
    ASSERT_TRUE(mw.w().exists<GenCont>());
    // Three frames have passed and the alarm still has its full starting value, so it is not
    // counting down while a GenCont exists.
    EXPECT_EQ(banners(mw.w())[0]->alarm_[0], AchievementSplash::kFirstFrames) << "held while the level is built";
    ASSERT_TRUE(mw.gw.finish_level());
    EXPECT_GE(mw.gw.until([&] { return banners(mw.w()).empty(); }, 400), 1);

    MenuWorld quiet("{\"game_tutorial\":0}");
    // The option silences the banner alone: the grant must still reach chiev_have, or turning
    // banners off would cost the player progress.
    quiet.uc().opt_achievs = 0;
    scrAchievement(quiet.w(), 33);
    EXPECT_TRUE(banners(quiet.w()).empty());
    EXPECT_EQ(quiet.uc().chiev_have[33], 1);
}

TEST(Achievements, HiddenOnesReadQuestionMarksUntilTheSeatBossFalls) {
    MenuWorld mw("{\"game_tutorial\":0}");
    // scrAchievements returns a table computed from the save as it stands, so t has to be built
    // again after the save changes; the old copy would keep its hide flags.
    AchievementTable t = scrAchievements(mw.w(), mw.uc());
    EXPECT_EQ(t.earned(), 0);
    EXPECT_EQ(t.chiev_hide[7], 1);
    EXPECT_EQ(t.chiev_hide[26], 1);
    // Written straight to the save, which avoids a banner. Entry 33 uncovers 7 but not its
    // neighbour 8, and 26 stays hidden under a condition of its own.
    save_set_val(mw.w(), "achievement", 33, 1);
    t = scrAchievements(mw.w(), mw.uc());
    EXPECT_EQ(t.chiev_hide[7], 0) << "Rebel Unlocked shows once 33 is earned";
    EXPECT_EQ(t.chiev_hide[8], 1);
    EXPECT_EQ(t.chiev_hide[26], 1) << "not every character is unlocked";
    EXPECT_EQ(t.chiev_name[7], "REBEL UNLOCKED");
    EXPECT_EQ(t.chiev_text[7], "LOOP PAST#THE HALVORAX");
}

TEST(Achievements, TheListOpensFromTheMainMenuCountsAndScrolls) {
    MenuWorld mw("{\"game_tutorial\":0}");
    mw.land();
    mw.click(*mw.w().first<ButtonAchievements>());
    AchievementsMenu* list = mw.w().first<AchievementsMenu>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->earned, 0);
    EXPECT_FALSE(mw.w().exists<MainMenuButton>());
    // One wheel step must already move the list. The 200 that follow are far more than the list
    // needs, so the final equality shows that ypos stops exactly at kScrollEnd and does not run
    // past it.
    mw.gw.frame_with([](InputState& in) { in.mouse_wheel(-1); });
    EXPECT_GT(list->ypos, 0) << "the wheel scrolls before any drag";
    for (int i = 0; i < 200; ++i) mw.gw.frame_with([](InputState& in) { in.mouse_wheel(-1); });
    EXPECT_EQ(list->ypos, AchievementsMenu::kScrollEnd);
    // The press is followed by one frame before looking, and by then both the list and its back
    // button have to be gone.
    mw.w().first<BackButton>()->press();
    mw.gw.frame();
    EXPECT_FALSE(mw.w().exists<AchievementsMenu>());
    EXPECT_FALSE(mw.w().exists<BackButton>());
}

TEST(Stats, TimeAndPercentTexts) {
    struct Case {
        std::string got, want;
    };
    // scrTime takes seconds, while scrTimeSpeedrun takes frames at 30 a second: 1965 / 30 = 65.5
    // s, hence 01:05.50. Percentages are rounded to whole numbers and padded to three digits: 14 /
    // 183 is 7.65%, written 008%.
    const Case cases[] = {
        {scrTime(59), "00:00:59"},         {scrTime(60), "00:01:00"},
        {scrTime(3600), "01:00:00"},       {scrTimeSpeedrun(1965), "01:05.50"},
        {scrTimeSpeedrun(0), "00:00.00"},  {unlock_percent(14, 183), "008%"},
        {unlock_percent(183, 183), "100%"}, {unlock_percent(15, 15), "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Stats, CharacterLinesAndTheFiringMend) {
    ProgressFields p;
    // This counter is in frames: 9000 / 30 = 300 s, shown as five minutes.
    p.ctot_uniq[3] = 9000;
    EXPECT_EQ(unique_stat_line(p, 3).label, "TELEKINESIS");
    EXPECT_EQ(unique_stat_line(p, 3).value, "00:05:00");
    // Here the counter is in frames but the time played is in seconds. 90 frames are 3 s, so 4 s
    // played gives 3 / 4 = 75% and 7 s gives 3 / 7 = 42.86%. A played time of 0 must be caught
    // before the division.
    p.ctot_uniq[7] = 90;
    p.ctot_time[7] = 0;
    EXPECT_EQ(unique_stat_line(p, 7).value, "0%") << "an older save with no time played";
    p.ctot_time[7] = 4;
    EXPECT_EQ(unique_stat_line(p, 7).value, "75%");
    p.ctot_time[7] = 7;
    EXPECT_EQ(unique_stat_line(p, 7).value, "42.86%");
    EXPECT_EQ(unique_stat_line(p, 1).label, "") << "a counter of 0 shows no line";
    EXPECT_EQ(unique_stat_line(p, 13).label, "");
}

TEST(Stats, ANewSaveAndAFullCharacter) {
    MenuWorld mw("{\"game_tutorial\":0}");
    const Progress all = overall_progress(mw.uc());
    EXPECT_EQ(all.maximum, 183);
    EXPECT_EQ(all.count, 14);
    // A copy, so filling in character 4 leaves the world's own progress alone. The crowns, the
    // skin and a cwep that differs from race_swep together make up the 15 parts of one character.
    ProgressFields p = mw.uc();
    for (int k = 1; k <= kCrownMax; ++k) p.crowngot[4][static_cast<std::size_t>(k)] = 1;
    p.cskingot[4] = 1;
    p.cwep[4] = p.race_swep[4] + 1;
    EXPECT_EQ(unlock_percent(race_progress(p, 4), 15), "100%");
}

TEST(Stats, TheScreenOpensWithItsButtonRow) {
    struct Case {
        const char* save;
        std::size_t buttons;
        double first_x;
    };
    // The three extra cgot entries add three buttons, and the row starts further left to make
    // room: 13 buttons run from 16 to 16 + 12 * 20 = 256, 16 buttons from 10 to 10 + 15 * 20 =
    // 310.
    const Case cases[] = {
        {"{\"game_tutorial\":0}", 13, 16},
        {"{\"game_tutorial\":0,\"cgot_13\":1,\"cgot_14\":1,\"cgot_15\":1}", 16, 10},
    };
    for (const Case& c : cases) {
        MenuWorld mw(c.save);
        mw.land();
        mw.click(*mw.menu_button(MainMenuChoice::stats));
        ASSERT_TRUE(mw.w().exists<DrawStats>());
        std::vector<StatChar*> row;
        mw.w().with<StatChar>([&](StatChar& b) { row.push_back(&b); });
        ASSERT_EQ(row.size(), c.buttons);
        EXPECT_EQ(row[0]->x - mw.w().view_x, c.first_x);
        EXPECT_EQ(row[1]->x - row[0]->x, 20);
        // The second button selects character 1. The locked one is pressed afterwards so that an
        // unchanged 1 proves the press was refused.
        row[1]->leftPressed();
        EXPECT_EQ(mw.w().first<DrawStats>()->select, 1);
        row[5]->leftPressed(); // a locked character
        EXPECT_EQ(mw.w().first<DrawStats>()->select, 1);
        mw.w().first<BackButton>()->press();
        mw.gw.frame();
        EXPECT_FALSE(mw.w().exists<DrawStats>());
        EXPECT_FALSE(mw.w().exists<StatChar>());
    }
}

TEST(GamepadMenus, TheMainMenuWrapsAndNeverReachesQuit) {
    MenuWorld mw(R"({"game_tutorial":0,"etc_hard":1,"options_gamepad":1})");
    mw.land();
    // Down in one frame and up in the next, so each call counts as a fresh press and not as a held
    // button.
    auto pad = [&](int b) {
        mw.gw.frame_with([&](InputState& in) { in.pad_down(b); });
        mw.gw.frame_with([&](InputState& in) { in.pad_up(b); });
    };
    EXPECT_EQ(mw.uc().gamepad_sel, 0);
    pad(gp::padu);
    EXPECT_EQ(mw.uc().gamepad_sel, 3) << "up on the first goes to the fourth";
    pad(gp::padd);
    EXPECT_EQ(mw.uc().gamepad_sel, 0);
    for (int i = 0; i < 3; ++i) pad(gp::padd);
    EXPECT_EQ(mw.uc().gamepad_sel, 3);
    EXPECT_EQ(mw.menu_button(MainMenuChoice::stats)->gpadsel, 1);
    pad(gp::padd);
    EXPECT_EQ(mw.uc().gamepad_sel, 0) << "QUIT is skipped";
    // From 0, two steps down reach entry 2, which is SETTINGS; entry 3 was shown above to be the
    // statistics.
    pad(gp::padd);
    pad(gp::padd);
    pad(gp::face1);
    EXPECT_TRUE(mw.w().exists<MenuOptions>()) << "face 1 confirms SETTINGS";
    mw.gw.frames(2);
    EXPECT_EQ(mw.uc().gamepad_sel, 0) << "no menu kind on screen";
}

TEST(GamepadMenus, VolumeKeysArriveOnePerFrame) {
    MenuWorld mw;
    mw.uc().volqueue = 1; // a phone's queue
    auto* button = mw.w().create<ButtonActive>(0, 0);
    mw.gw.frame();
    button->do_thing = 0;
    // Both events arrive between two frames. They are queued and taken one per frame, so a quick
    // press and release are not both used up in the same frame.
    mw.w().dispatch_system(SystemEvent{"volumeButtonPressed", "down"});
    mw.w().dispatch_system(SystemEvent{"volumeButtonReleased", "down"});
    EXPECT_EQ(mw.uc().volume_events.size(), 2u);
    mw.gw.frame();
    EXPECT_EQ(mw.uc().volume_events.size(), 1u);
    mw.gw.frame();
    EXPECT_TRUE(mw.uc().volume_events.empty());

    // Calls the handler directly, past the queue. The 2 is a marker: a second press that was acted
    // on would overwrite it, and the release then sets -1.
    scrHandleVolumeControl(mw.w(), "volumeButtonPressed", "down");
    button->do_thing = 2;
    scrHandleVolumeControl(mw.w(), "volumeButtonPressed", "down");
    EXPECT_EQ(button->do_thing, 2) << "held: a second press waits for the release";
    scrHandleVolumeControl(mw.w(), "volumeButtonReleased", "down");
    EXPECT_EQ(button->do_thing, -1);

    mw.uc().opt_gamepad = 1;
    mw.w().dispatch_system(SystemEvent{"volumeButtonPressed", "down"});
    EXPECT_TRUE(mw.uc().volume_events.empty()) << "dropped with the gamepad option on";
}

TEST(GamepadMenus, PhonesTakeTheVolumeKeysInARunAndGiveThemBackOnPause) {
    using Calls = std::vector<bool>;
    const struct {
        const char* name;
        bool phone;
        const char* options; // save entries
        // The expected calls to the host, in order, for a room start, for applying the options and
        // for a pause with its end. True takes the volume keys for the game, false gives them
        // back, and an empty list means the host is not called.
        Calls room, apply, pause;
    } cases[] = {
        {"desktop", false, R"("controls_volumecontrol":1)", {}, {}, {}},
        {"phone", true, R"("controls_volumecontrol":1)", {true}, {true}, {false, true}},
        {"phone, option off", true, R"("controls_volumecontrol":0)", {false}, {false}, {}},
        {"phone, gamepad", true, R"("controls_volumecontrol":1,"options_gamepad":1)", {true}, {true}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld mw(std::string(R"({"game_tutorial":0,)") + c.options + "}");
        mw.gw.g().load.pc_build = c.phone ? 0 : 1;
        // A reference to the host's own log, so each clear() below empties the log itself and the
        // next comparison sees only the calls of its own step.
        Calls& calls = mw.gw.host.volume_calls;
        EXPECT_EQ(calls.back(), false) << "the menus' rule";
        mw.to_campfire();
        ASSERT_NE(start_run_from_campfire(mw.gw, 1), nullptr);
        ASSERT_TRUE(mw.gw.finish_level());
        calls.clear();
        mw.w().room_restart();
        mw.gw.frame();
        EXPECT_EQ(calls, c.room) << "a room start with a player";
        calls.clear();
        scrOptionsUpdate(mw.uc());
        EXPECT_EQ(calls, c.apply) << "options applied";
        calls.clear();
        mw.uc().paused = 1;
        mw.gw.frames(2);
        mw.uc().paused = 0;
        mw.gw.frames(2);
        EXPECT_EQ(calls, c.pause) << "paused, then not";
    }
}

// The persistent controller's drawing in a real game: the boss card, the
// pause screen, the unlock popup, the build number or seed, the touch pause
// button, the saving icon, the side art and the mouse crosshair.
#include "render/drawn_game.h"

#include "frontend/pause_button.h"
#include "frontend/unlocks.h"
#include "run/gen_cont.h"
#include "run/run_globals.h"

namespace hvx::test {
namespace {

// The loop stores one portrait offset from the view's centre per frame, so index i is frame i + 1.
// From 320 it loses 60 a frame down to 20 at index 5, then 0.5 a frame: 20 - 30 * 0.5 = 5 at index
// 35. The three checks on indices 35 to 37 pin the turn from creeping to leaving.
TEST(BossCard, ThePortraitSlidesInCreepsAndLeavesWhileTheNameComesInAndTheCardEndsAfter40Frames) {
    DrawnGame g;
    g.add_player();
    g.hold_camera();
    UberCont& uc = g.uc();
    World& w = g.world();
    g.call_card(3);
    std::vector<double> portrait_x;
    int name_from = -1, ended_at = -1;
    const double cx = w.view_x + w.view_w / 2;
    // Five frames more than the card should last, so a card that does not end leaves ended_at at
    // -1 and fails the check instead of hanging the test. The break comes before anything is
    // recorded, which is why 40 offsets are stored while the end is seen in frame 41.
    for (int f = 1; f <= 45; ++f) {
        const DrawLog& log = g.frame();
        if (!uc.bossintro) {
            ended_at = f;
            break;
        }
        const auto p = sprites_named(log, "sprBossIntro", DrawPass::world);
        ASSERT_EQ(p.size(), 1u) << f;
        EXPECT_EQ(p[0].frame, 3);
        portrait_x.push_back(p[0].x - cx);
        if (name_from < 0 && !sprites_named(log, "sprBossName", DrawPass::world).empty()) name_from = f;
        // The second frame is the one checked because the portrait stands at 260 then, which puts
        // the back layer at 1.6 * 260 = 416 from the centre.
        if (f == 2) {
            EXPECT_GE(uc.pausespr, 0) << "the frozen frame behind the card";
            EXPECT_EQ(sprites_named(log, "sprBossIntroBackLayer", DrawPass::world)[0].x - cx, 1.6 * 260)
                << "behind the portrait, further out";
        }
    }
    EXPECT_EQ(ended_at, 41) << "drawn for 40 frames, from the one it was called in";
    ASSERT_EQ(portrait_x.size(), 40u);
    const std::vector<double> in{320, 260, 200, 140, 80, 20, 19.5, 19};
    EXPECT_EQ(std::vector<double>(portrait_x.begin(), portrait_x.begin() + 8), in);
    EXPECT_EQ(portrait_x[35], 5.0) << "the creep ends at 5";
    EXPECT_EQ(portrait_x[36], 4.5);
    EXPECT_EQ(portrait_x[37], 4.5 - 60) << "then it leaves fast";
    EXPECT_EQ(name_from, 6) << "the name from the frame the portrait is below 20";
    EXPECT_EQ(uc.bossintro, 0) << "frame alarm 2 ends the card";
    EXPECT_EQ(uc.paused, 0);
    EXPECT_EQ(uc.pausespr, -1);
}

// Boss 2 stands for the usual order, with the back layer drawn first and 1.6 times as far out; 4
// and 9 have it drawn second at half the portrait's offset. In the first frame the portrait is at
// 320, so the layer is at 512 for boss 2 and at 160 for the others.
TEST(BossCard, SomeBossesShowTheirBackLayerInFront) {
    for (const double boss : {2.0, 4.0, 9.0}) {
        DrawnGame g;
        g.add_player();
        g.call_card(boss);
        const DrawLog& log = g.frame();
        // The log is in drawing order, so a later entry lies over an earlier one and comparing the
        // names in sequence tells which of the two is in front.
        std::vector<std::string> order;
        for (const DrawCall& d : log)
            if (d.pass == DrawPass::world &&
                (d.sprite == "sprBossIntro" || d.sprite == "sprBossIntroBackLayer"))
                order.push_back(d.sprite);
        const bool front = boss != 2;
        const std::vector<std::string> want =
            front ? std::vector<std::string>{"sprBossIntro", "sprBossIntroBackLayer"}
                  : std::vector<std::string>{"sprBossIntroBackLayer", "sprBossIntro"};
        EXPECT_EQ(order, want) << boss;
        const double cx = g.world().view_x + g.world().view_w / 2;
        EXPECT_EQ(sprites_named(log, "sprBossIntroBackLayer", DrawPass::world)[0].x - cx,
                  (front ? 0.5 : 1.6) * 320);
    }
}

// A card called in the frame its player dies leaves a pause request that no
// pause build takes (there is no player); the card's end drops it, so no
// later frame freezes as a pause without backdrop.
TEST(BossCard, ItsEndDropsAPauseRequestNoPlayerTook) {
    DrawnGame g;
    World& w = g.world();
    UberCont& uc = g.uc();
    g.call_card(1);
    // 45 frames outlast the card's 40, so its end has run by the time the request fields are read.
    for (int f = 0; f < 45; ++f)
        g.frame();
    EXPECT_EQ(uc.bossintro, 0);
    EXPECT_EQ(uc.want_pause, 0);
    EXPECT_EQ(uc.getpauseimg, 0);
    Player& p = g.add_player(); // the next life of the run
    // A request left over from the card would be taken in this frame, the first one with a player.
    // The player still being active shows that there was none.
    g.frame();
    EXPECT_TRUE(p.is_active()) << "nothing was frozen";
    EXPECT_FALSE(w.exists<PauseButton>());
    EXPECT_EQ(uc.paused, 0);
}

// Takes two frames: the key goes down in the first and up in the second. The release matters
// because a test calls this again to leave the pause, and that needs a fresh press.
void press_pause(DrawnGame& g) {
    g.gw.frame_with([](InputState& in) { in.key_down(vk::escape); });
    g.gw.frame_with([](InputState& in) { in.key_up(vk::escape); });
}

// The four player entries cover one portrait rule each: a second skin, a dead character with a
// picture of its own, a character number out of range and a skin out of range. The last two must
// draw nothing and must not disturb the first two.
TEST(PauseScreen, BackdropPortraitsTitleAndThePausedHud) {
    const struct {
        const char* name;
        bool daily;
        double title_y; // from the view's top
    } cases[] = {{"a plain run", false, 52}, {"a daily run: the title 4 px higher", true, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnGame g;
        UberCont& uc = g.uc();
        uc.opt_keyboard = 1;
        uc.daily_run = c.daily;
        uc.playerinstances["0"] = Value{{"index", 0}, {"race", 4}, {"skin", 1}, {"hp", 8}};
        uc.playerinstances["1"] = Value{{"index", 1}, {"race", 9}, {"skin", 0}, {"hp", 0}};
        uc.playerinstances["2"] = Value{{"index", 2}, {"race", 99}, {"skin", 0}, {"hp", 8}};
        uc.playerinstances["3"] = Value{{"index", 3}, {"race", 2}, {"skin", 7}, {"hp", 8}};
        Player& p = g.add_player();
        press_pause(g);
        ASSERT_EQ(uc.paused, 1);
        // Four frames here and the logged one after them bring splat_index to 3. The expected
        // portrait places use 45 * 3 = 135: the left one ends 25 px outside the view's left edge,
        // the right one 7 px inside its right edge.
        for (int i = 0; i < 4; ++i)
            g.frame();
        const DrawLog& log = g.frame();
        World& w = g.world();
        const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
        EXPECT_FALSE(p.is_active()) << "the pause holds the players";
        EXPECT_EQ(uc.splat_index, 3);
        ASSERT_GE(uc.pausespr, 0);
        bool backdrop = false;
        // The frozen frame is made while the game runs and carries no sprite name in the log, so
        // it is recognised by its empty name, its kind and its place at the view's left edge.
        for (const DrawCall& d : log)
            backdrop = backdrop || (d.sprite.empty() && d.kind == DrawCall::Kind::sprite && d.x == vx);
        EXPECT_TRUE(backdrop) << "the frozen frame at the camera";
        const auto mine = sprites_named(log, "sprBigPortraitB", DrawPass::world);
        ASSERT_EQ(mine.size(), 1u) << "the local second-skin portrait";
        EXPECT_EQ(mine[0].frame, 4);
        EXPECT_DOUBLE_EQ(mine[0].x, vx - 160 + 45 * 3);
        EXPECT_DOUBLE_EQ(mine[0].y, vy + vh - 28);
        const auto headless = sprites_named(log, "sprBigPortraitHeadless", DrawPass::world);
        ASSERT_EQ(headless.size(), 1u) << "a CHICKEN with no health left";
        EXPECT_DOUBLE_EQ(headless[0].x, vx + vw + 128 - 45 * 3);
        EXPECT_EQ(headless[0].xscale, -1);
        EXPECT_TRUE(sprites_named(log, "sprBigPortrait", DrawPass::world).empty())
            << "character 99 and skin 7 name no portrait";
        const auto title = sprites_named(log, "sprTextPaused", DrawPass::world);
        // The title is drawn twice. The first copy is 1 px lower and the second covers it, so the
        // second entry is the one that gives the title's real height.
        ASSERT_EQ(title.size(), 2u);
        EXPECT_DOUBLE_EQ(title[1].y, vy + c.title_y);
        EXPECT_DOUBLE_EQ(title[0].y, vy + c.title_y + 1);
        EXPECT_EQ(sprites_named(log, "sprHealthBar").size(), 1u) << "the HUD while paused, once";
    }
}

TEST(PauseScreen, LeavingThePauseDropsItsFrozenFrame) {
    DrawnGame g;
    UberCont& uc = g.uc();
    uc.opt_keyboard = 1;
    g.add_player();
    press_pause(g);
    g.frame();
    ASSERT_GE(uc.pausespr, 0);
    // The id has to be copied while the pause lasts, because leaving it sets pausespr to -1. With
    // the copy the renderer itself can be asked whether the sprite was freed, which the reset
    // field alone would not prove.
    const int frozen = static_cast<int>(uc.pausespr);
    press_pause(g);
    g.frame();
    EXPECT_EQ(uc.paused, 0);
    EXPECT_EQ(uc.pausespr, -1);
    EXPECT_FALSE(g.renderer.sprite_exists(frozen)) << "not kept for the rest of the program";
}

// Needs a real generation running, so the run is started by hand and the popup is requested while
// GenCont exists. The popup's alarm is held at 90 until GenCont is gone and counts down after
// that.
TEST(UnlockPopup, WaitsThroughGenerationThenShowsForNinetyFrames) {
    DrawnGame g(false);
    World& w = g.world();
    UberCont& uc = g.uc();
    g.gw.start_run();
    ASSERT_TRUE(w.exists<GenCont>());
    show_unlock_popup(w, "@wSOMETHING UNLOCKED");
    uc.saving = 30; // a save made meanwhile: its icon waits with the popup
    int generating = 0, shown = 0, text_frames = 0;
    // Runs while generation lasts and 100 frames past it, enough for the popup's 90. If generation
    // takes 200 frames, the loop stops at f = 300. The 2000 is a bound for a generation that does
    // not end.
    for (int f = 0; f < 2000 && (w.exists<GenCont>() || f < generating + 100); ++f) {
        const DrawLog& log = g.frame();
        const auto splat = sprites_named(log, "sprUnlockPopupSplat");
        if (w.exists<GenCont>()) {
            ++generating;
            EXPECT_DOUBLE_EQ(uc.alarm_[1], 90) << "held at 90";
            EXPECT_TRUE(splat.empty());
            EXPECT_TRUE(sprites_named(log, "sprSaving").empty());
            continue;
        }
        if (splat.empty()) continue;
        ++shown;
        EXPECT_DOUBLE_EQ(splat[0].x, w.gui_w);
        if (drew_text(log, "SOMETHING UNLOCKED")) ++text_frames;
    }
    // Without generation frames the checks on the held alarm and the hidden icon would not have
    // run at all, so the test insists on having seen some.
    ASSERT_GT(generating, 2);
    // One frame of slack: 89 to 91 are accepted. The text count is tied to the measured number,
    // not to 90, so it stays exact in each of those cases.
    EXPECT_NEAR(shown, 90, 1);
    EXPECT_EQ(text_frames, shown - 2) << "the text once the splat has opened";
    EXPECT_EQ(uc.draw_unlock, 0);
}

TEST(SavingIcon, ShowsForItsFramesUnlessASaveComesDuringGeneration) {
    DrawnGame g;
    g.add_player();
    UberCont& uc = g.uc();
    uc.saving = 3;
    int drawn = 0;
    for (int f = 0; f < 5; ++f) {
        const auto icons = sprites_named(g.frame(), "sprSaving");
        if (icons.empty()) continue;
        ++drawn;
        ASSERT_EQ(icons.size(), 3u) << "two black copies and the white icon";
        EXPECT_DOUBLE_EQ(icons[2].x, g.world().gui_w - 16);
    }
    EXPECT_EQ(drawn, 3);
    EXPECT_DOUBLE_EQ(uc.saving_index, 1.5);
    // The generator is created directly, since its existence is what matters here. One frame must
    // be enough to bring the 30 down to 0 or below.
    g.world().create<GenCont>(0, 0);
    uc.saving = 30;
    g.frame();
    EXPECT_LE(uc.saving, 0) << "dropped, not postponed";
}

// Each block builds its own game, because the text depends on how the game was set up: no players,
// a player without a chosen seed, and a player with one. In play the seed takes the place of the
// build number, and without a custom seed neither is drawn.
TEST(BuildNumber, ShowsInTheMenusAndTheCustomSeedInPlay) {
    {
        DrawnGame g;
        g.remove_players(); // the game room's menus
        EXPECT_TRUE(drew_text(g.frame(), "v2527"));
    }
    {
        DrawnGame g;
        g.add_player();
        const DrawLog& log = g.frame();
        EXPECT_FALSE(drew_text(log, "v2527"));
        for (const DrawCall& d : log)
            EXPECT_FALSE(d.text.starts_with("[seed")) << "no custom seed";
    }
    {
        // The callback writes seed.txt into the game's directory during set-up. The check that
        // follows makes sure the seed was taken from it, so that a missing text later can be
        // blamed on the drawing.
        DrawnGame g(true, [](const TempDir& d) { write_file(d.file("seed.txt"), "4242"); });
        ASSERT_TRUE(g.gw.g().rng.custom_seed());
        g.add_player();
        const DrawLog& log = g.frame();
        const DrawCall* seed = text_of(log, "[seed 4242]");
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(seed->colour, make_colour_rgb(192, 192, 192));
        EXPECT_FALSE(drew_text(log, "v2527"));
    }
}

// The touch is moved left from the button's middle at the same height, so dx is the whole
// distance: 15 px still counts and 17 px does not.
TEST(PauseButtonOnScreen, ATouchWithin16PxOfItPauses) {
    const struct {
        double dx;
        bool pauses;
    } cases[] = {{0, true}, {15, true}, {17, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        DrawnGame g;
        g.uc().opt_pausebutton = 1;
        g.uc().opt_keyboard = 0;
        g.add_player();
        const double bx = g.world().gui_w - 18;
        const auto button = sprites_named(g.frame(), "sprPauseButton");
        ASSERT_EQ(button.size(), 1u);
        EXPECT_DOUBLE_EQ(button[0].x, bx);
        EXPECT_DOUBLE_EQ(button[0].alpha, 0.5);
        // The touch goes down in one frame and the pause is read after a second one, which gives
        // the request time to take effect.
        g.gw.frame_with([&](InputState& in) { in.touch_down(2, bx - c.dx, 18); });
        g.gw.frame();
        EXPECT_EQ(g.uc().paused, c.pauses ? 1 : 0);
    }
}

TEST(ControllerOverlay, SideArtInTheBandsAndTheMouseCrosshair) {
    DrawnGame g;
    UberCont& uc = g.uc();
    uc.opt_sideart = 2;
    uc.max_view_width = 448; // a wide display: 7 columns each side
    uc.opt_keyboard = 1;
    uc.opt_crosshair = 5;
    g.gw.frame_with([](InputState& in) { in.mouse_move(100, 60); });
    const DrawLog& log = g.frame();
    // 7 columns and 5 rows on both sides make 70 tiles. They are logged in pairs, left then right,
    // so the first two entries give the inner edge of each band: -64 on the left and the GUI's
    // width on the right.
    const auto art = sprites_named(log, "sprSideArt");
    EXPECT_EQ(art.size(), 2u * 7 * 5) << "rows down to past the bottom";
    EXPECT_EQ(art[0].frame, 2);
    EXPECT_DOUBLE_EQ(art[0].x, -64);
    EXPECT_DOUBLE_EQ(art[1].x, g.world().gui_w);
    const auto cross = sprites_named(log, "sprCrosshair");
    ASSERT_EQ(cross.size(), 1u);
    EXPECT_EQ(cross[0].frame, 5);
    EXPECT_DOUBLE_EQ(cross[0].x, 100);
    EXPECT_EQ(log.back().sprite, "sprCrosshair") << "over everything";
}

} // namespace
} // namespace hvx::test

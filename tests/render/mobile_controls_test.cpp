// The touch controls on the real game drawn headless: where they stand, how
// touches move their knobs and fire, and that a desktop without touch mode
// shows none.
#include "render/drawn_game.h"

#include "core/save.h"
#include "enemies/bandit.h"
#include "engine/gmath.h"
#include "frontend/screen_kinds.h"
#include "player/ids.h"
#include "player/touch_controls.h"
#include "projectiles/bullets.h"
#include "render/mobile_controls.h"
#include "weapons/weapon_table.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

constexpr int kAimGreen = make_colour_rgb(125, 253, 13);

// A run's first level in touch mode (no keyboard, no gamepad), as a phone
// plays, with the local player holding a REVOLVER.
struct TouchGame {
    // Declared before `p` because members are initialised in declaration order and `p` is bound to
    // the player that `g.add_player()` returns. Swapping the two would call into a game not yet
    // built.
    DrawnGame g;
    Player& p;
    // Turning the keyboard option off, with the gamepad off too, is what puts the game in touch
    // mode. `touch = false` turns the keyboard back on and gives the plain desktop case.
    explicit TouchGame(bool touch = true) : p(g.add_player()) {
        g.uc().opt_keyboard = touch ? 0 : 1;
        g.uc().opt_gamepad = 0;
    }
    World& w() { return g.world(); }
    KeyCont& keys() { return g.gw.g()._KeyCont; }
    // Runs one frame with the given input events and returns what it drew. The log is emptied
    // first, so it holds this frame alone. The reference points at the shared `g.log`, which the
    // next call clears, so read it before running another frame.
    const DrawLog& frame_with(const std::function<void(InputState&)>& events) {
        g.log.clear();
        g.gw.frame_with(events);
        return g.log;
    }
    // Looked up through the weapon table, so the tests follow whichever sprite weapon 1 uses
    // instead of repeating its name.
    std::string revolver() { return g.sprites.get(static_cast<int>(weapon_row(1)->wep_sprt))->name; }
};

void expect_at(const DrawCall& c, double x, double y) {
    EXPECT_NEAR(c.x, x, 1e-9) << c.sprite;
    EXPECT_NEAR(c.y, y, 1e-9) << c.sprite;
}

TEST(TouchControls, StandWhereThePhoneLayoutPutsThemAndOnlyInTouchMode) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch);
        TouchGame t(touch);
        // The right-hand controls are expected at a distance from this width, so the numbers below
        // do not depend on how wide the display is.
        const double W = t.w().gui_w;
        const DrawLog& log = t.g.frame();
        const auto sticks = sprites_named(log, "sprControlJoystick");
        const auto ability = sprites_named(log, "sprMobileControlAbility");
        const auto act = sprites_named(log, "sprMobileControlCorners");
        const auto aim = sprites_named(log, "sprCrosshairBig");
        if (!touch) {
            EXPECT_TRUE(sticks.empty() && ability.empty() && act.empty() && aim.empty())
                << "a desktop with the keyboard on shows no touch controls";
            continue;
        }
        // At the size 0.5 the controls are drawn at 1.5.
        ASSERT_EQ(sticks.size(), 3u) << "the move stick's base and knob, the aim stick's base";
        expect_at(sticks[0], 64, 176);
        EXPECT_EQ(sticks[0].frame, 0);
        EXPECT_DOUBLE_EQ(sticks[0].xscale, 1.5);
        expect_at(sticks[1], 64, 176);
        EXPECT_EQ(sticks[1].frame, 1) << "the knob rests at the centre";
        expect_at(sticks[2], W - 64, 176);
        ASSERT_EQ(aim.size(), 1u);
        // The crosshair stands one pixel left of and one above the aim stick's centre at (W - 64,
        // 176). The aim test expects the same offset when the knob is moved.
        expect_at(aim[0], W - 65, 175);
        EXPECT_EQ(aim[0].colour, kAimGreen) << "a white crosshair colour shows green";
        EXPECT_DOUBLE_EQ(aim[0].xscale, 0.75);
        ASSERT_EQ(ability.size(), 1u);
        expect_at(ability[0], W - 64, 72);
        EXPECT_DOUBLE_EQ(ability[0].xscale, 1.125);
        ASSERT_EQ(act.size(), 1u);
        expect_at(act[0], W / 2, 48);
        EXPECT_DOUBLE_EQ(act[0].alpha, 1) << "fully shown as the level starts";
        const auto gun = sprites_named(log, t.revolver());
        ASSERT_FALSE(gun.empty());
        // The same sprite can turn up more than once in the log, so the last one drawn is taken,
        // at twice its size and within 16 px of the button's centre at (64, 72).
        EXPECT_DOUBLE_EQ(gun.back().xscale, 2) << "the weapon in hand on the swap button";
        EXPECT_NEAR(gun.back().y, 72, 16);
        EXPECT_NEAR(gun.back().x, 64, 16);
    }
}

TEST(TouchControls, SavedPlacesAreKeptAsTheyAreAndTheActButtonFades) {
    TouchGame t;
    World& w = t.w();
    // The places are written first and `create()` is then run again by hand, since that is where
    // the control picks them up. The 400 must come back unchanged, not pulled in to fit the
    // current display.
    save_set_val(w, "controls", "JoystickMove_x", 400); // from a wider display
    save_set_val(w, "controls", "JoystickMove_y", 100);
    JoystickMove* move = w.first<JoystickMove>();
    ASSERT_NE(move, nullptr);
    move->create();
    EXPECT_EQ(move->x, 400);
    EXPECT_EQ(move->y, 100);

    ButtonAct* act = w.first<ButtonAct>();
    // Running `create()` again restarts the fade, so frame 1 of the loop is its first frame. The
    // button must stay fully opaque through frame 20 and be gone by frame 30; the frames between
    // are not checked.
    act->create();
    double alpha = 0;
    for (int f = 1; f <= 30; ++f) {
        const DrawLog& log = t.g.frame();
        const auto corners = sprites_named(log, "sprMobileControlCorners");
        ASSERT_EQ(corners.size(), 1u);
        alpha = corners[0].alpha;
        if (f <= 20) EXPECT_NEAR(alpha, 1, 1e-9) << "frame " << f;
    }
    EXPECT_LE(alpha, 1e-9) << "faded out after 30 frames";
    act->active = 1; // a prompt uses it
    // One frame runs unchecked after `active` is set, so full opacity is required by the second
    // frame, not the first.
    t.g.frame();
    EXPECT_NEAR(sprites_named(t.g.frame(), "sprMobileControlCorners")[0].alpha, 1, 1e-9);
}

TEST(TouchControls, TheMoveStickFollowsItsFingerAndNoOtherControlTakesIt) {
    TouchGame t;
    JoystickMove* move = t.w().first<JoystickMove>();
    // Scale 0.5: the stick reaches 70 px; a touch 71 px away is not its.
    t.frame_with([](InputState& in) { in.touch_down(0, 64 + 71, 176); });
    EXPECT_EQ(move->index, -1);
    // The finger that missed is lifted so that the next touch-down with the same index 0 is a new
    // touch the stick can take.
    t.frame_with([](InputState& in) { in.touch_up(0); });
    // Full travel is 32 px, so a finger 16 px right of the centre gives 16 / 32 = 0.5 of full
    // speed in direction 0.
    t.frame_with([](InputState& in) { in.touch_down(0, 64 + 16, 176); });
    EXPECT_EQ(move->index, 0);
    EXPECT_DOUBLE_EQ(t.keys().moving[0], 0.5);
    EXPECT_DOUBLE_EQ(t.keys().dir_move[0], 0);
    // Slid up next to the swap button, the finger stays the stick's.
    const DrawLog& log = t.frame_with([](InputState& in) { in.touch_move(0, 64, 72); });
    EXPECT_EQ(move->index, 0);
    EXPECT_EQ(t.w().first<ButtonSwap>()->index, -1);
    EXPECT_DOUBLE_EQ(t.keys().moving[0], 1);
    EXPECT_DOUBLE_EQ(t.keys().dir_move[0], 90);
    const auto knob = sprites_named(log, "sprControlJoystick")[1];
    expect_at(knob, 64, 176 - 32);
    t.frame_with([](InputState& in) { in.touch_up(0); });
    EXPECT_EQ(move->index, -1);
}

// A REVOLVER fires when the finger lifts off the aim stick, in the aimed
// direction; a finger slid far away lets go without a shot.
TEST(TouchControls, TheAimStickFiresOnTheLiftAndCancelsWhenSlidAway) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        TouchGame t;
        World& w = t.w();
        const double sx = w.gui_w - 64, sy = 176;
        // 20 px below the centre, which is direction 270 because y grows downward while angles
        // turn counter-clockwise. `vdis` reads 40 here, twice the finger's distance.
        t.frame_with([&](InputState& in) { in.touch_down(1, sx, sy + 20); });
        JoystickAttack* aim = w.first<JoystickAttack>();
        EXPECT_EQ(aim->index, 1);
        EXPECT_EQ(t.keys().press_fire[0], 0) << "no shot on touch-down";
        EXPECT_DOUBLE_EQ(t.keys().dir_fire[0], 270);
        EXPECT_DOUBLE_EQ(aim->vdis, 40);
        const DrawLog& held = t.frame_with([&](InputState& in) { in.touch_move(1, sx, sy + 50); });
        EXPECT_DOUBLE_EQ(aim->dis, 32) << "the knob stops at the rim";
        expect_at(sprites_named(held, "sprCrosshairBig")[0], sx - 1, sy + 32 - 1);
        if (cancel) t.frame_with([&](InputState& in) { in.touch_move(1, sx, sy + 100); });
        // A finger 50 px out is past the 32 px rim but still held; at 100 px the stick has dropped
        // it and its index is back to -1.
        EXPECT_EQ(aim->index, cancel ? -1 : 1);
        const int before = w.count<Bullet1>();
        // The finger is lifted in both cases. After a cancel the stick no longer owns it, so the
        // same lift must record no press and add no bullet.
        t.frame_with([](InputState& in) { in.touch_up(1); });
        EXPECT_EQ(t.keys().press_fire[0], cancel ? 0 : 1);
        t.g.frame(); // the player reads the record in its next step
        EXPECT_EQ(w.count<Bullet1>() - before, cancel ? 0 : 1);
        // The knob's drawn distance holds for 30 frames, then shrinks.
        for (int i = 0; i < 30; ++i)
            t.g.frame();
        // Only the step of 1 per frame is checked, against a reading taken just before it, so the
        // result does not hang on the exact frame the shrinking began.
        const double held_vdis = aim->vdis;
        t.g.frame();
        EXPECT_DOUBLE_EQ(aim->vdis, held_vdis - 1);
    }
}

TEST(TouchControls, TheLayoutEditorShowsSampleWeaponsAndDragsAControlIntoTheSave) {
    TouchGame t;
    World& w = t.w();
    // With an options menu in editing mode, touches drag the controls about instead of playing.
    w.create<MenuOptions>(0, 0)->editing_mode = 1;
    ButtonSwap* swap = w.first<ButtonSwap>();
    // Grabbed 3 px off its centre, yet the button lands exactly on the finger at x = 120
    // afterwards: the grab offset is not kept.
    t.frame_with([&](InputState& in) { in.touch_down(2, swap->x + 3, swap->y); });
    EXPECT_EQ(swap->index, 2);
    t.frame_with([](InputState& in) { in.touch_move(2, 120, 90); });
    EXPECT_EQ(swap->x, 120);
    // No lift has been sent yet, so the new place is in the save while the finger is still
    // dragging.
    EXPECT_EQ(save_get_num(w, "controls", "ButtonSwap_y", 0), 90);
    EXPECT_EQ(t.keys().press_swap[0], 0) << "the editor's touches are no play input";

    // Drawn with `noone` in place of a player, so the weapons on the swap button are the editor's
    // samples, 1 and 3, not what the player carries.
    const DrawLog& log = t.g.overlay([&] { scrDrawMobileControls(w, noone, 0.5); });
    const auto gun = sprites_named(log, t.revolver());
    ASSERT_EQ(gun.size(), 1u) << "weapon 1 in hand";
    EXPECT_EQ(gun[0].colour, c_white);
    const std::string third = t.g.sprites.get(static_cast<int>(weapon_row(3)->wep_sprt))->name;
    const auto behind = sprites_named(log, third);
    ASSERT_EQ(behind.size(), 1u) << "weapon 3 behind it";
    EXPECT_EQ(behind[0].angle, 30);
    EXPECT_EQ(behind[0].colour, c_gray);
}

TEST(TouchControls, EyesTapsThePermanentModeOnAndOffAndTheButtonShowsIt) {
    TouchGame t;
    t.p.race = character::eyes;
    ButtonActive* ability = t.w().first<ButtonActive>();
    const double bx = ability->x, by = ability->y;
    // One tap takes two frames, down and up. `press_spec` is read between them, because the lift's
    // frame may already have replaced the press.
    auto tap = [&] {
        t.frame_with([&](InputState& in) { in.touch_down(3, bx, by); });
        const double pressed = t.keys().press_spec[0];
        t.frame_with([](InputState& in) { in.touch_up(3); });
        return pressed;
    };
    EXPECT_EQ(tap(), 0) << "turning the mode on holds, it does not press";
    EXPECT_EQ(t.keys().activeforever[0], 1);
    const DrawLog& log = t.g.frame();
    EXPECT_EQ(t.keys().hold_spec[0], 1) << "held with no finger on the button";
    const auto drawn = sprites_named(log, "sprMobileControlAbility");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].colour, c_lime) << "green in the permanent mode";
    const auto hint = sprites_named(log, "sprMobileVolumeHint");
    ASSERT_EQ(hint.size(), 2u) << "the volume keys press the ability and swap buttons";
    expect_at(hint[0], bx + 12.5 + 4, by + 12.5 + 4);
    EXPECT_EQ(hint[0].frame, 1);
    EXPECT_DOUBLE_EQ(hint[1].alpha, 0.33) << "no second weapon to swap to";
    EXPECT_EQ(tap(), 1) << "the second tap turns it off and presses";
    EXPECT_EQ(t.keys().activeforever[0], 0);
    t.g.frame();
    EXPECT_EQ(t.keys().hold_spec[0], 0);
}

TEST(TouchControls, SimplifiedTheSticksAreRingsWithADot) {
    TouchGame t;
    t.g.uc().opt_simplify = 1;
    t.frame_with([](InputState& in) { in.touch_down(0, 64, 176 - 20); });
    const DrawLog& log = t.frame_with([](InputState& in) { in.touch_move(0, 64, 176 - 20); });
    EXPECT_TRUE(sprites_named(log, "sprControlJoystick").empty());
    EXPECT_TRUE(sprites_named(log, "sprMobileControlCorners").empty());
    // Size 0.5 draws at 1.5: rings of 32 x (0.5 + 1.5) / 2 = 32 px; the knob's dot 20 px up, grey.
    const Image& f = t.g.renderer.frame();
    // The ring is sampled 32 px right of the centre and the dot 20 px above it. The hollow point
    // is about 19 px from the centre and 34 px from the dot, clear of both.
    const Pixel ring = f.at(64 + 32, 176), dot = f.at(64, 176 - 20), inside = f.at(64 + 16, 176 + 10);
    EXPECT_EQ(pixel_colour(ring), c_white) << "the move stick's ring";
    EXPECT_EQ(pixel_colour(dot), c_gray) << "the moved knob is grey";
    EXPECT_NE(pixel_colour(inside), c_white) << "the ring is hollow";
}

// With the aimbot option the aim eases toward the nearest enemy in sight
// and the aim stick is a fire button that presses on touch-down.
TEST(TouchControls, TheAimbotEasesTheAimAndTheStickFiresOnTouchDown) {
    TouchGame t;
    World& w = t.w();
    save_set_val(w, "controls", "aimbot", 1);
    w.create<Bandit>(t.p.x + 12, t.p.y);
    // The aim starts straight up at 90 and the bandit stands 12 px to the right, at direction 0.
    // One frame covers three quarters of the gap, leaving 90 x 0.25 = 22.5.
    t.keys().dir_fire[0] = 90;
    t.g.frame();
    EXPECT_NEAR(t.keys().dir_fire[0], 22.5, 1e-9) << "three quarters of the way to the enemy";
    t.frame_with([&](InputState& in) { in.touch_down(1, w.gui_w - 64, 176); });
    EXPECT_EQ(t.keys().press_fire[0], 1);
    EXPECT_EQ(w.first<JoystickAttack>()->index, -1) << "it holds no touch";
}

} // namespace
} // namespace hvx::test

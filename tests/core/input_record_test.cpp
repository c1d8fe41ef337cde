// The input record filled by the controller's begin step from keyboard and
// mouse or gamepad 0, in a real booted game.
#include "core/game.h"
#include "core/gpad_bindings.h"
#include "flow/input_fill.h"
#include "core/log_capture.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "core/uber_cont.h"
#include "core/print.h"
#include "player/player.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hvx;
using hvx::test::GameWorld;
using hvx::test::TempDir;

namespace {

// Each test starts from a booted game with the keyboard option on and the gamepad option off.
// SetUp uses ASSERT_NE, so a boot that makes no controller ends the test there, before uc() could
// dereference null.
class InputRecord : public ::testing::Test {
protected:
    void SetUp() override {
        gw.start();
        gw.frame(); // boot: the controller exists from here on
        ASSERT_NE(gw.uc(), nullptr);
        uc().opt_keyboard = 1;
        uc().opt_gamepad = 0;
    }
    UberCont& uc() { return *gw.uc(); }
    KeyCont& k() { return gw.g()._KeyCont; }
    void frame(const std::function<void(InputState&)>& f) { gw.frame_with(f); }
    // The option is set before the frame that connects the pad, so that same frame is already
    // filled in gamepad mode. opt_keyboard stays 1, so tests that call this run with both options
    // on.
    void gamepad_mode() {
        uc().opt_gamepad = 1;
        frame([](InputState& in) { in.pad_connect(true); });
    }

    // Must stay declared before gw: members are built in this order and gw takes its path from
    // dir. Destruction runs in reverse, so the game goes before its folder.
    TempDir dir;
    GameWorld gw{dir.path().string()};
};

} // namespace

// Keyboard movement has a fixed amount: W and D together still give moving 1, where a stick pushed
// fully on both axes gives more.
TEST_F(InputRecord, KeyboardMovementDirectionsAndAmount) {
    struct Case {
        std::vector<int> keys;
        double dir, moving;
    };
    // Angles are in degrees with 0 to the right and 90 up, so W with D gives 45 and S with A gives
    // 225. A with D cancels out: moving is 0, and the -1 tells the loop to skip the direction
    // check.
    const Case cases[] = {
        {{'W'}, 90, 1}, {{'S'}, 270, 1}, {{'A'}, 180, 1}, {{'W', 'D'}, 45, 1}, {{'S', 'A'}, 225, 1}, {{'A', 'D'}, -1, 0},
    };
    for (const auto& c : cases) {
        frame([&](InputState& in) {
            for (int key : c.keys) in.key_down(key);
        });
        EXPECT_DOUBLE_EQ(k().moving[0], c.moving) << c.keys.size();
        if (c.dir >= 0) {
            EXPECT_NEAR(k().dir_move[0], c.dir, 1e-9);
        }
        // Keys stay down across frames until released. Without this frame W from the first case
        // would still be held when S is tested, and the two directions would mix.
        frame([&](InputState& in) {
            for (int key : c.keys) in.key_up(key);
        });
        EXPECT_EQ(k().moving[0], 0);
    }
}

// A press shows for one frame, a hold lasts until the release, and a release shows in the frame
// where the button goes up.
TEST_F(InputRecord, KeyboardButtonsPressHoldRelease) {
    frame([](InputState& in) {
        in.mouse_down(mb::left);
        in.key_down(vk::space);
        in.key_down('E');
        in.key_down('B');
    });
    EXPECT_EQ(k().press_fire[0], 1);
    EXPECT_EQ(k().hold_fire[0], 1);
    EXPECT_EQ(k().press_swap[0], 1);
    EXPECT_EQ(k().press_pick[0], 1);
    EXPECT_EQ(k().hold_horn[0], 1);
    // A frame with no new events: the buttons are still down, so the press flags fall back to 0
    // while hold_fire stays 1.
    frame([](InputState&) {});
    EXPECT_EQ(k().press_fire[0], 0);
    EXPECT_EQ(k().hold_fire[0], 1);
    EXPECT_EQ(k().press_horn[0], 0);
    frame([](InputState& in) { in.mouse_up(mb::left); });
    EXPECT_EQ(k().hold_fire[0], 0);
    EXPECT_EQ(k().release_fire[0], 1);
}

TEST_F(InputRecord, OpenConsoleKeepsRightMouseAbilityButDropsKeys) {
    frame([](InputState& in) { in.key_down('R'); });
    EXPECT_EQ(k().press_spec[0], 1) << "R is the ability while the console is closed";
    frame([](InputState& in) { in.key_up('R'); });

    // The flag is set between frames, so the next fill already sees an open console. The keys
    // pressed in that frame are new, and their press flags would otherwise be 1.
    gw.g().console_active = 1;
    frame([](InputState& in) {
        in.key_down('R');
        in.key_down('W');
        in.key_down('E');
        in.key_down(vk::space);
        in.key_down('B');
    });
    EXPECT_EQ(k().press_spec[0], 0);
    EXPECT_EQ(k().hold_spec[0], 0);
    EXPECT_EQ(k().moving[0], 0);
    EXPECT_EQ(k().press_pick[0], 0);
    EXPECT_EQ(k().press_swap[0], 0);
    EXPECT_EQ(k().press_horn[0], 0);
    EXPECT_EQ(k().hold_swap[0], 1) << "holds are left as filled";
    // R is still down from the frame before, so the ability press seen here has to come from the
    // right mouse button.
    frame([](InputState& in) { in.mouse_down(mb::right); });
    EXPECT_EQ(k().press_spec[0], 1);
}

// With the view at 10000, mouse (100, 50) is room point (10100, 10050), 50 above the player, hence
// 90. Mouse (0, 100) is (10000, 10100), straight to the left, hence 180. Leaving out the view
// offset would turn the first aim to about 135.
TEST_F(InputRecord, MouseAimFromThePlayerInTheRoom) {
    gw.world.view_x = 10000;
    gw.world.view_y = 10000;
    uc().view_xview_val = 10000;
    uc().view_yview_val = 10000;
    gw.world.create<Player>(10100, 10100);
    frame([](InputState& in) { in.mouse_move(100, 50); }); // 50 px straight up from the player
    EXPECT_NEAR(k().dir_fire[0], 90, 1e-9);
    frame([](InputState& in) { in.mouse_move(0, 100); });
    EXPECT_NEAR(k().dir_fire[0], 180, 1e-9);
}

TEST_F(InputRecord, GamepadDeadZoneAndUncappedDiagonal) {
    gamepad_mode();
    EXPECT_EQ(gw.world.input.pad_deadzone, 0.2) << "set by the controller at start";
    frame([](InputState& in) { in.pad_axis(gp::axislh, 0.15); }); // above the 0.1 test, inside the dead zone
    EXPECT_EQ(k().moving[0], 0);
    frame([](InputState& in) {
        in.pad_axis(gp::axislh, 1);
        in.pad_axis(gp::axislv, 1);
    });
    // Both axes at 1 give a length of sqrt(1 + 1), about 1.414, and it is not cut to 1. Right and
    // down together is 315 degrees.
    EXPECT_NEAR(k().moving[0], std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(k().dir_move[0], 315, 1e-9) << "down is positive on the stick";
    EXPECT_EQ(k().gamepad[0], 1);
}

TEST_F(InputRecord, GamepadAimKeepsLastDirectionWhenCentred) {
    gamepad_mode();
    gw.world.create<Player>(100, 100);
    frame([](InputState& in) {
        in.pad_axis(gp::axisrh, 0);
        in.pad_axis(gp::axisrv, -0.9);
        in.mouse_move(300, 100); // ignored: the gamepad option wins
    });
    EXPECT_NEAR(k().dir_fire[0], 90, 1e-9);
    // 0.19 lies inside the 0.2 dead zone, so it counts as centred and the aim stays at 90. If it
    // were read, this downward push would turn the aim to 270. W is pressed to show that the
    // keyboard is ignored.
    frame([](InputState& in) {
        in.pad_axis(gp::axisrv, 0.19);
        in.key_down('W');
    });
    EXPECT_NEAR(k().dir_fire[0], 90, 1e-9);
    EXPECT_EQ(k().moving[0], 0) << "with both options on only the gamepad is read";
}

TEST_F(InputRecord, GamepadPointerStandsAheadOfItsPlayerAlongTheAim) {
    gamepad_mode();
    Player* p = gw.world.create<Player>(100, 100);
    frame([](InputState& in) {
        in.pad_axis(gp::axisrh, 0);
        in.pad_axis(gp::axisrv, -0.9);
        in.mouse_move(300, 100); // the mouse is no pointer in gamepad mode
    });
    EXPECT_NEAR(k().pointer_x[0], 100, 1e-9);
    EXPECT_NEAR(k().pointer_y[0], 100 - kPadPointerReach, 1e-9);
    // The player moves while the stick is centred, so the pointer has to be worked out again from
    // the new position and the kept aim, not just left where it was.
    p->x = 200;
    frame([](InputState& in) { in.pad_axis(gp::axisrv, 0); });
    EXPECT_NEAR(k().pointer_x[0], 200, 1e-9) << "centred, it keeps the aim and follows the player";
    EXPECT_NEAR(k().pointer_y[0], 100 - kPadPointerReach, 1e-9);
}

// The fields of _gpad_key name the default button and hold the one that now does its job. Face4
// takes over swap from face3, and face2 takes over fire from shoulderr. The trigger shoulderrb
// swaps whatever the bindings say.
TEST_F(InputRecord, GamepadButtonsFollowBindingsAndTheTriggerAlwaysSwaps) {
    gamepad_mode();
    gw.g()._gpad_key.face3 = gp::face4;
    gw.g()._gpad_key.shoulderr = gp::face2;
    frame([](InputState& in) {
        in.pad_down(gp::shoulderrb);
        in.pad_down(gp::face2);
        in.pad_down(gp::stickl);
    });
    EXPECT_EQ(k().press_swap[0], 1);
    EXPECT_EQ(k().press_fire[0], 1);
    EXPECT_EQ(k().press_horn[0], 1);
    frame([](InputState& in) { in.pad_up(gp::shoulderrb); });
    EXPECT_EQ(k().release_swap[0], 1);
    frame([](InputState& in) { in.pad_down(gp::face3); });
    EXPECT_EQ(k().press_swap[0], 0) << "face3 is no longer the swap button";
}

// Here opt_gamepad stays 0 and localcoop alone brings the pad in. Slot 0 reads the keyboard, where
// D gives 0 degrees, and slot 1 reads the stick, where -1 gives 180.
TEST_F(InputRecord, LocalCoopPartnerOnTheGamepadIsNotFlaggedAsGamepad) {
    uc().localcoop = 1;
    frame([](InputState& in) {
        in.pad_connect(true);
        in.pad_axis(gp::axislh, -1);
        in.key_down('D');
    });
    EXPECT_NEAR(k().dir_move[1], 180, 1e-9);
    EXPECT_EQ(k().moving[1], 1);
    EXPECT_NEAR(k().dir_move[0], 0, 1e-9);
    EXPECT_EQ(k().gamepad[1], 0);
    EXPECT_EQ(k().gamepad[0], 0);
}

// load.index picks the slot that is paused. No frame runs after print_error, so the flag is read
// before a new fill could change it.
TEST_F(InputRecord, ReportedErrorAsksForThePause) {
    gw.g().load.index = 2;
    print_error(uc(), "broken");
    EXPECT_EQ(k().press_paus[2], 1);
}

TEST(GamepadBindings, NamesAndRemapPick) {
    EXPECT_STREQ(scrGamepadKeyName(gp::shoulderr), "RIGHT SHOULDER");
    EXPECT_STREQ(scrGamepadKeyName(gp::padd), "DPAD DOWN");
    EXPECT_STREQ(scrGamepadKeyName(gp::stickl), "unknown");
    EXPECT_STREQ(scrGamepadKeyName(-1), "unknown");

    World w;
    // No controller is created here; the key pick needs just the globals and the input state.
    w.globals = std::make_unique<Game>();
    EXPECT_EQ(scrGamepadGet(w), -1);
    w.input.key_down(vk::space);
    EXPECT_EQ(scrGamepadGet(w), gp::face1);
    // Space is still down as well, so three candidates compete and the order of the tests decides.
    w.input.pad_down(gp::face1);
    w.input.pad_down(gp::shoulderl);
    EXPECT_EQ(scrGamepadGet(w), gp::shoulderl) << "shoulders are tested first";
}

TEST(GamepadBindings, SavedReloadedAndBadValuesFallBack) {
    TempDir dir;
    {
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        gw.g()._gpad_key.face1 = gp::padu;
        gw.g()._gpad_key.start = gp::select;
        // The bindings go into the save data first and scrSave then writes it out. The first game
        // ends with its scope before the second one opens the same folder.
        gamepad_bindings_store(gw.world);
        scrSave(*gw.uc());
    }
    {
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        EXPECT_EQ(gw.g()._gpad_key.face1, gp::padu);
        EXPECT_EQ(gw.g()._gpad_key.start, gp::select);
        EXPECT_EQ(gw.g()._gpad_key.face2, gp::face2);

        // Bad values as a hand-edited or damaged save might hold them.
        save_set_val(gw.world, "gamepadkey", "face1", "abc");
        save_set_val(gw.world, "gamepadkey", "start", 99999);
        save_set_val(gw.world, "gamepadkey", "padu", 32781.5);
        save_set_val(gw.world, "gamepadkey", "padd", 5);
        // Starts after the bad values are stored, so the four errors counted below come from
        // reading the bindings, one for each bad value.
        test::LogCapture log;
        scrDefineGamepadBindings(gw.world);
        // The fallback is the default button, not the earlier choice: face1 was saved as padu and
        // start as select, and neither comes back.
        EXPECT_EQ(gw.g()._gpad_key.face1, gp::face1);
        EXPECT_EQ(gw.g()._gpad_key.start, gp::start);
        EXPECT_EQ(gw.g()._gpad_key.padu, gp::padu);
        EXPECT_EQ(gw.g()._gpad_key.padd, gp::padd);
        EXPECT_EQ(log.errors.size(), 4u);

        gw.g()._gpad_key.face4 = gp::select;
        scrGPadReset(gw.world);
        EXPECT_EQ(gw.g()._gpad_key.face4, gp::face4);
    }
}

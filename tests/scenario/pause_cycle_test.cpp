// The controller's frame cycle in a real booted game with scripted keys:
// pausing and resuming, the restart by R twice, the quit to the menu, and
// pause presses that must not count.
#include "flow/frame_cycle.h"
#include "run/run_globals.h"
#include "core/game.h"
#include "core/startup_harness.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "enemies/enemy.h"
#include "frontend/pause_button.h"
#include "modding/console.h"
#include "player/player.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/tiles.h"

#include <gtest/gtest.h>

using namespace hvx;
using hvx::test::GameWorld;
using hvx::test::TempDir;

namespace {

// Counts how often death (destroy) handling ran.
struct Deaths {
    // Static because the world creates and destroys the objects that count here; SetUp must zero
    // both before each test.
    static inline int player = 0, other = 0;
};

// Still found by queries for Player, but its destroy() replaces the inherited one without calling
// it, so a death leaves a count here and nothing else.
class CountedPlayer : public Player {
    HVX_OBJECT(CountedPlayer, Player)
public:
    void destroy() override { ++Deaths::player; }
};
HVX_REGISTER(CountedPlayer)

// An enemy whose death would count a kill and, in co-op, tell the peers.
class CountedEnemy : public enemy {
    HVX_OBJECT(CountedEnemy, enemy)
public:
    void destroy() override { ++Deaths::other; }
};
HVX_REGISTER(CountedEnemy)

class PauseCycle : public ::testing::Test {
protected:
    // The controller exists only once the game has started, so its options are set after the first
    // frame. The player is added last and has not yet lived through a frame when a test begins.
    void SetUp() override {
        Deaths::player = Deaths::other = 0;
        gw.start();
        gw.frame();
        ASSERT_NE(gw.uc(), nullptr);
        // Keyboard on and gamepad off, so the tests' key presses count whatever the defaults are.
        uc().opt_keyboard = 1;
        uc().opt_gamepad = 0;
        // A run with one player, as the run start leaves it.
        uc().playerinstances["0"] = Value{{"index", 0}, {"hp", 1}};
        gw.g()._KeyCont.players = 1;
        player = gw.world.create<CountedPlayer>(10016, 10016);
        // Differs from the hp of 1 in the record above, so a test can see that pausing copies the
        // live value into the record.
        player->hp = 6;
    }
    UberCont& uc() { return *gw.uc(); }
    // Takes two frames, press and release. A press sampled in the first is acted on in the second,
    // so its effect can be checked as soon as tap returns; what is built in the following begin
    // step needs one more frame.
    void tap(int key) {
        gw.frame_with([&](InputState& in) { in.key_down(key); });
        gw.frame_with([&](InputState& in) { in.key_up(key); });
    }
    int buttons(PauseButtonKind kind) {
        int n = 0;
        gw.world.with<PauseButton>([&](PauseButton& b) { n += b.kind() == kind; });
        return n;
    }

    // Declared before gw, whose initialiser reads its path. Members are destroyed in reverse
    // order, so the directory also outlasts the world that uses it.
    TempDir dir;
    GameWorld gw{dir.path().string()};
    CountedPlayer* player = nullptr;
};

} // namespace

// Follows one full cycle: the first tap sets paused and saves the player, the next frame builds
// the buttons and takes the player out of the world, and the second tap brings the player back and
// removes the buttons.
TEST_F(PauseCycle, EscPausesAndResumes) {
    tap(vk::escape); // sampled on the first frame, acted on the second
    EXPECT_EQ(uc().paused, 1);
    EXPECT_EQ(uc().getpauseimg, 1);
    EXPECT_EQ(uc().playerinstances["0"]["hp"], 6);
    gw.frame(); // the pause is built in the begin step
    EXPECT_EQ(uc().want_pause, 0);
    EXPECT_EQ(buttons(PauseButtonKind::resume), 1);
    EXPECT_EQ(buttons(PauseButtonKind::retry), 1);
    EXPECT_FALSE(gw.world.exists<Player>()) << "the world is frozen";
    EXPECT_TRUE(gw.world.exists<UberCont>());

    tap(vk::escape);
    EXPECT_EQ(uc().paused, 0);
    EXPECT_FALSE(gw.world.exists<PauseButton>());
    EXPECT_TRUE(gw.world.exists<Player>());
    gw.frames(3);
    EXPECT_EQ(uc().paused, 0) << "one press, one toggle";
}

TEST_F(PauseCycle, PauseHoldsSoundsButTheMusicGoesOn) {
    Audio audio(AudioOutput::Loopback);
    gw.world.audio = &audio;
    Pcm tone;
    tone.channels = 1;
    tone.rate = 22050;
    // Five seconds of sound at 22050 samples a second, far longer than the five frames this test
    // plays, so neither sound ends by itself before the checks.
    tone.samples.assign(22050 * 5, 1000);
    ASSERT_TRUE(audio.set_sound(1, tone, "sndTest"));
    ASSERT_TRUE(audio.set_sound(2, tone, "musTest"));
    const int effect = audio.play(1, 1, true);
    auto* mus = gw.world.create<MusCont>(0, 0);
    // Both sounds use the same tone and are played alike. They differ only in the second's mus
    // name and in being held as the MusCont's song.
    mus->song = audio.play(2, 1, true);

    tap(vk::escape);
    EXPECT_TRUE(audio.is_paused(effect));
    EXPECT_FALSE(audio.is_paused(static_cast<int>(mus->song)));
    gw.frame();
    tap(vk::escape);
    EXPECT_FALSE(audio.is_paused(effect));
    EXPECT_TRUE(audio.is_playing(effect));
    // The fixture's world outlives this local Audio, so the pointer is taken back before the
    // object goes.
    gw.world.audio = nullptr;
}

// A restart must replace the run without any destroy() running: no death for the old player, no
// kill for the enemy. The saved game goes too, and a new GameCont starts at 1-1.
TEST_F(PauseCycle, RTwiceRestartsWithoutDeathHandling) {
    // The content does not matter; the test only looks at whether the file is still there.
    test::write_file(dir.file("gamestate.dat"), "x");
    auto* old = gw.world.create<GameCont>(0, 0);
    old->area = 3;
    old->crown = 5;
    // Kept as a number because the restart removes the old GameCont, after which the pointer must
    // not be used. Comparing ids then proves that the new one is another instance.
    const double old_gc = old->id;
    gw.world.create<CountedEnemy>(10050, 10050);
    tap(vk::escape);
    gw.frame();
    ASSERT_TRUE(gw.world.exists<PauseButton>());

    tap('R');
    EXPECT_EQ(buttons(PauseButtonKind::confirm_restart), 1) << "the first R asks";
    EXPECT_EQ(buttons(PauseButtonKind::back), 1);
    EXPECT_EQ(uc().want_restart, 0);
    // The confirmation is on screen now, so the same key confirms instead of asking. The frame
    // after it lets the requested restart run to its end.
    tap('R');
    gw.frame();
    EXPECT_EQ(uc().want_restart, 0);
    EXPECT_EQ(uc().paused, 0);
    EXPECT_EQ(Deaths::player, 0);
    EXPECT_EQ(Deaths::other, 0);
    EXPECT_FALSE(gw.world.exists<CountedPlayer>()) << "the old player went without its death";
    EXPECT_EQ(gw.world.count<Player>(), 1) << "the record spawned a fresh player";
    EXPECT_FALSE(gw.world.exists<CountedEnemy>());
    EXPECT_FALSE(std::filesystem::exists(dir.file("gamestate.dat")));
    ASSERT_TRUE(gw.world.exists<GameCont>());
    const GameCont& gc = *gw.world.first<GameCont>();
    EXPECT_NE(gc.id, old_gc);
    EXPECT_EQ(gc.crown, gw.g().crownpick);
    EXPECT_EQ(gc.area, 1);
    EXPECT_EQ(gc.subarea, 1) << "the room end advanced the new run to 1-1";
    EXPECT_TRUE(gw.world.exists<GenCont>()) << "the room entry builds the first level";

}

TEST_F(PauseCycle, EscWhileTheRestartedRunsLevelIsBuiltDoesNothing) {
    // Asks for the restart directly, without going through the pause screen and its confirmation.
    uc().want_restart = 1;
    gw.frame(); // the restart; the room entry starts the generator
    ASSERT_TRUE(gw.world.exists<GenCont>());
    // The player the restart spawns from the records (the spawn itself is
    // not in yet).
    gw.world.create<CountedPlayer>(10016, 10016)->index = gw.g().load.index;
    ASSERT_TRUE(gw.world.exists<Player>());
    tap(vk::escape);
    ASSERT_TRUE(gw.world.exists<GenCont>()) << "still generating when the press is acted on";
    EXPECT_EQ(uc().paused, 0);
    // until gives a negative number when the condition is not met within its 500 frames, so this
    // also fails if the generator never finishes.
    ASSERT_GE(gw.until([&] { return !gw.world.exists<GenCont>(); }, 500), 0);
    gw.frames(2);
    EXPECT_EQ(uc().paused, 0) << "the press is not kept for later";
    tap(vk::escape);
    EXPECT_EQ(uc().paused, 1) << "once the level stands, Esc pauses";
}

TEST_F(PauseCycle, EscDuringLevelGenerationDoesNothing) {
    // A generator placed by hand: while it exists, Esc is dropped for good, but a want_pause set
    // by code is kept until it is gone.
    gw.world.create<GenCont>(0, 0);
    tap(vk::escape);
    gw.frame();
    EXPECT_EQ(uc().paused, 0);
    EXPECT_FALSE(gw.world.exists<PauseButton>());

    // A pause asked for meanwhile (the boss intro does) waits for the generator.
    uc().want_pause = 1;
    gw.frame();
    EXPECT_EQ(uc().want_pause, 1);
    // With the generator gone, the request still standing at 1 is taken up within the next two
    // frames, with no new key press.
    gw.world.destroy_all(GenCont::static_type());
    gw.frame();
    gw.frame();
    EXPECT_EQ(uc().want_pause, 0);
    EXPECT_TRUE(gw.world.exists<PauseButton>());
}

TEST_F(PauseCycle, BackspaceIntoTheOpenConsoleNeverPauses) {
    gw.g().console_active = 1;
    // Runs with the gamepad option both off and on, since neither setting may let the key through
    // to the pause.
    for (double gamepad : {0.0, 1.0}) {
        uc().opt_gamepad = gamepad;
        tap(vk::backspace);
        gw.frame();
        EXPECT_EQ(uc().paused, 0) << "gamepad option " << gamepad;
    }
    // The same key now pauses, with the gamepad option still at 1 from the loop, so it was the
    // open console that held it back before.
    gw.g().console_active = 0;
    tap(vk::backspace);
    EXPECT_EQ(uc().paused, 1);
}

TEST_F(PauseCycle, GamepadStartBindingPauses) {
    uc().opt_gamepad = 1;
    // Moves the pause binding from the start button to select, so the first press below must do
    // nothing and the second must pause. Each press gets a further frame, because it is acted on
    // one frame after it is sampled.
    gw.g()._gpad_key.start = gp::select;
    gw.frame_with([](InputState& in) {
        in.pad_connect(true);
        in.pad_down(gp::start);
    });
    gw.frame();
    EXPECT_EQ(uc().paused, 0) << "start is no longer bound";
    gw.frame_with([](InputState& in) { in.pad_down(gp::select); });
    gw.frame();
    EXPECT_EQ(uc().paused, 1);
}

TEST_F(PauseCycle, LowestSlotPressCountsAlone) {
    KeyCont& k = gw.g()._KeyCont;
    k.players = 2;
    // The presses are set by hand and the handler is called directly, so no input sampling can
    // change the slots before the checks. Slot 0 is used up and cleared, while slot 1 keeps its
    // press.
    k.press_paus[0] = k.press_paus[1] = 1;
    handle_pause_presses(uc());
    EXPECT_EQ(uc().paused, 1);
    EXPECT_EQ(k.press_paus[0], 0);
    EXPECT_EQ(k.press_paus[1], 1) << "the loop ends at the first press";
}

// The first R swaps the pause buttons for the confirmation, and Esc there must neither resume the
// game nor leave it.
TEST_F(PauseCycle, PauseOnAConfirmationScreenDoesNothing) {
    tap(vk::escape);
    gw.frame();
    tap('R');
    ASSERT_EQ(buttons(PauseButtonKind::confirm_restart), 1);
    tap(vk::escape);
    EXPECT_EQ(uc().paused, 1) << "no CONTINUE button on the confirmation";
}

TEST_F(PauseCycle, QuitToMenuKillsOnlyThePlayers) {
    test::write_file(dir.file("gamestate.dat"), "x");
    gw.world.create<CountedEnemy>(10050, 10050);
    gw.world.create<CountedEnemy>(10080, 10050);
    auto* back = gw.world.create<BackCont>(0, 0);
    // Set so that the check at the end shows it goes with the room even when marked persistent.
    back->persistent = true;
    gw.world.create<Console>(0, 0);
    gw.world.create<GameCont>(0, 0);

    tap(vk::escape);
    gw.frame();
    // Calls the click handler itself, so no mouse position is needed. The first click only brings
    // up the confirmation; the second sets want_menu2, which the following frame carries out.
    gw.world.with<PauseButton>([](PauseButton& b) {
        if (b.kind() == PauseButtonKind::menu) b.leftReleased();
    });
    ASSERT_EQ(buttons(PauseButtonKind::confirm_menu), 1);
    gw.world.with<PauseButton>([](PauseButton& b) {
        if (b.kind() == PauseButtonKind::confirm_menu) b.leftReleased();
    });
    EXPECT_EQ(uc().want_menu2, 1);
    gw.frame();

    EXPECT_EQ(Deaths::player, 1) << "a quit run counts as the player's death";
    EXPECT_EQ(Deaths::other, 0) << "no kills, no co-op enemy deaths";
    EXPECT_FALSE(std::filesystem::exists(dir.file("gamestate.dat")));
    EXPECT_EQ(uc().want_menu2, 0);
    EXPECT_FALSE(gw.world.exists<CountedEnemy>());
    EXPECT_FALSE(gw.world.exists<GameCont>());
    EXPECT_TRUE(gw.world.exists<Console>());
    EXPECT_FALSE(gw.world.exists<BackCont>()) << "it ends with the room";
    EXPECT_EQ(uc().want_menu, 0) << "the room entry opened the menu";
    EXPECT_TRUE(gw.world.exists<UberCont>());
}

// The view covers x 1000 to 1320 and y 2000 to 2240. Widened by 32 on each side it is 968 to 1352
// by 1968 to 2272, with the edges themselves left out: 969 and 1351 are in, 968 is out, and so is
// y 2272.
TEST_F(PauseCycle, ListsHoldWhatLiesStrictlyInsideTheWidenedView) {
    World& w = gw.world;
    uc().view_xview_val = 1000; // the step moves the camera there first
    uc().view_yview_val = 2000;
    w.view_w = 320;
    w.view_h = 240;
    const double in1 = w.create<Wall>(969, 1969)->id; // just inside the 32 px margin
    w.create<Wall>(968, 2100);                        // on the left edge: out
    w.create<Wall>(1100, 2272);                       // on the bottom edge: out
    const double in2 = w.create<Wall>(1351, 2271)->id;
    const double fl = w.create<Floor>(1100, 2100)->id;
    w.create<Floor>(5000, 5000);
    // In this first frame the lists are made before the camera reaches 1000, 2000, so they find
    // nothing here. Only the second frame sees the new view.
    gw.frame(); // the lists follow the view as it stood before this step's camera move
    EXPECT_EQ(w.view_x, 1000);
    EXPECT_TRUE(run_globals(gw.g()).lisUpdateWalls.empty());
    gw.frame();
    // The comparison is of whole vectors, so the order counts as well: walls are listed in the
    // order they were created.
    EXPECT_EQ(run_globals(gw.g()).lisUpdateWalls, (std::vector<InstId>{in1, in2}));
    EXPECT_EQ(gw.g().floor_screen, (std::vector<InstId>{fl}));
}

TEST(FrameCycle, RunRestartMessageBytes) {
    // The message is the byte 9 and then the 32-bit value, lowest byte first: 0x01020304 goes out
    // as 4, 3, 2, 1. The largest value still takes four bytes, so the length stays 5.
    EXPECT_EQ(run_restart_message(0x01020304u), (std::vector<std::uint8_t>{9, 4, 3, 2, 1}));
    EXPECT_EQ(run_restart_message(0xffffffffu).size(), 5u);
}

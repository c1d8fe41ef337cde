// The real program on the desktop played as a phone plays: with the
// keyboard switched off in configs.ini the touch controls stand in their
// places and a finger on the move stick walks the player; with the keyboard
// on (the desktop's default) the same finger does nothing.
#include "support/program_run.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

struct TouchRun {
    TempDir dir;
    ProgramRun r;
    explicit TouchRun(bool keyboard) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        write_file(dir.file("configs.ini"),
                   std::string("[Options]\nKeyboard=") + (keyboard ? "1" : "0") + "\n");
        // A finger held 30 px right of the move stick from the first frame.
        const std::string script = dir.file("touch.txt");
        write_file(script, "1 touch down 0 94 176\n");
        r = run_script(dir, 150, script, "--start-run 1");
    }
    const Value* player() {
        const auto p = of_type(r.world, "Player");
        return p.empty() ? nullptr : p[0];
    }
};

TEST(TouchPlay, AFingerOnTheMoveStickWalksThePlayerOnlyInTouchMode) {
    TouchRun touch(false), keys(true);
    ASSERT_EQ(touch.r.exit_code, 0);
    ASSERT_EQ(keys.r.exit_code, 0);
    const auto stick = of_type(touch.r.world, "JoystickMove");
    ASSERT_EQ(stick.size(), 1u);
    EXPECT_EQ((*stick[0])["x"], 64);
    EXPECT_EQ((*stick[0])["y"], 176);
    const Value* walked = touch.player();
    const Value* stood = keys.player();
    ASSERT_TRUE(walked && stood);
    EXPECT_EQ((*stood)["x"], 10016) << "the keyboard player ignores touches";
    EXPECT_GT(value_number((*walked)["x"]), 10016 + 16) << "walked right, toward the finger";
}

// ROGUE's swipe in touch mode: a quick drag anywhere makes a portal strike
// that the finger steers, and letting go launches it.
TEST(TouchPlay, ARogueSwipeMakesAStrikeThatLaunchesWhenTheFingerLifts) {
    struct Swipe {
        TempDir dir;
        ProgramRun r;
        Swipe(int lift_at, int frames) {
            write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
            write_file(dir.file("configs.ini"), "[Options]\nKeyboard=0\n");
            const std::string script = dir.file("swipe.txt");
            write_file(script, "100 touch down 1 160 120\n101 touch move 1 190 120\n102 touch move 1 220 130\n"
                               "103 touch move 1 240 140\n" +
                                   std::to_string(lift_at) + " touch up 1\n");
            r = run_script(dir, frames, script, "--start-run 12");
        }
    };
    Swipe held(200, 120), lifted(110, 120);
    for (Swipe* s : {&held, &lifted}) ASSERT_EQ(s->r.exit_code, 0);
    const auto strike = of_type(held.r.world, "PortalStrike");
    ASSERT_EQ(strike.size(), 1u) << "the swipe made one strike";
    EXPECT_EQ((*strike[0])["fields"]["ammo"], 5) << "held by the finger: not launched yet";
    EXPECT_EQ((*strike[0])["fields"]["touch"], 1);
    const auto rogue = of_type(held.r.world, "Player");
    ASSERT_EQ(rogue.size(), 1u);
    EXPECT_EQ((*rogue[0])["fields"]["rogue_ammo"], 0) << "one charge paid";

    const auto gone = of_type(lifted.r.world, "PortalStrike");
    const auto blasts = of_type(lifted.r.world, "PopoExplosion");
    EXPECT_TRUE(!blasts.empty() || (gone.size() == 1 && (*gone[0])["fields"]["ammo"] < 5))
        << "the lift launched it: its blasts have begun";
}

} // namespace
} // namespace hvx::test

// --frame-times writes a robot run's frames for scripts/frametimes: one line
// a played frame, its wall and CPU milliseconds.
#include "support/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace hvx {
namespace {

using test::quote;
using test::run_game_process;
using test::TempDir;

// Starts the game as a child process and judges --frame-times from outside: a seeded robot run
// must leave a file whose lines each begin with two non-negative numbers, and a command line or a
// path that cannot work must end in its own exit code and message.
TEST(FrameTimes, ARobotRunWritesEachPlayedFrame) {
    TempDir dir;
    dir.write("Halvorax.sav", R"({"game_tutorial":0})");
    const std::string file = dir.file("frames.txt");
    const auto r = run_game_process("--headless --start-run 1 --bot --seed 2 --frames 200 --data-dir " +
                                    quote(dir.path().string()) + " --frame-times " + quote(file));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::ifstream in(file);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        double wall = -1, cpu = -1;
        ASSERT_TRUE(s >> wall >> cpu) << line;
        EXPECT_GE(wall, 0) << line;
        EXPECT_GE(cpu, 0) << line;
        ++lines;
    }
    // The start-up frames before the player stands are left out.
    EXPECT_GT(lines, 100);
    // Strictly fewer than the 200 frames asked for: with one line for each frame of the run,
    // start-up included, the count would be 200 and fail.
    EXPECT_LT(lines, 200);
}

TEST(FrameTimes, IsRefusedOrFailsClearly) {
    TempDir dir;
    const auto alone = run_game_process("--headless --frames 10 --frame-times " + quote(dir.file("f.txt")) +
                                        " --data-dir " + quote(dir.path().string()));
    EXPECT_EQ(alone.exit_code, 2);
    EXPECT_NE(alone.output.find("--frame-times goes with --headless and --bot"), std::string::npos) << alone.output;

    const auto unwritable = run_game_process("--headless --start-run 1 --bot --frames 10 --frame-times " +
                                             quote(dir.file("no/such/folder/f.txt")) + " --data-dir " +
                                             quote(dir.path().string()));
    // The options are accepted this time and the missing folder is what fails, so the code is 1,
    // not the 2 of a refused command line.
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_NE(unwritable.output.find("--frame-times: cannot write"), std::string::npos) << unwritable.output;
}

} // namespace
} // namespace hvx

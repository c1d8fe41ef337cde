// The robot plays every character headless through the program's own input
// path, keeps each run moving, and tells where it got in one line.
#include "app/bot.h"
#include "bosses/boss_game.h"
#include "bosses/boss_intro.h"
#include "core/startup_harness.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace hvx {
namespace {

using test::BossGame;
using test::quote;
using test::run_game_process;
using test::TempDir;
using test::read_file;
using test::write_file;

struct BotRun {
    int exit_code = -1;
    std::string summary; // the bot's line without the timings, which vary
    long kills = -1, frames = -1;
};

BotRun play(int race, unsigned seed, int frames) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    const auto r = run_game_process("--headless --start-run " + std::to_string(race) + " --bot --seed " +
                                    std::to_string(seed) + " --frames " + std::to_string(frames) +
                                    " --data-dir " + quote(dir.path().string()));
    BotRun b;
    b.exit_code = r.exit_code;
    std::smatch m;
    if (std::regex_search(r.output, m, std::regex("bot: [^\n]*kills (\\d+)[^\n]*frames (\\d+)[^\n]*"))) {
        b.kills = std::stol(m[1]), b.frames = std::stol(m[2]);
        const std::string line = m[0];
        b.summary = line.substr(0, line.find(", frame ms"));
    }
    return b;
}

TEST(Bot, PlaysEveryCharacterAndReportsTheRun) {
    for (int race = 1; race <= 15; ++race) {
        SCOPED_TRACE(race);
        const BotRun b = play(race, 11, 1800);
        EXPECT_EQ(b.exit_code, 0);
        ASSERT_FALSE(b.summary.empty()) << "no summary line";
        EXPECT_EQ(b.frames, 1800);
        // Into a level of the run: the desert, or a secret area a level of it led to.
        EXPECT_TRUE(std::regex_search(b.summary, std::regex("reached [1-9][0-9]*-"))) << b.summary;
    }
}

TEST(Bot, FightsAndIsRepeatableFromItsSeed) {
    const BotRun a = play(1, 3, 3000), again = play(1, 3, 3000);
    EXPECT_GT(a.kills, 0) << a.summary;
    EXPECT_EQ(a.summary, again.summary);
}

// The card stops the world and the player with it: the robot waits, and
// counts neither a death nor the run's kills twice.
TEST(Bot, WaitsOutABossCard) {
    BossGame g;
    Bot bot(1);
    auto step = [&] {
        g.w().input.begin_frame();
        bot.feed(g.w());
        g.w().step_frame();
    };
    for (int i = 0; i < 5; ++i) step();
    g.run().kills = 4;
    scrBossIntro(g.w(), boss_intro::bandit);
    for (int i = 0; i < 60; ++i) step();
    ASSERT_NE(g.player(), nullptr);
    const std::string s = bot.summary(g.w());
    EXPECT_NE(s.find("deaths 0,"), std::string::npos) << s;
    const std::string kills = "kills " + std::to_string(static_cast<long>(g.run().kills)) + ",";
    EXPECT_NE(s.find(kills), std::string::npos) << s;
}

TEST(Bot, NeedsARunToPlay) {
    TempDir dir;
    const auto r = run_game_process("--headless --bot --frames 10 --data-dir " + quote(dir.path().string()));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.output.find("--bot goes with --start-run"), std::string::npos);
}

// A run saved in the folder would keep the started run on "CONTINUE?" and
// measure nothing: it is set aside, kept byte for byte, and the run plays.
// Without a player the robot's line says it never played.
TEST(Bot, AStartedRunSetsASavedRunAside) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    const std::string saved = "not really a run, but somebody's file";
    write_file(dir.file("gamestate.dat"), saved);
    write_file(dir.file("gamestate.dat.set-aside"), "an earlier one");
    const auto r = run_game_process("--headless --start-run 1 --bot --seed 3 --frames 400 --data-dir " +
                                    quote(dir.path().string()));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("set aside as"), std::string::npos) << r.output;
    EXPECT_EQ(read_file(dir.file("gamestate.dat.set-aside")), "an earlier one");
    EXPECT_EQ(read_file(dir.file("gamestate.dat.set-aside.2")), saved);
    EXPECT_TRUE(std::regex_search(r.output, std::regex("bot: reached 1-"))) << r.output;
    EXPECT_EQ(r.output.find("never played"), std::string::npos) << r.output;

    TempDir idle;
    const auto early = run_game_process("--headless --start-run 1 --bot --frames 1 --data-dir " +
                                        quote(idle.path().string()));
    EXPECT_NE(early.output.find("never played"), std::string::npos) << early.output;
}

} // namespace
} // namespace hvx

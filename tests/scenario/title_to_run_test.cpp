// From the splash cards to the run with the shipped input script, in the
// real program run headless: the title, PLAY, NORMAL and FISH twice.
#include "core/startup_harness.h"
#include "engine/value.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

using namespace hvx;
using namespace hvx::test;

namespace {

// Climbs out of the fixtures folder, so HVX_TEST_FIXTURES must be a string literal whose parent
// also holds scenario/inputs.
const std::string kScript = std::string(HVX_TEST_FIXTURES) + "/../scenario/inputs/title-to-run.txt";

// Makes one shell word of any path. Inside single quotes only a quote is special, so each one
// closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The defaults mark failure: exit_code stays -1 unless a normal exit is seen, and world keeps its
// default value when the dump can't be parsed.
struct ProgramRun {
    int exit_code = -1;
    Value world;
};

// The program on a data folder with the shipped script; the world as it
// stands after `frames` frames.
ProgramRun run_script(const TempDir& dir, int frames, const std::string& script = kScript,
                      const std::string& extra = "") {
    const std::string dump = dir.file("world.json");
    // `extra` goes in unquoted so that it can carry a flag and its value as separate words; a
    // caller with a path in it must quote that path itself. The fixed seed keeps runs comparable.
    const std::string cmd = quote(HVX_GAME_BINARY) + " --headless --seed 3 --frames " +
                            std::to_string(frames) + " --input " + quote(script) + " --data-dir " +
                            quote(dir.path().string()) + " --dump-world " + quote(dump) + " " + extra +
                            " >/dev/null 2>&1";
    ProgramRun r;
    const int status = std::system(cmd.c_str());
    // The status is that of the shell: a failed system() call or a shell ended by a signal gives
    // -1, while a binary the shell can't find gives 127.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (auto v = value_parse(read_file(dump))) r.world = *v;
    return r;
}

// The pointers reach into `world`, so the caller must keep the run in a named variable for as long
// as it uses them.
std::vector<const Value*> of_type(const Value& world, const std::string& type) {
    std::vector<const Value*> out;
    for (const Value& i : world["instances"])
        if (i["type"] == type) out.push_back(&i);
    return out;
}

// Reads the first UberCont only. The empty object is static because the function returns a
// reference, which must outlive the call when there is no such instance.
const Value& uber_fields(const Value& world) {
    static const Value none = Value::object();
    const auto u = of_type(world, "UberCont");
    return u.empty() ? none : (*u[0])["fields"];
}

} // namespace

TEST(TitleToRun, TheScriptReachesTheCharacterSelectWithFishChosen) {
    TempDir dir;
    // Written before the program starts, so that the boot reads it.
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0,"etc_hard":1})");
    const ProgramRun r = run_script(dir, 100);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(of_type(r.world, "Menu").size(), 1u);
    EXPECT_EQ(of_type(r.world, "MenuGen").size(), 1u);
    EXPECT_TRUE(of_type(r.world, "PlayButton").empty());
    EXPECT_TRUE(of_type(r.world, "MainMenuButton").empty());
    ASSERT_EQ(of_type(r.world, "GameCont").size(), 1u);
    EXPECT_EQ((*of_type(r.world, "GameCont")[0])["fields"]["loops"], 0) << "a normal run, not a hard one";
    const Value& rec = uber_fields(r.world)["playerinstances"]["0"];
    EXPECT_EQ(rec["race"], 1) << "FISH chosen by the first press";
    EXPECT_EQ(rec["cwep"], 1);
    EXPECT_EQ(rec["skin"], 0);
    EXPECT_EQ(uber_fields(r.world)["daily_run"], 0);
    bool fish = false;
    // Several characters may stand at the fire; one at exactly (64, 32) is enough.
    for (const Value* c : of_type(r.world, "CampChar"))
        fish = fish || ((*c)["x"] == 64 && (*c)["y"] == 32);
    EXPECT_TRUE(fish) << "FISH on its log above the fire";
}

// No save is written here, yet the same script and the same 100 frames must still end with race 1
// chosen.
TEST(TitleToRun, OnAFreshDataFolderPlayGoesStraightToTheCampfire) {
    TempDir dir;
    const ProgramRun r = run_script(dir, 100);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(of_type(r.world, "Menu").size(), 1u) << "the tutorial pending offers no choice";
    EXPECT_EQ(uber_fields(r.world)["playerinstances"]["0"]["race"], 1);
}

TEST(TitleToRun, TheScriptDrivesAScreenshotRun) {
    TempDir dir;
    const std::string shot = dir.file("shot.png");
    const ProgramRun r = run_script(dir, 100, kScript, "--screenshot " + quote(shot));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// The second press on FISH starts the run through the run start, which
// spawns the player and restarts the room into the first level.
TEST(TitleToRun, TheSecondPressStartsARunningFirstLevel) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0,"etc_hard":1})");
    // Same save and script as the 100-frame test, which stops at the menu; the longer count leaves
    // room for the second press and for the level to be built.
    const ProgramRun r = run_script(dir, 400);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_TRUE(of_type(r.world, "GenCont").empty()) << "the level is built";
    EXPECT_TRUE(of_type(r.world, "Menu").empty());
    const auto players = of_type(r.world, "Player");
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ((*players[0])["fields"]["race"], 1);
    // Spawned at the level's centre; the first level's bandits may have pushed it a little since.
    EXPECT_NEAR((*players[0])["x"].get<double>(), 10016, 64);
    EXPECT_NEAR((*players[0])["y"].get<double>(), 10016, 64);
    const auto gc = of_type(r.world, "GameCont");
    ASSERT_EQ(gc.size(), 1u);
    EXPECT_EQ((*gc[0])["fields"]["area"], 1);
    EXPECT_EQ((*gc[0])["fields"]["subarea"], 1);
}

TEST(TitleToRun, QuitSavesAndEndsTheProgramWithZero) {
    TempDir dir;
    const std::string script = dir.file("quit.txt");
    // Each press is released one frame later. Five clicks land at (160, 120), then the pointer
    // drops to y 168 for the last click at frames 71 and 72.
    write_file(
        script,
        "4 mouse move 160 120\n5 mouse down left\n6 mouse up left\n10 mouse down left\n11 mouse up left\n"
        "15 mouse down left\n16 mouse up left\n20 mouse down left\n21 mouse up left\n"
        "60 mouse down left\n61 mouse up left\n"
        "70 mouse move 160 168\n71 mouse down left\n72 mouse up left\n");
    const ProgramRun r = run_script(dir, 500, script);
    EXPECT_EQ(r.exit_code, 0);
    // 500 frames were asked for and the last input falls on frame 72, so a count below 100 can
    // only come from an early end.
    EXPECT_LT(r.world["frame"].get<double>(), 100)
        << "the program ended on QUIT, long before its frames ran out";
    // The play time counted since the boot's room end reached the file.
    const auto save = value_parse(read_file(dir.file("Halvorax.sav")));
    // The folder started empty, so a save that parses was written by this run; the check must
    // precede the dereference below.
    ASSERT_TRUE(save);
    EXPECT_GE(value_number((*save)["data_tot_time"]), 2);
}

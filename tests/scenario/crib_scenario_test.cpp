// The crib and the wall tops in the real program: a run started in the crib
// walks into the left giant chest and spills its weapons, and a built 3-1
// keeps every decoration on a wall-top tile clear of the floor.
#include "core/startup_harness.h"
#include "support/build_paths.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "engine/value.h"
#include "scenario/world_census.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace hvx::test {
namespace {

// Drives the player with a timed key script and judges the result from the world dump and the
// screenshot. S is held from frame 60 to 72 and A from 72 to 110, which leaves ten of the 120
// frames for the chest to open and spill before the run ends.
TEST(CribScenario, WalkingIntoTheLeftGiantChestSpillsItsWeapons) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    // Down into the lounge, then left through the chest beside the couch.
    write_file(dir.file("in.txt"), "60 key down S\n72 key up S\n72 key down A\n110 key up A\n");
    const std::string dump = dir.file("world.json"), shot = dir.file("spill.png");
    const RunResult r = run_game_process("--headless --seed 7 --frames 120 --data-dir " + dir.path().string() +
                                         " --input " + dir.file("in.txt") + " --dump-world " + dump +
                                         " --screenshot " + shot + " --start-run 1 --area 107 --subarea 1");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Value world = value_parse(read_file(dump)).value_or(Value());
    auto n = census(world);
    // The count only says that a single giant chest is left. Which one it is follows from the
    // comparison with the couch's x below.
    EXPECT_EQ(n["GiantWeaponChest"], 1) << "the left one opened";
    const Value* right = first_of(world, "GiantWeaponChest");
    const Value* couch = first_of(world, "ZezezCouch");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(couch, nullptr);
    EXPECT_GT((*right)["x"].get<double>(), (*couch)["x"].get<double>()) << "the right one stands";
    EXPECT_GE(n["WepPickup"], 20);
    EXPECT_EQ(n["ChestOpen"], 1);
    const Value* cuz = first_of(world, "YungCuz");
    ASSERT_NE(cuz, nullptr);
    EXPECT_EQ((*cuz)["x"].get<double>(), (*couch)["x"].get<double>() - 12);
    EXPECT_EQ((*cuz)["y"].get<double>(), (*couch)["y"].get<double>());
    EXPECT_EQ((*cuz)["fields"]["chestsound"], 1);
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

// Works on a dumped level, with no frames requested. Each decoration must pass two separate tests:
// its position is that of a wall-top tile, and its picture overlaps no floor.
TEST(CribScenario, TheScrapyardsDecorationsSitOnWallTopsClearOfTheFloor) {
    TempDir dir;
    const std::string out = dir.file("level.json");
    const RunResult r = run_game_process("--dump-level " + out + " --seed 7 --area 3 --subarea 1");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const Value level = value_parse(read_file(out)).value_or(Value());
    // Looked up by exact coordinates, so a decoration even a fraction of a pixel off its tile's
    // corner counts as misplaced.
    std::set<std::pair<double, double>> tops;
    for (const Value& t : level["tops"]) tops.insert({t[0].get<double>(), t[1].get<double>()});
    const Value& floors = level["floors"];
    static const std::set<std::string> kPots = {"TopPot", "TopDecalDesert", "TopDecalScrapyard", "TopDecalPalace",
                                                "TopDecalSewers", "TopDecalCave", "TopDecalCity",
                                                "TopDecalNightDesert"};
    int pots = 0;
    for (const Value& i : level["instances"]) {
        if (!kPots.count(i["type"].get<std::string>())) continue;
        ++pots;
        const double x = i["x"].get<double>(), y = i["y"].get<double>();
        EXPECT_TRUE(tops.count({x, y})) << i["type"].get<std::string>() << " at " << x << "," << y;
        // Its picture reaches 16 px each way from the tile's corner.
        for (const Value& f : floors) {
            const double fx = f[0].get<double>(), fy = f[1].get<double>();
            // Floors are 32 px squares, and the strict comparisons let edges touch. For x = 100
            // the picture spans 84 to 116: a floor starting at 116 is clear, while one at 115
            // overlaps if the y ranges do too.
            const bool over = x - 16 < fx + 32 && fx < x + 16 && y - 16 < fy + 32 && fy < y + 16;
            EXPECT_FALSE(over) << "over the floor at " << fx << "," << fy;
        }
    }
    // Without this, a level holding none of the listed types would pass with nothing checked.
    EXPECT_GT(pots, 0) << "the scrapyard has its decals";
}

} // namespace
} // namespace hvx::test

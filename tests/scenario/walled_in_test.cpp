// Levels the real program builds (shipped manifest, its own start-up) leave
// every floor reachable from where the player stands. A robot once stood a
// whole run on a pocket that inner wall blocks in two touching cells cut off.
#include "support/game_process.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <set>
#include <string>
#include <utility>

namespace hvx::test {
namespace {

using Cell = std::pair<long, long>; // 16-px quarters

Cell cell(double x, double y) { return {long(std::floor(x / 16)), long(std::floor(y / 16))}; }

// Plain floors none of whose quarters the player's walkable area reaches
// (walkable: under a floor, no wall on it).
int walled_off_floors(const Value& world) {
    std::set<Cell> walls, walkable, seen;
    for (const Value* wall : of_type(world, "Wall")) walls.insert(cell((*wall)["x"].get<double>(), (*wall)["y"].get<double>()));
    const auto floors = of_type(world, "Floor");
    for (const Value* f : floors)
        for (double dx : {0, 16})
            for (double dy : {0, 16}) {
                const Cell c = cell((*f)["x"].get<double>() + dx, (*f)["y"].get<double>() + dy);
                if (!walls.count(c)) walkable.insert(c);
            }
    const auto players = of_type(world, "Player");
    if (players.empty()) return -1;
    std::queue<Cell> todo;
    const Cell start = cell((*players[0])["x"].get<double>(), (*players[0])["y"].get<double>());
    todo.push(start);
    seen.insert(start);
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop();
        for (const Cell& next : {Cell{x + 1, y}, Cell{x - 1, y}, Cell{x, y + 1}, Cell{x, y - 1}})
            if (walkable.count(next) && seen.insert(next).second) todo.push(next);
    }
    int lost = 0;
    for (const Value* f : floors) {
        bool reached = false;
        for (double dx : {0, 16})
            for (double dy : {0, 16})
                reached = reached || seen.count(cell((*f)["x"].get<double>() + dx, (*f)["y"].get<double>() + dy));
        lost += reached ? 0 : 1;
    }
    return lost;
}

TEST(WalledIn, EveryFloorOfTheFirstLevelIsReachable) {
    struct Case {
        int race;
        unsigned seed;
    };
    // The first is the run that stood walled in; the rest spread over characters.
    for (const Case c : {Case{7, 752783}, Case{1, 11}, Case{4, 90210}, Case{12, 5}}) {
        SCOPED_TRACE("race " + std::to_string(c.race) + " seed " + std::to_string(c.seed));
        TempDir dir;
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        const std::string dump = dir.file("world.json");
        const auto r = run_game_process("--headless --start-run " + std::to_string(c.race) + " --seed " +
                                        std::to_string(c.seed) + " --frames 150 --data-dir " +
                                        quote(dir.path().string()) + " --dump-world " + quote(dump));
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const auto world = value_parse(read_file(dump));
        ASSERT_TRUE(world) << "no world dump";
        ASSERT_GT(of_type(*world, "Floor").size(), 50u);
        EXPECT_EQ(walled_off_floors(*world), 0);
    }
}

} // namespace
} // namespace hvx::test

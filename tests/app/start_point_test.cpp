// A run started at a chosen level carries the state the game would have on
// arriving there: the level it left, the difficulty, the loop, hard mode,
// and a restart after a death begins at the same level again.
#include "app/start_run.h"
#include "core/startup_harness.h"
#include "core/uber_cont.h"
#include "player/play_fixture.h"
#include "player/player.h"
#include "player/races.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/start_point.h"
#include "run/tiles.h"
#include "world/vault.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

struct StartedRun {
    TempDir dir;
    std::unique_ptr<GameWorld> gw;

    explicit StartedRun(LaunchOptions opts, std::uint32_t seed = 5) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw = std::make_unique<GameWorld>(dir.path().string(), nullptr, seed);
        gw->world.sprites = &play_sprites();
        gw->start();
        EXPECT_GE(gw->until([&] { return start_run_ready(gw->world); }), 0);
        opts.start_run = character::fish;
        start_run(gw->world, opts);
        next_level();
    }
    static LaunchOptions at(double area, double subarea, double loop = 0, bool hard_mode = false) {
        LaunchOptions o;
        o.start_area = true;
        o.area = area, o.subarea = subarea, o.loop = loop, o.hard_mode = hard_mode;
        return o;
    }
    World& w() { return gw->world; }
    GameCont& run() { return *game_cont(gw->world); }
    void next_level() {
        gw->frame();
        EXPECT_TRUE(gw->finish_level());
        gw->frames(2);
    }
    // A level end as a portal makes one.
    void leave() {
        run().level_end = 1;
        w().room_restart();
        next_level();
    }
    std::string where() {
        return std::to_string(static_cast<int>(run().area)) + "-" + std::to_string(static_cast<int>(run().subarea)) +
               " loop " + std::to_string(static_cast<int>(run().loops));
    }
};

// The crown sends the run back to the area it left the vault from.
TEST(StartPoint, LeavingTheVaultReturnsToTheAreaTheRunStartedIn) {
    StartedRun r(StartedRun::at(3, 2));
    ASSERT_EQ(r.where(), "3-2 loop 0");
    r.run().area = area::vault; // what the charged statue's portal does
    r.leave();
    ASSERT_EQ(r.where(), "100-3 loop 0");
    ASSERT_NE(find_local_player(r.w()), nullptr);
    r.w().create<CrownPickup>(10016, 10016)->instance_destroy();
    r.leave();
    EXPECT_EQ(r.where(), "3-3 loop 0");
}

// Every place a run can be in builds there with the player in it.
TEST(StartPoint, EverySideAreaAndTheNightStartAPlayableLevel) {
    struct Case {
        double area, subarea, loops;
    } cases[] = {{100, 3, 0}, {101, 1, 0}, {102, 1, 0}, {103, 1, 0}, {104, 1, 0}, {105, 1, 0},
                 {106, 1, 1}, {106, 3, 1}, {107, 2, 0}, {0, 1, 1},   {7, 3, 0}};
    for (const Case& c : cases) {
        StartedRun r(StartedRun::at(c.area, c.subarea, c.loops));
        SCOPED_TRACE(r.where());
        EXPECT_EQ(r.run().area, c.area);
        EXPECT_EQ(r.run().subarea, c.subarea);
        EXPECT_EQ(r.run().loops, c.loops);
        const Player* p = find_local_player(r.w());
        ASSERT_NE(p, nullptr);
        EXPECT_NE(r.w().collision_point(p->x, p->y, Floor::static_type()), nullptr) << "the player stands on a floor";
    }
}

// From the recorded level before, the game's own level end comes to the
// start point: the state is one the game could have reached.
TEST(StartPoint, TheLevelBeforeLeadsThereByTheGamesOwnAdvance) {
    struct Case {
        double area, subarea, loops;
    } cases[] = {{1, 2, 0}, {2, 1, 0}, {3, 1, 0}, {5, 3, 0}, {7, 1, 0}, {0, 1, 1}, {1, 1, 1}, {6, 1, 2}};
    StartedRun r(StartedRun::at(1, 1));
    for (const Case& c : cases) {
        const Level before = level_before(c.area, c.subarea, c.loops);
        // The level before 0-1 is the last of the loop before.
        r.run().loops = c.area == area::night ? c.loops - 1 : c.loops;
        r.run().area = before.area, r.run().subarea = before.subarea;
        r.leave();
        EXPECT_EQ(r.where(), std::to_string(static_cast<int>(c.area)) + "-" + std::to_string(static_cast<int>(c.subarea)) +
                                 " loop " + std::to_string(static_cast<int>(c.loops)))
            << "from " << before.area << "-" << before.subarea;
    }
}

TEST(StartPoint, DifficultyIsTheWayTheresInBothModes) {
    struct Case {
        double area, subarea, loop;
        bool hard_mode;
        double loops, hard;
    } cases[] = {
        {3, 2, 0, false, 0, 6},   // 1-1 1-2 1-3 2-1 3-1 3-2
        {1, 1, 1, false, 1, 17},  // a whole loop on
        {1, 1, 0, true, 1, 15},   // hard mode counts from loop 1 and 13
        {3, 1, 1, true, 1, 23},   // two a level
    };
    for (const Case& c : cases) {
        StartedRun r(StartedRun::at(c.area, c.subarea, c.loop, c.hard_mode));
        SCOPED_TRACE(r.where());
        EXPECT_EQ(r.run().loops, c.loops);
        EXPECT_EQ(r.run().hard, c.hard);
        EXPECT_EQ(run_globals(r.w()).hardmode, c.hard_mode ? 1 : 0);
        // A route of one entry, this level, that a saved run restores.
        EXPECT_EQ(r.run().waypoints, 0);
        ASSERT_EQ(r.run().waypnt.size(), 1u);
    }
}

// RETRY after a death begins at the run's own start, not at 1-1.
TEST(StartPoint, ARestartBeginsAtTheRunsStartAgain) {
    StartedRun r(StartedRun::at(5, 2, 0, true));
    r.leave();
    ASSERT_EQ(r.where(), "5-3 loop 1");
    r.gw->uc()->want_restart = 1;
    r.next_level();
    EXPECT_EQ(r.where(), "5-2 loop 1");
    EXPECT_EQ(r.run().lastarea, 5);
    EXPECT_EQ(r.run().lastsubarea, 1);
    EXPECT_EQ(run_globals(r.w()).hardmode, 1);
    EXPECT_NE(find_local_player(r.w()), nullptr);
}

} // namespace
} // namespace hvx::test

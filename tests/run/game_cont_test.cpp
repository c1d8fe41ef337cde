// The run record: its advance from level to level, levelling on rads, and
// its fields by name.
#include "core/game.h"
#include "run/run_globals.h"
#include "run/game_cont.h"
#include "world/chests.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// The smallest world in which a run record can live: the globals, one room and the record, with no
// player and no level. The globals must exist before hardmode is set, and the mode is set before
// the record is created.
struct RunWorld {
    World w;
    GameCont* gc = nullptr;
    explicit RunWorld(bool hardmode = false) {
        w.globals = std::make_unique<Game>();
        run_globals(w).hardmode = hardmode ? 1 : 0;
        w.add_room({"romGame", nullptr});
        w.start(0);
        gc = w.create<GameCont>(0, 0);
    }
    // The restart is only requested by the first call; the frame after it carries it out, and the
    // record advances as the old room ends.
    void next_level() {
        w.room_restart();
        w.step_frame();
    }
};

// A new record stands at 1-0, so its first restart leads to 1-1. Hard mode begins that level on
// loop 1 with difficulty 15 and gains 2 by the next level, where a plain run goes from 1 to 2.
TEST(GameCont, NewRunReachesFirstLevel) {
    for (bool hard : {false, true}) {
        RunWorld r(hard);
        EXPECT_EQ(r.gc->area, 1);
        EXPECT_EQ(r.gc->subarea, 0);
        r.next_level();
        EXPECT_EQ(r.gc->area, 1);
        EXPECT_EQ(r.gc->subarea, 1);
        EXPECT_EQ(r.gc->loops, hard ? 1 : 0);
        EXPECT_EQ(r.gc->hard, hard ? 15 : 1);
        r.next_level();
        EXPECT_EQ(r.gc->hard, hard ? 17 : 2);
        ASSERT_EQ(r.gc->waypnt.size(), 3u); // the initial entry, then 1-1 and 1-2
        EXPECT_EQ(r.gc->waypoints, 2);
        // The streams start the level from seed + area + sub-level + loop.
        const Game& g = game(r.w);
        // The record is at 1-2 by now, hence 1 + 2; in hard mode the loop adds another 1.
        EXPECT_EQ(g.rng.state(RngStream::Layout), g.rng.seed() + 1 + 2 + r.gc->loops);
    }
}

// Every row is one restart in a fresh world. The loop is counted on the way from 7-3 into area 0,
// not on leaving it: 0-1 on loop 1 leads to 1-1, still on loop 1. 100-3 and 106-3 stay where they
// are.
TEST(GameCont, AdvanceTable) {
    struct Case {
        double area, subarea, loops;
        double next_area, next_subarea, next_loops;
    };
    static constexpr Case kCases[] = {
        {1, 1, 0, 1, 2, 0},     {1, 3, 0, 2, 1, 0},     {2, 1, 0, 3, 1, 0},     {3, 3, 0, 4, 1, 0},
        {4, 1, 0, 5, 1, 0},     {6, 1, 0, 7, 1, 0},     {7, 3, 0, 0, 1, 1},     {0, 1, 1, 1, 1, 1},
        {101, 0, 0, 101, 1, 0}, {101, 1, 0, 3, 3, 0},   {103, 1, 0, 3, 3, 0},   {102, 1, 0, 3, 1, 0},
        {104, 1, 0, 5, 1, 0},   {105, 1, 0, 5, 3, 0},   {100, 3, 0, 100, 3, 0}, {106, 0, 0, 106, 1, 0},
        {106, 2, 0, 106, 3, 0}, {106, 3, 0, 106, 3, 0},
    };
    for (const auto& c : kCases) {
        RunWorld r;
        r.gc->area = c.area, r.gc->subarea = c.subarea, r.gc->loops = c.loops;
        r.next_level();
        EXPECT_EQ(r.gc->area, c.next_area) << c.area << "-" << c.subarea;
        EXPECT_EQ(r.gc->subarea, c.next_subarea) << c.area << "-" << c.subarea;
        EXPECT_EQ(r.gc->loops, c.next_loops) << c.area << "-" << c.subarea;
    }
}

// The detour replaces the normal step from 3-1 and adds two map entries in a single restart. The
// level it left is kept in lastarea and lastsubarea.
TEST(GameCont, CribReturnsToTheDueLevel) {
    RunWorld r;
    r.gc->area = 3, r.gc->subarea = 1;
    r.gc->gocrib = 1;
    const std::size_t before = r.gc->waypnt.size();
    r.next_level();
    EXPECT_EQ(r.gc->area, 107);
    EXPECT_EQ(r.gc->subarea, 2);
    EXPECT_EQ(r.gc->waypnt.size(), before + 2); // 107-1 and 107-2
    EXPECT_EQ(r.gc->lastarea, 3);
    EXPECT_EQ(r.gc->lastsubarea, 1);
}

TEST(GameCont, ChestCountersSkipFirstLevel) {
    RunWorld r;
    r.gc->area = 1, r.gc->subarea = 1;
    // Persistent, so the restarts do not take the chest away and it is still unopened at the
    // second one. The unchanged count there comes from the rule for the first level.
    r.w.create<WeaponChest>(0, 0)->persistent = true;
    r.next_level(); // to 1-2: counted
    EXPECT_EQ(r.gc->nochest, 1);
    r.gc->area = 0, r.gc->subarea = 1;
    r.next_level(); // to 1-1 of the next loop: not counted
    EXPECT_EQ(r.gc->area, 1);
    EXPECT_EQ(r.gc->nochest, 1);
}

// 1000 rads are far above the 60 that level 1 asks for, yet with no local player they are neither
// spent nor cut down to the threshold.
TEST(GameCont, NoLocalPlayerNoLevelUpAndNoCap) {
    RunWorld r;
    r.gc->rad = 1000;
    r.w.step_frame();
    EXPECT_EQ(r.gc->level, 1);
    EXPECT_EQ(r.gc->rad, 1000);
    EXPECT_EQ(r.gc->level_threshold(), 60);
    r.gc->race = 11, r.gc->ultra = 3, r.gc->level = 10;
    EXPECT_EQ(r.gc->level_threshold(), 1200);
}

TEST(GameCont, SecondRecordRemovesItself) {
    RunWorld r;
    // Marks the older record, so the last check can tell that the newcomer was the one to go.
    r.gc->kills = 7;
    GameCont* dup = r.w.create<GameCont>(0, 0);
    EXPECT_FALSE(dup->exists());
    EXPECT_EQ(r.w.count<GameCont>(), 1);
    EXPECT_EQ(r.w.first<GameCont>()->kills, 7);
}

TEST(GameCont, FieldsByName) {
    RunWorld r;
    r.gc->area = 5, r.gc->kills = 12;
    r.gc->skills.add(3);
    const Value saved = fields_write(*r.gc);
    EXPECT_EQ(saved["area"], 5);
    EXPECT_EQ(saved["skills"], Value::array({3}));
    RunWorld other;
    EXPECT_TRUE(fields_read(*other.gc, saved, "test"));
    // Writing the second record again and comparing the whole value covers the fields not named
    // here as well.
    EXPECT_EQ(fields_write(*other.gc), saved);
    // Refused, each alone and beside good members: wrong kinds, unknown
    // members, a repeated mutation. A refused record changes nothing.
    const std::pair<const char*, Value> kBad[] = {
        {"area", "five"}, {"nosuch", 1}, {"skills", Value::array({2, 2})}, {"waypnt", Value::array({"x"})}};
    for (const auto& [name, v] : kBad) {
        Value bad = Value::object();
        // A valid member beside the bad one. If fields were applied before the whole record was
        // checked, kills would be 99 after the loop instead of 12.
        bad["kills"] = 99;
        bad[name] = v;
        EXPECT_FALSE(fields_read(*other.gc, bad, "test")) << name;
    }
    EXPECT_EQ(other.gc->kills, 12);
    EXPECT_EQ(other.gc->area, 5);
    EXPECT_TRUE(other.gc->skills.contains(3));
}

} // namespace
} // namespace hvx::test

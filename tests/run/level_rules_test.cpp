// Generation's rules and mends, on small fixtures and real levels.
#include "support/build_paths.h"
#include "bosses/bosses.h"
#include "enemies/enemy.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "level_fixture.h"
#include "player/player.h"
#include "run/floor_maker.h"
#include "run/pizza_entrance.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/rad_chest.h"
#include "world/vault.h"
#include "world/venus_cars.h"
#include "world/crib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hvx::test {

namespace {

// The race is set after create returns, so code that runs during creation sees the default race.
// Tests call this before generate_level or before creating GenCont, so that the player already
// stands in the world when the level is populated.
Player* add_player(World& w, double race = character::fish) {
    auto* p = w.create<Player>(kSpawnX, kSpawnY);
    p->race = race;
    return p;
}

// Every 16-px place around every floor cell holds a floor or a wall.
int open_edges(World& w) {
    // Offsets of the 16-px places bordering a 32-px cell. The cell covers 0 to 31 on both axes, so
    // -16 and 32 lie just outside it while 0 and 16 run along its sides. That gives a 4 by 4 block
    // less the 2 by 2 middle, 12 places with the corners included.
    static constexpr int kRing[12][2] = {{-16, -16}, {0, -16},  {16, -16}, {32, -16}, {32, 0},  {32, 16},
                                         {-16, 0},   {-16, 16}, {-16, 32}, {0, 32},   {16, 32}, {32, 32}};
    int open = 0;
    w.with<Floor>([&](Floor& f) {
        // The ring is laid out for 32-px cells, and a broken-wall floor is 16 px wide, so its own
        // edges are not probed. It still counts as cover for a neighbouring plain cell in the
        // lookup below.
        if (f.is<FloorExplo>()) return;
        for (const auto& d : kRing) {
            const double px = f.x + d[0], py = f.y + d[1];
            // A gap bordering two cells is counted once for each of them, so the total is not a
            // number of distinct gaps. Zero is the result that callers compare against.
            if (!w.collision_point(px, py, Floor::static_type()) && !w.collision_point(px, py, Wall::static_type()))
                ++open;
        }
    });
    return open;
}

TEST(LevelRules, WallsSurroundEveryFloorAndTilesSitOnWholePixels) {
    // Both loop values are tried because looping changes what generation places, and a gap may
    // show in one and not the other.
    for (double loops : {0.0, 1.0})
        for (const auto& [a, s] : {std::pair{1.0, 1.0}, {2.0, 1.0}, {5.0, 1.0}, {6.0, 1.0}, {104.0, 1.0}, {107.0, 1.0}}) {
            Level l = build_level(99, a, s, loops);
            World& w = *l.world;
            EXPECT_EQ(open_edges(w), 0) << a << "-" << s << " loop " << loops;
            w.with<Tile>([&](Tile& t) {
                EXPECT_EQ(t.x, std::floor(t.x));
                EXPECT_EQ(t.y, std::floor(t.y));
            });
        }
}

// Each cell's styleb flag decides sprite, material and depth together: 1 gives the B sprite,
// material 4 and depth 9, and anything else the plain sprite, material 1 and depth 10.
TEST(LevelRules, TilesTakeAreaLooksAndMaterials) {
    Level l = build_level(5, 1, 1);
    World& w = *l.world;
    const double plain = w.sprites->find("sprFloor1"), style_b = w.sprites->find("sprFloor1B");
    int b_cells = 0;
    w.with<Floor>([&](Floor& f) {
        if (f.is<FloorExplo>()) return;
        EXPECT_EQ(f.sprite_index, f.styleb == 1 ? style_b : plain);
        EXPECT_EQ(f.material, f.styleb == 1 ? 4 : 1);
        EXPECT_EQ(f.depth, f.styleb == 1 ? 9 : 10);
        b_cells += f.styleb == 1;
    });
    w.with<Wall>([&](Wall& wall) {
        EXPECT_EQ(wall.sprite_index, w.sprites->find("sprWall1Bot"));
        EXPECT_TRUE(wall.l == 0 || wall.l == 4);
        // The outline's right end sits at 24 when the place to the right is free and at 20 when it
        // is taken, and w is the distance from l to that end. With l at 4 and a neighbour on the
        // right, w is 20 - 4 = 16; with l at 0 and nothing there, it is 24.
        EXPECT_EQ(wall.w, (w.place_free(wall, wall.x + 16, wall.y) ? 24 : 20) - wall.l);
    });
    EXPECT_GT(w.count<TopSmall>(), 0);
    // Counts cannot be negative, so a zero sum proves that none of the three kinds is left over
    // from generation.
    EXPECT_EQ(w.count<Top>() + w.count<FloorMaker>() + w.count<NOWALLSHEREPLEASE>(), 0);
}

TEST(LevelRules, FloorOverlapKeepsTheNewer) {
    auto w = level_world(1, 1, 1);
    // Ids are kept in place of pointers because the frame below removes one of the floors, and
    // looking up a removed id gives null.
    const InstId old_floor = w->create<Floor>(10000, 10000)->id;
    const InstId new_floor = w->create<Floor>(10000, 10000)->id;
    const InstId hole = w->create<FloorExplo>(10000, 10000)->id;
    w->step_frame();
    EXPECT_EQ(w->find(old_floor), nullptr);
    EXPECT_NE(w->find(new_floor), nullptr); // a broken-wall floor laid over it lets both stay
    EXPECT_NE(w->find(hole), nullptr);
}

TEST(LevelRules, WallBetweenWallsHasNarrowOutline) {
    auto w = level_world(1, 1, 1);
    w->create<Wall>(10000, 10000);
    Wall* mid = w->create<Wall>(10016, 10000);
    w->create<Wall>(10032, 10000);
    // No frame is stepped before this check. When the middle wall was made its right side was
    // still empty, which would give 24 - 4 = 20, so the expected 16 also requires that adding the
    // third wall refreshes its neighbour.
    EXPECT_EQ(mid->l, 4);
    EXPECT_EQ(mid->w, 16);
}

TEST(LevelRules, SeatHallAndOffice) {
    Level hall = build_level(3, 7, 3);
    World& w = *hall.world;
    EXPECT_EQ(w.count<enemy>(), 0);
    EXPECT_NE(w.collision_point(9984, 9984, WeaponChest::static_type()), nullptr);
    EXPECT_NE(w.collision_point(10048, 9984, AmmoChest::static_type()), nullptr);
    EXPECT_EQ(w.count<HalvoraxStatue>(), 10);
    Level office = build_level(3, 106, 3);
    EXPECT_EQ(office.world->count<enemy>(), 0);
    EXPECT_EQ(office.world->count<LastIntro>(), 1);
}

TEST(LevelRules, AreaZeroStartsWithBlockAndEightWalkers) {
    auto w = level_world(11, 0, 1);
    // Creating GenCont lays the starting floors and walkers at once. The counts are read before
    // any frame runs, because the walkers would add more floors as they step.
    w->create<GenCont>(0, 0);
    EXPECT_EQ(w->count<FloorMaker>(), 8);
    EXPECT_EQ(w->count<Floor>(), 15 + 8);
    EXPECT_EQ(w->first<GenCont>()->goal, 60);
    EXPECT_EQ(w->first<GenCont>()->safespawn, 0);
}

// Mend: walkers that all end at their first step still let the level be built.
TEST(LevelRules, GenerationDoesNotStallWhenNoWalkerWalks) {
    auto w = level_world(11, 1, 1);
    w->create<GenCont>(0, 0);
    w->destroy_all(FloorMaker::static_type()); // every walker gone before its first step
    // The cap of 100 frames turns a stall into a failed check instead of a hung test run. The
    // tighter limit of 10 below then demands a prompt finish.
    long frames = 0;
    while (w->exists<GenCont>() && frames < 100) w->step_frame(), ++frames;
    EXPECT_FALSE(w->exists<GenCont>());
    EXPECT_LT(frames, 10);
    // One 32-px cell is ringed by twelve 16-px places, the same twelve that open_edges probes.
    EXPECT_EQ(w->count<Wall>(), 12); // the one cell laid, walled in
}

// Mend: the third pass runs the enemy table once per cell, so areas whose
// table refuses every cell finish (they would spin forever otherwise).
TEST(LevelRules, AreasWithoutEnemyTableFinish) {
    for (double a : {0.0, 100.0, 107.0}) {
        Level l = build_level(21, a, 1);
        EXPECT_TRUE(l.result.finished) << a;
        EXPECT_EQ(l.world->count<enemy>(), 0) << a;
    }
}

// Mend: a police portal that finds no free cell stays where it was made.
TEST(LevelRules, PolicePortalSearchIsBounded) {
    // No GenCont is created here, so the world has no generated floor for the portal to move to.
    // The police level must still reach 1 although the search fails.
    auto w = level_world(1, 1, 1);
    add_player(*w);
    ROVUSpawn* p = w->create<ROVUSpawn>(10016, 10016);
    EXPECT_EQ(p->x, 10016);
    EXPECT_EQ(p->y, 10016);
    EXPECT_EQ(game_cont(*w)->popolevel, 1);
}

// Mend: the push away from the spawn point stops once walls stand.
TEST(LevelRules, SafeSpawnPushEndsWithTheWalls) {
    for (std::uint32_t seed : {4u, 8u, 15u}) {
        Level l = build_level(seed, 1, 1, 1);
        // This check before the extra frames tells a gap left by generation apart from one opened
        // afterwards, when a floor pushed after the walls were placed would leave its old ring
        // behind.
        EXPECT_EQ(open_edges(*l.world), 0) << seed;
        l.world->step_frame();
        l.world->step_frame();
        EXPECT_EQ(open_edges(*l.world), 0) << seed;
    }
}

// Mend: pack colours are clamped to 0-255; anything else is refused.
TEST(LevelRules, PackAreaColours) {
    std::array<double, 3> c{1, 2, 3};
    // 300 is cut to 255 and -5 is raised to 0, while 10.5 is kept as it is: values are clamped but
    // not rounded.
    EXPECT_TRUE(pack_area_colour(Value::array({300, -5, 10.5}), c));
    EXPECT_EQ(c, (std::array<double, 3>{255, 0, 10.5}));
    // Known values go back in so that the comparison after the four refusals can show that a
    // refused colour leaves the output untouched. Infinity is refused too, not clamped to 255.
    c = {1, 2, 3};
    EXPECT_FALSE(pack_area_colour(Value::array({1, 2}), c));
    EXPECT_FALSE(pack_area_colour(Value::array({1, 2, "x"}), c));
    EXPECT_FALSE(pack_area_colour(Value::array({1, 2, std::nan("")}), c));
    EXPECT_FALSE(pack_area_colour(Value::array({1, 2, INFINITY}), c));
    EXPECT_EQ(c, (std::array<double, 3>{1, 2, 3}));

    auto w = level_world(1, 2, 1);
    add_player(*w);
    // The colour is keyed by the area number as text and must be in place before GenCont is
    // created, since the background is checked right after that with no frame between. 999 arrives
    // as 255.
    run_globals(*w).customareacolors["2"] = Value::array({10, 20, 999});
    w->create<GenCont>(0, 0);
    EXPECT_EQ(run_globals(*w).background, (std::array<double, 3>{10, 20, 255}));
}

TEST(LevelRules, PlayerLevelsPopulateWithPoliceAndChests) {
    auto w = level_world(31, 3, 1, 2);
    Player* p = add_player(*w, character::rogue); // one more police trigger, canisters become its chests
    // This has to be set before generate_level, because the van triggers counted below are already
    // present when it returns.
    game_cont(*w)->novans = 0;
    ASSERT_TRUE(generate_level(*w).finished);
    EXPECT_EQ(p->x, kSpawnX);
    EXPECT_EQ(p->depth, -2);
    EXPECT_EQ(p->drawempty, 30);
    EXPECT_EQ(w->count<WantPopo>(), 1 + 2);
    EXPECT_EQ(w->count<WantVan>(), 2);
    EXPECT_EQ(w->count<RadChest>(), 0);
    EXPECT_EQ(w->count<CarVenus>(), 1);
    EXPECT_LE(w->count<WeaponChest>(), 1);
    // Ammo chests and mimics share one limit, so a mimic standing in for the chest does not count
    // as an extra.
    EXPECT_LE(w->count<AmmoChest>() + w->count<Mimic>(), 1);
}

TEST(LevelRules, ThinnedChestsAndGuards) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Level l = build_level(seed, 1, 1);
        World& w = *l.world;
        EXPECT_LE(w.count<WeaponChest>(), 1);
        EXPECT_LE(w.count<AmmoChest>(), 1);
        EXPECT_LE(w.count<RadChest>(), 1);
        EXPECT_LE(w.count<HealthChest>(), 1);
        // A bandit stands on every chest left in the desert (in the frames the
        // level takes to finish, the chest and a second guard shove it a little).
        for (const TypeInfo* t : {&WeaponChest::static_type(), &AmmoChest::static_type(), &RadChest::static_type()})
            w.with(*t, [&](Instance& c) {
                bool guarded = false;
                // Any bandit closer than 8 px will do, which leaves room for the small shove. A
                // level without a given chest kind passes, since the body then never runs for it.
                w.with<Bandit>([&](Bandit& b) { guarded = guarded || point_distance(b.x, b.y, c.x, c.y) < 8; });
                EXPECT_TRUE(guarded) << seed;
            });
        // At least 3 + hard / 1.5 enemies come from the table (hard 1 at 1-1), plus the guards.
        EXPECT_GE(w.count<enemy>(), 4) << seed;
    }
}

TEST(LevelRules, AHurtPlayersHealthChestIsNowAndThenASuperMimic) {
    // The health chest stands in for a canister when the player is below half
    // health; from area 2, or on a loop, 1 in 51 of them bites.
    struct Case {
        double area, loops;
        bool bites;
    };
    for (const Case c : {Case{2, 0, true}, Case{1, 1, true}, Case{1, 0, false}}) {
        int chests = 0, mimics = 0;
        // A biting case stops at its first mimic to save time, while the other case runs all 300
        // seeds to show that none appears. If each seed gave a chest, 300 tries at 1 in 51 would
        // yield about six mimics.
        for (std::uint32_t seed = 1; seed <= 300 && !(c.bites && mimics > 0); ++seed) {
            auto w = level_world(seed, c.area, 1, c.loops);
            Player* p = add_player(*w);
            // Health 1 is below half of 8, which is what brings in the health chest. Both values
            // must be set before generation.
            p->max_hp = 8, p->hp = 1;
            ASSERT_TRUE(generate_level(*w).finished);
            const int here = w->count<HealthChest>(), bites = w->count<SuperMimic>();
            EXPECT_LE(here + bites, 1) << seed;
            chests += here, mimics += bites;
        }
        // Without this, the case that expects no mimics would also pass if no health chest were
        // ever made.
        EXPECT_GT(chests, 0) << c.area;
        EXPECT_EQ(mimics > 0, c.bites) << c.area << " loop " << c.loops;
    }
}

TEST(LevelRules, SewersKeepAtMostOneHatch) {
    int with_hatch = 0;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Level l = build_level(seed, 2, 1);
        const int n = l.world->count<PizzaEntrance>();
        EXPECT_LE(n, 1);
        // As n is at most 1, the sum is the number of levels with a hatch. The check after the
        // loop keeps the limit from passing merely because hatches never appear.
        with_hatch += n;
    }
    EXPECT_GT(with_hatch, 0);
}

TEST(LevelRules, DumpLevelCommand) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("hvx_dump_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "level.json";
    const std::string cmd = std::string(::hvx::test::game_binary()) + " --headless --dump-level " + file.string() +
                            " --seed 5 --area 1 --subarea 1 --loop 0 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    auto v = value_parse(ss.str());
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)["area"], 1);
    EXPECT_GT((*v)["floors"].size(), 110u);
    EXPECT_FALSE((*v)["walls"].empty());
    EXPECT_FALSE((*v)["tops"].empty());
    // The run state must come first in the list, as the field checks that follow read it by index.
    EXPECT_EQ((*v)["instances"][0]["type"], "GameCont");
    // The instances are written as the world dump writes them.
    EXPECT_EQ((*v)["instances"][0]["fields"]["area"], 1);
    EXPECT_EQ((*v)["instances"][0]["fields"]["subarea"], 1);
    // Cross-checks two listings in the same dump: Floor instances drawn with sprFloor1 must be as
    // many as the entries under "floors".
    int floors = 0;
    for (const auto& i : (*v)["instances"])
        if (i["type"] == "Floor" && i["sprite"] == "sprFloor1") ++floors;
    EXPECT_EQ(floors, static_cast<int>((*v)["floors"].size()));
    // Area 55 is not a known area, so the program must report failure through its exit status.
    const std::string bad = std::string(::hvx::test::game_binary()) + " --headless --dump-level " + file.string() +
                            " --area 55 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
    std::filesystem::remove_all(dir);
}

// The figures fit a threshold of 60 times the level, which rads must exceed, with at most one
// level gained per frame. At level 1, 200 rads pay 60 and leave 140, and at level 2 those 140 beat
// 120 on the next frame.
TEST(LevelRules, LevelUpOnRads) {
    auto w = level_world(1, 1, 1);
    add_player(*w);
    GameCont& gc = *game_cont(*w);
    gc.rad = 60;
    w->step_frame();
    EXPECT_EQ(gc.level, 1); // exactly the threshold: nothing
    gc.rad = 200;
    w->step_frame();
    EXPECT_EQ(gc.level, 2);
    EXPECT_EQ(gc.rad, 140);
    EXPECT_EQ(gc.skillpoints, 1);
    w->step_frame(); // 140 > 120: one more, the next frame
    EXPECT_EQ(gc.level, 3);
    // Level 9 needs more than 540, so 600 is enough to reach level 10, where an ultra point is
    // given in the same frame.
    gc.level = 9, gc.rad = 600;
    w->step_frame();
    EXPECT_EQ(gc.level, 10);
    EXPECT_EQ(gc.ultrapoints, 1);
    gc.rad = 900;
    w->step_frame();
    EXPECT_EQ(gc.rad, 600); // held at the threshold while an ultra is pending
}

} // namespace
} // namespace hvx::test

namespace hvx::test {
namespace {

// The special rooms and bosses each level gets.
TEST(LevelRules, SpecialRoomsAndBosses) {
    // The type is held by reference, so one table can mix unrelated kinds and pass each to the
    // world's count by type.
    struct Case {
        double area, subarea, loops;
        const TypeInfo& kind;
        int count; // -1: at least one
    };
    // Rows for the same level with different loops pin down when something appears: ProtoStatue is
    // absent from 1-2 at loop 0 and present once at loop 1. A count of 0 therefore asserts
    // absence, unlike -1.
    const Case kCases[] = {
        {3, 3, 0, BecomeScrapBoss::static_type(), 1},  {5, 3, 0, LilHunter::static_type(), 1},
        {4, 1, 1, HyperCrystal::static_type(), 1},     {2, 1, 1, BallMum::static_type(), 1},
        {3, 2, 0, ProtoStatue::static_type(), 1},      {1, 2, 0, ProtoStatue::static_type(), 0},
        {1, 2, 1, ProtoStatue::static_type(), 1},      {100, 1, 0, CrownPickup::static_type(), 1},
        {107, 1, 0, CarVenusFixed::static_type(), -1}, {107, 1, 0, ZezezCouch::static_type(), 1},
        {1, 1, 0, WantBoss::static_type(), 1},         {3, 1, 0, CarVenus::static_type(), 1},
        {102, 1, 0, Turtle::static_type(), 4},         {102, 1, 0, Rat::static_type(), 1},
        {6, 1, 1, TechnoMancer::static_type(), -1},
    };
    for (const auto& c : kCases) {
        // All rows share seed 77, so exact counts are proved for that seed alone, and a new row
        // has to hold for it too.
        Level l = build_level(77, c.area, c.subarea, c.loops);
        const int n = l.world->count(c.kind);
        if (c.count < 0)
            EXPECT_GT(n, 0) << c.kind.name << " in " << c.area << "-" << c.subarea;
        else
            EXPECT_EQ(n, c.count) << c.kind.name << " in " << c.area << "-" << c.subarea << " loop "
                                  << c.loops;
    }
}

TEST(LevelRules, PizzaSewersHoldOnlyTheTurtleGroup) {
    Level l = build_level(12, 102, 1);
    World& w = *l.world;
    // Five matches the four Turtles and one Rat that the table above expects in area 102, so any
    // further enemy fails here.
    EXPECT_EQ(w.count<enemy>(), 5);
    EXPECT_EQ(w.count<Corpse>(), 0);
}

} // namespace
} // namespace hvx::test

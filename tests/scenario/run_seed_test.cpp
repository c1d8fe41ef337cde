// Where a run's seed comes from, in whole games started in a fresh data
// folder each: the same seed source gives the same first level.
#include "core/startup_harness.h"
#include "modding/console.h"

#include <gtest/gtest.h>

using namespace hvx;
using hvx::test::GameWorld;
using hvx::test::TempDir;
using hvx::test::write_file;

namespace {

struct FirstLevel {
    double seed = -1;
    bool custom = false;
    Value floors, walls;
};

// A save whose tutorial is done, so the first level is a whole one.
void tutorial_done(const TempDir& dir) { write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})"); }

// Boots a game, starts a run and builds its first level. `prepare` runs
// after the boot, before the run starts.
FirstLevel first_level(const TempDir& dir, std::optional<std::uint32_t> launch_seed,
                       const std::function<void(GameWorld&)>& prepare = nullptr) {
    tutorial_done(dir);
    GameWorld gw(dir.path().string(), nullptr, launch_seed);
    gw.start();
    gw.frame();
    if (prepare) prepare(gw);
    const GameCont& gc = gw.start_run();
    EXPECT_EQ(gc.area * 10 + gc.subarea, 11) << "the start's room end made it 1-1";
    EXPECT_TRUE(gw.finish_level());
    FirstLevel l;
    l.seed = gw.g().rng.seed();
    l.custom = gw.g().rng.custom_seed();
    const Value level = level_json(gw.world);
    l.floors = level["floors"];
    l.walls = level["walls"];
    EXPECT_GT(l.floors.size(), 100u);
    return l;
}

} // namespace

TEST(RunSeed, TheSameLaunchSeedGivesTheSameFirstLevel) {
    for (std::uint32_t seed : {7u, 4000000000u}) {
        TempDir a, b, c;
        const FirstLevel one = first_level(a, seed), two = first_level(b, seed), other = first_level(c, seed + 1);
        EXPECT_EQ(one.seed, seed);
        EXPECT_FALSE(one.custom) << "a launch seed is not a custom seed";
        EXPECT_EQ(one.floors, two.floors) << seed;
        EXPECT_EQ(one.walls, two.walls) << seed;
        EXPECT_NE(one.floors, other.floors) << seed;
    }
}

TEST(RunSeed, TheSameSeedFileGivesTheSameFirstLevelAndACustomSeed) {
    TempDir a, b;
    write_file(a.file("seed.txt"), "4242\n");
    write_file(b.file("seed.txt"), "4242 and a note");
    // The file wins over the launch seed, whatever the launch seed.
    const FirstLevel one = first_level(a, std::nullopt), two = first_level(b, 99);
    EXPECT_EQ(one.seed, 4242);
    EXPECT_EQ(two.seed, 4242);
    EXPECT_TRUE(one.custom);
    EXPECT_TRUE(two.custom);
    EXPECT_EQ(one.floors, two.floors);
    EXPECT_EQ(one.walls, two.walls);
    // The same seed from --seed builds the same level; only the flag differs.
    TempDir c;
    const FirstLevel launched = first_level(c, 4242);
    EXPECT_EQ(launched.floors, one.floors);
    EXPECT_FALSE(launched.custom);
}

TEST(RunSeed, ARunRestartTakesTheSeedFromItsSourcesAgain) {
    TempDir dir;
    write_file(dir.file("seed.txt"), "31337");
    tutorial_done(dir);
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    gw.start_run();
    ASSERT_TRUE(gw.finish_level());
    const Value floors = level_json(gw.world)["floors"];
    gw.uc()->want_restart = 1;
    gw.frame();
    ASSERT_TRUE(gw.world.exists<GenCont>());
    ASSERT_TRUE(gw.finish_level());
    EXPECT_EQ(gw.g().rng.seed(), 31337);
    EXPECT_TRUE(gw.g().rng.custom_seed());
    EXPECT_EQ(level_json(gw.world)["floors"], floors);
}

// Each source is read from where the game keeps it, and the first that
// applies gives the seed.
TEST(RunSeed, EverySourceIsGatheredInItsOrder) {
    struct Case {
        const char* name;
        const char* seed_file; // nullptr: none
        std::function<void(GameWorld&)> prepare;
        double seed;
        bool custom;
    };
    auto console = [](const Value& v) {
        return [v](GameWorld& gw) { gw.world.create<Console>(0, 0)->seed = v; };
    };
    const Case cases[] = {
        {"launch seed alone", nullptr, nullptr, 500, false},
        {"console", nullptr, console(Value("777")), 777, true},
        {"seed.txt before the console", "12", console(Value(777)), 12, true},
        {"console without a seed", nullptr, console(Value()), 500, false},
        {"daily before seed.txt", "12",
         [](GameWorld& gw) {
             gw.uc()->daily_run = 1;
             gw.uc()->daily_seed = 2024;
         },
         2024, false},
        {"weekly", "12",
         [](GameWorld& gw) {
             gw.uc()->daily_run = gw.uc()->weekly_run = 1;
             gw.uc()->daily_seed = 2024;
             gw.uc()->weekly_data = Value::object({{"seed", 8080}});
         },
         8080, false},
        {"co-op keeps the delivered seed", "12",
         [](GameWorld& gw) {
             gw.g().coop = 1;
             gw.g().rng.rng_set_delivered_seed(Value(65000));
         },
         65000, false},
        {"an unusable seed.txt gives the launch seed", "seed", nullptr, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.seed_file) write_file(dir.file("seed.txt"), c.seed_file);
        GameWorld gw(dir.path().string(), nullptr, 500);
        gw.start();
        gw.frame();
        if (c.prepare) c.prepare(gw);
        gw.start_run();
        EXPECT_EQ(gw.g().rng.seed(), c.seed);
        EXPECT_EQ(gw.g().rng.custom_seed(), c.custom);
        EXPECT_EQ(gw.g().rng.state(RngStream::Enemies), c.seed + 1 + 1 + 0) << "reset for 1-1";
    }
}

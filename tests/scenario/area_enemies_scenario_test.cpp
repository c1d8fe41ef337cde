// The enemies of the sewers, the scrapyard, the caves and the frozen city
// in the real program, played by the robot from a fresh data folder with
// the tutorial done: they act, hurt the player, die and drop, no frame
// hangs and none of them stands in a wall.
#include "bosses/boss_game.h"
#include "enemies/enemy_fixture.h"
#include "enemies/gators.h"
#include "engine/gmath.h"
#include "run/game_cont.h"
#include "world/fx.h"
#include "world/pickups.h"
#include "engine/value.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "core/startup_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

struct Outcome {
    Value world;
    std::string summary; // the robot's last line
};

Outcome play(const std::string& args, int frames) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    const std::string dump = dir.file("world.json");
    const RunResult r = run_game_process("--headless --bot --frames " + std::to_string(frames) + " --data-dir " +
                                         dir.path().string() + " --dump-world " + dump + " " + args);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    Outcome o;
    o.world = value_parse(read_file(dump)).value_or(Value());
    const auto at = r.output.rfind("bot: ");
    if (at != std::string::npos) o.summary = r.output.substr(at, r.output.find('\n', at) - at);
    return o;
}

const Value* first_of(const Value& world, const std::string& type) {
    for (const Value& i : world["instances"])
        if (i["type"] == type) return &i;
    return nullptr;
}

double field(const Value& inst, const char* name) { return inst["fields"][name].get<double>(); }

struct Case {
    const char* args;
    int early, late;           // a dump before the robot's first death, and a longer run
    double area;
    std::vector<std::string> kinds; // what the level holds; their idle sprites name them as killers
    // Kills and rads of the level in the early dump; else only the run's, from the robot's summary.
    bool counts_early = true;
    // The robot meets them and is hurt within the long run; else a booted game shows it below.
    bool hurts_robot = true;
};

class AreaEnemies : public ::testing::TestWithParam<Case> {};

TEST_P(AreaEnemies, TheyActHurtDieAndDrop) {
    const Case& c = GetParam();
    const Outcome early = play(c.args, c.early);
    ASSERT_FALSE(early.summary.empty()) << "the run went to its end";
    const Value* gc = first_of(early.world, "GameCont");
    ASSERT_NE(gc, nullptr);

    std::set<double> killers;
    for (const std::string& k : c.kinds) killers.insert(shipped_sprite_table().find("spr" + k + "Idle"));
    // Present, and none inside a wall.
    std::vector<std::pair<double, double>> walls;
    for (const Value& i : early.world["instances"])
        if (i["type"] == "Wall") walls.emplace_back(i["x"].get<double>(), i["y"].get<double>());
    int present = 0;
    for (const Value& i : early.world["instances"]) {
        const std::string type = i["type"].get<std::string>();
        if (std::find(c.kinds.begin(), c.kinds.end(), type) == c.kinds.end()) continue;
        ++present;
        const double x = i["x"].get<double>(), y = i["y"].get<double>();
        for (const auto& [wx, wy] : walls)
            EXPECT_FALSE(x >= wx && x < wx + 16 && y >= wy && y < wy + 16) << type << " in a wall at " << x << "," << y;
    }
    EXPECT_GT(present, 0) << early.summary;

    std::smatch m;
    const std::regex kills_re("kills ([0-9]+)");
    if (c.counts_early) {
        EXPECT_EQ(field(*gc, "area"), c.area) << early.summary;
        EXPECT_GT(field(*gc, "kills"), 0) << early.summary;
        EXPECT_GT(field(*gc, "rad"), 0) << "their rads were picked up";
    }
    // Hurt by them: the player's last hit, or the robot's list of deaths.
    bool hurt = false;
    if (const Value* p = first_of(early.world, "Player")) hurt = killers.count(field(*p, "last_hit")) > 0;
    const Outcome late = hurt ? early : play(c.args, c.late);
    for (const std::string& k : c.kinds) hurt = hurt || late.summary.find("spr" + k + "Idle") != std::string::npos;
    if (c.hurts_robot) EXPECT_TRUE(hurt) << early.summary << "\n" << late.summary;
    ASSERT_TRUE(std::regex_search(late.summary, m, kills_re));
    EXPECT_GT(std::stoi(m[1]), 0) << late.summary;
}

const std::vector<std::string> kScrapyard{"Raven", "RavenFly", "Sniper", "Salamander", "MeleeFake", "MeleeBandit"};
const std::vector<std::string> kCaves{"Spider", "LaserCrystal", "LightningCrystal"};

INSTANTIATE_TEST_SUITE_P(
    Runs, AreaEnemies,
    ::testing::Values(Case{"--seed 2 --start-run 1 --area 3 --subarea 2", 400, 900, 3, kScrapyard},
                      Case{"--seed 5 --start-run 1 --area 4 --subarea 1", 400, 1200, 4, kCaves},
                      // The loop's crystals bring the robot down before its first kill, and
                      // again after each retry there, for a while.
                      Case{"--seed 1 --start-run 1 --area 4 --subarea 1 --loop 1", 100, 1500, 4,
                           {"Spider", "LaserCrystal", "LightningCrystal", "BuffGator"}, false},
                      Case{"--seed 2 --start-run 1 --area 104 --subarea 1", 300, 600, 104,
                           {"InvSpider", "InvLaserCrystal"}},
                      Case{"--seed 1 --start-run 1 --area 5 --subarea 1", 300, 600, 5,
                           {"SnowBot", "SnowBotCar", "Wolf", "SnowTank", "GoldSnowTank"}},
                      // Gators stand on style-B floors only: the robot rarely walks into their band.
                      Case{"--seed 3 --start-run 1 --area 2 --subarea 1", 1200, 1200, 2, {"Gator", "BuffGator"}, true,
                           false}));

// A gator of 2-1 with the player put in its band: it warns, fires and hurts,
// and a shot kills it for its rads.
TEST(AreaEnemiesBooted, AGatorWarnsFiresHurtsAndDiesForItsRads) {
    BossGame g(2, 1, 0, 3);
    World& w = g.w();
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 1000;
    Gator* gator = nullptr;
    std::pair<double, double> spot;
    w.with<Gator>([&](Gator& k) {
        if (gator) return;
        for (double dir = 0; dir < 360 && !gator; dir += 15) {
            const double tx = k.x + lengthdir_x(100, dir), ty = k.y + lengthdir_y(100, dir);
            if (!w.collision_point(tx, ty, Floor::static_type()) || !w.place_free(*p, tx, ty)) continue;
            if (w.collision_line(tx, ty, k.x, k.y, Wall::static_type())) continue;
            gator = &k;
            spot = {tx, ty};
        }
    });
    ASSERT_NE(gator, nullptr) << "2-1 of seed 3 holds gators";
    const InstId id = gator->id;
    const double cause = gator->spr_idle, gx = gator->x, gy = gator->y;
    bool warned = false;
    ASSERT_GE(g.gw->until(
                  [&] {
                      p->x = spot.first, p->y = spot.second, p->speed = 0;
                      if (Gator* k = w.find_as<Gator>(id)) k->x = gx, k->y = gy, k->speed = 0; // held in the band
                      warned = warned || w.exists<HitWarning>();
                      return p->hp < 1000 && p->last_hit == cause;
                  },
                  1500),
              0)
        << "its pellets hurt";
    EXPECT_TRUE(warned);
    const double kills = g.run().kills;
    Gator* k = w.find_as<Gator>(id);
    ASSERT_NE(k, nullptr);
    k->hp = 0;
    g.frame();
    EXPECT_FALSE(w.find(id));
    EXPECT_EQ(g.run().kills, kills + 1);
    EXPECT_GT(w.count<Rad>(), 0);
}

} // namespace
} // namespace hvx::test

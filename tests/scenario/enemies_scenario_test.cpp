// Enemies in whole games: booted in a fresh data folder, a run started with
// a fixed seed, the level generated with a player standing at its start.
#include "core/startup_harness.h"
#include "enemies/kinds.h"
#include "enemies/enemy_fixture.h"
#include "engine/gmath.h"
#include "projectiles/enemy_shots.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace hvx::test {
namespace {

// Building one boots a whole game, and the tests then step `gw` and read the results through `gc`
// and `player`. Both are plain pointers to instances the world holds, so they say nothing about
// whether the instance still lives. `dir` is declared before `gw`, so the game is torn down before
// its folder goes.
struct BootedLevel {
    TempDir dir;
    std::unique_ptr<GameWorld> gw;
    GameCont* gc = nullptr;
    Player* player = nullptr;

    explicit BootedLevel(std::uint32_t seed, const std::function<void(GameCont&)>& prepare = nullptr) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw = std::make_unique<GameWorld>(dir.path().string(), nullptr, seed);
        gw->world.sprites = &shipped_sprite_table(); // as the program loads them
        gw->start();
        gw->frame();
        gc = &gw->start_run(prepare);
        // Standing where the generator puts it; its own step comes with the player work.
        player = gw->world.create<Player>(0, 0);
        player->sprite_index = player->spr_idle;
        EXPECT_TRUE(gw->finish_level());
    }
    World& w() { return gw->world; }

    // A bandit `d` px from the player with a clear line to it.
    Bandit* bandit_in_sight(double d) {
        // Tries 72 directions, 5 degrees apart, and keeps the first that fits; null means none
        // did, so callers assert on it.
        for (double a = 0; a < 360; a += 5) {
            const double bx = player->x + lengthdir_x(d, a), by = player->y + lengthdir_y(d, a);
            if (!w().collision_point(bx, by, Floor::static_type())) continue;
            if (w().collision_line(player->x, player->y, bx, by, Wall::static_type())) continue;
            auto* b = w().create<Bandit>(bx, by);
            // The wall test needs an instance with a body, so the bandit is made first and
            // destroyed again if it overlaps a wall.
            if (!w().place_meeting(*b, bx, by, Wall::static_type())) return b;
            b->instance_destroy(false);
        }
        return nullptr;
    }
};

TEST(EnemyScenario, ABanditInSightOfAStandingPlayerShoots) {
    BootedLevel l(42); // a level where the bandit keeps its line of sight

    ASSERT_EQ(l.gc->area * 10 + l.gc->subarea, 11);
    Bandit* b = l.bandit_in_sight(100);
    ASSERT_NE(b, nullptr);
    // Kept by value, as the bandit may be gone by the time its shot is looked for.
    const double id = b->id;
    const EnemyBullet1* shot = nullptr;
    // 900 frames are 30 seconds at 30 a second. The loop ends in the frame the shot is found, so
    // `shot` is read before another step could destroy it.
    for (int f = 0; f < 900 && !shot; ++f) {
        l.gw->frame();
        l.w().with<EnemyBullet1>([&](EnemyBullet1& s) {
            if (s.creator == id && !shot) shot = &s;
        });
    }
    ASSERT_NE(shot, nullptr) << "no shot in 30 seconds";
    // Shows the bandit still lives before `b` is read again.
    ASSERT_TRUE(l.w().find(id));
    EXPECT_EQ(b->target, l.player->id);
    EXPECT_EQ(shot->team, team::enemies);
    EXPECT_EQ(shot->hit_id, b->spr_idle);
    EXPECT_EQ(shot->hit_id, shipped_sprite_table().find("sprBanditIdle"));
    EXPECT_NEAR(shot->speed, 4, 1e-9);
    EXPECT_EQ(shot->image_angle, shot->direction);
}

TEST(EnemyScenario, AKilledBanditLeavesTheKillTwoRadsAndItsCorpse) {
    BootedLevel l(41);
    Bandit* b = l.bandit_in_sight(100);
    ASSERT_NE(b, nullptr);
    l.gw->frames(10);
    // Copied before the killing frame, since `b` can't be read after it.
    const double kills = l.gc->kills, dead = b->spr_dead, id = b->id;
    const int rads = l.w().count<Rad>(), bodies = l.w().count<CorpseActive>();
    b->hp = 0;
    l.gw->frame();
    EXPECT_EQ(l.w().find(id), nullptr);
    EXPECT_EQ(l.gc->kills, kills + 1);
    EXPECT_EQ(l.w().count<Rad>(), rads + 2);
    ASSERT_EQ(l.w().count<CorpseActive>(), bodies + 1);
    // `nth` counts from zero, so with 2 bodies before, the new one is number 2.
    EXPECT_EQ(l.w().nth<CorpseActive>(bodies)->sprite_index, dead);
}

TEST(EnemyScenario, ASewerLevelPlaysThirtySecondsWithItsEnemiesAlive) {
    BootedLevel l(77, [](GameCont& gc) { gc.subarea = 3; }); // 1-3 leads to 2-1
    ASSERT_EQ(l.gc->area, area::sewers);
    std::map<InstId, std::pair<double, double>> start;
    // Positions are kept by id, so enemies that die or appear later can't be mixed up.
    l.w().with<enemy>([&](enemy& e) { start[e.id] = {e.x, e.y}; });
    ASSERT_GT(start.size(), 3u);
    for (int f = 0; f < 900; ++f) {
        l.player->x = 10016, l.player->y = 10016; // standing its ground
        l.player->speed = 0;
        l.gw->frame();
    }
    int moved = 0;
    l.w().with<enemy>([&](enemy& e) {
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << e.object_name();
        EXPECT_LE(e.speed, 16) << e.object_name();
        EXPECT_FALSE(l.w().place_meeting(e, e.x, e.y, Wall::static_type())) << e.object_name() << " in a wall";
        const auto it = start.find(e.id);
        // Adds 1 only for a survivor from the start that is no longer exactly where it was.
        moved += it != start.end() && (it->second.first != e.x || it->second.second != e.y);
    });
    // Doubling keeps the halves whole: of 9 at the start, 5 pass (10 > 9) and 4 don't.
    EXPECT_GT(l.w().count<enemy>() * 2, static_cast<int>(start.size())) << "nobody shot them";
    EXPECT_GT(moved * 2, static_cast<int>(start.size())) << "most of them got about";
}

} // namespace
} // namespace hvx::test

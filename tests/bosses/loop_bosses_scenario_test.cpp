// The loop bosses on a booted game, seed 7, loop 1: BallMum on 2-1 lays
// eggs that hatch and fires gas, dies in her ring and the level ends; the
// HyperCrystal on 4-1 rings itself with five crystals, arms one once hurt
// with its target hidden, dies and the level ends; the TechnoMancers on 6-1
// start the level with no kills taken, cast, and the last death ends it.
#include "bosses/ball_mum.h"
#include "bosses/boss_game.h"
#include "bosses/hyper_crystal.h"
#include "bosses/techno_mancer.h"
#include "engine/gmath.h"
#include "enemies/exploders.h"
#include "enemies/turrets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/toxic_gas.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "world/effects.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Drives each boss through a whole level of a booted game, with the player placed by hand and kept
// alive. A test first waits until the boss has shown its attacks, then sets hp to 0, steps a frame
// and asks exit_opens() whether the level can end. Since bosses move, put() is called again inside
// the waiting predicates and also stops the player. Flags collected there stay set once seen,
// because eggs, gas and casts need not exist at the same time.
void put(Player& p, double x, double y) {
    p.x = x, p.y = y;
    p.speed = 0;
}

// Everything left goes without a body; the exit then opens from the bodies lying.
void remove_the_rest(World& w) {
    w.with<enemy>([](enemy& e) { e.instance_destroy(false); });
}

bool exit_opens(BossGame& g) {
    return g.gw->until(
               [&] {
                   // Cleared on each try and not just once, since more enemies can appear while
                   // the exit is awaited.
                   remove_the_rest(g.w());
                   return g.w().exists<Portal>();
               },
               300) >= 0;
}

Player& sturdy(BossGame& g) {
    Player* p = g.player();
    EXPECT_NE(p, nullptr);
    p->hp = p->max_hp = 1000;
    return *p;
}

TEST(LoopBossesScenario, BallMumLaysEggsThatHatchFiresGasAndDiesInHerRing) {
    BossGame g(2, 1, 1);
    World& w = g.w();
    Player& p = sturdy(g);
    BallMum* mum = w.first<BallMum>();
    ASSERT_NE(mum, nullptr) << "2-1 of loop 1 places her";
    bool egg = false, hatched = false, gas = false;
    ASSERT_GE(g.gw->until(
                  [&] {
                      if (BallMum* m = w.first<BallMum>()) {
                          put(p, m->x + 60, m->y);
                          // Held 10 below full on every check, so she stays hurt but is not worn
                          // down before the test kills her.
                          m->hp = m->max_hp - 10;
                      }
                      if (p.hp < 500) p.hp = 1000;
                      egg = egg || w.exists<Egg>();
                      // An Exploder counts as hatched only after an egg was seen, as one might
                      // come from elsewhere in the level.
                      hatched = hatched || (egg && w.exists<Exploder>());
                      gas = gas || w.exists<MomProjectile>() || w.exists<ToxicGas>();
                      return egg && hatched && gas;
                  },
                  3000),
              0);
    // Fetched again because many frames have passed since the first lookup.
    mum = w.first<BallMum>();
    ASSERT_NE(mum, nullptr);
    mum->hp = 0;
    g.frame();
    ASSERT_TRUE(w.exists<BallMumDeath>());
    ASSERT_GE(g.gw->until([&] { return w.count<EnemyBullet2>() >= 60; }, 60), 0) << "her ring";
    EXPECT_TRUE(exit_opens(g));
}

TEST(LoopBossesScenario, TheHyperCrystalRingsItselfDetonatesOnceHurtAndHiddenAndDies) {
    BossGame g(4, 1, 1);
    World& w = g.w();
    Player& p = sturdy(g);
    HyperCrystal* h = w.first<HyperCrystal>();
    ASSERT_NE(h, nullptr) << "4-1 of loop 1 places it";
    // In plain sight first, then behind a wall.
    double sx = 0, sy = 0, hx = 0, hy = 0;
    bool seen_spot = false, hidden_spot = false;
    // Tries rings around the crystal from 60 to 130 px in steps of 10, each at 36 angles, and
    // keeps the first spot of either kind. Both must be floor with room for the player; a wall on
    // the line to the crystal makes the spot hidden.
    for (double d = 60; d <= 130 && !(seen_spot && hidden_spot); d += 10)
        for (double a = 0; a < 360; a += 10) {
            const double tx = h->x + lengthdir_x(d, a), ty = h->y + lengthdir_y(d, a);
            if (!w.collision_point(tx, ty, Floor::static_type()) || !w.place_free(p, tx, ty)) continue;
            const bool wall = w.collision_line(tx, ty, h->x, h->y, Wall::static_type()) != nullptr;
            if (!wall && !seen_spot) sx = tx, sy = ty, seen_spot = true;
            if (wall && !hidden_spot) hx = tx, hy = ty, hidden_spot = true;
        }
    ASSERT_TRUE(seen_spot);
    put(p, sx, sy);
    // crystals turns to 1 once the ring has been summoned; living() then counts its members.
    ASSERT_GE(g.gw->until([&] { return h->crystals == 1; }, 200), 0);
    EXPECT_EQ(h->living(), 5) << "a ring of five";
    EXPECT_EQ(h->intro, 1);
    // Whether a hidden spot exists depends on the level's walls, so the detonation is checked only
    // when one was found.
    if (hidden_spot) {
        // A single point below full health is enough to count as hurt.
        h->hp -= 1;
        auto armed = [&] {
            bool any = false;
            w.with<LaserCrystal>([&](LaserCrystal& c) { any = any || c.explode == 1; });
            return any;
        };
        ASSERT_GE(g.gw->until(
                      [&] {
                          // The player is put back on each check, so it cannot drift out into
                          // sight.
                          put(p, hx, hy);
                          return armed();
                      },
                      600),
                  0)
            << "a crystal armed near the hidden target";
    }
    h->hp = 0;
    g.frame();
    EXPECT_FALSE(w.exists<HyperCrystal>());
    EXPECT_TRUE(exit_opens(g));
}

TEST(LoopBossesScenario, TheTechnoMancersTakeNoKillsCastAndTheLastDeathEndsTheLevel) {
    BossGame g(6, 1, 1);
    World& w = g.w();
    Player& p = sturdy(g);
    // Read before any fighting, so a kill counted here could only come from setting up the level.
    EXPECT_EQ(g.run().kills, 0) << "the trimmed ones leave no kill";
    EXPECT_FALSE(w.exists<Corpse>());
    const int mancers = w.count<TechnoMancer>();
    ASSERT_GE(mancers, 1);
    EXPECT_LE(mancers, 3);
    ASSERT_GE(g.gw->until(
                  [&] {
                      if (TechnoMancer* t = w.nearest<TechnoMancer>(p.x, p.y)) put(p, t->x + 40, t->y);
                      if (p.hp < 500) p.hp = 1000;
                      // Which cast comes first depends on what lies around, so either one will do.
                      return w.exists<Turret>() || w.exists<NecroReviveArea>();
                  },
                  1500),
              0)
        << "a revive or a turret cast";
    // Kills them one by one, looking up a living one after each frame, until none is left and the
    // last death has run.
    while (TechnoMancer* t = w.first<TechnoMancer>()) {
        t->hp = 0;
        g.frame();
    }
    EXPECT_TRUE(exit_opens(g));
}

} // namespace
} // namespace hvx::test

// The second seat fight on a booted game, seed 7, 0-1 of loop 1: the police
// squads come and die, the last corpse brings the boss, the walls turn
// invisible, the card shows, its shots hurt; scripted damage kills it, the
// death opens the big portal, ROGUE comes on touch, and the run goes on
// into 1-1 of the loop.
#include "bosses/boss_game.h"
#include "bosses/nothing2.h"
#include "core/uber_cont.h"
#include "frontend/unlock_screen.h"
#include "enemies/police.h"
#include "projectiles/enemy_shots.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/effects.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// The police arrive and are killed as they come, until the boss appears.
void clear_the_police(BossGame& g) {
    World& w = g.w();
    ASSERT_GE(g.gw->until(
                  [&] {
                      w.with<enemy>([](enemy& e) {
                          if (!e.is<Nothing2>()) e.hp = 0;
                      });
                      return w.exists<Nothing2Appear>();
                  },
                  1500),
              0)
        << "the last corpse brings the appearance";
}

TEST(Nothing2Scenario, ThePoliceDieTheBossAppearsFightsDiesAndTheBigPortalLeadsOn) {
    BossGame g(0, 1, 1);
    World& w = g.w();
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 1000;
    EXPECT_TRUE(w.exists<ROVUSpawn>());
    clear_the_police(g);
    EXPECT_FALSE(w.exists<Portal>()) << "no plain portal in area 0";
    ASSERT_GE(g.gw->until([&] { return w.exists<Nothing2>(); }, 60), 0);
    const Nothing2& boss = *w.first<Nothing2>();
    EXPECT_DOUBLE_EQ(boss.max_hp, 600 * (1 + 1.0 / 3) * (1 + 1.0 / 20));
    EXPECT_FALSE(w.exists<Top>());
    EXPECT_TRUE(w.exists<NothingSpiral>());
    EXPECT_TRUE(w.exists<SpiralCont>());
    EXPECT_EQ(w.first<SpiralCont>()->bossfight, 1);
    int plain = 0;
    w.with<Wall>([&](Wall& wall) { plain += wall.is<InvisiWall>() && !wall.visible ? 0 : 1; });
    EXPECT_EQ(plain, 0) << "every wall invisible";
    ASSERT_GE(g.gw->until([&] { return g.uc().bossintro == 1; }, 10), 0) << "the card on loop 1";
    EXPECT_EQ(g.uc().boss, 4);

    // Its shots hurt; kept alive to see them.
    bool balls = false;
    ASSERT_GE(g.gw->until(
                  [&] {
                      balls = balls || w.exists<Halvorax2Ball>();
                      if (Nothing2* b = w.first<Nothing2>()) b->hp = b->max_hp;
                      if (p->hp < 500) p->hp = 1000;
                      return balls && p->hp < 1000;
                  },
                  3000),
              0);

    w.first<Nothing2>()->hp = 0;
    g.frame();
    ASSERT_TRUE(w.exists<Nothing2Death>());
    const double before = g.uc().cgot[12];
    EXPECT_EQ(before, 0) << "ROGUE starts locked";
    p->x = w.first<Nothing2Death>()->x + 400; // out of touch: no unlock yet
    p->speed = 0;
    const int to_portal = g.gw->until([&] { return w.exists<BigPortal>(); }, 120);
    EXPECT_EQ(to_portal, Nothing2Death::kFrames);
    EXPECT_EQ(g.uc().cgot[12], 0) << "only a touch unlocks ROGUE";
    EXPECT_FALSE(w.exists<InvisiWall>()) << "the arena opens";
    EXPECT_EQ(w.count<Nothing2Corpse>(), 5);
    const BigPortal* portal = w.first<BigPortal>();
    ASSERT_GE(g.gw->until(
                  [&] {
                      if (Player* pl = g.player(); pl && w.exists<BigPortal>()) {
                          pl->x = portal->x, pl->y = portal->y;
                      }
                      return g.run().area == area::desert;
                  },
                  600),
              0);
    EXPECT_EQ(g.run().subarea, 1);
    EXPECT_EQ(g.run().loops, 1);
}

TEST(Nothing2Scenario, TouchingTheDeathUnlocksRogueOnce) {
    BossGame g(0, 1, 1);
    World& w = g.w();
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    auto& d = *w.create<Nothing2Death>(p->x, p->y);
    g.frame();
    EXPECT_EQ(g.uc().cgot[12], 1);
    EXPECT_EQ(g.uc().unlock_text, "ROGUE UNLOCKED#FOR DEFEATING THE HALVORAX");
    EXPECT_EQ(w.count<UnlockScreen>(), 1);
    g.frame();
    EXPECT_EQ(w.count<UnlockScreen>(), 1) << "a second touch does nothing";
    d.instance_destroy(false);
}

} // namespace
} // namespace hvx::test

// The three area bosses on a booted game, seed 7, from a run started as
// --start-run starts it: the dog on 3-3 wakes, fights and ends the level
// through a scrap part; the hunter on 5-3 flies, lands in its ring, fights
// and ends the level through its body; the horror takes a canister's
// place, eats, fires, dies and unlocks HORROR once.
#include "bosses/boss_game.h"
#include "bosses/horror.h"
#include "bosses/hunter.h"
#include "bosses/scrap_boss.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/ravens.h"
#include "engine/gmath.h"
#include "frontend/unlock_screen.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "world/effects.h"
#include "world/pickups.h"
#include "world/props.h"

#include <gtest/gtest.h>

#include <optional>

namespace hvx::test {
namespace {

// A floor spot 100-150 px from (x, y) in plain sight of it, where the
// player's body fits.
std::optional<std::pair<double, double>> spot_in_view(World& w, const Player& p, double x, double y) {
    for (double d : {140.0, 120.0, 100.0})
        for (double dir = 0; dir < 360; dir += 15) {
            const double tx = x + lengthdir_x(d, dir), ty = y + lengthdir_y(d, dir);
            if (!w.collision_point(tx, ty, Floor::static_type())) continue;
            if (w.collision_line(tx, ty, x, y, Wall::static_type())) continue;
            if (!w.place_free(p, tx, ty)) continue;
            return std::pair{tx, ty};
        }
    return std::nullopt;
}

// Every enemy gone without a body, so what ends the level is the boss's;
// the ravens the dog sent up too.
void remove_the_rest(World& w) {
    w.with<enemy>([](enemy& e) { e.instance_destroy(false); });
    w.destroy_all(RavenFly::static_type(), false);
}

TEST(AreaBossesScenario, TheDogWakesFightsDiesAndAScrapPartOpensTheExit) {
    BossGame g(3, 3);
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 1000;
    BecomeScrapBoss* dog = g.w().first<BecomeScrapBoss>();
    ASSERT_NE(dog, nullptr) << "3-3 places the sleeping dog";
    const auto spot = spot_in_view(g.w(), *p, dog->x, dog->y);
    ASSERT_TRUE(spot);
    p->x = spot->first, p->y = spot->second;
    p->speed = 0;
    ASSERT_LE(g.gw->until([&] { return g.w().exists<ScrapBoss>(); }, 200), 152) << "150 frames of sight";
    ASSERT_GE(g.gw->until([&] { return g.uc().bossintro == 1; }, 30), 0);
    EXPECT_EQ(g.uc().boss, 1);

    bool spun = false, launched = false;
    ASSERT_GE(g.gw->until(
                  [&] {
                      launched = launched || g.w().exists<ScrapBossMissile>();
                      spun = spun || g.w().exists<EnemyBullet1>();
                      // Its own missiles' blasts must not end it before the scripted kill.
                      if (ScrapBoss* b = g.w().first<ScrapBoss>()) b->hp = b->max_hp;
                      return spun && launched && p->hp < 1000;
                  },
                  3000),
              0)
        << "spins, missiles, and its bullets hurt";

    ScrapBoss* boss = g.w().first<ScrapBoss>();
    ASSERT_NE(boss, nullptr);
    boss->hp = 0;
    g.frame();
    ASSERT_TRUE(g.w().exists<BigDogExplo>());
    remove_the_rest(g.w());
    // The bodies of the fight, and of props the blasts break, could open
    // the exit the usual way first.
    auto clear_bodies = [&] {
        g.w().destroy_all(Corpse::static_type(), false);
        g.w().destroy_all(prop::static_type(), false);
    };
    ASSERT_GE(g.gw->until(
                  [&] {
                      clear_bodies();
                      return g.w().count<ScrapBossCorpse>() == 6;
                  },
                  60),
              0);
    clear_bodies();
    // The parts' own check, 90 frames after their throw, opens it.
    const int wait = g.gw->until([&] { return g.w().exists<Portal>(); }, 200);
    EXPECT_EQ(wait, ScrapBossCorpse::kExitDelay);
    EXPECT_EQ(g.w().count<Corpse>(), 0);
}

TEST(AreaBossesScenario, TheHunterFliesLandsInItsRingFightsAndItsBodyOpensTheExit) {
    BossGame g(5, 3);
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 1000;
    ASSERT_TRUE(g.w().exists<LilHunter>()) << "5-3 places the hunter";
    // The player keeps moving, so the timed take-off goes.
    auto moving = [&] {
        p->speed = 1;
        g.frame();
    };
    int f = 0;
    for (; f < 400 && !g.w().exists<LilHunterFly>(); ++f)
        moving();
    ASSERT_TRUE(g.w().exists<LilHunterFly>());
    bool ring = false;
    for (f = 0; f < 300 && !g.w().exists<LilHunter>(); ++f) {
        moving();
        g.w().with<TrapFire>(
            [&](TrapFire& t) { ring = ring || t.sprite_index == sprite_named(g.w(), "sprFireLilHunter"); });
    }
    ASSERT_TRUE(g.w().exists<LilHunter>()) << "it lands";
    EXPECT_TRUE(ring) << "in its ring of fire";
    EXPECT_EQ(g.uc().bossintro, 1);
    EXPECT_EQ(g.uc().boss, 2);
    // A hit taken while only bouncers fly is the fan's.
    double before = p->hp;
    ASSERT_GE(g.gw->until(
                  [&] {
                      const bool fan_hit = p->hp < before && g.w().exists<LHBouncer>() &&
                                           !g.w().exists<EnemyBullet1>() && !g.w().exists<TrapFire>();
                      before = p->hp;
                      return fan_hit;
                  },
                  4000),
              0)
        << "the fan hurts";

    ASSERT_GE(g.gw->until([&] { return g.w().exists<LilHunter>() && g.uc().bossintro == 0; }, 600), 0);
    g.w().first<LilHunter>()->hp = 0;
    g.frame();
    ASSERT_TRUE(g.w().exists<LilHunterDie>());
    remove_the_rest(g.w());
    const double dead = sprite_named(g.w(), "sprLilHunterDead");
    auto body = [&] {
        bool found = false;
        g.w().with<Corpse>([&](Corpse& c) { found = found || c.sprite_index == dead; });
        return found;
    };
    ASSERT_GE(g.gw->until(body, 900), 0) << "the flight ends in a body";
    ASSERT_GE(g.gw->until([&] { return g.w().exists<Portal>(); }, 400), 0) << "which opens the exit";
}

// From 1-1 with two canisters left behind, the next levels are built until
// one has a canister for the horror to take.
TEST(AreaBossesScenario, TheHorrorTakesACanisterEatsFiresDiesAndUnlocksHorrorOnce) {
    BossGame g;
    HostileHorror* h = nullptr;
    for (int level = 0; level < 6 && !h; ++level) {
        g.run().noradch = 2;
        g.run().level_end = 1;
        g.w().room_restart();
        g.frame();
        ASSERT_TRUE(g.gw->finish_level());
        h = g.w().first<HostileHorror>();
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g.run().horror, 1);
    EXPECT_EQ(g.uc().cgot[static_cast<std::size_t>(character::horror)], 0);
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 1000;

    const InstId id = h->id;
    const double held = h->raddrop;
    auto* rad = g.w().create<Rad>(h->x, h->y);
    const InstId rad_id = rad->id;
    ASSERT_GE(g.gw->until([&] { return !g.w().find(rad_id); }, 60), 0);
    EXPECT_EQ(h->raddrop, held + 1) << "it eats a rad between beams";
    bool fired = false;
    ASSERT_GE(g.gw->until(
                  [&] {
                      fired = fired || g.w().exists<HorrorBullet>();
                      return fired || !g.w().find(id);
                  },
                  3000),
              0);
    ASSERT_TRUE(fired) << "a beam";
    h = g.w().find_as<HostileHorror>(id);
    ASSERT_NE(h, nullptr);
    const double left = h->raddrop;
    h->hp = 0;
    g.frame();
    ASSERT_FALSE(g.w().find(id));
    double worth = 0;
    g.w().with<Rad>([&](Rad& r) { worth += r.is<BigRad>() ? 10 : 1; });
    EXPECT_GE(worth, left + 25) << "its rads and 25 more";
    EXPECT_EQ(g.uc().cgot[static_cast<std::size_t>(character::horror)], 1);
    EXPECT_EQ(g.uc().unlock_text, "@wHORROR UNLOCKED@s#HORROR DEFEATED");
    EXPECT_EQ(g.w().count<UnlockScreen>(), 1);

    // Killed again (another run's): nothing more.
    g.uc().unlock_text.clear();
    auto* again = g.w().create<HostileHorror>(p->x + 64, p->y);
    again->hp = 0;
    g.frame();
    EXPECT_TRUE(g.uc().unlock_text.empty());
    EXPECT_EQ(g.w().count<UnlockScreen>(), 1);
}

} // namespace
} // namespace hvx::test

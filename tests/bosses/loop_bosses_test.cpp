// The loop bosses' rules on a small real world: the second seat boss's
// health and attack timing, its balls and its arena's far-shot rule;
// BallMum's egg cap, her healing gas and the frog pistols; the
// TechnoMancers' choice of cast, their turret cap, the last death and the
// trimmed ones; the HyperCrystal's ring, its detonation and its renewal.
#include "bosses/ball_mum.h"
#include "bosses/hyper_crystal.h"
#include "bosses/nothing2.h"
#include "bosses/techno_mancer.h"
#include "enemies/enemy_fixture.h"
#include "enemies/exploders.h"
#include "enemies/turrets.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/toxic_gas.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/effects.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace hvx::test {
namespace {

// Checks single rules by setting a boss's fields by hand and running one alarm through
// perform_alarm, without waiting for the fight to get there. Frames are stepped only where time or
// movement is the point, as with the resting ball or the carried crystals. BossWorld lays the
// floor and sets the loop before a boss is created, since health and ring size depend on it.
// Mancers and CrystalBoss add a player and a boss, and their decide() runs alarm 1, the decision.
constexpr double kX = 10016, kY = 10016;

struct BossWorld : EnemyWorld {
    explicit BossWorld(double loops = 1) {
        gc->loops = loops;
        floor(kX - 320, kY - 320, kX + 320, kY + 320);
    }
    template <class T> T& boss(double x = kX, double y = kY) { return *w.create<T>(x, y); }
};

// ---------------------------------------------------------------- Nothing2

TEST(Nothing2Rules, HealthGrowsWithThePlayersBeforeTheLoopFactors) {
    // The base grows by 300 with each player after the first: 600, 900 for two, 1500 for four.
    for (const auto& [players, hp] : {std::pair{1.0, 600.0}, {2.0, 900.0}, {4.0, 1500.0}})
        EXPECT_DOUBLE_EQ(Nothing2::health(players, 0), hp) << players << " players";
    // Three loops double the base: 600 x (1 + 3/3) = 1200.
    EXPECT_DOUBLE_EQ(Nothing2::health(1, 3), 1200);
}

TEST(Nothing2Rules, TheSeriesPausesStandAndOnlyTheShortGapsSpeedUpNearDeath) {
    struct Row {
        const char* what;
        double attack, shots, hp_share, gap;
    };
    // Loop 1: aimed series of 3, ring series of 20.
    const Row rows[] = {
        {"aimed, mid series", 1, 0, 1, 10},
        {"aimed, mid series near death", 1, 0, 0.1, 10 / 1.9},
        {"aimed, series ends", 1, 2, 0.1, Nothing2::kAfterAimed},
        {"rings, mid series", 2, 5, 1, 2},
        {"rings, mid series near death", 2, 5, 0.1, 2 / 1.9},
        {"rings, series ends", 2, 19, 0.1, Nothing2::kAfterRings},
        {"balls", 3, 0, 0.1, Nothing2::kAfterBalls},
    };
    // At a tenth of its health the gap is divided by 1.9, so 10 frames become about 5.26 and 2
    // become about 1.05. A shots value of 2 makes the next aimed shot the third and last, and 19
    // does the same for the twentieth ring; the full pause then stands even near death.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BossWorld bw;
        Player& p = bw.player(kX + 100, kY);
        p.hp = p.max_hp = 1000;
        Nothing2& n = bw.boss<Nothing2>();
        n.attack = row.attack;
        n.shots = row.shots;
        // Taken from max_hp after creation, because the loop has already raised it.
        n.hp = n.max_hp * row.hp_share;
        bw.w.perform_alarm(n.id, 1);
        EXPECT_NEAR(n.alarm_[1], row.gap, 1e-9);
        if (row.attack == 3) EXPECT_EQ(bw.w.count<Halvorax2Ball>(), 5);
        if (row.attack == 2) EXPECT_EQ(bw.w.count<GuardianBullet>(), 11);
    }
}

TEST(Nothing2Rules, ABallAimsAtRestThenSpraysThenBursts) {
    BossWorld bw(0);
    bw.player(kX + 100, kY);
    auto& ball = *bw.w.create<Halvorax2Ball>(kX, kY);
    ball.team = team::enemies;
    // -1 means the aiming time was never reached, so the check for 0 below also proves that it
    // was.
    int sprayed_by_aim = -1;
    for (int f = 1; f <= 45 && ball.exists(); ++f) {
        bw.frame();
        if (!ball.exists()) break;
        if (ball.timeout == Halvorax2Ball::kAim) sprayed_by_aim = bw.w.count<EnemyBullet2>();
        // Three frames after aiming ends there are three bullets.
        if (ball.timeout == Halvorax2Ball::kAim + 3) EXPECT_EQ(bw.w.count<EnemyBullet2>(), 3) << "one a frame";
    }
    EXPECT_EQ(sprayed_by_aim, 0) << "no spray while it aims";
    EXPECT_FALSE(bw.w.exists<Halvorax2Ball>()) << "burst past 40 frames at rest on loop 0";
    EXPECT_TRUE(bw.w.exists<PortalClear>());
}

TEST(Nothing2Rules, TheArenaRemovesShotsFarFromTheView) {
    BossWorld bw;
    bw.w.view_x = kX - 160, bw.w.view_y = kY - 120;
    // No boss is created: the rule holds with the NothingSpiral alone in the arena.
    bw.w.create<NothingSpiral>(kX, kY);
    // The two bullets lie 990 and about 1011 px from the arena's middle, on either side of the
    // limit, so one frame tells them apart.
    auto* near = bw.w.create<Bullet1>(kX + 990, kY);
    auto* far = bw.w.create<Bullet1>(kX + 1010, kY + 40);
    bw.frame();
    EXPECT_TRUE(near->exists());
    EXPECT_FALSE(far->exists());
}

// ---------------------------------------------------------------- BallMum

TEST(BallMumRules, NoEggOnceTheBroodReachesEightASuperFrogCountingTwo) {
    // The brood is exploders plus twice the frogs: 6 + 2 = 8 stops the egg, while 5 + 2 = 7 still
    // allows it.
    for (const auto& [exploders, frogs, laid] :
         {std::tuple{7, 0, true}, {8, 0, false}, {6, 1, false}, {5, 1, true}}) {
        SCOPED_TRACE(std::to_string(exploders) + " exploders, " + std::to_string(frogs) + " frogs");
        BossWorld bw;
        BallMum& m = bw.boss<BallMum>();
        for (int i = 0; i < exploders; ++i) bw.w.create<Exploder>(kX + 200, kY + 10 * i);
        for (int i = 0; i < frogs; ++i) bw.w.create<SuperFrog>(kX - 200, kY + 10 * i);
        // With 2 left in the series, one run of alarm 2 must leave 1 even when no egg is laid.
        m.ammo = 2;
        bw.w.perform_alarm(m.id, 2);
        EXPECT_EQ(bw.w.count<Egg>(), laid ? 1 : 0);
        EXPECT_EQ(m.ammo, 1) << "the series counts down either way";
    }
}

TEST(BallMumRules, HerGasHealsOneACloudOnlyBelowFullHealth) {
    BossWorld bw;
    BallMum& m = bw.boss<BallMum>();
    m.hp = m.max_hp - 5;
    auto& gas = *bw.w.create<ToxicGas>(m.x, m.y);
    // Called directly, so the healing is tested without waiting for cloud and boss to touch.
    m.on_gas(gas);
    EXPECT_EQ(m.hp, m.max_hp - 4);
    EXPECT_FALSE(gas.exists());
    m.hp = m.max_hp;
    // A second cloud is needed because the first was used up by healing her; at full health this
    // one must stay.
    auto& kept = *bw.w.create<ToxicGas>(m.x, m.y);
    m.on_gas(kept);
    EXPECT_EQ(m.hp, m.max_hp);
    EXPECT_TRUE(kept.exists());
}

TEST(BallMumRules, OneFrogPistolPerPlayerHoldingGold) {
    struct Case {
        std::vector<std::pair<WeaponId, WeaponId>> players;
        int pistols;
    };
    // Two golden weapons on one player still give one pistol, and gold counts in either slot. The
    // last player holds no gold and gets none.
    const Case cases[] = {{{{weapon::golden_revolver, weapon::golden_frog_pistol}}, 1},
                          {{{weapon::golden_revolver, 0}, {0, weapon::golden_revolver}}, 2},
                          {{{1, 2}}, 0}};
    for (const Case& c : cases) {
        BossWorld bw;
        for (const auto& [wep, bwep] : c.players) {
            Player& p = bw.player(kX + 200, kY);
            p.wep = wep, p.bwep = bwep;
        }
        BallMum& m = bw.boss<BallMum>();
        m.hp = 0;
        m.instance_destroy();
        int pistols = 0;
        // Only empty frog pistols are counted, so other pickups from her death do not disturb the
        // number.
        bw.w.with<WepPickup>([&](WepPickup& wp) { pistols += wp.wep == weapon::frog_pistol && wp.ammo == 0; });
        EXPECT_EQ(pistols, c.pistols);
        EXPECT_TRUE(bw.w.exists<BallMumDeath>());
    }
}

TEST(BallMumRules, HerIntroComesOnLoopOneOnly) {
    for (const auto& [loops, intro] : {std::pair{1.0, 1.0}, {2.0, 0.0}}) {
        BossWorld bw(loops);
        bw.w.view_x = kX - 160, bw.w.view_y = kY - 120;
        bw.player(kX + 60, kY);
        BallMum& m = bw.boss<BallMum>();
        // The intro need not come with the first decision, so up to 40 are run. On loop 2 all 40
        // pass and intro must still be 0.
        for (int i = 0; i < 40 && m.intro == 0; ++i) bw.w.perform_alarm(m.id, 1);
        EXPECT_EQ(m.intro, intro) << "loop " << loops;
    }
}

// ---------------------------------------------------------------- TechnoMancer

struct Mancers : BossWorld {
    TechnoMancer* t = nullptr;
    explicit Mancers(double loops = 1) : BossWorld(loops) {
        // The player stands straight below, off the horizontal row on which the tests place
        // corpses and walls.
        bw_player = &player(kX, kY + 150);
        t = &boss<TechnoMancer>();
    }
    Player* bw_player = nullptr;
    void decide() { w.perform_alarm(t->id, 1); }
    // A decision only starts a cast; the pending alarm tells which one was chosen, 2 for a revive
    // and 6 for turrets.
    bool reviving() const { return t->alarm_[2] > 0; }
    bool summoning() const { return t->alarm_[6] > 0; }
};

TEST(TechnoMancerRules, ACorpseInSightAlwaysMeansARevive) {
    Mancers m;
    m.w.create<Corpse>(kX + 60, kY);
    m.decide();
    EXPECT_TRUE(m.reviving());
    EXPECT_FALSE(m.summoning());
}

TEST(TechnoMancerRules, ANearerCorpseBehindAWallBlocksTheRevive) {
    Mancers m;
    m.w.create<Corpse>(kX + 40, kY);
    // The two walls together close the row between the mancer and the corpse at +40. The corpse at
    // -100 is in plain sight but farther away, and it is not tried in its place.
    m.wall(kX + 16, kY - 8);
    m.wall(kX + 16, kY + 8);
    m.w.create<Corpse>(kX - 100, kY);
    m.decide();
    EXPECT_FALSE(m.reviving());
    EXPECT_TRUE(m.summoning()) << "turrets instead";
}

TEST(TechnoMancerRules, ATurretCastBelowTheCapPassesItByTheLoops) {
    // On loop 1 the cap is 4, so 3 turrets still allow a cast and 4 do not.
    for (const auto& [have, cast] : {std::pair{3, true}, {4, false}}) {
        Mancers m(1);
        for (int i = 0; i < have; ++i) m.w.create<Turret>(kX + 200, kY + 20 * i);
        m.decide();
        EXPECT_EQ(m.summoning(), cast) << have << " turrets";
        if (!cast) continue;
        const double kills = m.gc->kills;
        // Runs the cast itself. The cap was checked only at the decision, so 3 turrets become 5,
        // and the two new ones are taken off the kills in advance.
        m.w.perform_alarm(m.t->id, 6);
        EXPECT_EQ(m.w.count<Turret>(), have + 2);
        EXPECT_EQ(m.gc->kills, kills - 2);
    }
}

TEST(TechnoMancerRules, OnlyTheLastDeathCuesAndTrimmedOnesLeaveNothing) {
    Mancers m;
    auto& other = m.boss<TechnoMancer>(kX + 200, kY);
    auto& trimmed = m.boss<TechnoMancer>(kX - 200, kY);
    // It still has health, so it goes as a trimmed one: no kill and no corpse.
    trimmed.instance_destroy();
    EXPECT_EQ(m.gc->kills, 0);
    EXPECT_FALSE(m.w.exists<Corpse>());

    // Health at 0 before the destroy makes this a real death. m.t still lives, so the final sound
    // must wait.
    other.hp = 0;
    other.instance_destroy();
    EXPECT_EQ(m.plays("sndTechnoMancerFinalDead"), 0);
    EXPECT_EQ(m.t->alarm_[4], 1) << "an election next frame";
    EXPECT_EQ(m.gc->kills, 1);
    m.t->hp = 0;
    m.t->instance_destroy();
    // Now none is left, and the sound plays exactly once.
    EXPECT_EQ(m.plays("sndTechnoMancerFinalDead"), 1);
}

TEST(TechnoMancerRules, TheReviveRaisesTheCorpseAsANecromancerAndTakesTheKillBack) {
    Mancers m;
    m.gc->kills = 5;
    auto& c = *m.w.create<Corpse>(kX + 60, kY);
    m.w.create<NecroReviveArea>(c.x, c.y);
    // Two areas on one corpse must still give a single Necromancer and take back a single kill,
    // from 5 to 4.
    m.w.create<NecroReviveArea>(c.x, c.y); // the later one goes
    // One frame more than the delay, so that the revive has surely run.
    m.frames(static_cast<int>(NecroReviveArea::kDelay) + 1);
    EXPECT_EQ(m.w.count<Necromancer>(), 1);
    EXPECT_EQ(m.gc->kills, 4);
    EXPECT_FALSE(m.w.exists<NecroReviveArea>());
}

// ---------------------------------------------------------------- HyperCrystal

struct CrystalBoss : BossWorld {
    HyperCrystal* h = nullptr;
    Player* p = nullptr;
    explicit CrystalBoss(double loops = 1) : BossWorld(loops) {
        p = &player(kX + 100, kY);
        p->hp = p->max_hp = 1000;
        h = &boss<HyperCrystal>();
    }
    void decide() { w.perform_alarm(h->id, 1); }
};

TEST(HyperCrystalRules, TheRingGrowsWithTheLoop) {
    for (const auto& [loops, n] : {std::pair{1.0, 5}, {2.0, 7}}) {
        CrystalBoss c(loops);
        c.decide();
        EXPECT_EQ(c.w.count<LaserCrystal>(), n);
        // Kills start at 0 and go to -5 or -7, one for each summoned crystal.
        EXPECT_EQ(c.gc->kills, -n);
        EXPECT_EQ(c.h->wantdist, 25);
    }
}

TEST(HyperCrystalRules, NoDetonationBeforeItIsHurtAndHasSeenItsTarget) {
    CrystalBoss c;
    c.decide(); // sees the target, summons the ring
    c.frames(3);
    auto armed = [&] {
        int n = 0;
        c.w.with<LaserCrystal>([&](LaserCrystal& l) { n += l.explode == 1; });
        return n;
    };
    // intro stands for having seen the target. The three steps change one condition at a time:
    // hurt and seen are both required, and neither alone arms a crystal.
    c.h->intro = 0;
    c.w.perform_alarm(c.h->id, 2);
    EXPECT_EQ(armed(), 0) << "not seen";
    c.h->intro = 1;
    c.w.perform_alarm(c.h->id, 2);
    EXPECT_EQ(armed(), 0) << "not hurt";
    // A refused detonation sets the next decision 5 frames away.
    EXPECT_EQ(c.h->alarm_[1], 5);
    c.h->hp -= 1;
    c.w.perform_alarm(c.h->id, 2);
    // One crystal is armed, not the whole ring, and the wanted distance widens from 25 to 60.
    EXPECT_EQ(armed(), 1);
    EXPECT_EQ(c.h->wantdist, 60);
}

TEST(HyperCrystalRules, AWeakCrystalLeavesTheRingAndTheRingRenewsAtHalf) {
    CrystalBoss c;
    c.decide();
    // Gives the ring time to form before one crystal is taken out of it.
    c.frames(10);
    auto* weak = c.w.find_as<LaserCrystal>(c.h->crystal[0]);
    ASSERT_NE(weak, nullptr);
    // A third of its health left makes it weak enough to be let go.
    weak->max_hp = 9, weak->hp = 3;
    // About 283 px from the boss; if it were still carried, the next frames would bring it back to
    // the ring.
    weak->x = kX + 200, weak->y = kY + 200;
    c.frames(3);
    EXPECT_GT(point_distance(weak->x, weak->y, c.h->x, c.h->y), 200) << "no longer carried";
    // Its neighbour kept its health and must still be held, within 1 px of the ring's current
    // distance.
    const Instance* held = c.w.find(c.h->crystal[1]);
    ASSERT_NE(held, nullptr);
    EXPECT_LE(point_distance(held->x, held->y, c.h->x, c.h->y), c.h->dist + 1);
    // The weak crystal is outside the ring but still counts as living, so with two gone three
    // remain: slots 0, 3 and 4. That is more than half of five, and crystals stays 1.
    c.w.find(c.h->crystal[1])->instance_destroy(false);
    c.w.find(c.h->crystal[2])->instance_destroy(false);
    c.decide();
    EXPECT_EQ(c.h->crystals, 1) << "three of five live";
    // This leaves slots 0 and 4, two of five and below half, so the next decision clears the flag.
    c.w.find(c.h->crystal[3])->instance_destroy(false);
    c.decide();
    EXPECT_EQ(c.h->crystals, 0) << "two of five: a new ring next";
}

} // namespace
} // namespace hvx::test

// The shots the weapons make, in real frames against real players,
// bandits and walls: blasts, grenades, beams, chains, arcs, bolts, pellets,
// the sentry turret and the ion strikes.
#include "projectiles/shot_world.h"

#include "engine/gmath.h"
#include "projectiles/arcs.h"
#include "projectiles/beams.h"
#include "projectiles/blasts.h"
#include "projectiles/bolts.h"
#include "projectiles/bullets.h"
#include "projectiles/bursts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "projectiles/grenades.h"
#include "projectiles/lightning.h"
#include "projectiles/pellets.h"
#include "projectiles/plasma.h"
#include "weapons/sentry_gun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hvx::test {
namespace {

// Each scene is laid out as offsets from this one point, so the numbers in the cases read directly
// as pixels from the shot.
constexpr double kX = 10000, kY = 10000;

// A blast takes 5 health: a player's 7 falls to 2 and a bandit's 20 to 15. With the mutation a
// player is not taken below 4, so 7 and 5 both end at 4 and 4 stays 4, while a bandit still loses
// the full 5.
TEST(Blasts, DamageByHealthWithAndWithoutBoilingVeins) {
    struct Case {
        bool player, veins;
        double hp, after;
    };
    for (const Case c : {Case{true, false, 7, 2}, Case{true, true, 7, 4}, Case{true, true, 4, 4},
                         Case{true, true, 5, 4}, Case{false, false, 20, 15}, Case{false, true, 20, 15}}) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " veins " << c.veins << " hp " << c.hp);
        ShotWorld sw;
        if (c.veins) sw.take(mutation::boiling_veins);
        // The cast gives both branches the common base type, so the one reference can stand for
        // either kind of target. player() sets no health itself, which is why hp is assigned below
        // for both.
        hitme& t = c.player ? static_cast<hitme&>(sw.player(kX, kY)) : sw.bandit(kX, kY, c.hp);
        t.hp = c.hp;
        sw.w.create<Explosion>(kX, kY);
        sw.frame();
        EXPECT_EQ(t.hp, c.after);
    }
}

TEST(Blasts, CoincidentBlastsPartAndWallsTheyTouchBreak) {
    ShotWorld sw;
    auto* a = sw.w.create<Explosion>(kX, kY);
    auto* b = sw.w.create<Explosion>(kX, kY);
    // The two must share the exact point, as a distance of zero gives no direction to push them
    // apart in.
    b->x = a->x, b->y = a->y;
    sw.frame();
    EXPECT_GT(point_distance(a->x, a->y, b->x, b->y), 0) << "a random direction when they share a point";

    ShotWorld walls;
    // The id is kept rather than the pointer, so the lookup after the frame can tell that the wall
    // is gone.
    const InstId wall = walls.w.create<Wall>(kX + 16, kY - 8)->id;
    walls.w.create<Explosion>(kX + 8, kY);
    walls.frame();
    EXPECT_EQ(walls.w.find(wall), nullptr);
    EXPECT_TRUE(walls.w.exists<FloorExplo>());
}

TEST(Grenades, AGrenadeBurstsAtItsFuseAndBouncesOffWalls) {
    ShotWorld sw;
    auto* g = sw.w.create<Grenade>(kX, kY);
    const int frames = sw.until_gone(g->id, 100);
    // until_gone() answers -1 when the limit runs out, so this lower bound also fails a grenade
    // that never bursts.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_TRUE(sw.w.exists<Explosion>()) << "a burst at the end of its fuse";

    ShotWorld walls;
    walls.w.create<Wall>(kX + 24, kY - 8);
    walls.w.create<Wall>(kX + 24, kY + 8);
    auto* b = walls.w.create<Grenade>(kX, kY);
    b->motion_add(0, 8);
    // Six frames at 8 px are enough to cover the 24 px to the wall. The loop ends on the first
    // frame that turns hspeed, so the speed is read right after the bounce: at most 8 x 0.6 = 4.8.
    for (int i = 0; i < 6 && b->hspeed > 0; ++i) walls.frame();
    EXPECT_LT(b->hspeed, 0) << "reflected on the blocked axis";
    EXPECT_LE(b->speed, 8 * 0.6 + 1e-9) << "it keeps 0.6 of its speed";
}

TEST(Beams, ALaserReachesItsLengthStopsAtWallsAndPassesThroughTheFirst32px) {
    struct Case {
        const char* what;
        double wall_at, bandit_at; // 0: none
        double lo, hi;             // where the end may lie, from the muzzle
    };
    for (const Case c : {Case{"open", 0, 0, 320, 324}, Case{"wall", 120, 0, 100, 124},
                         Case{"bandit inside 32 px", 0, 20, 320, 324}, Case{"bandit beyond", 0, 100, 70, 110}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        if (c.wall_at > 0)
            for (double dy : {-24.0, -8.0, 8.0}) sw.w.create<Wall>(kX + c.wall_at, kY + dy);
        if (c.bandit_at > 0) sw.bandit(kX + c.bandit_at, kY, 1000);
        auto* l = sw.w.create<Laser>(kX, kY);
        l->image_angle = 0;
        l->team = team::players;
        // The alarm is run by hand, with no frame stepped, and leaves x at the far end of the
        // beam. The angle and team have to be set before it, since the whole length is laid in
        // this call.
        l->alarm(0);
        EXPECT_GE(l->x - kX, c.lo);
        EXPECT_LE(l->x - kX, c.hi);
    }
}

TEST(Lightning, AChainHasTheNearestWholeNumberOfSegmentsHalvesDown) {
    // 9.5 gives 9 segments and not 10, while 10.6 goes up to 11. Every segment is an instance of
    // its own, so counting instances measures the chain.
    for (const auto& [ammo, segments] : {std::pair{14.0, 14}, std::pair{9.5, 9}, std::pair{10.6, 11}}) {
        SCOPED_TRACE(ammo);
        ShotWorld sw;
        fire_chain(sw.w, Lightning::static_type(), kX, kY, 0, ammo, team::players, -1, noone);
        EXPECT_EQ(sw.w.count<Lightning>(), segments);
    }
}

TEST(UnderWater, ChainsAndFlamesAreGoneAtOnceAndLeaveNothingBehind) {
    ShotWorld sw;
    // run() makes the run's controller if there is none yet; the area has to be set before
    // anything is fired, because the shots are refused as they are made.
    sw.run().area = area::oasis;
    Player& p = sw.player(kX, kY);
    EXPECT_EQ(fire_chain(sw.w, Lightning::static_type(), kX, kY, 0, 14, team::players, -1, p.id), nullptr);
    EXPECT_EQ(make_flame(sw.w, kX, kY, 0, 7, team::players), nullptr);
    auto* b = sw.w.create<FlameBurst>(kX, kY);
    b->creator = p.id;
    b->team = p.team;
    b->ammo = 12;
    b->time = 1;
    // The first volley is set off by hand, then three frames give the burst time to go on; neither
    // may leave a flame.
    b->alarm(0);
    sw.frame(3);
    EXPECT_FALSE(sw.w.exists<Lightning>());
    EXPECT_FALSE(sw.w.exists<Flame>()) << "the stream's flames die as they are made";
}

TEST(Lightning, AChainBendsTowardAnEnemyWithinReach) {
    ShotWorld sw;
    Bandit& b = sw.bandit(kX + 60, kY + 60, 1000);
    fire_chain(sw.w, Lightning::static_type(), kX, kY, 0, 30, team::players, -1, noone);
    // Fired straight past it, the chain turns in and circles it.
    double nearest = 1e9;
    // A chain running straight along x would pass the bandit at 60 px at the nearest, so a segment
    // within 30 px proves that it turned.
    sw.w.with<Lightning>([&](Lightning& s) { nearest = std::min(nearest, point_distance(s.x, s.y, b.x, b.y)); });
    EXPECT_LT(nearest, 30);
}

TEST(Arcs, ASlashTakesOverAnEnemyBulletAndBatsAGrenade) {
    ShotWorld sw;
    auto* s = sw.w.create<Slash>(kX, kY);
    s->team = team::players;
    s->image_angle = 0;
    auto* e = sw.w.create<EnemyBullet1>(kX + 4, kY);
    e->team = team::enemies;
    // The bullet flies left, into the slash, so a direction of 0 afterwards means it was turned
    // right round. The grenade starts at rest and owes all its speed to the slash.
    e->motion_add(180, 4);
    auto* g = sw.w.create<Grenade>(kX - 4, kY);
    g->team = team::enemies;
    sw.frame();
    ASSERT_NE(sw.w.find(e->id), nullptr);
    EXPECT_EQ(e->team, team::players) << "the shot is the slasher's now";
    EXPECT_NEAR(std::abs(angle_difference(e->direction, 0)), 0, 1e-6);
    EXPECT_NEAR(g->speed, 12, 2) << "batted along the arc";
}

TEST(Bolts, ABoltStopsInWhatItCannotPassAndFliesOnThroughTheRest) {
    struct Case {
        double hp, after;
        bool stuck;
    };
    // With 30 health the bandit loses 20 and holds the bolt; with 9 it ends at -1 and the bolt
    // goes on.
    for (const Case c : {Case{30, 10, true}, Case{9, -1, false}}) {
        SCOPED_TRACE(c.hp);
        ShotWorld sw;
        Bandit& b = sw.bandit(kX + 20, kY, c.hp);
        auto* bolt = sw.w.create<Bolt>(kX, kY);
        bolt->team = team::players;
        bolt->motion_add(0, 24);
        bolt->image_angle = 0;
        const InstId id = bolt->id;
        // Two frames at 24 px carry a free bolt to 48 px, well beyond the bandit at 20.
        sw.frame(2);
        EXPECT_EQ(b.hp, c.after);
        const auto* flying = sw.w.find_as<Bolt>(id);
        // A bolt that has already been removed counts as stuck, just like one standing still.
        const bool stuck = !flying || flying->speed == 0;
        EXPECT_EQ(stuck, c.stuck);
    }
}

TEST(Pellets, APelletHurtsMoreInItsFirstTwoFrames) {
    for (const auto& [wait, damage] : {std::pair{0, 3.0}, std::pair{3, 2.0}}) {
        SCOPED_TRACE(wait);
        ShotWorld sw;
        auto* p = sw.w.create<Bullet2>(kX, kY);
        p->team = team::players;
        sw.frame(wait);
        // The bandit is put on the pellet only after the wait, so the hit comes in the very next
        // frame: 3 damage with no wait, 2 after three frames.
        Bandit& b = sw.bandit(p->x, p->y, 100);
        sw.frame();
        EXPECT_EQ(100 - b.hp, damage);
    }
}

TEST(Plasma, ABallShrinksPerHitAndDiesAtItsSmallestSize) {
    ShotWorld sw;
    auto* ball = sw.w.create<PlasmaBall>(kX, kY);
    ball->team = team::players;
    const InstId id = ball->id;
    std::vector<double> sizes;
    for (int i = 0; i < 10; ++i) {
        const auto* p = sw.w.find_as<PlasmaBall>(id);
        if (!p) break;
        // Each round puts a new bandit on the ball, lets one frame hit it and then removes it, so
        // one round is one hit. The ball is looked up by id each time because any hit may be its
        // last.
        Bandit& b = sw.bandit(p->x, p->y, 1000);
        sw.frame();
        if ((p = sw.w.find_as<PlasmaBall>(id))) sizes.push_back(std::round(p->size() * 10) / 10);
        b.instance_destroy();
        sw.frame();
    }
    EXPECT_FALSE(sw.w.find(id)) << "it dies once it has shrunk far enough";
    // Without a recorded size the loop below would compare nothing and pass.
    ASSERT_FALSE(sizes.empty());
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LT(sizes[i], sizes[i - 1]);
}

TEST(SentryGun, ItWaitsThirtyFramesThenShootsTheNearestEnemyInSight) {
    ShotWorld sw;
    sw.player(kX - 200, kY);
    Bandit& hidden = sw.bandit(kX + 40, kY, 1000);
    // The three walls stand between the gun and the bandit at 40 px, leaving the one at 100 px as
    // the nearest in sight.
    for (double dy : {-24.0, -8.0, 8.0}) sw.w.create<Wall>(kX + 16, kY + dy);
    Bandit& seen = sw.bandit(kX, kY + 100, 1000);
    auto* s = sw.w.create<SentryGun>(kX, kY);
    s->team = team::players;
    sw.frame(29);
    EXPECT_EQ(s->ammo, 24) << "not before its 30th frame";
    sw.frame(1);
    EXPECT_EQ(s->ammo, 23);
    EXPECT_EQ(s->target, seen.id) << "the bandit behind the wall is nearer but hidden";
    EXPECT_TRUE(sw.w.exists<Bullet1>());
    (void)hidden;
    s->ammo = 1;
    const InstId id = s->id;
    sw.frame(5);
    EXPECT_EQ(sw.w.find(id), nullptr) << "gone with its last shot";

    auto* hurt = sw.w.create<SentryGun>(kX, kY);
    hurt->hp = 0;
    const InstId hurt_id = hurt->id;
    sw.frame();
    EXPECT_EQ(sw.w.find(hurt_id), nullptr) << "destroyed once its health runs out";
}

TEST(SentryGun, WithNoEnemyItKeepsItsShots) {
    ShotWorld sw;
    auto* s = sw.w.create<SentryGun>(kX, kY);
    // A hundred frames is well past the 30-frame wait, so it is the lack of a target that keeps
    // the 24 shots.
    sw.frame(100);
    EXPECT_EQ(s->ammo, 24);
}

TEST(IonBurst, ARemotePlayersStrikesFallWhereThatPlayerAims) {
    ShotWorld sw;
    // Both players stand on the same spot and differ only in their aim. A burst that used the
    // first player's pointer would strike at 300 px instead of at (40, 80).
    sw.player(kX, kY).pointer = {kX + 300, kY};
    Player& remote = sw.player(kX, kY);
    remote.pointer = {kX + 40, kY + 80};
    sw.w.create<Floor>(kX + 32, kY + 64);
    auto* b = sw.w.create<IonBurst>(kX, kY);
    // The creator ties the burst to the second player, so it must be set before the alarm picks
    // where to strike.
    b->creator = remote.id;
    b->team = remote.team;
    b->ammo = 10;
    b->time = 1;
    b->alarm(0);
    const PlasmaImpact* hit = sw.w.first<PlasmaImpact>();
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->x, kX + 40, 3);
    EXPECT_NEAR(hit->y, kY + 80, 3);
}

} // namespace
} // namespace hvx::test

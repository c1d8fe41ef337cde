// Ravens: the take-off cool-down, flight as a change of kind, the landing
// spot, the lost burst and the level held open.
#include "enemies/ravens.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "projectiles/enemy_shots.h"
#include "run/level_clear.h"
#include "world/puffs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hvx::test {
namespace {

// Open floor around the start, a player to the right and a raven.
struct RavenField : EnemyWorld {
    Player* p = nullptr;
    explicit RavenField(bool walls_on_every_centre = false) {
        floor(9856, 9856, 10208, 10208);
        // Each wall starts 8 px in from its cell's corner, so it lies over the point 16 px in
        // where a raven would land.
        if (walls_on_every_centre)
            w.with<Floor>([&](Floor& f) { w.create<Wall>(f.x + 8, f.y + 8); });
        p = &player(10100, 10016);
    }
    Raven& raven(double x = 10016, double y = 10016) {
        Raven& r = *w.create<Raven>(x, y);
        r.alarm_[1] = 10000; // it decides nothing by itself here
        return r;
    }
    // Frames until the instance is a ground raven again.
    int until_landed(InstId id, int most = 400) {
        // Counts from 1, so a landing on the very next frame gives 1; -1 means it was still aloft
        // when the limit ran out. The id survives the change of kind, so looking it up as a Raven
        // is enough to tell ground from air.
        for (int i = 1; i <= most; ++i) {
            frame();
            if (w.find_as<Raven>(id)) return i;
        }
        return -1;
    }
};

TEST(Ravens, ANewRavenWaitsSixtyGroundFramesAndALandedOneAHundred) {
    RavenField f;
    Raven& r = f.raven();
    const InstId id = r.id;
    // The count runs out at two ground frames a unit: 30 lasts 60 frames, and the 50 set at
    // take-off lasts 100.
    EXPECT_EQ(r.nofly, 30);
    f.frames(59);
    scrRavenLift(r);
    ASSERT_TRUE(f.w.find_as<Raven>(id)) << "still cooling down after 59 frames";
    f.frame();
    // Looked up by id again, since a lift that succeeds turns the instance into another kind and a
    // Raven reference from before no longer fits it.
    scrRavenLift(*f.w.find(id));
    RavenFly* fly = f.w.find_as<RavenFly>(id);
    ASSERT_NE(fly, nullptr) << "up after 60";
    EXPECT_EQ(fly->nofly, 50);
    EXPECT_EQ(fly->sprite_index, f.sprite("sprRavenLift"));
    EXPECT_EQ(fly->lifespan, 300);

    ASSERT_GT(f.until_landed(id), 0);
    Raven& down = *f.w.find_as<Raven>(id);
    // The 50 given at take-off is still whole on landing, so the hundred frames are counted from
    // the ground and not from the lift.
    EXPECT_EQ(down.nofly, 50) << "no cool-down in the air";
    EXPECT_EQ(down.z, 0);
    EXPECT_EQ(down.hp, down.max_hp) << "every field kept";
    f.frames(99);
    scrRavenLift(down);
    EXPECT_TRUE(f.w.find_as<Raven>(id));
    f.frame();
    scrRavenLift(*f.w.find(id));
    EXPECT_TRUE(f.w.find_as<RavenFly>(id));
}

TEST(Ravens, AFlyingRavenIgnoresRequestsAndHoldsTheLevelOpen) {
    RavenField f;
    Raven& r = f.raven();
    r.nofly = 0;
    const InstId id = r.id;
    scrRavenLift(r);
    RavenFly* fly = f.w.find_as<RavenFly>(id);
    ASSERT_NE(fly, nullptr);
    const double tx = fly->targetx, ty = fly->targety;
    // Clears the 50 that the take-off set, so a refusal of the next request can come only from
    // being aloft and not from the cool-down.
    fly->nofly = 0;
    scrRavenLift(*fly);
    EXPECT_EQ(fly->targetx, tx) << "no new spot";
    EXPECT_EQ(fly->sprite_index, f.sprite("sprRavenLift"));
    EXPECT_TRUE(scr_check_enemies(f.w)) << "the only hostile is aloft";

    // The spot is a floor cell's centre, and the raven lands on it.
    EXPECT_TRUE(f.w.collision_point(tx, ty, Floor::static_type()));
    // A centre lies 16 px into a 32 px cell, counted from the floor's corner at 9856: 10000 - 16 -
    // 9856 = 128, four whole cells, remainder 0.
    EXPECT_EQ(std::fmod(tx - 16 - 9856, 32), 0);
    EXPECT_EQ(std::fmod(ty - 16 - 9856, 32), 0);
    EXPECT_GT(point_distance(10016, 10016, tx, ty), 16);
    // Gathered over the whole flight, the landing frame included: a single frame without a counted
    // hostile would turn it false for good.
    bool open = true;
    for (int i = 0; i < 400 && !f.w.find_as<Raven>(id); ++i) {
        f.frame();
        open = open && scr_check_enemies(f.w);
    }
    EXPECT_TRUE(open);
    Raven* down = f.w.find_as<Raven>(id);
    ASSERT_NE(down, nullptr);
    EXPECT_NEAR(down->x, tx, 6);
    EXPECT_NEAR(down->y, ty, 6);
}

TEST(Ravens, ATakeOffDropsTheRestOfABurst) {
    RavenField f;
    Raven& r = f.raven();
    r.nofly = 0;
    const InstId id = r.id;
    r.ammo = 3;
    // The first shot of three goes off on the next frame and leaves two, so the lift below comes
    // in the middle of a burst.
    r.alarm_[2] = 1;
    f.frame();
    ASSERT_EQ(f.w.count<EnemyBullet1>(), 1);
    scrRavenLift(*f.w.find(id));
    ASSERT_TRUE(f.w.find_as<RavenFly>(id));
    int most = 0;
    for (int i = 0; i < 400 && !f.w.find_as<Raven>(id); ++i) {
        f.frame();
        // The peak is kept rather than the last count, since a bullet may be gone by the time the
        // raven lands.
        most = std::max(most, f.w.count<EnemyBullet1>());
    }
    ASSERT_TRUE(f.w.find_as<Raven>(id));
    // Ten frames on the ground give a burst that had survived the flight time to go on.
    f.frames(10);
    most = std::max(most, f.w.count<EnemyBullet1>());
    EXPECT_EQ(most, 1) << "the two bullets left are never fired";
    EXPECT_LE(f.w.find_as<Raven>(id)->alarm_[2], 0);
}

TEST(Ravens, WithNoFreeSpotTheSearchStopsAndTheRavenStays) {
    RavenField f(true);
    Raven& r = f.raven();
    r.nofly = 0;
    const InstId id = r.id;
    scrRavenLift(r);
    EXPECT_TRUE(f.w.find_as<Raven>(id));
    // The cool-down is set by a real take-off and not by the request, so a failed search costs the
    // raven no waiting time.
    EXPECT_EQ(f.w.find_as<Raven>(id)->nofly, 0) << "the next request may lift it";
    EXPECT_EQ(f.w.count<Dust>(), 6) << "dust all the same";
}

TEST(Ravens, TheScrapBossSendsEveryRavenUp) {
    RavenField f;
    for (int i = 0; i < 3; ++i) f.raven(9920 + 40 * i, 10112).nofly = 0;
    f.raven(10016, 9900); // still cooling down
    // Given the world instead of one raven, the call asks them all, yet each keeps its own
    // cool-down: the three at 0 go up and the fourth, still at its starting 30, stays.
    scrRavenLift(f.w);
    EXPECT_EQ(f.w.count<RavenFly>(), 3);
    EXPECT_EQ(f.w.count<Raven>(), 1);
}

} // namespace
} // namespace hvx::test

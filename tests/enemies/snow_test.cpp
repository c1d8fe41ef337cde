// The frozen city: robots and their cars, the thrown car, wolves, and the
// snow tanks with their gold variant and their wreck.
#include "enemies/bandit.h"
#include "enemies/snow.h"
#include "enemies/snow_tanks.h"
#include "enemy_fixture.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "world/effects.h"
#include "world/explosive_props.h"
#include "world/fx.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

TEST(SnowBots, TheyTickEveryFortyFramesAndChargeUnseenTargetsNearby) {
    struct Case {
        double d;
        bool wall_between, charges;
    };
    // The limit is strict: 119 charges and 120 does not. The first row puts a wall in between and
    // still charges, so sight plays no part.
    for (const Case c : {Case{100, true, true}, Case{119, false, true}, Case{120, false, false}}) {
        SCOPED_TRACE(c.d);
        EnemyWorld ew;
        ew.player(10016 + c.d, 10016);
        if (c.wall_between) ew.wall(10056, 10008);
        SnowBot& b = *ew.w.create<SnowBot>(10016, 10016);
        int charges = 0;
        for (int i = 0; i < 40; ++i) {
            b.alarm(1);
            // The next decision is 40 frames away whatever this one chose.
            EXPECT_EQ(b.alarm_[1], 40);
            // The bite of 4 marks a charge. It is left to chance, so forty decisions are made and
            // one charge is enough.
            charges += b.meleedamage == 4;
        }
        EXPECT_EQ(charges > 0, c.charges);
    }
}

TEST(SnowBots, TwoRobotsTouchingOneCarMakeOneCarrier) {
    EnemyWorld ew;
    ew.w.create<Car>(10016, 10016);
    // One robot 6 px to each side, both touching the car in the same frame. The first to take it
    // removes it, so the other finds nothing to lift.
    for (double x : {10010.0, 10022.0}) ew.w.create<SnowBot>(x, 10016)->alarm_[1] = 1000;
    ew.frame();
    EXPECT_EQ(ew.w.count<SnowBotCar>(), 1);
    EXPECT_EQ(ew.w.count<SnowBot>(), 1);
    EXPECT_FALSE(ew.w.exists<Car>());
    EXPECT_EQ(ew.w.count<Wind>(), 1) << "the car goes in a gust";
    SnowBotCar& c = *ew.w.first<SnowBotCar>();
    // Harmless to touch while it is still lifting the car.
    EXPECT_EQ(c.meleedamage, 0);
    EXPECT_EQ(c.sprite_index, ew.sprite("sprSnowBotCarLift"));
    // Killed, it leaves its car and no drop.
    ew.w.first<SnowBot>()->instance_destroy(false); // else it would take the car
    c.hp = 0;
    ew.frame();
    EXPECT_EQ(ew.w.count<Car>(), 1);
    EXPECT_FALSE(ew.w.exists<AmmoPickup>());
    EXPECT_FALSE(ew.w.exists<HPPickup>());
}

TEST(SnowBots, AThrownCarPassesItsOwnSideAndExplodesOnANeutralProp) {
    EnemyWorld ew;
    // Right in the car's path and on its side, 44 px ahead.
    Bandit& friendly = *ew.w.create<Bandit>(10060, 10016);
    friendly.alarm_[1] = 1000;
    const double hp = friendly.hp;
    ew.w.create<Pillar>(10200, 10016);
    CarThrow& car = *ew.w.create<CarThrow>(10016, 10016);
    car.team = 1;
    car.motion_add(0, 12);
    const InstId id = car.id;
    // At 12 px a frame this is about 72 px, past the bandit at 44 but well short of the pillar at
    // 184.
    ew.frames(6);
    ASSERT_TRUE(ew.w.find(id)) << "past the bandit";
    EXPECT_EQ(friendly.hp, hp);
    // Gives the frames until the car is gone, or -1 if it outlasts twenty, which fails the check.
    // The car is asked for by id because its reference ends with it.
    ASSERT_GE([&] {
        for (int i = 0; i < 20; ++i) {
            if (!ew.w.find(id)) return i;
            ew.frame();
        }
        return -1;
    }(), 0);
    EXPECT_GE(ew.w.count<Explosion>(), 4);
    EXPECT_TRUE(ew.w.exists<Corpse>());
}

TEST(SnowBots, ACarrierThrowsOnlyInSightAndUnder160) {
    struct Case {
        double d;
        bool wall, throws;
    };
    // Each refusal breaks one condition: 160 is just out of range with a clear view, and 100 is in
    // range behind a wall.
    for (const Case c : {Case{100, false, true}, Case{160, false, false}, Case{100, true, false}}) {
        SCOPED_TRACE(c.d);
        EnemyWorld ew;
        ew.player(10016 + c.d, 10016);
        if (c.wall) ew.wall(10056, 10008);
        // Robot and car share a spot, so the single frame below makes the carrier.
        ew.w.create<Car>(10016, 10016);
        ew.w.create<SnowBot>(10016, 10016)->alarm_[1] = 1000;
        ew.frame();
        ASSERT_TRUE(ew.w.exists<SnowBotCar>());
        // Stops at the throw, since the carrier is then gone and there is nothing left to call.
        for (int i = 0; i < 40 && ew.w.exists<SnowBotCar>(); ++i) ew.w.first<SnowBotCar>()->alarm(1);
        EXPECT_EQ(ew.w.exists<CarThrow>(), c.throws);
        // Throwing turns the carrier back into a plain robot; without a throw it is still a
        // carrier.
        EXPECT_EQ(ew.w.exists<SnowBot>(), c.throws);
    }
}

TEST(Wolves, AWolfDropsNothing) {
    EnemyWorld ew;
    // Twenty at once, because a drop left to chance might be missed with a single wolf.
    for (int i = 0; i < 20; ++i) ew.w.create<Wolf>(10016 + 30 * i, 10016)->hp = 0;
    ew.frame();
    EXPECT_FALSE(ew.w.exists<AmmoPickup>());
    EXPECT_FALSE(ew.w.exists<HPPickup>());
    EXPECT_EQ(ew.gc->kills, 20);
}

TEST(SnowTanks, GoldFromTheSecondLevelCertainFromHardForty) {
    struct Case {
        double subarea, hard;
        int lo, hi; // gold tanks of 80
    };
    // The bands show a chance that grows with hard: a few of 80 at 0, somewhere around half at 39,
    // and then all from 40. On a first level even 60 gives none.
    const Case kCases[] = {{1, 0, 0, 0},   {1, 60, 0, 0},  {2, 0, 0, 6},   {2, 39, 20, 60},
                           {2, 40, 80, 80}, {2, 45, 80, 80}, {2, 60, 80, 80}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.subarea) + " " + std::to_string(c.hard));
        EnemyWorld ew;
        ew.gc->area = area::frozen_city;
        ew.gc->subarea = c.subarea;
        ew.gc->hard = c.hard;
        for (int i = 0; i < 80; ++i) ew.w.create<SnowTank>(10016 + 40 * (i % 10), 10016 + 40 * (i / 10));
        const int gold = ew.w.count<GoldSnowTank>();
        EXPECT_GE(gold, c.lo);
        EXPECT_LE(gold, c.hi);
        // A gold tank takes the place of exactly one plain tank, so the sum never moves from 80.
        EXPECT_EQ(ew.w.count<SnowTank>() + gold, 80);
        ew.frame();
        EXPECT_EQ(ew.gc->kills, 0) << "the plain one goes without its handlers";
    }
}

TEST(SnowTanks, StreamsStartOnlyInsideTheRange) {
    struct Case {
        bool gold;
        double d;
        bool starts;
    };
    // Both ends are strict: a plain tank starts from 65 to 239 px, not at 64 or 240. The gold one
    // already stops at 160.
    const Case kCases[] = {{false, 64, false}, {false, 65, true},  {false, 239, true},
                           {false, 240, false}, {true, 159, true}, {true, 160, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.gold) + " " + std::to_string(c.d));
        EnemyWorld ew;
        ew.player(10016 + c.d, 10016);
        SnowTankBody& t = c.gold ? static_cast<SnowTankBody&>(*ew.w.create<GoldSnowTank>(10016, 10016))
                                 : *ew.w.create<SnowTank>(10016, 10016);
        int streams = 0;
        for (int i = 0; i < 60; ++i) {
            t.ammo = 0;
            t.tick();
            // A full 16 right after the tick means that a stream has begun. Starting is not
            // certain on any one tick, so sixty are tried with the ammo emptied before each.
            streams += t.ammo == 16;
        }
        EXPECT_EQ(streams > 0, c.starts);
    }
}

TEST(SnowTanks, AStreamIsSixteenPairsAboutTheFixedAimThenRest) {
    EnemyWorld ew;
    SnowTank& t = *ew.w.create<SnowTank>(10016, 10016);
    t.alarm_[1] = 1000;
    t.gunangle = 0;
    t.ammo = 16;
    t.alarm_[2] = 1;
    int frames = 0;
    while (t.rest == 0 && frames < 60) {
        ew.frame();
        ++frames;
    }
    // Sixteen pairs fall on frames 1, 3 and so on up to 31, and the closing step on 33 sets the
    // rest that ends the loop.
    EXPECT_EQ(frames, 33) << "a pair every 2 frames, then the end";
    EXPECT_EQ(ew.w.count<EnemyBullet4>(), 32);
    ew.w.with<EnemyBullet4>([](EnemyBullet4& b) { EXPECT_LE(std::abs(angle_difference(b.direction, 0)), 20); });
    // Works out at 0.1 for each of the 16 pairs, and the end of the stream does not reset it.
    EXPECT_NEAR(t.wave, 1.6, 1e-9) << "kept for the next stream";
    // The end of the stream replaces the 1000 from above, so the next decision comes soon after.
    EXPECT_EQ(t.alarm_[1], 10);
}

TEST(SnowTanks, TheWreckBlowsUpFifteenFramesLaterAndOnlyThenLeavesTheCorpse) {
    EnemyWorld ew;
    SnowTank& t = *ew.w.create<SnowTank>(10016, 10016);
    t.hp = 0;
    // The tank turns into a wreck in the frame it dies, and the fifteen frames are counted from
    // here.
    ew.frame();
    ASSERT_TRUE(ew.w.exists<SnowTankExplode>());
    EXPECT_FALSE(ew.w.exists<Corpse>());
    EXPECT_FALSE(ew.w.exists<CorpseActive>()) << "no flung corpse";
    // One frame short of the blast: neither corpse nor explosion may show yet, and the single
    // frame after brings both.
    ew.frames(14);
    EXPECT_FALSE(ew.w.exists<Corpse>());
    EXPECT_FALSE(ew.w.exists<Explosion>());
    ew.frame();
    EXPECT_FALSE(ew.w.exists<SnowTankExplode>());
    EXPECT_EQ(ew.w.count<Explosion>(), 3);
    ASSERT_TRUE(ew.w.exists<Corpse>());
    EXPECT_EQ(ew.w.first<Corpse>()->sprite_index, ew.sprite("sprSnowTankDead"));
}

} // namespace
} // namespace hvx::test

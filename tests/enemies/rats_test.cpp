// Rats, thrown rats, the rat king and its enraged charge.
#include "coop/coop_globals.h"
#include "coop/coop_kinds.h"
#include "enemies/rats.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx::test {
namespace {

TEST(Rats, ARatThatSeesItsTargetDecidesAgainWhenItsRunEnds) {
    // The aim spread is seeded: the same run seed gives the same runs.
    auto headings = [](std::uint32_t seed) {
        EnemyWorld ew(seed);
        ew.player(10116, 10016);
        Rat& r = *ew.w.create<Rat>(10016, 10016);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            r.x = 10016, r.y = 10016;
            r.alarm(1);
            EXPECT_GE(r.walk, 40);
            EXPECT_LT(r.walk, 50);
            EXPECT_EQ(r.alarm_[1], r.walk);
            EXPECT_LE(std::abs(angle_difference(r.direction, 0)), 10);
            out.push_back(r.direction);
        }
        return out;
    };
    EXPECT_EQ(headings(5), headings(5));
    EXPECT_NE(headings(5), headings(6));
}

TEST(Rats, ARatThatCannotSeeItsTargetWandersOneTickInFive) {
    EnemyWorld ew;
    ew.player(10116, 10016);
    ew.wall(10060, 10008);
    Rat& r = *ew.w.create<Rat>(10016, 10016);
    int wanders = 0;
    for (int i = 0; i < 1000; ++i) {
        r.x = 10016, r.y = 10016;
        r.walk = 0;
        r.alarm(1);
        wanders += r.walk > 0;
    }
    EXPECT_GT(wanders, 150);
    EXPECT_LT(wanders, 250);
}

TEST(Rats, AThrownRatNeverCountsAKill) {
    for (bool expires : {false, true}) {
        SCOPED_TRACE(expires);
        EnemyWorld ew;
        ew.floor(9984, 9984, 10048, 10048);
        ew.gc->skills.add(mutation::trigger_fingers);
        Player& p = ew.player(10300, 10300);
        FastRat& r = *ew.w.create<FastRat>(10016, 10016);
        EXPECT_EQ(r.alarm_[3], 900) << "thirty seconds to live";
        if (expires) r.alarm_[3] = 1;
        else r.hp = -1;
        ew.frames(2);
        EXPECT_FALSE(ew.w.exists<FastRat>());
        EXPECT_EQ(ew.gc->kills, 0);
        // Set to 6 by the kill in the first frame; the player's second step takes 0.4 off.
        EXPECT_NEAR(p.fingers, 6 - 0.4, 1e-9) << "dead at 0 hp: the on-kill effects run";
        EXPECT_EQ(ew.w.count<AcidStreak>(), 1);
    }
}

// A rat king whose volley is over, having thrown `thrown` rats.
Ratking& spent_king(EnemyWorld& ew, double thrown) {
    Ratking& k = *ew.w.create<Ratking>(10016, 10016);
    k.spawns = thrown;
    k.ammo = 0;
    return k;
}

TEST(Rats, TheKingEnragesOnlyAfterTwentyFiveRats) {
    EnemyWorld ew;
    Ratking& k = spent_king(ew, 24);
    for (int i = 0; i < 100; ++i) k.volley();
    EXPECT_TRUE(ew.w.exists<Ratking>());
    EXPECT_FALSE(ew.w.exists<RatkingRage>());

    k.spawns = 25;
    k.hp = 20; // wounded before
    const double id = k.id;
    for (int i = 0; i < 100 && ew.w.exists<Ratking>(); ++i) k.volley();
    const RatkingRage* rage = ew.w.first<RatkingRage>();
    ASSERT_NE(rage, nullptr);
    EXPECT_FALSE(ew.w.exists<Ratking>()) << "the same instance, changed";
    EXPECT_EQ(rage->id, id);
    EXPECT_EQ(rage->hp, 20) << "its wounds stay";
    EXPECT_EQ(rage->spawns, 25);
    EXPECT_EQ(rage->spr_idle, ew.sprite("sprRatkingRageIdle"));
    EXPECT_EQ(rage->sprite_index, ew.sprite("sprRatkingRageIdle"));
    EXPECT_EQ(rage->alarm_[1], 30);
    EXPECT_EQ(rage->walk, 0);
    EXPECT_EQ(ew.gc->kills, 0);
}

TEST(Rats, AVolleyThrowsRatsSixFramesApart) {
    EnemyWorld ew;
    ew.floor(9888, 9888, 10144, 10144); // the thrown rats land on it
    ew.player(10116, 10016);
    Ratking& k = *ew.w.create<Ratking>(10016, 10016);
    k.alarm_[1] = 200;
    k.gunangle = 0;
    k.ammo = 4;
    k.alarm_[2] = 1;
    std::vector<long> thrown;
    for (int f = 1; f <= 30; ++f) {
        const int had = ew.w.count<FastRat>();
        ew.frame();
        if (ew.w.count<FastRat>() > had) thrown.push_back(f);
    }
    EXPECT_EQ(thrown, (std::vector<long>{1, 7, 13, 19}));
    EXPECT_EQ(k.spawns, 4);
    ew.w.with<FastRat>([](FastRat& r) { EXPECT_EQ(r.givekill, 0); });
}

RatkingRage& rage_of(EnemyWorld& ew) {
    Ratking& k = spent_king(ew, 25);
    while (!ew.w.exists<RatkingRage>()) k.volley();
    return *ew.w.first<RatkingRage>();
}

TEST(Rats, AnEndedChargeCountsOneDeath) {
    // The step that finds it dead runs on into its motion, where the charge
    // ends and it is destroyed again: still one kill, one corpse, one set of
    // rads and one brood.
    EnemyWorld ew;
    ew.w.create<CoopController>(0, 0);
    ew.player(10400, 10400);
    RatkingRage& rage = rage_of(ew);
    EXPECT_EQ(rage.index, 1) << "the change keeps the co-op number";
    rage.hp = 0;
    rage.walk = 1;
    ew.audio.clear_events();
    ew.frame();
    EXPECT_FALSE(ew.w.exists<RatkingRage>());
    EXPECT_EQ(ew.gc->kills, 1);
    EXPECT_EQ(ew.w.count<CorpseActive>(), 1);
    EXPECT_EQ(ew.w.count<BigRad>(), 1);
    EXPECT_EQ(ew.w.count<Rad>() - ew.w.count<BigRad>(), 10) << "a big rad is a rad too";
    EXPECT_EQ(ew.w.count<FastRat>(), 5);
    EXPECT_EQ(ew.plays("sndRatkingDead"), 1);
    EXPECT_EQ(coop_globals(ew.w).coopenemylist.count("1"), 0u);
}

TEST(Rats, ASpentChargeKillsTheKingWithoutOnKillEffects) {
    EnemyWorld ew;
    ew.gc->skills.add(mutation::trigger_fingers);
    Player& p = ew.player(10400, 10400);
    RatkingRage& rage = rage_of(ew);
    rage.alarm_[1] = 100;
    rage.walk = 3;
    ew.frames(3);
    EXPECT_FALSE(ew.w.exists<RatkingRage>());
    EXPECT_EQ(ew.gc->kills, 1);
    EXPECT_EQ(ew.w.count<FastRat>(), 5);
    EXPECT_EQ(p.fingers, 0) << "it died alive";
}

TEST(Rats, TheChargeGoesOnWhileTheTargetStaysNear) {
    EnemyWorld ew;
    ew.floor(9984, 9984, 10048, 10048);
    Player& p = ew.player(10066, 10016);
    RatkingRage& rage = rage_of(ew);
    for (int i = 0; i < 600; ++i) {
        // Kept on its floor (the player's check kills it off the level), the target always within 100.
        rage.x = 10016, rage.y = 10016;
        p.x = rage.x + 50, p.y = rage.y;
        p.speed = 0;
        p.hp = p.max_hp; // its bites must not end the target it charges
        ew.frame();
        ASSERT_TRUE(ew.w.exists<RatkingRage>()) << i;
    }
    EXPECT_EQ(rage.meleedamage, 4) << "it bites from its first charge";
    EXPECT_LE(rage.speed, 6);
}

TEST(Rats, TheEnragedKingBreaksThroughWalls) {
    EnemyWorld ew;
    // Floor on both sides of the wall line, as a level has around an inner wall.
    ew.floor(9888, 9888, 10048, 10144);
    ew.floor(10080, 9888, 10176, 10144);
    Player& p = ew.player(10096, 10016);
    for (double y = 9968; y < 10064; y += 16) ew.wall(10056, y);
    RatkingRage& rage = rage_of(ew);
    const int walls = ew.w.count<Wall>();
    for (int i = 0; i < 40 && !ew.w.exists<FloorExplo>(); ++i) {
        p.x = 10096, p.y = 10016;
        ew.frame();
    }
    EXPECT_TRUE(ew.w.exists<FloorExplo>());
    EXPECT_TRUE(ew.w.exists<RatkingRage>());
    EXPECT_NE(ew.w.count<Wall>(), walls);
    EXPECT_EQ(rage.meleedamage, 4);
}

} // namespace
} // namespace hvx::test

// The bandit's decision tick with a fixed seed, its shots and its looks.
#include "core/startup_harness.h"
#include "enemies/bandit.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "projectiles/enemy_shots.h"
#include "world/effect_kinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hvx::test {
namespace {

// The spread of a direction around a heading, in (-180, 180].
double off(double dir, double heading) { return angle_difference(dir, heading); }

// The upper bound is excluded, so a wait drawn from 20 up to 30 may be 20 but not 30.
struct Range {
    double lo, hi;
    bool holds(double v) const { return v >= lo && v < hi; }
};

TEST(BanditTick, AtFortyEightOrNearerItBacksAwayAndNeverFires) {
    // 48 itself belongs to the near side; 20 is well inside it.
    for (double d : {20.0, 48.0}) {
        SCOPED_TRACE(d);
        EnemyWorld ew(7);
        ew.player(10016 + d, 10016);
        Bandit& b = *ew.w.create<Bandit>(10016, 10016);
        for (int i = 0; i < 300; ++i) {
            // The bandit is put back before each tick to keep the distance exact, and its gun is
            // turned to 123 so that an angle of 0 afterwards proves it aimed anew.
            b.x = 10016, b.y = 10016;
            b.gunangle = 123;
            b.tick();
            ASSERT_FALSE(ew.w.exists<EnemyBullet1>()) << i;
            // The extra parentheses keep the macro from splitting its argument at the comma inside
            // the braces.
            EXPECT_TRUE((Range{40, 50}.holds(b.walk))) << b.walk;
            // The player stands to the right, at heading 0, so backing away means 180, give or
            // take 10.
            EXPECT_LE(std::abs(off(b.direction, 180)), 10);
            EXPECT_EQ(b.gunangle, 0) << "aimed at the target";
            EXPECT_EQ(b.right, 1) << "facing it";
            EXPECT_TRUE((Range{20, 30}.holds(b.alarm_[1])));
        }
    }
}

TEST(BanditTick, BeyondFortyEightItFiresOneTickInFourAlongTheOldAim) {
    EnemyWorld ew(7);
    ew.player(10116, 10016);
    Bandit& b = *ew.w.create<Bandit>(10016, 10016);
    int shots = 0, walks = 0;
    for (int i = 0; i < 400; ++i) {
        b.x = 10016, b.y = 10016;
        // Runs from 90 to 269, always at least 90 away from the player's heading of 0, so a shot
        // spread by up to 10 shows which aim it used.
        const double before = 90 + i % 180; // an aim it has not taken at the target
        b.gunangle = before;
        ew.audio.clear_events();
        // Earlier bullets stay in the world, so a shot is recognised by the count going up, and
        // the old count is the index of the new bullet.
        const int had = ew.w.count<EnemyBullet1>();
        b.tick();
        if (ew.w.count<EnemyBullet1>() == had) {
            ++walks;
            EXPECT_TRUE((Range{10, 20}.holds(b.walk)));
            // When it holds fire it walks roughly towards the player, up to 90 to either side.
            EXPECT_LE(std::abs(off(b.direction, 0)), 90);
            continue;
        }
        ++shots;
        ASSERT_EQ(ew.w.count<EnemyBullet1>(), had + 1);
        const EnemyBullet1& s = *ew.w.nth<EnemyBullet1>(had);
        EXPECT_LE(std::abs(off(s.direction, before)), 10) << "the shot flies along the gun as it stood";
        EXPECT_NEAR(s.speed, 4, 1e-9);
        EXPECT_EQ(s.image_angle, s.direction);
        EXPECT_EQ(s.team, team::enemies);
        EXPECT_EQ(s.creator, b.id);
        EXPECT_EQ(s.hit_id, b.spr_idle);
        EXPECT_EQ(b.wkick, 4);
        EXPECT_EQ(b.gunangle, 0) << "then the gun swings to the target";
        EXPECT_TRUE((Range{20, 25}.holds(b.alarm_[1])));
        EXPECT_EQ(ew.plays("sndEnemyFire"), 1);
    }
    // One in four of 400 is 100; the margin of 30 allows for chance, and the seed keeps the result
    // repeatable.
    EXPECT_GT(shots, 70);
    EXPECT_LT(shots, 130);
    EXPECT_EQ(shots + walks, 400);
}

TEST(BanditTick, WithoutSightOrTargetItWanders) {
    struct Case {
        const char* what;
        bool player, wall;
        int lo, hi; // wanders in 1000 ticks
    };
    // The limits surround the expected 100 and 250 wanders in 1000 ticks.
    const Case kCases[] = {
        {"no player: about one tick in ten", false, false, 60, 140},
        {"a player behind a wall: one in four", true, true, 200, 300},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EnemyWorld ew(11);
        if (c.player) ew.player(10116, 10016);
        // The wall stands between the bandit at 10016 and the player at 10116, cutting the line of
        // sight.
        if (c.wall) ew.wall(10060, 10008);
        Bandit& b = *ew.w.create<Bandit>(10016, 10016);
        int wanders = 0;
        for (int i = 0; i < 1000; ++i) {
            b.x = 10016, b.y = 10016;
            // Walk is cleared before each tick, so any other value afterwards means that this tick
            // began a wander.
            b.walk = 0;
            b.speed = 0;
            b.tick();
            ASSERT_FALSE(ew.w.exists<EnemyBullet1>());
            if (b.walk == 0) continue;
            ++wanders;
            EXPECT_TRUE((Range{20, 30}.holds(b.walk)));
            EXPECT_GE(b.alarm_[1], b.walk + 10) << "it decides again when the wander is over";
            EXPECT_EQ(b.gunangle, b.direction);
        }
        EXPECT_GE(wanders, c.lo);
        EXPECT_LE(wanders, c.hi);
    }
}

TEST(BanditTick, ItWalksAtMostThreeAPixelsAFrame) {
    EnemyWorld ew;
    Bandit& b = *ew.w.create<Bandit>(10016, 10016);
    // Puts the next decision beyond the 20 frames, so that it cannot replace the walk being
    // measured.
    b.alarm_[1] = 100;
    b.walk_to(0, 20);
    double fastest = 0;
    for (int i = 0; i < 20; ++i) {
        ew.frame();
        fastest = std::max<double>(fastest, b.speed);
    }
    EXPECT_NEAR(fastest, 3 - 0.4, 1e-9) << "capped at 3 in its step, less the frame's friction";
    EXPECT_EQ(b.walk, 0);
}

// ---------------------------------------------------------------- looks

struct Look {
    int plain = 0, winter = 0, halloween = 0;
};

// Two hundred bandits in a booted game on the given day and area.
Look looks_of(int day, int month, AreaId area) {
    TempDir dir;
    // The date is fixed in this callback, before the game starts, since the boot sets the festive
    // flags from it.
    GameWorld gw(dir.path().string(), [&](Game& g) {
        g.platform.fixed_day = day;
        g.platform.fixed_month = month;
        g.platform.fixed_year = 2024;
    });
    gw.world.sprites = &shipped_sprite_table(); // as the program loads them
    gw.start();
    gw.frame();
    GameCont* gc = gw.world.create<GameCont>(0, 0);
    // The area must be set before the bandits are created, because they choose their looks on
    // creation.
    gc->area = area;
    const SpriteTable& s = shipped_sprite_table();
    Look l;
    for (int i = 0; i < 200; ++i) {
        const Bandit& b = *gw.world.create<Bandit>(10016, 10016);
        EXPECT_EQ(b.hit_id, s.find("sprBanditIdle")) << "the killer is always the plain bandit";
        if (b.spr_idle == s.find("sprWinterBanditIdle")) ++l.winter;
        else if (b.spr_idle == s.find("sprHalloweenBanditIdle")) ++l.halloween;
        else ++l.plain;
    }
    return l;
}

// One in ten of 200 is 20, and the limits of 5 and 40 leave room for chance as these worlds are
// not given a seed. The frozen city needs no festive date, so all 200 are winter bandits in June.
TEST(BanditLooks, FestiveOneInTenAndAlwaysWinterInTheFrozenCity) {
    const Look xmas = looks_of(28, 12, area::desert);
    EXPECT_EQ(xmas.halloween, 0);
    EXPECT_GT(xmas.winter, 5);
    EXPECT_LT(xmas.winter, 40);
    const Look halloween = looks_of(31, 10, area::sewers);
    EXPECT_EQ(halloween.winter, 0);
    EXPECT_GT(halloween.halloween, 5);
    EXPECT_LT(halloween.halloween, 40);
    const Look city = looks_of(5, 6, area::frozen_city);
    EXPECT_EQ(city.winter, 200);
    const Look plain = looks_of(5, 6, area::desert);
    EXPECT_EQ(plain.plain, 200);
}

TEST(BanditLooks, UnderWaterItSoundsWetAndItsBubbleBursts) {
    EnemyWorld ew;
    // Set before the bandit is created, as it picks its sounds then.
    ew.gc->area = area::oasis;
    Bandit& b = *ew.w.create<Bandit>(10016, 10016);
    EXPECT_EQ(b.snd_hurt, 701);
    EXPECT_EQ(b.snd_dead, 696);
    ew.player(10116, 10016);
    ew.audio.clear_events();
    // A shot is a matter of chance, so it ticks until one appears; resetting the position keeps it
    // 100 away, beyond the range where it only retreats.
    while (!ew.w.exists<EnemyBullet1>()) {
        b.x = 10016, b.y = 10016;
        b.tick();
    }
    EXPECT_EQ(ew.plays("sndWaterGun"), 1);
    // Death is handled in the next frame, which leaves the bursting bubble behind as a particle.
    b.hp = 0;
    ew.frame();
    const AnimParticle* pop = ew.w.first<AnimParticle>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->sprite_index, ew.sprite("sprPlayerBubblePop"));
}

} // namespace
} // namespace hvx::test

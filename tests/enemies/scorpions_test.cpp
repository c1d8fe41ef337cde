// Scorpions, their seeded bursts, and the gold replacement.
#include "enemies/scorpions.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "projectiles/enemy_shots.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx::test {
namespace {

TEST(Scorpions, HarderRunsMeetTheGoldOneFromTheSecondSubLevel) {
    struct Case {
        bool player;
        double subarea, hard;
        bool gold;
    };
    // The rows keep to settings where all twenty must turn out alike, so the expected counts are
    // exact and need no tolerance.
    const Case kCases[] = {
        {true, 1, 100, false}, // never on a first sub-level
        {false, 2, 100, false}, // nor with nobody to meet it
        {true, 2, 60, true},   // certain from 60 on
        {true, 3, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.subarea) + " " + std::to_string(c.hard));
        EnemyWorld ew;
        // Both values must stand before the scorpions are created, because the replacement is
        // decided during creation: the counts below are read before any frame has run.
        ew.gc->subarea = c.subarea;
        ew.gc->hard = c.hard;
        if (c.player) ew.player(10400, 10400);
        for (int i = 0; i < 20; ++i) ew.w.create<Scorpion>(10016, 10016 + 40 * i);
        EXPECT_EQ(ew.w.count<GoldScorpion>(), c.gold ? 20 : 0);
        EXPECT_EQ(ew.w.count<Scorpion>(), c.gold ? 0 : 20);
        EXPECT_EQ(ew.w.count<Wind>(), c.gold ? 20 : 0) << "the replaced one becomes a puff";
        // One frame lets any death handling show itself; a replaced scorpion must not count as a
        // kill or leave a corpse or rads.
        ew.frame();
        EXPECT_EQ(ew.gc->kills, 0);
        EXPECT_FALSE(ew.w.exists<CorpseActive>());
        EXPECT_FALSE(ew.w.exists<Rad>());
    }
}

// Fires one burst in a world of its own and returns the bullets' directions in order, so two calls
// can be compared shot by shot. The checks inside run for each seed it is called with.
std::vector<double> burst_of(std::uint32_t seed) {
    EnemyWorld ew(seed);
    Scorpion& s = *ew.w.create<Scorpion>(10016, 10016);
    // Long enough that no decision of its own falls into the burst, which is over after about
    // twenty frames.
    s.alarm_[1] = 100;
    s.gunangle = 90;
    s.burst(10);
    std::vector<double> dirs;
    int frames = 0;
    // The first shot falls on frame 1 and the tenth on 1 + 9 * 2 = 19, where the ammo reaches 0.
    // The limit of 40 keeps a stuck burst from hanging the test.
    for (; frames < 40 && s.ammo > 0; ++frames) ew.frame();
    EXPECT_EQ(frames, 19) << "ten shots two frames apart";
    // The return to the idle sprite comes after the last shot, so the burst needs these frames to
    // close.
    ew.frames(2);
    EXPECT_EQ(s.sprite_index, s.spr_idle) << "the burst over";
    EXPECT_GE(s.alarm_[1], 40 - 2);
    ew.w.with<EnemyBullet2>([&](EnemyBullet2& b) {
        EXPECT_LE(std::abs(angle_difference(b.direction, 90)), 20);
        EXPECT_GE(b.speed, 3);
        EXPECT_LT(b.speed, 4);
        EXPECT_EQ(b.hit_id, s.spr_idle);
        EXPECT_EQ(b.creator, s.id);
        dirs.push_back(b.direction);
    });
    EXPECT_EQ(dirs.size(), 10u);
    return dirs;
}

TEST(Scorpions, ABurstIsTenSeededShotsAlongOneLine) {
    // Equal seeds must repeat the burst exactly and different seeds must not, so the spread has to
    // be drawn from the world's own generator.
    EXPECT_EQ(burst_of(3), burst_of(3));
    EXPECT_NE(burst_of(3), burst_of(4));
}

TEST(Scorpions, TheGoldBurstIsFortyBulletsAndItsDeathSixtyMore) {
    EnemyWorld ew;
    GoldScorpion& g = *ew.w.create<GoldScorpion>(10016, 10016);
    g.alarm_[1] = 100;
    g.ammo = 20;
    g.alarm_[2] = 1;
    int frames = 0;
    for (; frames < 40 && g.ammo > 0; ++frames) ew.frame();
    // One step a frame with two bullets each: 20 steps make the 40 bullets counted next.
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(ew.w.count<EnemyBullet2>(), 40);
    g.hp = 0;
    ew.frame();
    EXPECT_EQ(ew.w.count<EnemyBullet2>(), 100);
    int unnamed = 0;
    // Adds 1 for a bullet without a hit sprite. Of the 100 bullets the 40 from the burst do carry
    // one, which leaves the 60 from the death.
    ew.w.with<EnemyBullet2>([&](EnemyBullet2& b) { unnamed += b.hit_id == -1; });
    EXPECT_EQ(unnamed, 60) << "the death's bullets name no killer";
    EXPECT_EQ(ew.w.count<AcidStreak>(), 5);
}

TEST(Scorpions, AScorpionBacksOffFromItsTarget) {
    EnemyWorld ew;
    ew.player(10116, 10016);
    Scorpion& s = *ew.w.create<Scorpion>(10016, 10016);
    // One distance on either side of 64: at 100 it may stray up to 60 degrees from straight back,
    // at 40 only 10, and there the walk is fixed at 40.
    for (double d : {100.0, 40.0}) {
        for (int i = 0; i < 50; ++i) {
            // Put back before each decision so the distance stays exact, with the ammo cleared in
            // case the decision before began a burst.
            s.x = 10116 - d, s.y = 10016;
            s.ammo = 0;
            s.alarm(1);
            EXPECT_LE(std::abs(angle_difference(s.direction, 180)), d < 64 ? 10 : 60);
            if (d < 64) EXPECT_EQ(s.walk, 40);
            // It goes on facing the player on its right even while it moves off to the left.
            EXPECT_EQ(s.right, 1);
        }
    }
}

} // namespace
} // namespace hvx::test

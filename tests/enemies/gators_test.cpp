// Gators: the firing band, the warned shot, the buff replacement and the
// buff gator's casings.
#include "enemies/gators.h"
#include "enemy_fixture.h"
#include "projectiles/enemy_shots.h"
#include "world/flung_fx.h"
#include "world/fx.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hvx::test {
namespace {

// Both edges are outside the band: 48 and 128 do not fire, while 100 does. Ticks are called
// directly and no frame runs, so the distance stays as set.
TEST(Gators, TheyFireOnlyInsideTheBandAndBackAwayOnItsEdges) {
    struct Case {
        double d;
        bool fires;
    };
    for (const Case c : {Case{47, false}, Case{48, false}, Case{100, true}, Case{128, false}, Case{129, false}}) {
        SCOPED_TRACE(c.d);
        EnemyWorld ew;
        ew.player(10016 + c.d, 10016);
        Gator& g = *ew.w.create<Gator>(10016, 10016);
        int warned = 0;
        for (int i = 0; i < 60; ++i) {
            // Clearing the alarm before each tick means that a 10 found afterwards was set by this
            // very tick, so each warning is counted once.
            g.alarm_[2] = -1;
            g.tick();
            warned += g.alarm_[2] == 10;
        }
        // How many of the 60 ticks warn is left open. What matters is whether any does.
        EXPECT_EQ(warned > 0, c.fires);
        EXPECT_EQ(ew.w.count<HitWarning>(), warned) << "one mark 16 px above each warning";
        if (!c.fires) EXPECT_GT(g.walk, 39) << "backing away for 40 to 50 frames";
    }
}

TEST(Gators, TheWarnedShotComesLaterAimedAgainAndNotAtAll) {
    struct Case {
        const TypeInfo* kind;
        bool target_stays;
        int shots;
        double delay;
    };
    const Case kCases[] = {
        {&Gator::static_type(), true, 6, 10},
        {&BuffGator::static_type(), true, 1, 15},
        {&Gator::static_type(), false, 0, 10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind->name + (c.target_stays ? " stays" : " gone"));
        EnemyWorld ew;
        ew.floor(9984, 9984, 10048, 10048); // the player clears enemies off the floor
        Player& p = ew.player(10116, 10016);
        auto& g = static_cast<GatorBody&>(*ew.w.create_instance(*c.kind, 10016, 10016));
        // The decision alarm is parked at 100, so the only thing due during the test is the warned
        // shot on alarm 2.
        g.alarm_[1] = 100;
        g.alarm_[2] = c.delay;
        // For a delay of 10 this runs 8 frames, then one with the player moved and two more, 11 in
        // all. The target therefore moves or vanishes before the shot is due, and one frame is
        // left over after it.
        ew.frames(static_cast<int>(c.delay) - 2);
        p.y = 10116; // straight below now: the shot follows
        ew.frame();
        if (!c.target_stays) p.instance_destroy(false);
        ew.frames(2);
        const int shots = ew.w.count<EnemyBullet3>() + ew.w.count<EnemyFlak>();
        EXPECT_EQ(shots, c.shots);
        if (c.shots > 0) {
            // The target is 100 px right and 100 px down, and y grows downward, so the angle is
            // 315. An aim kept from the time of the warning would give 0.
            EXPECT_NEAR(g.gunangle, 315, 0.01) << "aimed at where the target is now";
            EXPECT_LE(g.alarm_[1], 25) << "the tick re-armed for 20 to 25";
        } else {
            // Eleven frames have passed, so an untouched alarm reads 100 - 11 = 89. A lower value
            // would mean that the cancelled shot had re-armed it.
            EXPECT_EQ(g.alarm_[1], 100 - c.delay - 1) << "the tick keeps its time";
            EXPECT_EQ(g.wkick, 0);
        }
    }
}

TEST(Gators, HarderRunsMeetTheBuffGatorInstead) {
    struct Case {
        // At 0 none is replaced and at 30 all are. The middle row is a random draw, so it accepts
        // a wide range around half of the 60.
        double hard;
        int lo, hi; // buff gators out of 60
    };
    for (const Case c : {Case{0, 0, 0}, Case{15, 15, 45}, Case{30, 60, 60}}) {
        SCOPED_TRACE(c.hard);
        EnemyWorld ew;
        ew.gc->area = area::sewers;
        ew.gc->hard = c.hard;
        ew.player(10400, 10400);
        // The replacement happens inside create, before any frame. The returned pointer is not
        // kept, since the Gator it names may already be gone.
        for (int i = 0; i < 60; ++i) ew.w.create<Gator>(10016, 10016 + 30 * i);
        EXPECT_GE(ew.w.count<BuffGator>(), c.lo);
        EXPECT_LE(ew.w.count<BuffGator>(), c.hi);
        EXPECT_EQ(ew.w.count<Gator>() + ew.w.count<BuffGator>(), 60);
        EXPECT_EQ(ew.w.count<Wind>(), ew.w.count<BuffGator>()) << "the replaced one goes as a puff";
        // A frame is run so that any death left pending by the replacement would show up as a kill
        // or a rad.
        ew.frame();
        EXPECT_EQ(ew.gc->kills, 0);
        EXPECT_FALSE(ew.w.exists<Rad>());
    }
    EnemyWorld nobody; // no player: no replacement whatever the difficulty
    nobody.gc->hard = 100;
    nobody.w.create<Gator>(10016, 10016);
    EXPECT_FALSE(nobody.w.exists<BuffGator>());
}

TEST(Gators, TheBuffGatorShedsEighteenCasingsInFourDirections) {
    EnemyWorld ew;
    BuffGator& g = *ew.w.create<BuffGator>(10016, 10016);
    g.hp = 0;
    ew.frame();
    EXPECT_FALSE(ew.w.exists<BuffGator>());
    std::vector<double> dirs;
    ew.w.with<Shell>([&](Shell& s) {
        EXPECT_EQ(s.sprite_index, ew.sprite("sprShotShell"));
        dirs.push_back(s.direction);
    });
    // The count is asserted before the loop, which compares everything with dirs[0].
    ASSERT_EQ(dirs.size(), 18u);
    // std::remainder gives the signed distance to the nearest multiple of 90, so a difference of
    // 89.9999999 comes out near 0. With fmod it would come out near 90 and fail.
    for (std::size_t i = 1; i < dirs.size(); ++i)
        EXPECT_NEAR(std::remainder(dirs[i] - dirs[0], 90), 0, 1e-6) << "a quarter turn apart";
    EXPECT_EQ(ew.gc->kills, 1);
}

} // namespace
} // namespace hvx::test

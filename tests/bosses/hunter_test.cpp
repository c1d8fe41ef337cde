// The jet-pack hunter in a small real world: its fans by loop, the take-off
// that waits for a moving player, the flight nothing can hit, the landing's
// ring and card, the police calls and the death flight.
#include "bosses/boss_arena.h"
#include "bosses/hunter.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "projectiles/blasts.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "run/level_clear.h"
#include "world/corpse_active.h"
#include "world/effects.h"
#include "world/pickups.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx::test {
namespace {

// Follows the hunter through its three forms: LilHunter on the ground, LilHunterFly in the air and
// LilHunterDie after death. Each change of form replaces the instance, so the tests fetch the
// current one from the world again and keep values such as hp in locals. Alarm 1 makes its
// decisions and alarm 2 times the take-off; tests switch one off with -1 to watch the other alone.
// ground() turns a flyer back into a standing hunter at once.
constexpr double kX = kArenaX, kY = kArenaY;

struct HunterArena : BossArena {
    Player* p = nullptr;
    explicit HunterArena(double loops = 0) : BossArena(loops) { p = &sturdy(kX + 100, kY); }
    LilHunter& hunter(double x = kX, double y = kY) { return *w.create<LilHunter>(x, y); }
    // Steps with the player moving, so nothing waits on it standing still.
    void walking_frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Set again before each frame, so the player counts as moving whatever the previous
            // frame did to its speed.
            p->speed = 2;
            frame();
        }
    }
};

TEST(LilHunter, FiguresAndTheFirstTakeOffScaleWithTheLoop) {
    struct Case {
        double loops, hp, take_off;
    };
    // Loop 1 gives 140 x 4/3 x 1.05 = 196 health and halves the take-off time from 210 to 105.
    // Loop 300 shows that the time never drops below 1 frame; its hp of -1 means health is not
    // compared.
    for (const Case c : {Case{0, 140, 210}, Case{1, 140 * (1 + 1.0 / 3) * 1.05, 105}, Case{300, -1, 1}}) {
        SCOPED_TRACE(c.loops);
        HunterArena a(c.loops);
        const LilHunter& h = a.hunter();
        if (c.hp > 0) EXPECT_DOUBLE_EQ(h.max_hp, c.hp);
        EXPECT_EQ(h.raddrop, 20);
        EXPECT_EQ(h.spawns, 6);
        EXPECT_DOUBLE_EQ(h.alarm_[2], c.take_off);
        // The first decision is due 30 frames after the timed take-off.
        EXPECT_DOUBLE_EQ(h.alarm_[1], c.take_off + 30);
    }
}

// The fan's shots leave together: their directions, in creation order, step
// by 10 degrees from the first.
TEST(LilHunter, TheFanGrowsOnTheLeftWithEachLoop) {
    struct Case {
        double loops;
        int shots;
    };
    for (const Case c : {Case{0, 11}, Case{1, 12}}) {
        SCOPED_TRACE(c.loops);
        HunterArena a(c.loops);
        LilHunter& h = a.hunter();
        h.alarm_[2] = -1; // no timed take-off
        std::vector<double> dirs;
        const int f = a.until(
            [&] {
                // Pulls the next decision to at most 2 frames away, so that a fan turns up well
                // within the 2000 frames. A decision can also send the hunter up, in which case
                // the branch below lands it again.
                if (LilHunter* now = a.w.first<LilHunter>())
                    now->alarm_[1] = std::min(now->alarm_[1], 2.0);
                else if (LilHunterFly* fly = a.w.first<LilHunterFly>())
                    fly->ground();
                // The predicate runs many times, so old directions are dropped first; the search
                // ends on the first call that finds shots.
                dirs.clear();
                a.w.with<LHBouncer>([&](LHBouncer& b) { dirs.push_back(b.direction); });
                return !dirs.empty();
            },
            2000);
        ASSERT_GE(f, 0) << "a fan within 140 px";
        // All shots are there on the first frame that has any, so the fan leaves in one go.
        ASSERT_EQ(static_cast<int>(dirs.size()), c.shots);
        for (int i = 1; i < c.shots; ++i)
            EXPECT_NEAR(angle_difference(dirs[i], dirs[0]), 10 * i, 1e-6) << i;
        // Measured from where the hunter was created, not from where it fired; the extra 8 degrees
        // below leave room for that. On loop 0 the shots run from -50 to +50 around the middle, on
        // loop 1 from -60 to +50, which is the twelfth shot.
        const double aim = point_direction(kX, kY, a.p->x, a.p->y);
        // The fan's middle is its aim, within the 25-degree spread; the first
        // shot lies 50 + 10 x loops before it, the last 50 after.
        EXPECT_LE(std::abs(angle_difference(dirs[0] - LilHunter::fan_first(c.loops), aim)), 25.0 + 8);
        EXPECT_LE(std::abs(angle_difference(dirs.back() - 50, aim)), 25.0 + 8);
    }
}

TEST(LilHunter, TheTimedTakeOffWaitsForAStillPlayerToMove) {
    HunterArena a;
    LilHunter& h = a.hunter();
    h.alarm_[1] = -1; // no decisions
    a.p->speed = 0;
    // 260 frames is well past the 210 of the take-off alarm, so by now only the still player holds
    // it back.
    a.frames(260);
    ASSERT_TRUE(a.w.exists<LilHunter>()) << "a still player keeps it down";
    ASSERT_FALSE(a.w.exists<LilHunterFly>());
    // 100 differs from the full 140, so a flyer that started with fresh health would be noticed.
    // The local is needed because h is gone after the take-off.
    const double hp = h.hp = 100;
    a.walking_frames(2);
    ASSERT_FALSE(a.w.exists<LilHunter>());
    const LilHunterFly& fly = *a.w.first<LilHunterFly>();
    EXPECT_EQ(fly.hp, hp) << "the flight keeps its fields";
    EXPECT_EQ(fly.spawns, 6);
    EXPECT_EQ(fly.team, team::enemies);
    EXPECT_FALSE(scr_check_enemies(a.w)) << "in the air it is no enemy";
}

TEST(LilHunter, ShotsPassTheFlyerAndTheLandingBringsTheRingOnce) {
    HunterArena a;
    LilHunter& h = a.hunter();
    h.alarm_[1] = -1;
    // Brings the timed take-off forward to the next frame instead of 210 frames away.
    h.alarm_[2] = 1;
    a.walking_frames(2);
    LilHunterFly* fly = a.w.first<LilHunterFly>();
    ASSERT_NE(fly, nullptr);
    const double hp = fly->hp;
    // The bullets start on top of the flyer and belong to the players' team, so they would hit
    // anything that could be hit.
    for (int i = 0; i < 5; ++i) {
        auto* b = a.w.create<Bullet1>(fly->x, fly->y);
        b->team = team::players;
    }
    a.frame();
    EXPECT_EQ(fly->hp, hp);
    int fires = 0;
    ASSERT_GE(a.until(
                  [&] {
                      // Counted inside the predicate, so the number belongs to the very frame in
                      // which the hunter stands again.
                      fires = a.w.count<TrapFire>();
                      return a.w.exists<LilHunter>();
                  },
                  300),
              0);
    EXPECT_EQ(fires, 80) << "the ring of fire";
    const LilHunter& down = *a.w.first<LilHunter>();
    EXPECT_EQ(down.intro, 1);
    EXPECT_EQ(down.z, 0);
    // Health survives the whole round trip from ground to air and back.
    EXPECT_EQ(down.hp, hp);
    EXPECT_EQ(down.sprite_index, a.sprite("sprLilHunterLanded"));
    a.w.with<TrapFire>([&](TrapFire& f) { EXPECT_EQ(f.sprite_index, a.sprite("sprFireLilHunter")); });
    EXPECT_LT(point_distance(down.x, down.y, a.p->x, a.p->y), 160) << "it comes down by the player";
    a.frames(13);
    EXPECT_EQ(a.w.first<LilHunter>()->sprite_index == a.sprite("sprLilHunterLanded"), false)
        << "the pose ends";
}

// Out of sight, with the hunter held in its corner and every decision run
// at once: the calls come at the lost-health thresholds, six at most.
TEST(LilHunter, ItCallsThePoliceOutOfSightAsItLosesHealth) {
    struct Case {
        double share;
        bool in_sight;
        int calls;
    };
    // The calls mount as health falls: the first comes just below full health, the second by 0.7,
    // the third by 0.5 and all six by 0.01. The last row repeats the lowest share in plain sight,
    // where no call is made.
    const Case kCases[] = {{1, false, 0},   {0.99, false, 1}, {0.7, false, 2},
                           {0.5, false, 3}, {0.01, false, 6}, {0.01, true, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.share << (c.in_sight ? " in sight" : ""));
        HunterArena a;
        // The wall stands between the hunter at kX and the player at kX + 100.
        if (!c.in_sight) a.divide(kX + 48);
        LilHunter& first = a.hunter();
        first.hp = first.max_hp * c.share;
        for (int i = 0; i < 300; ++i) {
            LilHunter* h = a.w.first<LilHunter>();
            // A decision may have taken it into the air; ground() returns the standing hunter that
            // replaces the flyer.
            if (!h) h = a.w.first<LilHunterFly>()->ground();
            h->x = kX, h->y = kY;
            h->speed = 0;
            // Called directly with no frames between, so the portals do not run on and can be
            // counted at the end.
            h->alarm(1);
        }
        const LilHunter* h = a.w.first<LilHunter>();
        if (!h) h = a.w.first<LilHunterFly>()->ground();
        EXPECT_EQ(6 - h->spawns, c.calls);
        EXPECT_EQ(a.w.count<ROVUSpawn>(), c.calls) << "one portal a call on loop 0";
    }
}

TEST(LilHunter, ItsDeathFlightBreaksWallsThreeTimesAndEndsInABody) {
    HunterArena a(1);
    a.p->x = kX + 250;
    LilHunter& h = a.hunter();
    h.hp = 0;
    const double kills = a.gc->kills;
    a.frame();
    ASSERT_FALSE(a.w.exists<LilHunter>());
    LilHunterDie* flight = a.w.first<LilHunterDie>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(a.gc->kills, kills + 1);
    EXPECT_EQ(a.w.count<CorpseActive>(), 0) << "the base's death does not run";
    EXPECT_EQ(a.w.count<BigRad>(), 1);
    // A BigRad is counted as a Rad too, hence the subtraction. One big rad worth 10 and ten single
    // ones make up the raddrop of 20.
    EXPECT_EQ(a.w.count<Rad>() - a.w.count<BigRad>(), 10);
    const int walls = a.w.count<Wall>();
    const InstId id = flight->id;
    ASSERT_GE(a.until([&] { return flight->bounces >= LilHunterDie::kLastBounce; }, 600), 0);
    EXPECT_LT(a.w.count<Wall>(), walls) << "its bounces break walls";
    EXPECT_EQ(flight->speed, 0);
    // This alarm ends the flight: 14 more frames leave it in place and the 15th removes it.
    EXPECT_EQ(flight->alarm_[2], 15);
    a.frames(14);
    ASSERT_NE(a.w.find(id), nullptr);
    a.frame();
    EXPECT_EQ(a.w.find(id), nullptr);
    // On loop 1 that is 3 x (1 + 1) = 6, all still present on the frame the flight ends.
    EXPECT_EQ(a.w.count<Explosion>(), 6) << "three blasts for each of 1 + loops";
    const Corpse* body = a.w.first<Corpse>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sprite_index, a.sprite("sprLilHunterDead"));
    EXPECT_EQ(body->size, 1);
}

TEST(LilHunter, RemovedAliveItLeavesNothing) {
    HunterArena a;
    LilHunter& h = a.hunter();
    // Its health is still above 0, so this counts as a removal and not as a death.
    h.instance_destroy();
    a.frame();
    EXPECT_FALSE(a.w.exists<LilHunterDie>());
    EXPECT_FALSE(a.w.exists<Rad>());
}

} // namespace
} // namespace hvx::test

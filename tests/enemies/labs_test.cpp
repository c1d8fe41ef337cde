// The labs: freaks rushing, the necromancer's casts and circles, and the
// markers and the turrets they become.
#include "enemies/freaks.h"
#include "enemies/necromancer.h"
#include "enemies/turrets.h"
#include "enemies/bandit.h"
#include "enemy_fixture.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "world/corpse_active.h"
#include "world/effects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hvx::test {
namespace {

// A floor to stand on with the player far off, so nothing thinks of it.
struct Lab : EnemyWorld {
    Lab() { floor(9824, 9824, 10240, 10240); }
    // Bandits that never decide, to fill the level's enemy count.
    void fillers(int n) {
        // They stand in a row near the lower edge, 30 px apart. Ten of them reach from x 9850 to
        // 10120, still on the floor and clear of the spots the tests use.
        for (int i = 0; i < n; ++i) w.create<Bandit>(9850 + i * 30, 10210)->alarm_[1] = 1e9;
    }
    // A settled corpse with a body.
    Corpse& corpse(double x, double y) {
        auto* c = w.create<Corpse>(x, y);
        // The mask is set by hand, so whether a circle or a wall touches the corpse does not
        // depend on the sprite it was created with.
        c->mask_index = sprite("mskBandit");
        c->speed = 0;
        return *c;
    }
};

TEST(Freaks, OnceTheyHaveSeenTheTargetTheyPushEveryFrameForLife) {
    struct Case {
        const TypeInfo& kind;
        double cap;
    };
    for (const Case c : {Case{Freak::static_type(), 4}, Case{ExploFreak::static_type(), 3},
                         Case{RhinoFreak::static_type(), 1}}) {
        SCOPED_TRACE(c.kind.name);
        Lab lab;
        Player& p = lab.player(10100, 10016);
        auto& f = static_cast<enemy&>(*lab.w.create_instance(c.kind, 10016, 10016));
        EXPECT_EQ(f.walk, 0);
        // The decision falls in the next frame, while the player is 84 px away with nothing
        // between. That one sighting sets walk.
        f.alarm_[1] = 1;
        lab.frame();
        EXPECT_EQ(f.walk, 20) << "the tick that saw it";
        // Out of sight and the tick far off: the latch never runs down.
        p.x = 30000;
        f.alarm_[1] = 1e9;
        for (int i = 0; i < 90; ++i) {
            // Only the position is reset. Speed carries over from frame to frame, so it can build
            // up to the cap and be checked against it.
            f.x = 10016, f.y = 10016; // kept on the floor
            lab.frame();
            EXPECT_EQ(f.walk, 20);
            EXPECT_LE(f.speed, c.cap + 1e-9);
        }
        EXPECT_GT(f.speed, 0) << "still pushing";
    }
}

TEST(Freaks, TheExplodingAndRhinoKindsTakeAPathStepTowardTheTarget) {
    for (const TypeInfo* kind : {&ExploFreak::static_type(), &RhinoFreak::static_type()}) {
        SCOPED_TRACE(kind->name);
        Lab lab;
        // The player is straight below, so progress shows in y alone. This is what lets the plain
        // freak further down be checked by its y.
        lab.player(10016, 10200);
        auto& f = static_cast<enemy&>(*lab.w.create_instance(*kind, 10016, 10016));
        f.alarm_[1] = 1e9; // no rush: only the path step moves it
        const double before = point_distance(f.x, f.y, 10016, 10200);
        lab.frames(30);
        // At least 20 of the 184 px must be closed in 30 frames. The path need not be straight, so
        // the distance left is compared and not the position.
        EXPECT_LT(point_distance(f.x, f.y, 10016, 10200), before - 20);
        Lab plain;
        plain.player(10016, 10200);
        auto& g = *plain.w.create<Freak>(10016, 10016);
        g.alarm_[1] = 1e9;
        plain.frames(30);
        EXPECT_NEAR(g.y, 10016, 1e-9) << "the plain freak has no path step";
    }
}

TEST(ExploFreak, AWallBumpExplodesOnlyWithTheFirstPlayerNear) {
    for (const double gap : {90.0, 100.0}) {
        SCOPED_TRACE(gap);
        Lab lab;
        lab.wall(10048, 10008);
        // With the gaps used here the player is at x 10135 or 10145, on the far side of the wall
        // from the freak, so the freak meets the wall and not the player.
        lab.player(10045 + gap, 10016); // beyond the wall
        // Only the id is kept, because the freak may be gone after the one frame and a lookup that
        // finds nothing is the sign that it blew up.
        const InstId id = lab.w.create<ExploFreak>(10045, 10016)->id; // touching it
        lab.w.find(id)->alarm_[1] = 1e9;
        lab.frame();
        const bool blown = !lab.w.find(id);
        EXPECT_EQ(blown, gap < ExploFreak::kWallReach);
        EXPECT_EQ(lab.w.exists<Explosion>(), blown);
        EXPECT_EQ(lab.gc->kills, blown ? 1 : 0);
    }
}

TEST(ExploFreak, TouchingAnInvulnerablePlayerItDealsNothingAndStillBlowsUpNextFrame) {
    Lab lab;
    Player& p = lab.player(10016, 10016);
    p.inframes = 30;
    p.hp = p.max_hp = 8;
    auto& f = *lab.w.create<ExploFreak>(10020, 10016);
    f.alarm_[1] = 1e9;
    lab.frame();
    EXPECT_EQ(p.hp, 8);
    // The touch spends the freak even though the player takes nothing. As with any hp of 0 here,
    // the death itself waits for the next frame.
    EXPECT_EQ(f.hp, 0);
    EXPECT_TRUE(f.exists());
    lab.frame();
    EXPECT_FALSE(f.exists());
    EXPECT_TRUE(lab.w.exists<Explosion>()) << "every death ends in a blast";
}

TEST(Necromancer, ItCastsOnlyAtTheNearestCorpseAndOnlyWithNothingBetween) {
    struct Case {
        const char* what;
        bool corpse, wall_to_nearest, far_in_sight;
        bool casts;
    };
    for (const Case c : {Case{"no corpse", false, false, false, false},
                         Case{"nearest behind a wall", true, true, true, false},
                         Case{"nearest in sight", true, false, false, true}}) {
        SCOPED_TRACE(c.what);
        Lab lab;
        lab.player(10016, 10100); // in sight: every draw branch is met over many ticks
        auto& n = *lab.w.create<Necromancer>(10016, 10016);
        if (c.corpse) lab.corpse(10060, 10016);
        // The nearest corpse is 44 px away and hidden, the other 116 px away and in plain sight. A
        // choice of any visible corpse would cast in this row and fail the test.
        if (c.wall_to_nearest) lab.wall(10036, 10008);
        if (c.far_in_sight) lab.corpse(10016, 9900);
        int circles = 0;
        for (int i = 0; i < 600; ++i) {
            n.x = 10016, n.y = 10016; // it keeps its place for the test
            // The wall is put back if something removes it during the 600 frames, so the line to
            // the nearest corpse is blocked at the start of each one.
            if (c.wall_to_nearest && !lab.w.exists<Wall>()) lab.wall(10036, 10008);
            lab.frame();
            circles += lab.w.count<ReviveCircle>();
            // Circles are removed right after they are counted. Otherwise one would be counted
            // again each frame, and in time it would raise the very corpse that the case depends
            // on.
            lab.w.destroy_all(ReviveCircle::static_type(), false);
        }
        EXPECT_EQ(circles > 0, c.casts) << circles;
    }
}

TEST(ReviveCircle, ItRaisesTouchingCorpsesRemovesOneInAWallAndTheKillCountNeverFalls) {
    Lab lab;
    lab.gc->loops = 1;
    lab.player(10200, 10200);
    lab.fillers(1); // the level stays open
    lab.gc->kills = 3; // the three dead
    Corpse& a = lab.corpse(10016, 10016);
    Corpse& b = lab.corpse(10028, 10016);
    // This corpse is 14 px from the circle, as much in reach as the other two, but it overlaps the
    // wall made next. That wall alone makes the difference.
    Corpse& walled = lab.corpse(10016, 10030);
    lab.wall(10008, 10032);
    Corpse& far = lab.corpse(10100, 10100);
    // The ids are read while the corpses still exist. A raised freak keeps the id of its corpse,
    // so the same numbers find it afterwards.
    const InstId ida = a.id, idb = b.id, idw = walled.id;
    auto* circle = lab.w.create<ReviveCircle>(10016, 10016);
    // The circle must still be there one frame before its delay is up, with nothing raised, and do
    // all its work in the next frame.
    lab.frames(int(ReviveCircle::kDelay) - 1);
    EXPECT_TRUE(circle->exists());
    EXPECT_EQ(lab.w.count<Freak>(), 0);
    lab.frame();
    EXPECT_FALSE(lab.w.exists<ReviveCircle>());
    EXPECT_EQ(lab.w.count<Freak>(), 2);
    EXPECT_TRUE(lab.w.find_as<Freak>(ida));
    EXPECT_TRUE(lab.w.find_as<Freak>(idb));
    EXPECT_FALSE(lab.w.find(idw)) << "in a wall: removed";
    EXPECT_TRUE(far.exists()) << "out of reach";
    lab.w.with<Freak>([](Freak& f) {
        EXPECT_EQ(f.givekill, 0);
        // One loop gives 7 * 1.05 = 7.35. A freak made from a corpse without the usual creation
        // would still show 7.
        EXPECT_NEAR(f.max_hp, 7 * 1.05, 1e-9) << "the loop's scaling: its creation ran in full";
        EXPECT_EQ(f.depth, -2);
    });
    lab.w.with<Freak>([](Freak& f) { f.hp = 0; });
    lab.frame();
    EXPECT_EQ(lab.w.count<Freak>(), 0);
    // The count was 3 before the raising and is 3 after both freaks died again. Raising takes
    // nothing off it, and givekill 0 adds nothing for the second death.
    EXPECT_EQ(lab.gc->kills, 3);
}

TEST(BecomeTurret, MarkersGoBelowTenEnemiesAndRiseWithAFreeLineToThePlayer) {
    {
        Lab lab;
        // Nine is the largest number of enemies that still clears the markers, and the second half
        // uses ten, the smallest that keeps them.
        lab.fillers(9);
        lab.player(10016, 10100);
        lab.w.create<BecomeTurret>(10016, 10016);
        lab.frame();
        EXPECT_FALSE(lab.w.exists<BecomeTurret>()) << "nine enemies: it goes at once";
        EXPECT_FALSE(lab.w.exists<Turret>());
    }
    Lab lab;
    lab.fillers(10);
    Player& p = lab.player(10016, 10100);
    p.hp = p.max_hp = 1000;
    const InstId near = lab.w.create<BecomeTurret>(10016, 10016)->id;
    const InstId far = lab.w.create<BecomeTurret>(10200, 10100)->id; // out of reach, in sight: rises with it
    const InstId hidden = lab.w.create<BecomeTurret>(9900, 10100)->id;
    // The wall stands between the hidden marker at x 9900 and the player at x 10016, so that
    // marker is the only one of the three without a free line.
    lab.wall(9950, 10092);
    int frames = 0;
    // The rise is a random draw each frame, so the loop waits for it. At 1 in 90, a run of 2000
    // frames without one is practically impossible, and the limit just keeps a failure from
    // hanging.
    while (lab.w.find(near) && frames < 2000) {
        lab.frame();
        ++frames;
    }
    EXPECT_FALSE(lab.w.find(near));
    EXPECT_FALSE(lab.w.find(far));
    EXPECT_TRUE(lab.w.find(hidden)) << "no free line: it stays";
    EXPECT_EQ(lab.w.count<Turret>(), 2);
    EXPECT_GT(frames, 1) << "1 in 90 a frame";
    // Ten bandits and two turrets make 12. The hidden marker still exists and is not among them,
    // so markers do not count as enemies.
    EXPECT_EQ(lab.w.count<enemy>(), 12);
    lab.w.destroy_all(Turret::static_type(), false);
    // With the turrets gone and one bandit taken away, nine enemies are left and the remaining
    // marker loses its hold.
    lab.w.first<Bandit>()->instance_destroy(false);
    lab.frame();
    EXPECT_FALSE(lab.w.exists<BecomeTurret>()) << "nine again";
}

TEST(Turret, ItBurstsTenAlongOneAimWithinRangeOnly) {
    // The two distances lie on either side of the 160 px range, and nothing else differs between
    // the runs.
    for (const double d : {150.0, 170.0}) {
        SCOPED_TRACE(d);
        Lab lab;
        Player& p = lab.player(10016 + d, 10016);
        p.hp = p.max_hp = 1000;
        auto& t = *lab.w.create<Turret>(10016, 10016);
        t.alarm_[1] = 1;
        // The 3-in-4 draw: some ticks pass.
        int shots = 0;
        long first = -1, last = -1;
        for (int f = 0; f < 400 && shots < 10; ++f) {
            const double idle = t.spr_idle; // the killer its shots name as they leave
            lab.frame();
            const int n = lab.w.count<EnemyBullet1>();
            if (n > 0 && first < 0) first = f;
            lab.w.with<EnemyBullet1>([&](EnemyBullet1& b) {
                EXPECT_NEAR(b.speed, 8, 1e-9);
                // Each shot may stray 4 degrees from gunangle, and gunangle itself up to 5 from
                // the true direction. A bullet can therefore be 9 off in all, which is why it is
                // compared with gunangle and not with the player.
                const double off = angle_difference(b.direction, t.gunangle);
                EXPECT_LE(std::abs(off), 4 + 1e-9);
                EXPECT_EQ(b.hit_id, idle);
                // Each bullet is removed in the frame it appears, so n holds only new shots and
                // none is counted twice.
                b.instance_destroy(false);
            });
            shots += n;
            if (n > 0) last = f;
        }
        if (d < 160) {
            EXPECT_EQ(shots, 10);
            // Ten shots have nine gaps between them, and 9 * 3 = 27.
            EXPECT_EQ(last - first, 27) << "3 frames apart";
            EXPECT_LE(std::abs(angle_difference(t.gunangle, 0)), 5 + 1e-9) << "aim within its offset";
        } else {
            EXPECT_EQ(shots, 0);
        }
    }
}

TEST(Turret, ItBreaksWallsUnderItStaysPutAndDiesOffTheFloor) {
    Lab lab;
    lab.player(10200, 10200);
    lab.fillers(1);
    lab.wall(10008, 10008);
    lab.wall(10016, 10016);
    auto& t = *lab.w.create<Turret>(10016, 10016);
    t.alarm_[1] = 1e9;
    lab.frame();
    EXPECT_FALSE(lab.w.place_meeting(t, t.x, t.y, Wall::static_type())) << "one frame later";
    EXPECT_TRUE(lab.w.exists<FloorExplo>());
    // The blast is 14 px from the turret. The coordinates are compared exactly, so even a slight
    // push would fail.
    lab.w.create<Explosion>(10030, 10016);
    lab.frames(5);
    EXPECT_TRUE(t.exists());
    EXPECT_EQ(t.x, 10016);
    EXPECT_EQ(t.y, 10016) << "a blast moves nothing";

    auto* off = lab.w.create<Turret>(20000, 20000);
    off->alarm_[1] = 1e9;
    const InstId id = off->id;
    // The count is taken just before the death, so the check holds whatever the first part of the
    // test has added.
    const double kills = lab.gc->kills;
    lab.frame();
    lab.frame();
    EXPECT_FALSE(lab.w.find(id)) << "no floor under it";
    EXPECT_EQ(lab.gc->kills, kills + 1) << "a normal death";
}

} // namespace
} // namespace hvx::test

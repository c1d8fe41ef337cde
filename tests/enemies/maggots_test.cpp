// Maggots, nests and their bursts, the burrowing big maggot, rad maggots
// and flung maggots.
#include "enemies/maggots.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "projectiles/projectile.h"
#include "run/portal.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

TEST(Maggots, HatchedMaggotsCountNoKillAndDieWhileAPortalIsOpen) {
    for (bool portal : {false, true}) {
        SCOPED_TRACE(portal);
        EnemyWorld ew;
        // The portal is more than 1400 px away, so it is its existence that kills the brood and
        // not its nearness.
        if (portal) ew.w.create<Portal>(9000, 9000);
        ew.w.create<MaggotExplosion>(10016, 10016);
        ew.frame();
        EXPECT_EQ(ew.w.count<Maggot>(), 0);
        ew.frame();
        // Under a portal they die at their first step, in the frame they hatch.
        EXPECT_EQ(ew.w.count<Maggot>(), portal ? 0 : 6) << "two frames after the burst";
        ew.w.with<Maggot>([&](Maggot& m) {
            EXPECT_EQ(m.givekill, 0);
            EXPECT_GT(m.speed, 0);
            // Without a portal this kills the brood for the next frame. With one there is no
            // maggot left to visit, so both cases meet the same checks below by different ways.
            m.hp = 0;
        });
        ew.frame();
        EXPECT_EQ(ew.w.count<Maggot>(), 0);
        EXPECT_EQ(ew.gc->kills, 0);
        EXPECT_EQ(ew.w.count<Rad>(), 6) << "each still leaves its rad";
    }
}

TEST(Maggots, ANestPulsesItselfToDeathNearAPlayer) {
    EnemyWorld ew;
    ew.floor(9888, 9888, 10144, 10144); // the brood too stays on the floor
    ew.gc->skills.add(mutation::trigger_fingers);
    // Sixty pixels is near enough for the nest to pulse, and no shot is fired here, so the loss of
    // hp is the nest's own doing.
    Player& p = ew.player(10016 + 60, 10016);
    MaggotSpawn& nest = *ew.w.create<MaggotSpawn>(10016, 10016);
    const double hp = nest.hp;
    int frames = 0;
    while (ew.w.exists<MaggotSpawn>() && frames < 300) {
        p.x = 10076, p.y = 10016; // the nest's brood may bump it
        ew.frame();
        ++frames;
        // At a pulse about every 6 frames, some three have passed by now. The check also needs the
        // nest alive, as the reference is read directly.
        if (frames == 20) EXPECT_LT(nest.hp, hp);
    }
    EXPECT_FALSE(ew.w.exists<MaggotSpawn>());
    // Each pulse costs 1 hp, so the life in frames is 6 times the starting hp. The 12 frames of
    // slack cover two pulses.
    EXPECT_NEAR(frames, 6 * hp, 12) << "a pulse about every 6 frames";
    EXPECT_EQ(ew.gc->kills, 1) << "the nest counts";
    EXPECT_EQ(p.fingers, 6) << "with its on-kill effects, though nobody shot it";
    ew.frames(2);
    EXPECT_EQ(ew.w.count<Maggot>(), 6);
}

TEST(Maggots, ANestFarFromEveryPlayerNeverPulses) {
    EnemyWorld ew;
    ew.floor(9984, 9984, 10048, 10048);
    // At 200 px nothing may happen for 300 frames, the same limit within which the near nest has
    // to die.
    ew.player(10016 + 200, 10016);
    MaggotSpawn& nest = *ew.w.create<MaggotSpawn>(10016, 10016);
    ew.frames(300);
    EXPECT_EQ(nest.hp, nest.max_hp);
    EXPECT_EQ(nest.speed, 0);
}

TEST(Maggots, ABigMaggotBurrowsOnlyWhenHurtAndOutOfSight) {
    struct Case {
        bool hurt, in_sight;
        bool burrows;
    };
    for (const Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.hurt) + std::to_string(c.in_sight));
        EnemyWorld ew;
        ew.player(10116, 10016);
        if (!c.in_sight) ew.wall(10060, 10008);
        BigMaggot& m = *ew.w.create<BigMaggot>(10016, 10016);
        if (c.hurt) m.hp -= 1;
        bool burrowed = false;
        // Burrowing is not certain on a given tick, so up to 100 are tried. The loop has to end at
        // the first burrow, because the BigMaggot behind m has been replaced by then.
        for (int i = 0; i < 100 && !burrowed; ++i) {
            m.tick();
            burrowed = ew.w.exists<BigMaggotBurrow>();
        }
        EXPECT_EQ(burrowed, c.burrows);
        // Sight of the player sets rage whether the maggot is hurt or not.
        if (c.in_sight) EXPECT_EQ(m.rage, 1);
    }
}

TEST(Maggots, ABurrowComesUpBesideThePlayerAsTheSameMaggot) {
    EnemyWorld ew;
    ew.floor(9888, 9888, 10144, 10144);
    const Player& p = ew.player(10016, 10016);
    BigMaggot& m = *ew.w.create<BigMaggot>(10080, 10080);
    m.hp = 9;
    // These are copied before burrow is called. The maggot is replaced there, and m must not be
    // read afterwards.
    const double id = m.id, max_hp = m.max_hp, raddrop = m.raddrop, hit_id = m.hit_id;
    BigMaggotBurrow* b = m.burrow();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, id);
    EXPECT_EQ(b->sprite_index, ew.sprite("sprBigMaggotBurrow"));
    EXPECT_EQ(ew.w.count<enemy>(), 0) << "a burrow is no enemy";
    // One counter runs through all three waits. The 30 expected below is thus counted from the
    // call to burrow and includes the animation of going under.
    int frames = 0;
    while (b->visible && frames < 30) ew.frame(), ++frames;
    EXPECT_FALSE(b->visible) << "it goes under when the animation ends";
    EXPECT_EQ(ew.w.collision_point(b->x, b->y, BigMaggotBurrow::static_type()), nullptr) << "hidden, nothing hits it";
    while (!b->visible && frames < 60) ew.frame(), ++frames;
    ASSERT_TRUE(b->visible);
    EXPECT_EQ(frames, 30) << "30 frames under ground, then the first spot that is free";
    // The spot lies exactly 64 px from the player, here on a floor that reaches 128 px to each
    // side.
    EXPECT_NEAR(point_distance(b->x, b->y, p.x, p.y), 64, 1e-9);
    EXPECT_EQ(b->sprite_index, ew.sprite("sprBigMaggotAppear"));
    EXPECT_NE(ew.w.collision_point(b->x, b->y, BigMaggotBurrow::static_type()), nullptr);
    while (!ew.w.exists<BigMaggot>() && frames < 100) ew.frame(), ++frames;
    const BigMaggot* back = ew.w.first<BigMaggot>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id, id);
    EXPECT_EQ(back->hp, 9) << "its wounds stay";
    EXPECT_EQ(back->max_hp, max_hp);
    EXPECT_EQ(back->raddrop, raddrop);
    EXPECT_EQ(back->hit_id, hit_id);
    // The returned maggot has its decision alarm at 20 or less, so it acts again soon after coming
    // up.
    EXPECT_LE(back->alarm_[1], 20);
}

// A shot's hit shows the hurt sprite over the burrowing or the coming-up
// animation; the burrow must still go under and come back, or the level
// it holds open never ends.
TEST(Maggots, AHitWhileGoingUnderOrComingUpDoesNotStrandTheBurrow) {
    for (bool coming_up : {false, true}) {
        SCOPED_TRACE(coming_up);
        EnemyWorld ew;
        ew.floor(9888, 9888, 10144, 10144);
        ew.player(10016, 10016);
        BigMaggot& m = *ew.w.create<BigMaggot>(10080, 10080);
        m.hp = 9;
        BigMaggotBurrow* b = m.burrow();
        ASSERT_NE(b, nullptr);
        int frames = 0;
        if (coming_up)
            while (!(b->visible && b->sprite_index == ew.sprite("sprBigMaggotAppear")) && frames < 60)
                ew.frame(), ++frames;
        // The hit lands while the maggot is a burrow and takes 1 of its 9 hp, so the 8 found later
        // also shows that damage taken in this state is carried back.
        projectile::hurt(*b, 1);
        while (!ew.w.exists<BigMaggot>() && frames < 200) ew.frame(), ++frames;
        const BigMaggot* back = ew.w.first<BigMaggot>();
        ASSERT_NE(back, nullptr) << "still a burrow after " << frames << " frames";
        EXPECT_EQ(back->hp, 8);
        EXPECT_FALSE(ew.w.exists<BigMaggotBurrow>());
    }
}

TEST(Maggots, ABurrowWithNowhereToComeUpTriesEveryFrame) {
    EnemyWorld ew; // no floor at all
    ew.player(10016, 10016);
    BigMaggot& m = *ew.w.create<BigMaggot>(10080, 10080);
    m.hp -= 1;
    BigMaggotBurrow* b = m.burrow();
    ASSERT_NE(b, nullptr);
    // A hundred frames are far more than the 30 under ground, so the search has been due many
    // times and has failed each time.
    ew.frames(100);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(ew.w.exists<BigMaggotBurrow>());
    EXPECT_GT(b->alarm_[0], 0);
    // A failed search sets the alarm no higher than 1. A full wait after each failure would leave
    // a larger number here.
    EXPECT_LE(b->alarm_[0], 1) << "another random spot next frame";
}

TEST(Maggots, AMaggotInsideAWallCrawlsOnFromTheNearestFloor) {
    EnemyWorld ew;
    ew.floor(9984, 9984, 10048, 10048);
    ew.wall(10048, 10000);
    Maggot& m = *ew.w.create<Maggot>(10056, 10008);
    // The tick is called directly and no frame follows, so no movement is added and the position
    // can be compared exactly. The maggot goes from (10056, 10008) to (10032, 10032).
    m.tick();
    EXPECT_FALSE(ew.w.place_meeting(m, m.x, m.y, Wall::static_type()));
    EXPECT_EQ(m.x, 10016 + 16) << "the centre of the cell at (10016, 10016)";
    EXPECT_EQ(m.y, 10016 + 16);
}

TEST(Maggots, ARadMaggotBitesOnceAndDies) {
    EnemyWorld ew;
    Player& p = ew.player(10016, 10016);
    ew.w.create<RadMaggot>(10020, 10016);
    // They overlap at the start, so the bite comes in this frame. The death, the kill and the two
    // rads follow in the next.
    ew.frame();
    EXPECT_EQ(p.hp, 7);
    ew.frame();
    EXPECT_FALSE(ew.w.exists<RadMaggot>());
    EXPECT_EQ(ew.gc->kills, 1);
    EXPECT_EQ(ew.w.count<Rad>(), 2);
}

TEST(Maggots, AFlungMaggotLandsAsOneMaggot) {
    struct Case {
        const char* what;
        bool wall;
    };
    for (const Case c : {Case{"on a player", false}, Case{"on a wall", true}}) {
        SCOPED_TRACE(c.what);
        EnemyWorld ew;
        // The floor reaches to x 10144 and so covers both the player at 10096 and the wall at
        // 10080.
        ew.floor(9984, 9984, 10144, 10048); // where it lands, a player's check finds a floor
        if (c.wall) ew.wall(10080, 10008);
        else ew.player(10096, 10016);
        FiredMaggot& f = *ew.w.create<FiredMaggot>(10016, 10016);
        // The launch gives 5, yet the speed reads 7 after each frame of flight, so the maggot sets
        // its own pace.
        f.motion_add(0, 5);
        for (int i = 0; i < 30 && ew.w.exists<FiredMaggot>(); ++i) {
            ew.frame();
            // The maggot may have landed during the frame just run, so its existence is checked
            // again before f is read.
            if (ew.w.exists<FiredMaggot>()) EXPECT_EQ(f.speed, 7) << "it flies on at 7";
        }
        EXPECT_FALSE(ew.w.exists<FiredMaggot>());
        // It touches the player or the wall for more than a moment at this speed, so landing must
        // happen once and leave exactly one maggot.
        ASSERT_EQ(ew.w.count<Maggot>(), 1);
        EXPECT_EQ(ew.w.first<Maggot>()->givekill, 0);
        EXPECT_EQ(ew.gc->kills, 0);
        EXPECT_FALSE(ew.w.exists<CorpseActive>()) << "removed, not killed";
    }
}

} // namespace
} // namespace hvx::test

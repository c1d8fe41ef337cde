// The police's arrival: the triggers that call them as a level empties, the
// portal that finds its floor, charges, closes and releases its squad, and
// the van portal.
#include "bosses/bosses.h"
#include "enemies/police.h"
#include "enemies/kinds.h"
#include "enemies/popo_freak.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "run/tiles.h"

#include <gtest/gtest.h>

#include <map>

namespace hvx::test {
namespace {

// A 15 x 15 cell room around (10240, 10240) with a player in its middle.
struct PoliceRoom : EnemyWorld {
    Player* p = nullptr;
    explicit PoliceRoom(std::uint32_t seed = 1) : EnemyWorld(seed) {
        // 480 px is 15 cells of 32, so the cell centres lie at 10016 + 32k and the player stands
        // on the middle one, 10016 + 7 * 32 = 10240.
        floor(10000, 10000, 10480, 10480);
        p = &player(10240, 10240);
    }
    int count_of(const TypeInfo& t) const { return w.count(t); }
};

TEST(PoliceArrival, PortalsFindFloorNearThePlayerAndCloseInTurn) {
    PoliceRoom r;
    ROVUSpawn& a = *r.w.create<ROVUSpawn>(10016, 10016);
    ROVUSpawn& b = *r.w.create<ROVUSpawn>(10016, 10016);
    EXPECT_EQ(a.alarm_[0], 43);
    EXPECT_EQ(b.alarm_[0], 46) << "three frames apart";
    EXPECT_EQ(r.gc->popolevel, 2);
    for (const ROVUSpawn* s : {&a, &b}) {
        EXPECT_GT(point_distance(s->x, s->y, r.p->x, r.p->y), 64);
        // Cell centres differ from 10016 by whole multiples of 32; fmod gives 0 for those on
        // either side of it.
        EXPECT_EQ(std::fmod(s->x - 10016, 32), 0) << "a floor cell's centre";
        EXPECT_EQ(std::fmod(s->y - 10016, 32), 0);
        EXPECT_TRUE(r.w.place_free(*s, s->x, s->y));
    }
    // Released 12 frames into the close; gone when it ends.
    r.frames(43 + 11);
    EXPECT_EQ(r.w.count<Grunt>(), 0);
    // The first portal starts to close at frame 43 and releases 12 frames later, at 55. The second
    // runs three frames behind and releases at 58, which is why the count goes from 2 to 4 after
    // three more frames.
    r.frame();
    EXPECT_EQ(r.w.count<Grunt>(), 2) << "the first squad: popolevel 2 brings grunts";
    r.w.with<Grunt>([&](Grunt& g) {
        // The second portal has released nothing yet, so both Grunts must be near the first.
        EXPECT_NEAR(point_distance(g.x, g.y, a.x, a.y), 0, 12);
        EXPECT_EQ(g.roll, 1) << "it enters rolling";
    });
    r.frames(3);
    EXPECT_EQ(r.w.count<Grunt>(), 4);
    r.frames(20);
    EXPECT_FALSE(r.w.exists<ROVUSpawn>());
}

TEST(PoliceArrival, TheSquadRollFollowsTheEscalation) {
    struct Case {
        double popolevel;
        double grunts, shielders, inspectors; // shares of the squads
    };
    const Case kCases[] = {{2, 1, 0, 0}, {4, 0.5, 0, 0.5}, {6, 0.25, 0.5, 0.25}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.popolevel);
        PoliceRoom r(7);
        std::map<std::string, int> squads;
        constexpr int kRolls = 400;
        for (int i = 0; i < kRolls; ++i) {
            ROVUSpawn& s = *r.w.create<ROVUSpawn>(10240, 10240);
            // Set after the portal is made, because making one raises popolevel itself: two of
            // them took it from 0 to 2 in the test above.
            r.gc->popolevel = c.popolevel;
            // Alarm 1 is the release; performing it directly skips the wait and the close, so no
            // frame has to run.
            r.w.perform_alarm(s.id, 1);
            // Counts squads, not units: a kind that is present adds one however many of it came.
            // The enemies are cleared after the roll so that none is counted again in the next.
            for (const TypeInfo* t : {&Grunt::static_type(), &Shielder::static_type(), &Inspector::static_type()})
                if (r.w.count(*t) > 0) squads[t->name] += 1;
            r.w.destroy_all(enemy::static_type(), false);
            s.instance_destroy(false);
        }
        // At a share of 0.5 about 200 of the 400 rolls are expected, and 0.07 allows 28 more or
        // fewer. That is nearly three standard deviations, and the fixed seed makes the result
        // repeatable.
        EXPECT_NEAR(squads["Grunt"] / double(kRolls), c.grunts, 0.07);
        EXPECT_NEAR(squads["Shielder"] / double(kRolls), c.shielders, 0.07);
        EXPECT_NEAR(squads["Inspector"] / double(kRolls), c.inspectors, 0.07);
        // The tolerance alone would let a kind with no share turn up in some 28 squads, so its
        // absence is checked exactly.
        if (c.shielders == 0) EXPECT_EQ(squads["Shielder"], 0);
        if (c.inspectors == 0) EXPECT_EQ(squads["Inspector"], 0);
    }
}

TEST(PoliceArrival, LateLoopsBringAFreakAndElitesComeFromTheFirstLoop) {
    PoliceRoom r;
    r.gc->loops = 3;
    ROVUSpawn& s = *r.w.create<ROVUSpawn>(10240, 10240);
    r.w.perform_alarm(s.id, 1);
    EXPECT_EQ(r.w.count<PopoFreak>(), 1);
    EXPECT_EQ(r.w.count<enemy>(), 1) << "the freak and nothing more";

    // Area 0 counts one loop less: loop 3 there still brings a squad.
    r.w.destroy_all(enemy::static_type(), false);
    r.gc->area = area::night;
    r.w.perform_alarm(s.id, 1);
    EXPECT_EQ(r.w.count<PopoFreak>(), 0);
    EXPECT_GT(r.w.count<enemy>(), 0);

    // One portal in five is elite from the first loop on; never on loop 0.
    for (double loops : {0.0, 1.0}) {
        // The area is still night from the case above, where one loop less is counted, so loop 1
        // would not act as the first loop.
        r.gc->area = area::desert;
        r.gc->loops = loops;
        int elite = 0;
        // No frame runs here, so the portals pile up without releasing anything. Of 200, about 40
        // should be elite, give or take 14.
        for (int i = 0; i < 200; ++i) elite += r.w.create<ROVUSpawn>(10240, 10240)->elite > 0.5;
        if (loops == 0) EXPECT_EQ(elite, 0);
        else EXPECT_NEAR(elite / 200.0, 0.2, 0.07);
    }
}

TEST(PoliceArrival, AnEliteSquadIsOneUnitWithoutAPush) {
    PoliceRoom r;
    r.gc->loops = 1;
    ROVUSpawn& s = *r.w.create<ROVUSpawn>(10240, 10240);
    s.elite = 1;
    r.gc->popolevel = 0;
    r.w.perform_alarm(s.id, 1);
    ASSERT_EQ(r.w.count<EliteGrunt>(), 1);
    EXPECT_EQ(r.w.count<enemy>(), 1);
    EXPECT_EQ(r.w.first<EliteGrunt>()->speed, 0);
}

TEST(PoliceArrival, OnLoopZeroTheHunterKeepsSquadsToGrunts) {
    PoliceRoom r;
    r.w.create<LilHunter>(10400, 10400);
    for (int i = 0; i < 40; ++i) {
        ROVUSpawn& s = *r.w.create<ROVUSpawn>(10240, 10240);
        // At this level and without the hunter, half of the squads would be Shielders and a
        // quarter Inspectors.
        r.gc->popolevel = 6;
        r.w.perform_alarm(s.id, 1);
        // The portal goes but its squad stays, so the counts below are totals: 40 rolls of two
        // Grunts make 80.
        s.instance_destroy(false);
    }
    EXPECT_EQ(r.w.count<Grunt>(), 80);
    EXPECT_EQ(r.w.count<Shielder>() + r.w.count<Inspector>(), 0);
}

TEST(PoliceArrival, TriggersCallThePoliceAsTheLevelEmpties) {
    PoliceRoom r;
    std::vector<Bandit*> bandits;
    for (int i = 0; i < 10; ++i) bandits.push_back(r.w.create<Bandit>(10048 + 32 * i, 10048));
    WantPopo& popo = *r.w.create<WantPopo>(10016, 10016);
    EXPECT_EQ(popo.enemies, 10);
    // The moment is drawn at random, so the test uses the two ends, which give the same outcome
    // for any draw in the range: with all ten bandits alive the trigger waits, with none left it
    // goes off.
    EXPECT_GE(popo.spawnmoment, 0.2);
    EXPECT_LT(popo.spawnmoment, 0.8);
    EXPECT_EQ(r.gc->popolevel, -0.5);
    WantVan& van = *r.w.create<WantVan>(10016, 10016);
    WantVan& van2 = *r.w.create<WantVan>(10016, 10016);
    EXPECT_LT(van.spawnmoment, 0.6);
    EXPECT_EQ(van.canspawn, 0);
    r.frame();
    EXPECT_TRUE(popo.exists());
    for (Bandit* b : bandits) b->instance_destroy(false);
    r.frame();
    EXPECT_FALSE(popo.exists());
    EXPECT_EQ(r.w.count<ROVUSpawn>(), 2);
    EXPECT_TRUE(van.exists()) << "unarmed";
    arm_van_triggers(r.w);
    r.frame();
    EXPECT_EQ(r.w.count<VanSpawn>(), 1) << "one van per arming";
    EXPECT_FALSE(van.exists());
    EXPECT_TRUE(van2.exists());
    // The trigger that opened the van portal has used up the arming for both, so this one needs
    // another before it can go.
    EXPECT_EQ(van2.canspawn, 0);
}

TEST(PoliceArrival, AreaZerosTriggerGoesAtOnceButStillLowersTheEscalation) {
    EnemyWorld ew;
    ew.gc->area = area::night;
    ew.gc->popolevel = 3;
    WantPopo* popo = ew.w.create<WantPopo>(10016, 10016);
    EXPECT_FALSE(popo->exists());
    EXPECT_EQ(ew.gc->popolevel, 2.5);
    EXPECT_FALSE(ew.w.create<WantVan>(10016, 10016)->exists());
}

TEST(PoliceArrival, VanPortalsOpenBesideAPlayerAndLetAVanThrough) {
    PoliceRoom r;
    VanSpawn& a = *r.w.create<VanSpawn>(10016, 10016);
    VanSpawn& b = *r.w.create<VanSpawn>(10016, 10016);
    EXPECT_EQ(a.alarm_[0], 50);
    EXPECT_EQ(b.alarm_[0], 60) << "ten frames apart";
    EXPECT_GT(point_distance(a.x, a.y, r.p->x, r.p->y), 96);
    EXPECT_LE(std::abs(a.y - r.p->y), 60 + 16);
    // The first portal lets its van out at frame 62, 12 frames after its alarm of 50. The second
    // would follow at 72, so exactly one van is out here.
    r.frames(50 + 12);
    ASSERT_EQ(r.w.count<Van>(), 1);
    EXPECT_EQ(r.w.first<Van>()->y, a.y);
    EXPECT_EQ(std::abs(r.w.first<Van>()->x - a.x), 8) << "and off at once";
    r.frames(40);
    EXPECT_FALSE(r.w.exists<VanSpawn>());
}

// A level of one floor cell with the player on it: no spot qualifies.
TEST(PoliceArrival, TheSpotSearchesEndWithinTheirCaps) {
    auto search = [](std::uint32_t seed) {
        EnemyWorld ew(seed);
        ew.w.create<Floor>(10000, 10000);
        ew.player(10016, 10016);
        RngStreams& rs = game(ew.w).rng;
        const double before = rs.state(RngStream::Police);
        ROVUSpawn& s = *ew.w.create<ROVUSpawn>(10500, 10500);
        EXPECT_EQ(s.x, 10500) << "it stays where it was made";
        EXPECT_EQ(s.y, 10500);
        // A copy, so the replay leaves the live streams alone. Rewound to the state before the
        // search and advanced 3 * 200 = 600 draws, it matches the live stream only if the search
        // spent exactly that many; a draw added to or taken from a try breaks this.
        RngStreams replay = rs;
        replay.set_state(RngStream::Police, before);
        for (int i = 0; i < 3 * ROVUSpawn::kPlaceTries; ++i) replay.rng_next_int(RngStream::Police);
        EXPECT_EQ(rs.state(RngStream::Police), replay.state(RngStream::Police)) << "three draws a try, 200 tries";
        VanSpawn& v = *ew.w.create<VanSpawn>(10500, 10500);
        // The fallback takes the one cell from the 251st try.
        EXPECT_EQ(v.x, 10016);
        // The captain's teleport finds nothing within its draws: he stays, and
        // his action still ends.
        Last& l = *ew.w.create<Last>(10016, 10016);
        ew.w.perform_alarm(l.id, 3);
        EXPECT_EQ(l.x, 10016);
        EXPECT_EQ(l.alarm_[5], 20);
        // A shield's teleport runs out of redraws and lands on the one cell.
        EliteShielder& es = *ew.w.create<EliteShielder>(10016, 10016);
        EliteShield& shield = *ew.w.create<EliteShield>(10016, 10016);
        // The shield moves its creator, not itself, so the link has to be set before alarm 0 is
        // performed.
        shield.creator = es.id;
        ew.w.perform_alarm(shield.id, 0);
        EXPECT_EQ(es.x, 10016);
        EXPECT_EQ(es.y, 10016);
        return rs.state(RngStream::Police);
    };
    // The returned stream state sums up all the draws made on the way, so equal states mean that
    // every search in the run spent the same number.
    EXPECT_EQ(search(3), search(3)) << "the same seed, the same draws";
}

} // namespace
} // namespace hvx::test

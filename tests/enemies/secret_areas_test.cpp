// The secret areas' enemies: the oasis and the pizza sewers, Zezez and the
// jungle, each on the decision that sets it apart.
#include "bosses/boss_game.h"
#include "enemies/jungle.h"
#include "enemies/maggots.h"
#include "enemies/oasis.h"
#include "enemies/rats.h"
#include "enemies/zezez.h"
#include "enemy_fixture.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/rockets.h"
#include "world/pickups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace hvx::test {
namespace {

// Floor of 832 px a side around the usual spot at 10016, with helpers that keep positions and shot
// counts exact over many repeated decisions.
struct Yard : EnemyWorld {
    explicit Yard(std::uint32_t seed = 1) : EnemyWorld(seed) { floor(9600, 9600, 10432, 10432); }
    // The large health keeps the player alive through long runs and makes damage easy to read:
    // 1000 less a bite of 4 is 996.
    Player& sturdy(double x, double y) {
        Player& p = player(x, y);
        p.hp = p.max_hp = 1000;
        return p;
    }
    template <class T> T& at(double x, double y) {
        auto* e = w.create<T>(x, y);
        e->x = x, e->y = y; // the moles' shift set aside
        return *e;
    }
    // Shots of a kind made so far, then removed.
    template <class T> int take() {
        // Removing what was counted makes the next call return only newer shots, so totals can be
        // added up without counting a shot twice.
        const int n = w.count<T>();
        w.destroy_all(T::static_type(), false);
        return n;
    }
};

TEST(Turtle, ItBitesFourOnlyWhileChargingAndNamesNoKiller) {
    Yard y;
    Player& p = y.sturdy(10016, 10016);
    auto& t = y.at<Turtle>(10020, 10016);
    t.alarm_[1] = 1e9;
    EXPECT_EQ(t.hit_id, -1);
    // It overlaps the player for three frames without harm, so contact alone does not bite.
    y.frames(3);
    EXPECT_EQ(p.hp, 1000) << "at rest";
    // A value that could not be there by itself, so the -1 below must have been written by the
    // bite.
    p.last_hit = 42;
    // A walk in progress is what makes it a charge; the position is then set again so the two
    // surely touch on the next frame.
    t.walk = 50;
    t.x = 10020, t.y = 10016;
    y.frame();
    EXPECT_EQ(t.meleedamage, 4);
    EXPECT_EQ(p.hp, 996);
    EXPECT_EQ(p.last_hit, -1) << "no killer sprite";
    EXPECT_EQ(t.sprite_index, t.spr_fire) << "the charging look";
}

TEST(Turtle, FourInARowGetFourDeathSounds) {
    Yard y;
    std::set<double> sounds;
    // A set drops repeats, so four entries mean that no two turtles in a row shared a sound.
    for (int i = 0; i < 4; ++i) sounds.insert(y.w.create<Turtle>(10016, 10016)->snd_dead);
    EXPECT_EQ(sounds.size(), 4u);
    EXPECT_TRUE(sounds.count(y.audio.find("sndTurtleDead1")));
}

TEST(Turtle, APizzaSewerLevelHoldsFourTurtlesAndOneRat) {
    BossGame g(102, 1);
    EXPECT_EQ(g.w().count<Turtle>(), 4);
    EXPECT_EQ(g.w().count<Rat>(), 1);
    // Four and one make five, so the level holds no enemy of another kind.
    EXPECT_EQ(g.w().count<enemy>(), 5);
}

TEST(Jock, FiveRocketsForLifeAndNoneWithinNinetySix) {
    for (const double d : {200.0, 80.0}) {
        SCOPED_TRACE(d);
        Yard y;
        Player& p = y.sturdy(10016 + d, 10016);
        auto& j = y.at<Jock>(10016, 10016);
        int rockets = 0;
        // Three hundred decisions against a stock of five: the total can stay at 5 only if the
        // ammo is never filled up again.
        for (int i = 0; i < 300; ++i) {
            j.x = 10016, j.y = 10016;
            p.x = 10016 + d;
            j.alarm(1);
            rockets += y.take<JockRocket>();
        }
        EXPECT_EQ(rockets, d > Jock::kClose ? 5 : 0);
        if (d > Jock::kClose) EXPECT_EQ(j.ammo, 0);
    }
}

TEST(Moles, EachFiresOnlyOnItsOwnSideOfItsRange) {
    struct Case {
        bool fish;
        double d;
        bool fires;
    };
    // The two kinds have opposite rules: the molefish fires at 100 but not at 90, the molesarge at
    // 110 but not at 130.
    for (const Case c : {Case{true, 90, false}, Case{true, 100, true}, Case{false, 130, false}, Case{false, 110, true}}) {
        SCOPED_TRACE(std::string(c.fish ? "molefish " : "molesarge ") + std::to_string(c.d));
        Yard y;
        y.sturdy(10016 + c.d, 10016);
        // The cast gives both branches one type, so the rest of the test can treat either mole as
        // a plain enemy.
        enemy& m = c.fish ? static_cast<enemy&>(y.at<Molefish>(10016, 10016)) : y.at<Molesarge>(10016, 10016);
        int shots = 0;
        for (int i = 0; i < 100; ++i) {
            // Speed starts from 0 each time, so the 3 measured after a volley is the recoil and
            // nothing left over from earlier.
            m.x = 10016, m.y = 10016, m.speed = 0;
            m.alarm(1);
            // The molesarge's pellets are only counted here and removed further down, since their
            // directions are still needed for the fan.
            const int n = c.fish ? y.take<EnemyBullet1>() : y.w.count<EnemyBullet3>();
            if (!c.fish && n > 0) {
                EXPECT_EQ(n, 5);
                EXPECT_NEAR(m.speed, 3, 1e-9) << "the recoil";
                EXPECT_NEAR(std::abs(angle_difference(m.direction, m.gunangle)), 180, 1e-6);
                // Both start outside the range of an angle difference, so the first pellet
                // replaces them.
                double lo = 360, hi = -360;
                y.w.with<EnemyBullet3>([&](EnemyBullet3& b) {
                    const double off = angle_difference(b.direction, m.gunangle);
                    lo = std::min(lo, off), hi = std::max(hi, off);
                });
                EXPECT_NEAR(hi - lo, 60, 1e-6) << "a 60-degree fan";
                y.take<EnemyBullet3>();
            }
            shots += n;
            // The player stands at 0 degrees, so 180 is straight away, with 10 degrees of play to
            // either side.
            if (c.fish && c.d < 96) EXPECT_NEAR(std::abs(angle_difference(m.direction, 180)), 0, 10 + 1e-9) << "it flees";
        }
        EXPECT_EQ(shots > 0, c.fires);
    }
}

TEST(JungleFly, ThreeVolleysOfSixOnlyBeyondNinetySix) {
    for (const double d : {80.0, 200.0}) {
        SCOPED_TRACE(d);
        Yard y;
        Player& p = y.sturdy(10016 + d, 10016);
        auto& f = y.at<JungleFly>(10016, 10016);
        int maggots = 0;
        for (int i = 0; i < 3000; ++i) {
            f.x = 10016, f.y = 10016;
            p.x = 10016 + d, p.y = 10016;
            y.frame();
            EXPECT_GE(f.speed, 1 - 0.4 - 1e-9) << "its step keeps it at 1 or more; friction then acts";
            maggots += y.take<FiredMaggot>();
            // Plain maggots are cleared as well, uncounted, so that none gather around the fly and
            // the player over 3000 frames.
            y.w.destroy_all(Maggot::static_type(), false);
        }
        // Three volleys of six make 18, and the long run shows that no fourth one follows; at 80
        // px the fly never starts.
        EXPECT_EQ(maggots, d > JungleFly::kClose ? 18 : 0);
    }
}

TEST(JungleFly, KilledItMayHatchMaggotsRemovedItLeavesNothing) {
    int bursts = 0;
    for (int i = 0; i < 40; ++i) {
        // The same seed builds both worlds of a pair, so they differ only in how the fly goes: by
        // lost health here, by plain removal below.
        Yard y(100 + i);
        y.player(10300, 10300);
        y.w.create<JungleFly>(10016, 10016)->hp = 0;
        y.frame();
        bursts += y.w.count<MaggotExplosion>();
        Yard z(100 + i);
        z.player(10300, 10300);
        auto* g = z.w.create<JungleFly>(10016, 10016);
        g->instance_destroy(); // with health left
        EXPECT_FALSE(z.w.exists<MaggotExplosion>());
    }
    EXPECT_GT(bursts, 0);
    // One in five of 40 is 8 on average; the bounds leave room for chance, yet rule out never and
    // half the time.
    EXPECT_LT(bursts, 20) << "1 in 5";
}

TEST(JungleBandit, ItBacksOffUpCloseBurstsAtMiddleRangeAndOnlyWalksBeyond) {
    struct Case {
        double d;
        bool bursts, backs;
    };
    for (const Case c : {Case{40, false, true}, Case{90, true, false}, Case{120, false, false}}) {
        SCOPED_TRACE(c.d);
        Yard y;
        Player& p = y.sturdy(10016 + c.d, 10016);
        auto& b = y.at<JungleBandit>(10016, 10016);
        int bursts = 0;
        for (int i = 0; i < 200; ++i) {
            b.x = 10016, b.y = 10016;
            b.alarm(1);
            // A full load right after the decision means that it began a burst. The ammo is
            // emptied at the end of each pass, so an older burst is not counted again.
            if (b.ammo == JungleBandit::kPellets) ++bursts;
            if (c.backs) EXPECT_LE(std::abs(angle_difference(b.direction, 180)), 10 + 1e-9);
            b.ammo = 0;
        }
        EXPECT_EQ(bursts > 0, c.bursts);
        // Out of 200 decisions, 80 to 120 may start a burst, an even chance with some slack.
        if (c.bursts) EXPECT_NEAR(bursts / 200.0, 0.5, 0.1);
        // Its pellets leave the player's killer as it was.
        p.last_hit = 42;
        b.ammo = 1;
        // Fires the one pellet directly. The decisions above only loaded ammo and no frame has
        // run, so exactly one bullet exists.
        b.alarm(2);
        ASSERT_EQ(y.w.count<EnemyBullet3>(), 1);
        EXPECT_EQ(y.w.first<EnemyBullet3>()->hit_id, -1);
    }
}

TEST(BoneFish, ItDiesWithNoDeathDropOnlyRadsAndACorpse) {
    int drops = 0, rads = 0;
    // A drop is a matter of chance and one fish could go without by luck, so forty seeds are
    // summed up.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Yard y(seed);
        y.player(10300, 10300);
        y.w.create<BoneFish>(10016, 10016)->hp = 0;
        y.frame();
        drops += y.w.count<AmmoPickup>() + y.w.count<HPPickup>();
        rads += y.w.count<Rad>();
    }
    EXPECT_EQ(drops, 0);
    EXPECT_GT(rads, 0);
}

TEST(Crab, ItsRushKeepsItsHeading) {
    Yard y;
    y.sturdy(10116, 10016);
    // With the volley ruled out by the wall, the rush is what is left to see at this 100 px
    // distance.
    y.wall(10060, 10008); // no sight: no volley
    auto& c = y.at<Crab>(10016, 10016);
    int rushes = 0;
    for (int i = 0; i < 100; ++i) {
        // Neither towards the player at 0 nor away at 180, so a rush that turned the crab either
        // way would show.
        c.direction = 123;
        c.walk = 0;
        c.alarm(1);
        if (c.walk == 50) {
            ++rushes;
            EXPECT_EQ(c.direction, 123);
        }
    }
    // 75 of 100 are expected; the bound leaves a wide margin for chance.
    EXPECT_GT(rushes, 50) << "3 in 4 under 120 px";
}

TEST(FireBaller, AThrowTurnsItAwayFromTheTarget) {
    Yard y;
    y.sturdy(10116, 10016);
    auto& f = y.at<SuperFireBaller>(10016, 10016);
    int throws = 0;
    for (int i = 0; i < 50; ++i) {
        f.alarm(1);
        const int n = y.take<Fireball>();
        // The heading is tied to a throw, so a decision without one says nothing about it and is
        // passed over.
        if (n == 0) continue;
        ++throws;
        EXPECT_EQ(n, 3);
        EXPECT_NEAR(std::abs(angle_difference(f.direction, 180)), 0, 1e-6);
    }
    // Four in five of 50 is 40, with a margin of ten for chance.
    EXPECT_GT(throws, 30) << "4 in 5";
}

} // namespace
} // namespace hvx::test

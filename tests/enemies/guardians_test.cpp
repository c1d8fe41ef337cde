// The palace guardians and the vault's crown guardian: volleys, fades and
// teleports, the dog's leap, the exploguardian's charge and rings.
#include "enemies/guardians.h"
#include "enemies/bandit.h"
#include "enemy_fixture.h"
#include "projectiles/enemy_shots.h"
#include "render/mus_cont.h"
#include "world/corpse_active.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hvx::test {
namespace {

struct Palace : EnemyWorld {
    // The floor leaves several hundred pixels around the spots where the guardians stand, so
    // teleports and leaps have room to end on it.
    Palace() { floor(9600, 9600, 10432, 10432); }
    Player& sturdy(double x, double y) {
        Player& p = player(x, y);
        // Both values are raised together. The large pool keeps the player alive through volleys
        // and bites, and makes any damage easy to read.
        p.hp = p.max_hp = 1000;
        return p;
    }
    // A bandit that never decides keeps the level open.
    void keeper() { w.create<Bandit>(10400, 10400)->alarm_[1] = 1e9; }
};

// The player stands 150 px away. Each round calls the decision directly, and after a volley calls
// it once more to see the pause. No frame runs, so the bullets stay where they are and can be
// counted.
TEST(Guardian, BeyondNinetySixItFiresInSevenTicksOfNineAndNeverRightAfterAVolley) {
    Palace pal;
    pal.sturdy(10166, 10016);
    auto& g = *pal.w.create<Guardian>(10016, 10016);
    int fired = 0, after = 0;
    const int ticks = 1800;
    for (int i = 0; i < ticks; ++i) {
        // The sprite is reset before each decision, so spr_fire seen afterwards was set by that
        // call and not left over from an earlier round.
        g.spr_idle = g.spr_normal;
        g.sprite_index = g.spr_idle;
        g.alarm(1);
        if (g.sprite_index != g.spr_fire) continue;
        ++fired;
        EXPECT_EQ(pal.w.count<GuardianBullet>(), 3);
        // The volley is cleared before the second decision, so whatever is counted after it was
        // fired by that decision.
        pal.w.destroy_all(GuardianBullet::static_type(), false);
        g.alarm(1);
        EXPECT_EQ(g.justfired, 1);
        after += pal.w.count<GuardianBullet>();
        pal.w.destroy_all(GuardianBullet::static_type(), false);
    }
    // The follow-up calls are not part of the 1800. Seven ninths of them is 1400, and the
    // tolerance of 0.04 allows 72 volleys either way for the random draw.
    EXPECT_NEAR(double(fired) / ticks, 7.0 / 9, 0.04);
    EXPECT_EQ(after, 0);
}

TEST(Guardian, AHitWhileFadingOutCancelsTheTeleport) {
    for (const bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        Palace pal;
        pal.keeper();
        pal.sturdy(10016, 10016);
        auto& g = *pal.w.create<Guardian>(10016, 9880);
        g.alarm_[1] = 1e9;
        // The fade-out is entered by hand. The idle sprite names the state and the current sprite
        // shows it, so both have to be set, with the animation at its start.
        g.spr_idle = g.spr_fadeout;
        g.sprite_index = g.spr_idle;
        g.image_index = 0;
        pal.frame();
        if (hit) {
            // A hit replaces the current sprite and leaves spr_idle at the fade-out. That mismatch
            // is what this test and the next one are about.
            g.sprite_index = g.spr_hurt;
            g.image_index = 0;
        }
        // The position is taken after the hit, so only later movement is measured. Some drift is
        // allowed for, and a teleport shows as a jump of more than 32 px.
        const double x = g.x, y = g.y;
        pal.frames(30);
        const double moved = point_distance(g.x, g.y, x, y);
        if (hit) {
            EXPECT_LT(moved, 20);
            EXPECT_EQ(g.spr_idle, g.spr_normal);
        } else {
            EXPECT_GT(moved, 32);
        }
    }
}

TEST(Guardian, AHitWhileFadingInLeavesItHarmlessUntilItsNextFadeIn) {
    Palace pal;
    pal.keeper();
    pal.sturdy(10300, 10300);
    auto& g = *pal.w.create<Guardian>(10016, 10016);
    g.alarm_[1] = 1e9;
    g.meleedamage = 0; // as a fade-out's end leaves it
    g.spr_idle = g.spr_fadein;
    g.sprite_index = g.spr_fadein;
    g.image_index = 0;
    pal.frame();
    g.sprite_index = g.spr_hurt;
    g.image_index = 0;
    // This is long enough for the hurt animation to pass and the idle sprite to return to normal.
    // The bite stays at 0, because it comes back with a fade-in that runs to its end and this one
    // was cut off.
    pal.frames(40);
    EXPECT_EQ(g.spr_idle, g.spr_normal);
    EXPECT_EQ(g.meleedamage, 0);
    g.spr_idle = g.spr_fadein;
    g.sprite_index = g.spr_fadein;
    g.image_index = 0;
    pal.frames(22);
    EXPECT_EQ(g.meleedamage, 2) << "a completed fade-in";
}

TEST(Guardian, TheReappearancePointKeepsItsRangeAndTheSearchEnds) {
    Palace pal;
    Player& p = pal.sturdy(10016, 10016);
    auto& g = *pal.w.create<Guardian>(10016, 9990);
    // The spot is random, so its range is checked over many draws. The limits work out at 44.8 and
    // 230 px.
    for (int i = 0; i < 200; ++i) {
        const auto spot = g.reappear_spot(p);
        ASSERT_TRUE(spot);
        const double d = point_distance(spot->first, spot->second, p.x, p.y);
        EXPECT_GT(d, 0.7 * 64);
        EXPECT_LT(d, 184 + 46) << "the centre of the cell nearest a point 64-184 px out";
    }
    // One cell under the target: no point qualifies, and the search stops.
    EnemyWorld lone;
    // This floor is a single 32 px cell with its centre at the player's own position, so any point
    // snapped to it is 0 px away. The result must then be empty, and callers have to handle that.
    lone.floor(10000, 10000, 10032, 10032);
    Player& q = lone.player(10016, 10016);
    auto& h = *lone.w.create<Guardian>(10016, 9990);
    EXPECT_FALSE(h.reappear_spot(q));
}

TEST(CrownGuardian, HarmlessUntilItsFirstFadeInAndTheLastDeathCuesTheMusic) {
    Palace pal;
    auto* music = pal.w.create<MusCont>(0, 0);
    Player& p = pal.sturdy(10016, 10016);
    // It stands right on the player, so a bite in these 3 frames would show in hp at once.
    auto& a = *pal.w.create<CrownGuardian>(10016, 10016);
    a.alarm_[1] = 1e9;
    pal.frames(3);
    EXPECT_EQ(p.hp, 1000) << "no bite yet";
    a.spr_idle = a.spr_fadein;
    a.sprite_index = a.spr_fadein;
    a.image_index = 0;
    pal.frames(22);
    EXPECT_EQ(a.meleedamage, 2);
    EXPECT_EQ(a.spr_idle, a.spr_normal);

    // A second guardian has to be alive before the first dies, or the first death would already be
    // the last one.
    auto& b = *pal.w.create<CrownGuardian>(10200, 10200);
    b.alarm_[1] = 1e9;
    a.hp = 0;
    pal.frame();
    EXPECT_FALSE(a.exists());
    EXPECT_NE(music->alarm_[int(MusicCue::boss_cleared)], 1) << "one of two";
    EXPECT_TRUE(pal.w.exists<PortalClear>());
    b.hp = 0;
    pal.frame();
    // An alarm of 1 is the armed cue, due at the next count. It is read straight after the frame
    // of the death, before it can run out.
    EXPECT_EQ(music->alarm_[int(MusicCue::boss_cleared)], 1) << "the last";

    // Two at once, as one blast kills them.
    Palace both;
    auto* m2 = both.w.create<MusCont>(0, 0);
    both.player(9700, 9700);
    // Both are at 0 before the frame, so a single frame removes the pair. The cue must be armed
    // even though neither was alone when it was hit.
    both.w.create<CrownGuardian>(10016, 10016)->hp = 0;
    both.w.create<CrownGuardian>(10050, 10016)->hp = 0;
    both.frame();
    EXPECT_FALSE(both.w.exists<CrownGuardian>());
    EXPECT_EQ(m2->alarm_[int(MusicCue::boss_cleared)], 1);
}

TEST(DogGuardian, ItsLandingComesSixteenFramesAfterTakeOffHoweverLongTheLeap) {
    Palace pal;
    pal.keeper();
    pal.sturdy(10166, 10016);
    auto& d = *pal.w.create<DogGuardian>(10016, 10016);
    d.alarm_[1] = 1e9;
    // The leap is aimed at 165 px, more than 16 frames can cover, so it is the time limit and not
    // the distance that ends it.
    d.jumpdist = 1.1 * 150;
    d.jumpdir = 0;
    d.alarm_[2] = 1;
    pal.frame(); // take-off
    const double x0 = d.x;
    const double landing = pal.sprite("sprDogGuardianLanding");
    int flying = 0;
    for (int i = 0; i < 40 && d.spr_idle != landing; ++i) {
        // This is set anew before each frame. A 0 afterwards means the flight cleared it, since a
        // plain countdown would have left 9.
        d.inframes = 10;
        pal.frame();
        if (d.leap > 0.5) {
            ++flying;
            EXPECT_EQ(d.inframes, 0) << "no invulnerability in the air";
        }
    }
    EXPECT_EQ(d.spr_idle, landing);
    EXPECT_EQ(flying, 15) << "the sixteenth frame is the landing";
    // The distance flown is speed times 16 frames, with one 16 px step of slack for the frames at
    // either end.
    EXPECT_NEAR(d.x - x0, 16 * DogGuardian::kSpeed, 16) << "cut short of its 165 px";
    EXPECT_TRUE(pal.w.exists<PortalClear>());
}

TEST(DogGuardian, AWallBounceSetsTheRestOfTheLeap) {
    Palace pal;
    pal.keeper();
    pal.sturdy(10300, 10300);
    // Ten walls, from y 9950 to 10094, stand 64 px ahead. The column is tall enough that a leap of
    // 200 px along y 10016 cannot pass beside it.
    for (double y = 9950; y < 10100; y += 16) pal.wall(10080, y);
    auto& d = *pal.w.create<DogGuardian>(10016, 10016);
    d.alarm_[1] = 1e9;
    d.jumpdist = 200;
    d.jumpdir = 0;
    d.alarm_[2] = 1;
    pal.frame();
    // Twelve frames are fewer than the sixteen of a leap, so the dog is still in the air and its
    // direction is that of the flight after the bounce.
    pal.frames(12);
    EXPECT_EQ(d.bounced, 1);
    EXPECT_GT(std::abs(angle_difference(d.direction, 0)), 90) << "it flies on along the bounce";
    EXPECT_LT(d.x, 10080);
}

TEST(Exploguardian, ItChargesWithinNinetyWithoutSightAndRingsWithOneGap) {
    // The distances lie on either side of 90 and both have the wall in between. The charge at 80
    // thus shows that no line of sight is needed.
    for (const double d : {80.0, 140.0}) {
        SCOPED_TRACE(d);
        Palace pal;
        pal.keeper();
        pal.sturdy(10016 + d, 10016);
        pal.wall(10040, 10008); // between them
        auto& e = *pal.w.create<Exploguardian>(10016, 10016);
        e.alarm(1);
        EXPECT_EQ(e.charge, d < 100 ? 1 : 0);
        if (d > 100) continue;
        EXPECT_EQ(e.alarm_[2], Exploguardian::kChargeTime);
        e.alarm_[1] = 1e9;
        const double x = e.x, y = e.y;
        // All but the last frame of the charge run here, so the frame after it must be the one
        // that releases the ring.
        pal.frames(int(Exploguardian::kChargeTime) - 1);
        EXPECT_EQ(point_distance(e.x, e.y, x, y), 0) << "it stands while charging";
        EXPECT_EQ(pal.w.count<ExploguardianBullet>(), 0);
        pal.frame();
        std::vector<double> dirs;
        pal.w.with<ExploguardianBullet>([&](ExploguardianBullet& b) {
            EXPECT_NEAR(b.speed, 10, 1e-6);
            dirs.push_back(b.direction);
        });
        ASSERT_EQ(dirs.size(), 14u);
        std::sort(dirs.begin(), dirs.end());
        std::vector<double> gaps;
        // The last gap wraps round to the first bullet: from 346 to 10 it is 10 - 346 + 360 = 24.
        // The fmod brings the other differences, which had 360 added too, back below 360.
        for (std::size_t i = 0; i < dirs.size(); ++i)
            gaps.push_back(std::fmod(dirs[(i + 1) % dirs.size()] - dirs[i] + 360, 360));
        std::sort(gaps.begin(), gaps.end());
        // The circle has 15 places 24 degrees apart and one is left out. That gives 13 gaps of 24
        // and one of 48, together 360, and sorting puts the wide one last.
        for (std::size_t i = 0; i + 1 < gaps.size(); ++i) EXPECT_NEAR(gaps[i], 24, 1e-6);
        EXPECT_NEAR(gaps.back(), 48, 1e-6);
        EXPECT_EQ(e.charge, 0);
    }
}

TEST(Exploguardian, KilledWhileChargingItReleasesASlowRingAndDiesOnce) {
    for (const bool charging : {true, false}) {
        SCOPED_TRACE(charging);
        Palace pal;
        pal.keeper();
        pal.sturdy(10300, 10300);
        auto& e = *pal.w.create<Exploguardian>(10016, 10016);
        e.alarm_[1] = 1e9;
        if (charging) {
            // The charge is set up by hand with its release 100 frames off, so a ring in the next
            // frame can come only from the death.
            e.charge = 1;
            e.spr_idle = e.spr_chrg;
            e.alarm_[2] = 100;
        }
        e.hp = 0;
        pal.frame();
        EXPECT_FALSE(e.exists());
        const int n = pal.w.count<ExploguardianBullet>();
        EXPECT_EQ(n, charging ? 14 : 0);
        // A ring released by death flies at 4, where a finished charge gives 10, so the speed
        // tells the two apart.
        pal.w.with<ExploguardianBullet>([](ExploguardianBullet& b) { EXPECT_NEAR(b.speed, 4, 1e-6); });
        EXPECT_EQ(pal.gc->kills, 1);
        EXPECT_EQ(pal.w.count<CorpseActive>(), 1) << "one death";
        EXPECT_TRUE(pal.w.exists<PortalClear>());
    }
}

} // namespace
} // namespace hvx::test

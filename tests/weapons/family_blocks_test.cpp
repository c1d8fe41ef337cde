// The blocks that are more than a gun: melee swings, the fans and leaning
// spreads, beams and chains traced at once, charged cannons, the stream
// weapons' sound holders and the black sword's bleeding cut.
#include "weapons/firing_fixture.h"

#include "engine/gmath.h"
#include "projectiles/arcs.h"
#include "projectiles/beams.h"
#include "projectiles/bolts.h"
#include "projectiles/flames.h"
#include "projectiles/grenades.h"
#include "projectiles/lightning.h"
#include "projectiles/pellets.h"
#include "projectiles/rockets.h"
#include "render/sound_holders.h"
#include "weapons/weapon_names.h"
#include "world/fx.h"
#include "world/puffs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace hvx::test {
namespace {

// Fires weapons through the Firing fixture and reads back what a pull left behind: shots, sounds,
// camera push, recoil and player motion. A test builds a Firing, sets what matters to it
// (accuracy, a mutation, bleeding), then calls fire(), which clears old shots, casings, dust and
// the listed bursts before scrFire runs, so those counts belong to one pull. Sounds are not
// cleared and add up over a Firing's life. Instances of one kind are gathered with all(), whose
// pointers hold just until the world destroys them.
template <class T> std::vector<T*> all(World& w) {
    std::vector<T*> out;
    w.with<T>([&](T& i) { out.push_back(&i); });
    return out;
}

TEST(MeleeWeapons, EverySwingAsItsRowSaysWithAndWithoutLongArms) {
    // One row per weapon. reach is the distance from player to arc with LONG ARMS (0 without),
    // longarms the speed that mutation adds, lunge the player's own speed along the aim, fwd how
    // far the view moves the same way. The wrench's arc starts on the player at speed 2, or 12 px
    // out at speed 2 + 2 = 4 with the mutation.
    struct Case {
        WeaponId id;
        double snd;
        const TypeInfo& (*arc)();
        double reach, speed, dmg; // dmg 0: the arc's own
        double lunge, fwd, shake, kick;
        int arcs, dusts;
        bool creator;
        double longarms;
    };
    // clang-format off
    const Case cases[] = {
        {weapon::wrench, 95, &kind<Slash>, 12, 2, 8, 6, 12, 1, -4, 1, 1, true, 2},
        {weapon::shovel, 185, &kind<Slash>, 20, 3, 16, 6, 24, 1, -4, 3, 1, false, 3},
        {weapon::screwdriver, 247, &kind<Shank>, 10, 3, 0, 4, 12, 1, -8, 1, 1, true, 2},
        {weapon::golden_wrench, 36, &kind<Slash>, 12, 2, 8, 6, 16, 2, -6, 1, 1, true, 2},
        {weapon::chicken_sword, 734, &kind<Slash>, 12, 2, 6, 4, 8, 1, -6, 1, 2, true, 2},
        {weapon::blood_hammer, 126, &kind<BloodSlash>, 12, 2, 14, 6, 12, 1, -4, 1, 1, true, 2},
        {weapon::lightning_hammer, 26, &kind<LightningSlash>, 12, 2, 0, 7, 24, 1, -4, 1, 1, true, 2},
        {weapon::sledgehammer, 151, &kind<Slash>, 12, 2, 22, 6, 12, 1, -4, 1, 1, true, 2},
        {weapon::ultra_shovel, 19, &kind<UltraSlash>, 12, 3, 30, 6, 24, 1, -4, 3, 1, true, 2},
        {weapon::golden_screwdriver, 247, &kind<Shank>, 10, 3, 0, 4, 12, 1, -8, 1, 1, true, 2},
        {weapon::guitar, 835, &kind<Slash>, 12, 2, 26, 6, 12, 1, -4, 1, 1, true, 2},
        {weapon::black_sword, 836, &kind<Slash>, 12, 2, 11, 6, 12, 1, -4, 1, 1, true, 2},
        {weapon::energy_sword, 181, &kind<EnergySlash>, 12, 2, 0, 7, 24, 1, -4, 1, 1, true, 2},
        {weapon::energy_hammer, 18, &kind<EnergyHammerSlash>, 0, 1, 0, 7, 32, 2, -3, 1, 1, true, 2},
        {weapon::energy_screwdriver, 70, &kind<EnergyShank>, 10, 3, 0, 5, 12, 2, -8, 1, 1, true, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const bool long_arms : {false, true}) {
            SCOPED_TRACE(testing::Message() << "weapon " << c.id << (long_arms ? " with" : " without") << " LONG ARMS");
            // A new Firing for each half of the row, so the mutation and the sound count do not
            // carry over.
            Firing f(c.id);
            if (long_arms) f.take(mutation::long_arms);
            // A swing flips the sign of wepangle, so it must start from a known nonzero value: 120
            // becomes -120.
            f.p.wepangle = 120;
            const double ammo = f.p.ammo[0];
            f.fire();
            EXPECT_EQ(f.plays(c.snd), 1);
            EXPECT_EQ(f.p.wepangle, -120) << "the next swing comes from the other side";
            EXPECT_EQ(f.p.ammo[0], ammo);
            // Dust can be counted exactly because this fixture's fire() clears it before the pull.
            EXPECT_EQ(f.w.count<Dust>(), c.dusts);
            const auto arcs = f.shots();
            ASSERT_EQ(arcs.size(), static_cast<std::size_t>(c.arcs));
            // The arc created first is the one along the aim. The shovels' two side arcs differ in
            // place and direction and have a test of their own.
            const projectile& mid = *arcs.front();
            // Type records are compared by address: one TypeInfo object stands for one kind.
            EXPECT_EQ(&mid.object_type(), &c.arc());
            EXPECT_NEAR(point_distance(f.p.x, f.p.y, mid.x, mid.y), long_arms ? c.reach : 0, 1e-9);
            EXPECT_NEAR(mid.speed, c.speed + (long_arms ? c.longarms : 0), 1e-9);
            EXPECT_NEAR(mid.image_angle, mid.direction, 1e-9);
            // The cast is unchecked, so an arc kind added to the table must derive from ArcShot.
            EXPECT_EQ(static_cast<const ArcShot&>(mid).longarms, long_arms ? c.longarms : 0);
            if (c.dmg > 0) {
                EXPECT_EQ(mid.dmg, c.dmg);
            }
            for (const projectile* a : arcs) EXPECT_EQ(a->creator, c.creator ? f.p.id : noone);
            EXPECT_NEAR(f.p.speed, c.lunge, 1e-9);
            EXPECT_NEAR(angle_difference(f.p.direction, kAim), 0, 1e-9);
            // The view offset is read as a vector from zero, where fire() put it: its length is
            // fwd and its direction the aim. A gun's push goes the opposite way, to the aim plus
            // 180.
            EXPECT_NEAR(point_distance(0, 0, f.cam.viewx2, f.cam.viewy2), c.fwd, 1e-9);
            EXPECT_NEAR(angle_difference(point_direction(0, 0, f.cam.viewx2, f.cam.viewy2), kAim), 0, 1e-9);
            EXPECT_EQ(f.cam.shake, c.shake);
            EXPECT_EQ(f.p.wkick, c.kick);
        }
    }
}

TEST(MeleeWeapons, TheShovelsFanTheirSideArcsSixtyDegreesTimesAccuracy) {
    for (const WeaponId id : {weapon::shovel, weapon::ultra_shovel}) {
        SCOPED_TRACE(id);
        // Accuracy 1.8 multiplies the 60 degree side angle: 60 * 1.8 = 108, still under 180, so
        // angle_difference gives it back without wrapping.
        Firing f(id, 1.8);
        f.take(mutation::long_arms);
        f.fire();
        std::set<long> offsets;
        // Rounding to whole degrees keeps floating-point noise from splitting one direction into
        // two set entries.
        for (const projectile* a : f.shots()) offsets.insert(std::lround(angle_difference(a->direction, kAim)));
        EXPECT_EQ(offsets, (std::set<long>{-108, 0, 108}));
        for (const projectile* a : f.shots())
            if (std::abs(angle_difference(a->direction, kAim)) > 1) {
                // With LONG ARMS the side arcs start 15 px out on both shovels, while the middle
                // arc, skipped by the test above, has the reach of its row: 20 for the shovel, 12
                // for the ultra shovel.
                EXPECT_NEAR(point_distance(f.p.x, f.p.y, a->x, a->y), 15, 1e-9);
            }
    }
}

TEST(MeleeWeapons, TheBlackSwordCutsWiderAndDeeperWhileBleeding) {
    for (const bool bleeding : {true, false}) {
        SCOPED_TRACE(bleeding);
        Firing f(weapon::black_sword);
        // fire() leaves bleed alone, so it can be set before the pull. Bleeding raises damage from
        // 11 to 30, doubles the width and changes the sound, but the sprite stays the same.
        f.p.bleed = bleeding ? 1 : 0;
        f.fire();
        const projectile& s = *f.shots().front();
        EXPECT_EQ(s.dmg, bleeding ? 30 : 11);
        EXPECT_EQ(s.image_xscale, bleeding ? 2 : 1);
        EXPECT_EQ(s.sprite_index, f.sprite("sprSlash"));
        EXPECT_EQ(f.plays(bleeding ? 837 : 836), 1);
    }
}

// Offsets of every shot from the aim, in creation order.
std::vector<double> offsets(Firing& f) {
    std::vector<double> out;
    // The sign is kept, since the ranges below are lopsided and a mirrored spread must fail.
    for (const projectile* s : f.shots()) out.push_back(angle_difference(s->direction, kAim));
    return out;
}

TEST(ShotFans, LeaningSpreadsAndUnscaledTurnsStayInTheirRanges) {
    // An accuracy other than 1 shows which parts of a spread are scaled by it and which are not.
    constexpr double kAcc = 0.4;
    struct Case {
        WeaponId id;
        int count;
        // Shot i lies in [lo, hi) off the aim.
        std::function<std::pair<double, double>(int)> range;
    };
    // At accuracy 0.4 the double shotgun covers -12 to 8. The double flame shotgun's first six
    // shots lie around +10 and the other eight around -10; the 10 is not scaled but the 15 is,
    // giving 4 to 16 and -16 to -4. The bazooka's steps are unscaled too: shot 3 is centred on 10,
    // give or take 0.8.
    const Case cases[] = {
        {weapon::double_shotgun, 14, [](int) { return std::pair{-30 * kAcc, 20 * kAcc}; }},
        {weapon::auto_grenade_shotgun, 6, [](int) { return std::pair{-4 * kAcc, 10 * kAcc}; }},
        {weapon::double_flame_shotgun, 14,
         [](int i) { return i < 6 ? std::pair{10 - 15 * kAcc, 10 + 15 * kAcc} : std::pair{-10 - 15 * kAcc, -10 + 15 * kAcc}; }},
        {weapon::super_bazooka, 5, [](int i) { return std::pair{-20 + 10.0 * i - 2 * kAcc, -20 + 10.0 * i + 2 * kAcc}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Firing f(c.id, kAcc);
        // The offsets are random, so one pull would prove little; thirty give a wrong bound a fair
        // chance to show.
        for (int pull = 0; pull < 30; ++pull) {
            f.fire();
            const auto off = offsets(f);
            // Stops the test on a wrong count, because the loop below indexes off by shot number.
            ASSERT_EQ(off.size(), static_cast<std::size_t>(c.count));
            for (int i = 0; i < c.count; ++i) {
                const auto [lo, hi] = c.range(i);
                EXPECT_GE(off[static_cast<std::size_t>(i)], lo - 1e-9) << i;
                EXPECT_LE(off[static_cast<std::size_t>(i)], hi + 1e-9) << i;
            }
        }
    }
}

TEST(ShotFans, TheUltraShotgunFiresSevenOrEightPelletsAndOneCasing) {
    Firing f(weapon::ultra_shotgun);
    std::set<std::size_t> counts;
    for (int pull = 0; pull < 40; ++pull) {
        f.fire();
        counts.insert(f.shots().size());
        EXPECT_EQ(f.casings().size(), 1u);
    }
    // Both counts have to turn up within the forty pulls: a constant 7 fails just as a 9 would.
    EXPECT_EQ(counts, (std::set<std::size_t>{7, 8}));
}

TEST(ShotFans, TheSplinterGunFiresAWideThenANarrowVolley) {
    Firing f(weapon::splinter_gun);
    for (int pull = 0; pull < 30; ++pull) {
        f.fire();
        const auto off = offsets(f);
        ASSERT_EQ(off.size(), 5u);
        // Order matters here: the first three shots may stray 10 degrees, the last two 5.
        for (std::size_t i = 0; i < off.size(); ++i) EXPECT_LE(std::abs(off[i]), i < 3 ? 10 : 5);
        for (const projectile* s : f.shots()) EXPECT_EQ(s->creator, noone);
    }
    EXPECT_EQ(f.p.wkick, 3);
}

TEST(EnergyWeapons, BeamsAndChainsAreLaidInTheFrameOfTheShot) {
    Firing laser(weapon::laser_pistol);
    laser.fire();
    const auto beams = all<Laser>(laser.w);
    ASSERT_EQ(beams.size(), 1u);
    // No frame has run since the pull, so the beam instance already stands at the far end of its
    // trace.
    EXPECT_GT(point_distance(laser.p.x, laser.p.y, beams[0]->x, beams[0]->y), 300) << "traced at once in open room";
    EXPECT_EQ(laser.plays(195), 1);

    Firing brain(weapon::laser_pistol);
    brain.take(mutation::laser_brain);
    brain.fire();
    EXPECT_EQ(brain.plays(187), 1) << "LASER BRAIN's own sound";

    Firing chain(weapon::lightning_pistol);
    chain.fire();
    const auto segments = all<Lightning>(chain.w);
    EXPECT_EQ(segments.size(), 14u);
    // Exactly one of the 14 segments is hidden; the other 13 are drawn.
    EXPECT_EQ(std::count_if(segments.begin(), segments.end(), [](const Lightning* s) { return !s->visible; }), 1);
    ASSERT_EQ(chain.w.count<LightningSpawn>(), 1);
    // At the first segment as laid: its end, at most 12 px out.
    const LightningSpawn& flash = *chain.w.first<LightningSpawn>();
    EXPECT_LE(point_distance(flash.x, flash.y, chain.p.x, chain.p.y), 12);

    Firing wide(weapon::lightning_shotgun, 0.5);
    for (int pull = 0; pull < 10; ++pull) {
        // fire() does not clear these flashes, so those of the last pull would be counted again:
        // 16 instead of 8 on the second.
        wide.w.destroy_all(LightningSpawn::static_type(), false);
        wide.fire();
        EXPECT_EQ(wide.w.count<LightningSpawn>(), 8);
        // Each flash takes its first segment's angle, which wobbles by up to 15.
        wide.w.with<LightningSpawn>([&](LightningSpawn& s) {
            // With accuracy 0.5 the chains lean from -30 to 60 degrees, and the wobble widens that
            // to -45 to 75.
            const double off = angle_difference(s.image_angle, kAim);
            EXPECT_GE(off, -60 * 0.5 - 15);
            EXPECT_LE(off, 120 * 0.5 + 15);
        });
    }
}

TEST(EnergyWeapons, ChargedCannonsWaitBeforeTheirFirstDischarge) {
    for (const bool brain : {false, true}) {
        Firing f(weapon::laser_cannon);
        if (brain) f.take(mutation::laser_brain);
        f.fire();
        const auto cannons = all<LaserCannon>(f.w);
        ASSERT_EQ(cannons.size(), 1u);
        EXPECT_EQ(cannons[0]->ammo, brain ? 5 : 3);
        // Read before any frame runs, so the alarm still holds its full starting value and no beam
        // exists yet. LASER BRAIN adds shots, 5 for 3, but does not change the wait.
        EXPECT_EQ(cannons[0]->alarm_[0], 10);
        EXPECT_FALSE(f.w.exists<Laser>());
    }
    Firing ion(weapon::ion_cannon);
    ion.fire();
    const auto bursts = all<IonBurst>(ion.w);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->alarm_[0], 30);
    EXPECT_EQ(bursts[0]->hit_id, ion.p.spr_idle);
    EXPECT_EQ(ion.cam.shake, 6);
    EXPECT_EQ(ion.p.wkick, 3);
}

TEST(StreamWeapons, OneSoundHolderServesAWholeStream) {
    Firing f(weapon::flamethrower);
    f.fire();
    f.frame();
    // The second pull calls scrFire directly: fire() would first wipe what the stream has in the
    // air, and the point is two bursts alive at once sharing a single sound holder.
    scrFire(f.p, f.p.wep, 1);
    EXPECT_EQ(f.w.count<FlameSound>(), 1);
    EXPECT_EQ(f.w.count<FlameBurst>(), 2);
    EXPECT_TRUE(f.w.exists<Flame>()) << "the first volley leaves with the trigger";
}

TEST(BoltWeapons, TheSeekerPistolSoundsOncePerSeeker) {
    Firing f(weapon::seeker_pistol);
    f.fire();
    // Two seekers leave in one pull and the sound is played for each, so the count is 2, unlike
    // the single sound of the guns that fire several pellets.
    EXPECT_EQ(f.plays(685), 2);
    EXPECT_EQ(all<Seeker>(f.w).size(), 2u);
}

} // namespace
} // namespace hvx::test

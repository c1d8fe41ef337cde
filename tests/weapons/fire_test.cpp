// scrFire: the shared steps in their order, and every bullet weapon's block
// as the bullet table gives it (written from the table, not the code).
#include "projectiles/shot_world.h"

#include "engine/gmath.h"
#include "player/player_kinds.h"
#include "projectiles/bullets.h"
#include "projectiles/bursts.h"
#include "projectiles/enemy_shots.h"
#include "render/back_cont.h"
#include "render/overlay_kinds.h"
#include "weapons/fire.h"
#include "weapons/weapon_names.h"
#include "world/effect_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hvx::test {
namespace {

// Pulls the trigger through scrFire and compares what the world then holds with rows written out
// by hand. Firing supplies a player and a camera; its fire() clears old shots, casings and
// spawners, resets recoil and refills ammunition, so a pull can be judged alone. Tests that need
// state to survive, such as camera values or low ammunition, call scrFire directly. Spawned
// volleys leave as frames are stepped with frame(). Directions are measured against this one aim,
// and sound counts grow over a Firing's life.
constexpr double kAim = 30;

// Both ends are allowed, apart from a rounding margin, and equal ends mean a fixed value: {16, 16}
// is a speed of exactly 16.
struct Range {
    double lo, hi;
};

// A player aiming at kAim with every ammunition plentiful, and a camera.
struct Firing : ShotWorld {
    // Both refer to instances living in the world of the base ShotWorld. The base is constructed
    // first, so w is ready when the constructor binds them.
    Player& p;
    BackCont& cam;
    // accuracy is the factor that spreads are multiplied by, so a smaller value shoots straighter
    // and 1 gives the table's own angles.
    explicit Firing(WeaponId wep, double accuracy = 1)
        : p(player(10000, 10000)), cam(*w.create<BackCont>(0, 0)) {
        p.wep = wep;
        p.gunangle = kAim;
        p.accuracy = accuracy;
    }
    // One pull of the trigger on a clean slate.
    void fire(double pay = 1) {
        w.destroy_all(projectile::static_type(), false);
        w.destroy_all(Shell::static_type(), false);
        // A spawner left from the last pull would go on firing into the next one, so the four
        // burst kinds go as well.
        for (const TypeInfo* t : {&Burst::static_type(), &HeavyBurst::static_type(), &ROVUBurst::static_type(),
                                  &ProjectileBurst::static_type()})
            w.destroy_all(*t, false);
        // Zeroed so that the values read after the pull are the whole push, shake and kick of that
        // pull and not a sum.
        cam.viewx2 = cam.viewy2 = cam.shake = 0;
        p.speed = 0;
        p.wkick = 0;
        // Refilled on every call, so long loops never run dry. Slots 0 and 1 get 999 and the
        // others 99, and the cost checks count down from these numbers. Race, mutations, reload
        // and sounds are left as they were.
        p.ammo = {999, 999, 99, 99, 99, 99};
        scrFire(p, p.wep, pay);
    }
    // Collects every kind derived from projectile. The pointers are good until the next fire(),
    // which destroys what they point at.
    std::vector<projectile*> shots() {
        std::vector<projectile*> out;
        w.with<projectile>([&](projectile& s) { out.push_back(&s); });
        return out;
    }
    std::vector<Instance*> casings() {
        std::vector<Instance*> out;
        w.with<Shell>([&](Shell& s) { out.push_back(&s); });
        return out;
    }
};

// Gives a table row a plain function pointer standing for a type. The tests call it and compare
// the address of the record with the shot's own object_type().
template <class T> const TypeInfo& kind() { return T::static_type(); }

// The direct-fire rows of the bullet table.
struct GunCase {
    // One gun and all that a pull of it must show. fixed holds an angle per shot, so its size is
    // also the shot count. Those angles are scaled by accuracy like the spread: the triple
    // machinegun's 15 ± 3 becomes 6 ± 1.2 at accuracy 0.4.
    WeaponId id;
    double snd;
    int casings;
    // Largest deviation of a casing from its throwing direction. Unlike the shots' spread it does
    // not scale with accuracy.
    double casing_spread;
    Range casing_speed;
    const TypeInfo& (*shot)();
    std::vector<double> fixed; // one per shot
    double spread;             // ± around each, times accuracy
    Range speed;
    // creator false means the shots carry noone as their creator; angle false means image_angle
    // stays 0 instead of following the direction.
    bool creator, angle;
    // back is the player's speed and push the view's shift, both directed against the aim; shake
    // and kick are compared as they stand.
    double back, push, shake, kick;
};

const std::vector<GunCase>& gun_cases() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<GunCase> cases = {
        {weapon::revolver, 147, 1, 25, {2, 4}, &kind<Bullet1>, {0}, 4, {16, 16}, true, true, 0, 6, 4, 2},
        {weapon::triple_machinegun, 1000, 3, 35, {2, 4}, &kind<Bullet1>, {0, 15, -15}, 3, {16, 16}, true, true, 0, 8, 4, 6},
        {weapon::machinegun, 131, 1, 25, {2, 4}, &kind<Bullet1>, {0}, 6, {16, 16}, true, true, 0, 6, 3, 2},
        {weapon::minigun, 180, 1, 40, {3, 5}, &kind<Bullet1>, {0}, 13, {16, 16}, true, true, 0.6, 7, 4, 4},
        {weapon::smg, 147, 1, 30, {2, 4}, &kind<Bullet1>, {0}, 16, {16, 16}, true, true, 0, 6, 3, 2},
        {weapon::golden_revolver, 523, 1, 25, {2, 4}, &kind<Bullet1>, {0}, 4, {16, 16}, true, true, 0, 8, 5, 4},
        {weapon::golden_machinegun, 101, 1, 25, {2, 4}, &kind<Bullet1>, {0}, 4, {16, 16}, true, true, 0, 8, 4, 4},
        {weapon::quadruple_machinegun, 1000, 4, 35, {4, 7}, &kind<Bullet1>, {6, -6, 18, -18}, 3, {16, 16}, true, true, 0, 10, 6, 8},
        {weapon::rusty_revolver, 605, 1, 25, {2, 4}, &kind<Bullet1>, {0}, 0, {16, 16}, true, true, 0, 8, 5, 4},
        {weapon::smart_gun, 1008, 1, 25, {2, 4}, &kind<Bullet1>, {0}, 2, {16, 16}, true, true, 0, 6, 4, 4},
        // POP GUN's recoil goes through weapon_post: shake 2 times the option, no push.
        {weapon::pop_gun, 1047, 1, 40, {3, 5}, &kind<Bullet2>, {0}, 4, {16, 16}, false, false, 0, 0, 2, 4},
        {weapon::double_minigun, 180, 2, 40, {3, 5}, &kind<Bullet1>, {0, 0}, 20, {16, 16}, false, true, 1, 0, 0, 4},
        {weapon::ultra_revolver, 50, 1, 25, {2, 4}, &kind<UltraBullet>, {0}, 4, {18, 18}, true, true, 0, 6, 4, 2},
        {weapon::heavy_revolver, 1006, 1, 25, {2, 4}, &kind<HeavyBullet>, {0}, 4, {16, 16}, true, true, 0, 6, 4, 4},
        {weapon::heavy_machinegun, 1002, 1, 25, {2, 4}, &kind<HeavyBullet>, {0}, 5, {16, 16}, true, true, 0, 6, 4, 4},
        {weapon::bouncer_smg, 724, 0, 0, {0, 0}, &kind<BouncerBullet>, {0}, 10, {6, 6}, true, true, 0, 0, 0, 3},
        {weapon::bouncer_shotgun, 726, 0, 0, {0, 0}, &kind<BouncerBullet>, {-45, -30, -15, 0, 15, 30, 45}, 0, {6, 6}, true, true, 0, 0, 0, 6},
        {weapon::frog_pistol, 802, 0, 0, {0, 0}, &kind<EnemyBullet2>, {0, 0, 0}, 6, {10, 14}, false, true, 0, 4, 4, 2},
        {weapon::golden_frog_pistol, 802, 0, 0, {0, 0}, &kind<EnemyBullet2>, {0, 0, 0}, 6, {10, 14}, false, true, 0, 4, 4, 2},
    };
    return cases;
}

TEST(BulletWeapons, EveryDirectFireRowFiresAsTheTableSays) {
    constexpr int kPulls = 60;
    for (const GunCase& c : gun_cases()) {
        // The second accuracy proves that angles and spreads are scaled; at 1 a missing factor
        // would go unseen.
        for (const double accuracy : {1.0, 0.4}) {
            Firing f(c.id, accuracy);
            SCOPED_TRACE(std::string(weapon_row(c.id)->wep_name) + " at accuracy " + std::to_string(accuracy));
            // Largest deviation over all pulls, used after the loop to show that the spread is not
            // just small enough but really there.
            double widest = 0;
            for (int pull = 0; pull < kPulls; ++pull) {
                // Sounds pile up over the 60 pulls, so one pull is measured as a difference of
                // one.
                const int sounds = f.plays(c.snd);
                f.fire();
                EXPECT_EQ(f.plays(c.snd), sounds + 1);
                const auto shots = f.shots();
                // Has to hold before the loop, which looks up c.fixed by shot number.
                ASSERT_EQ(shots.size(), c.fixed.size());
                for (std::size_t i = 0; i < shots.size(); ++i) {
                    const projectile& s = *shots[i];
                    ASSERT_EQ(&s.object_type(), &c.shot());
                    const double off = angle_difference(s.direction, kAim + c.fixed[i] * accuracy);
                    EXPECT_LE(std::abs(off), c.spread * accuracy + 1e-9);
                    widest = std::max(widest, std::abs(off));
                    // Motion is kept as components: the speed comes back within a rounding.
                    EXPECT_GE(s.speed, c.speed.lo - 1e-9);
                    EXPECT_LE(s.speed, c.speed.hi + 1e-9);
                    EXPECT_EQ(s.team, f.p.team);
                    EXPECT_EQ(s.creator, c.creator ? f.p.id : noone);
                    if (c.angle) {
                        EXPECT_NEAR(angle_difference(s.image_angle, s.direction), 0, 1e-9);
                    } else {
                        EXPECT_EQ(s.image_angle, 0);
                    }
                    EXPECT_EQ(s.x, f.p.x);
                }
                const auto casings = f.casings();
                ASSERT_EQ(casings.size(), static_cast<std::size_t>(c.casings));
                for (const Instance* s : casings) {
                    // Casings fly 100 degrees off the aim, on the side given by the sign of right:
                    // 130 degrees for 1, -70 for -1.
                    EXPECT_LE(std::abs(angle_difference(s->direction, kAim + 100 * f.p.right)), c.casing_spread);
                    EXPECT_GE(s->speed, c.casing_speed.lo - 1e-9);
                    EXPECT_LT(s->speed, c.casing_speed.hi + 1e-9);
                }
                EXPECT_NEAR(point_distance(0, 0, f.cam.viewx2, f.cam.viewy2), c.push, 1e-9);
                // With no push the offset is the zero vector, which has no direction to compare.
                // The same reason guards the check of the player's direction below.
                if (c.push > 0) {
                    EXPECT_NEAR(angle_difference(point_direction(0, 0, f.cam.viewx2, f.cam.viewy2), kAim + 180), 0, 1e-9);
                }
                EXPECT_EQ(f.cam.shake, c.shake);
                EXPECT_EQ(f.p.wkick, c.kick);
                EXPECT_NEAR(f.p.speed, c.back, 1e-9);
                if (c.back > 0) {
                    EXPECT_NEAR(angle_difference(f.p.direction, kAim + 180), 0, 1e-9);
                }
            }
            // Sixty pulls must reach past 70% of the allowed spread: for the revolver 2.8 of 4
            // degrees, or 1.12 of 1.6 at accuracy 0.4. Rows without spread must hit their centre
            // exactly.
            if (c.spread > 0) EXPECT_GT(widest, 0.7 * c.spread * accuracy) << "the spread is used";
            else EXPECT_EQ(widest, 0);
        }
    }
}

// The rifles hand their volleys to a spawner; bullets by frame after the pull.
TEST(BulletWeapons, SpawnerRiflesFireTheirVolleysOnTheirFrames) {
    struct Case {
        WeaponId id;
        const TypeInfo& (*shot)();
        // Frame 0 is the pull itself, before any step. The assault rifle's {0, 2, 4} is one shot
        // at once and two more at two-frame gaps, while the pop rifle's {3, 5, 7} leaves nothing
        // on the pull.
        std::vector<int> frames; // frames after the pull with a shot
        const char* sprite;      // the shots' look; nullptr their own
        double block_sound;      // played by the block itself; -1 none
        double volley_sound;
    };
    const Case cases[] = {
        {weapon::assault_rifle, &kind<Bullet1>, {0, 2, 4}, nullptr, -1, 131},
        {weapon::golden_assault_rifle, &kind<Bullet1>, {0, 2, 4}, nullptr, -1, 131},
        {weapon::hyper_rifle, &kind<Bullet1>, {0, 1, 2, 3, 4, 5}, nullptr, 1003, 131},
        {weapon::rogue_rifle, &kind<Bullet1>, {0, 2}, "sprROVUBullet", -1, 740},
        {weapon::heavy_assault_rifle, &kind<HeavyBullet>, {0, 2, 4}, nullptr, 72, 131},
        {weapon::pop_rifle, &kind<Bullet2>, {3, 5, 7}, nullptr, -1, 1047},
    };
    for (const Case& c : cases) {
        Firing f(c.id);
        SCOPED_TRACE(std::string(weapon_row(c.id)->wep_name));
        // The player's step aims along the input record's fire direction.
        double& aim = game(f.w)._KeyCont.dir_fire[0];
        // aim is a reference into the input record, so writing it steers the player. It starts
        // equal to gunangle, so the first volley and the input agree.
        aim = kAim;
        f.fire();
        if (c.block_sound >= 0) {
            EXPECT_EQ(f.plays(c.block_sound), 1);
        }
        std::vector<int> seen;
        std::size_t before = 0;
        double held = f.p.gunangle; // the aim the next volleys read
        for (int frame = 0; frame <= 10; ++frame) {
            // The aim turns between volleys; each shot follows the aim of its
            // moment: volleys leave on the spawner's alarm, before the
            // player's step takes the new aim, so along the one held then.
            const auto shots = f.shots();
            // Shots found earlier are skipped by index. This needs the list to stay in creation
            // order and no shot to vanish during the eleven rounds, which is why the room is left
            // empty.
            for (std::size_t i = before; i < shots.size(); ++i) {
                seen.push_back(frame);
                ASSERT_EQ(&shots[i]->object_type(), &c.shot());
                EXPECT_LE(std::abs(angle_difference(shots[i]->direction, held)), 2 + 1e-9);
                EXPECT_EQ(shots[i]->creator, f.p.id);
                EXPECT_EQ(shots[i]->team, f.p.team);
                if (c.sprite) {
                    EXPECT_EQ(shots[i]->sprite_index, f.sprite(c.sprite));
                }
            }
            before = shots.size();
            // Must be read before the step. In round 0 held is 30 and the input turns to 50; a
            // shot found in round 1 left along 30, one found in round 2 along 50.
            held = f.p.gunangle;
            aim += 20;
            f.frame();
            // Eleven turns of 20 take the aim from 30 to 250, still below 360, so plain equality
            // works without wrapping.
            EXPECT_EQ(f.p.gunangle, aim) << "the step took the new aim";
        }
        EXPECT_EQ(seen, c.frames);
        // Each volley here is one shot with one sound, so the number of frames is also the number
        // of plays.
        EXPECT_EQ(f.plays(c.volley_sound), static_cast<int>(c.frames.size()));
        EXPECT_EQ(f.w.count<Burst>() + f.w.count<HeavyBurst>() + f.w.count<ROVUBurst>() + f.w.count<ProjectileBurst>(), 0)
            << "the spawner ends with its last volley";
    }
}

TEST(BulletWeapons, ABurstWhoseFirerDiesFiresNothingMoreAndStillEnds) {
    Firing f(weapon::hyper_rifle);
    f.fire();
    f.frame();
    // The hyper rifle fires one shot a frame: one with the pull and one in the frame just run,
    // leaving four of its six.
    ASSERT_EQ(f.shots().size(), 2u);
    // The id is kept, not the pointer, because the spawner is gone by the time the wait ends.
    const InstId spawner = f.w.first<Burst>()->id;
    f.p.instance_destroy();
    // The burst still counts down its four remaining volleys, a frame each, but without a firer
    // they produce no shots.
    EXPECT_EQ(f.until_gone(spawner), 4);
    EXPECT_EQ(f.shots().size(), 2u);
}

TEST(BulletWeapons, AProjectileBurstLeftAloneFillsItsDefaults) {
    ShotWorld sw;
    Player& p = sw.player(10000, 10000);
    // Created bare, with none of the fields a weapon would set, so what comes out shows the
    // defaults: Bullet1 shots of team::all credited to the player.
    sw.w.create<ProjectileBurst>(p.x, p.y);
    std::vector<long> frames;
    for (long frame = 1; frame <= 10; ++frame) {
        sw.frame();
        sw.w.with<Bullet1>([&](Bullet1& b) {
            if (b.speed != 16) return;
            EXPECT_EQ(b.team, team::all);
            EXPECT_EQ(b.creator, p.id);
            frames.push_back(frame);
            // Nothing clears the bullets between frames, so a counted one is marked by a speed
            // other than 16 and the check above passes over it next time.
            b.speed = 15.5; // counted
        });
    }
    EXPECT_EQ(frames, (std::vector<long>{3, 6})) << "ammo 3 less the creation tick, 3 frames apart";
}

TEST(BulletWeapons, SmartGunTurnsToTheNearestEnemyThroughWalls) {
    Firing f(weapon::smart_gun);
    f.fire();
    EXPECT_EQ(f.p.gunangle, kAim) << "no enemy: the aim stays";
    // The wall stands between the player and the nearer bandit, 100 px away against 300 for the
    // other. A search that needed a clear line would turn to the farther one.
    f.w.create<Wall>(10040, 10000 - 8);
    f.bandit(10100, 10000);
    f.bandit(10000, 10300);
    f.fire();
    EXPECT_EQ(f.p.gunangle, 0);
    // The shot must follow the new aim of 0, within the gun's 2 degrees, so the turn happens
    // before the bullet is made.
    EXPECT_LE(std::abs(angle_difference(f.shots().front()->direction, 0)), 2);
}

TEST(BulletWeapons, DogSpinAttackLeavesTheSpinAndNoRecoil) {
    Firing f(weapon::dog_spin_attack);
    f.fire();
    const DogSpinAttack* d = f.w.first<DogSpinAttack>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ammo, 15);
    EXPECT_EQ(d->team, f.p.team);
    EXPECT_EQ(d->creator, f.p.id);
    EXPECT_EQ(f.plays(218), 1);
    EXPECT_EQ(f.cam.viewx2, 0);
    EXPECT_EQ(f.cam.shake, 0);
    EXPECT_EQ(f.p.wkick, 0);
}

TEST(BulletWeapons, TheEmptyHandAndTheDogMissileCostAndReloadOnly) {
    for (const WeaponId id : {weapon::none, weapon::dog_missile}) {
        Firing f(id);
        // Counted before the pull. In a fresh world fire() has nothing to clear, so an unchanged
        // total means the pull created nothing.
        const std::size_t before = f.w.instance_count_total();
        const std::size_t plays = f.audio.events().size();
        f.fire();
        EXPECT_EQ(f.p.reload, 1);
        EXPECT_EQ(f.p.can_shoot, 0);
        EXPECT_EQ(f.w.instance_count_total(), before);
        EXPECT_EQ(f.audio.events().size(), plays);
        // The slot comes from the weapon's row. Either way one unit is paid, from the 999 or the
        // 99 that fire() put there.
        EXPECT_EQ(f.p.ammo[static_cast<std::size_t>(weapon_row(id)->wep_type)], id == weapon::none ? 999 - 1 : 99 - 1);
    }
}

// Step 5: who pays what, for free ammunition, the pay flag and the rads.
TEST(FireRoutine, PaysByFreeAmmunitionPayFlagAndRads) {
    // infammo above 0 spares both ammunition and rads, but just while pay is 1. Row one pays 999 -
    // 2 = 997 and 10 - 4 = 6; row two keeps 999 and 10; row three has infammo 30 but pay 0 and
    // pays in full.
    struct Case {
        double infammo, pay, rad;
        double ammo_after, rad_after;
    };
    // ULTRA REVOLVER: 2 bullets and 4 rads a shot.
    const Case cases[] = {
        {0, 1, 10, 997, 6}, {30, 1, 10, 999, 10}, {30, 0, 10, 997, 6}, {0, 0, 10, 997, 6},
        {0, 1, 3, 997, 3},  // too few rads: none taken, the shot happens
        {30, 1, 3, 999, 3},
    };
    for (const Case& c : cases) {
        Firing f(weapon::ultra_revolver);
        f.run().rad = c.rad;
        f.p.infammo = c.infammo;
        f.fire(c.pay);
        SCOPED_TRACE("infammo " + std::to_string(c.infammo) + " pay " + std::to_string(c.pay) + " rad " +
                     std::to_string(c.rad));
        EXPECT_EQ(f.p.ammo[1], c.ammo_after);
        EXPECT_EQ(f.run().rad, c.rad_after);
        EXPECT_EQ(f.shots().size(), 1u);
        // Reload and the low ammo mark are set the same way however the shot was paid for.
        EXPECT_EQ(f.p.reload, 4);
        EXPECT_EQ(f.p.drawempty, 10);
    }
}

TEST(FireRoutine, OnlyTheLocalPlayersShotsMoveTheLocalCamera) {
    Firing f(weapon::revolver);
    f.p.index = 1; // a remote co-op player
    // Nonzero values, so a camera left alone can be told from one reset to zero. For the same
    // reason the pulls below call scrFire and not fire(), which would zero them, and ammunition is
    // set by hand.
    f.cam.viewx2 = 3, f.cam.viewy2 = -2, f.cam.shake = 5;
    f.p.ammo[1] = 10;
    scrFire(f.p, weapon::revolver, 1);
    EXPECT_EQ(f.cam.viewx2, 3);
    EXPECT_EQ(f.cam.viewy2, -2);
    EXPECT_EQ(f.cam.shake, 5);
    EXPECT_EQ(f.shots().size(), 1u) << "it still fires";

    // A burst's later volleys are not the firing routine's: they move it.
    f.p.wep = weapon::assault_rifle;
    scrFire(f.p, weapon::assault_rifle, 1);
    EXPECT_EQ(f.cam.shake, 5);
    // Two steps reach the rifle's second volley, on frame 2, but not its third on frame 4, so the
    // shake grows by one volley's 3.
    f.frame(2);
    EXPECT_EQ(f.cam.shake, 5 + 3);
}

TEST(FireRoutine, MeleeWeaponsLeaveTheLowAmmoMarkAndSwingInTheFloodedArea) {
    Firing f(weapon::wrench);
    f.run().area = area::oasis;
    // A gun sets this mark to 10 when it fires; starting from 0 shows that a swing does not touch
    // it.
    f.p.drawempty = 0;
    f.fire();
    EXPECT_EQ(f.p.drawempty, 0);
    EXPECT_EQ(f.plays(689), 1);
    EXPECT_EQ(f.p.reload, 22);
}

TEST(FireRoutine, LaserBrainSparksOnePerEnergySpent) {
    Firing f(weapon::plasma_cannon);
    f.take(mutation::laser_brain);
    // The sparks take a depth one below the player's, so -5 has to give -6; a value other than 0
    // shows that it is derived from the player.
    f.p.depth = -5;
    f.fire();
    int n = 0;
    f.w.with<AnimParticle>([&](AnimParticle& a) {
        ++n;
        EXPECT_EQ(a.creator, f.p.id);
        EXPECT_EQ(a.depth, -6);
        EXPECT_EQ(a.sprite_index, f.sprite("sprLaserBrain"));
        EXPECT_GT(a.image_speed, 0.3);
        EXPECT_LE(a.image_speed, 0.4);
    });
    // The plasma cannon spends 8 energy, hence 8 sparks.
    EXPECT_EQ(n, 8);
    // fire() leaves these particles alone, so they are removed by hand before the revolver's pull
    // is counted.
    f.w.destroy_all(AnimParticle::static_type(), false);
    f.p.wep = weapon::revolver;
    f.fire();
    EXPECT_EQ(f.w.count<AnimParticle>(), 0) << "not for other types";
}

// STEROIDS with HALVORAX BUTT: now and then a shot refills the other hand's
// type; an overflow ends at the maximum and says so.
TEST(FireRoutine, SteroidsRefillsTheOtherWeaponsType) {
    Firing f(weapon::revolver);
    f.p.race = character::steroids;
    f.p.bwep = weapon::shotgun;
    f.p.bcan_shoot = 0; // the other hand reloading: the second draw passes
    f.take(mutation::halvorax_butt);
    bool refilled = false;
    // The refill is a matter of chance, so the loop pulls until it happens and gives up after 3000
    // tries.
    for (int i = 0; i < 3000 && !refilled; ++i) {
        f.p.ammo[1] = 999;
        // Set again before each pull, and scrFire is called directly because fire() would put 99
        // here. With room for one unit, a larger refill must be cut to 55.
        f.p.ammo[2] = 54; // one below the maximum of 55
        scrFire(f.p, weapon::revolver, 1);
        refilled = f.p.ammo[2] != 54;
    }
    ASSERT_TRUE(refilled);
    EXPECT_EQ(f.p.ammo[2], 55);
    const PopupText* t = nullptr;
    f.w.with<PopupText>([&](PopupText& p) { t = &p; });
    // Guards the read of the text below: without a popup t would still be null.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mytext, "MAX SHELLS");

    // Without the mutation the other hand never fills.
    Firing plain(weapon::revolver);
    plain.p.race = character::steroids;
    plain.p.bwep = weapon::shotgun;
    plain.p.bcan_shoot = 0;
    for (int i = 0; i < 500; ++i) {
        plain.fire();
        // fire() puts 99 here before each pull and the revolver draws on slot 1, so any change
        // would have to come from a refill.
        EXPECT_EQ(plain.p.ammo[2], 99);
    }
}

} // namespace
} // namespace hvx::test

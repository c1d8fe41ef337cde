// Every character's ability driven by the special input through the real
// player step, and the edge cases of their costs and odds.
#include "enemies/kinds.h"
#include "play_fixture.h"
#include "player/ability_objects.h"
#include "player/allies.h"
#include "projectiles/blasts.h"
#include "projectiles/bullets.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/effects.h"
#include "world/fx.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <functional>

namespace hvx::test {
namespace {

struct Power {
    CharacterId race;
    // Runs after the two settling steps and before the press, so what it sets is what the ability
    // sees. May be null, which the loop tests, since calling an empty std::function throws.
    std::function<void(PlayWorld&, Player&)> before;
    int held; // frames the special input is held
    std::function<void(PlayWorld&, Player&)> check;
};

TEST(Abilities, EachCharacterActsOnTheSpecialInput) {
    const Power powers[] = {
        {character::fish, nullptr, 1, [](PlayWorld&, Player& p) { EXPECT_EQ(p.roll, 1); }},
        {character::crystal, nullptr, 1,
         [](PlayWorld& pw, Player& p) {
             // A fatal assertion in a lambda leaves just the lambda: it keeps the next line from
             // using a missing shield, and the loop goes on to the next character.
             ASSERT_TRUE(pw.w.exists<CrystalShield>());
             EXPECT_EQ(pw.w.first<CrystalShield>()->creator, p.id);
         }},
        {character::eyes, [](PlayWorld& pw, Player& p) { pw.w.create<Rad>(p.x + 50, p.y); }, 1,
         [](PlayWorld& pw, Player& p) { EXPECT_EQ(pw.w.first<Rad>()->x, p.x + 49); }},
        {character::melting,
         [](PlayWorld& pw, Player& p) {
             pw.w.create<Corpse>(p.x + 40, p.y)->image_speed = 0;
             // The alarm is put 100 steps off, far past the one-frame press, so it cannot come due
             // inside this row.
             pw.w.create<Bandit>(p.x + 150, p.y)->alarm_[1] = 100;
         },
         1,
         [](PlayWorld& pw, Player&) {
             EXPECT_FALSE(pw.w.exists<Corpse>());
             EXPECT_TRUE(pw.w.exists<MeatExplosion>());
         }},
        {character::plant, nullptr, 1, [](PlayWorld& pw, Player&) { EXPECT_TRUE(pw.w.exists<TangleSeed>()); }},
        {character::robot, [](PlayWorld&, Player& p) { p.bwep = weapon::shotgun; }, 1,
         [](PlayWorld& pw, Player& p) {
             // The revolver in hand is what gets eaten; the shotgun then moves up from the second
             // slot.
             EXPECT_EQ(p.wep, weapon::shotgun);
             EXPECT_EQ(p.bwep, 0) << "the eaten weapon is gone";
             EXPECT_TRUE(pw.w.exists<RobotEat>());
         }},
        {character::chicken, nullptr, 1,
         [](PlayWorld& pw, Player& p) {
             ASSERT_TRUE(pw.w.exists<WepPickup>());
             EXPECT_EQ(pw.w.first<WepPickup>()->creator, p.id);
             EXPECT_EQ(p.wep, 0);
         }},
        {character::rebel, [](PlayWorld&, Player& p) { p.hp = 8; }, 1,
         [](PlayWorld& pw, Player& p) {
             EXPECT_EQ(pw.w.count<Ally>(), 1);
             EXPECT_EQ(p.hp, 7);
         }},
        {character::horror, [](PlayWorld& pw, Player&) { pw.gc->rad = 50; }, 1,
         [](PlayWorld& pw, Player&) {
             EXPECT_EQ(pw.w.count<HorrorBullet>(), 1);
             EXPECT_EQ(pw.gc->rad, 49);
         }},
        {character::viz_ozi, [](PlayWorld&, Player& p) { p.ammo[ammo_type::explosives] = 3; }, 1,
         [](PlayWorld& pw, Player& p) {
             // Three explosives make three missiles. The refusal test below starts with two, so
             // together they put the smallest sum that works at three.
             EXPECT_EQ(pw.w.count<BigDogMissile>(), 3);
             EXPECT_EQ(p.ammo[ammo_type::explosives], 0);
         }},
        {character::skeleton, [](PlayWorld&, Player& p) { p.ammo[1] = 0; }, 1,
         [](PlayWorld&, Player& p) {
             EXPECT_EQ(p.ammo[1], 0) << "the gamble works with no ammunition";
             // The reload proves that a shot was taken. Health is left unchecked, because the
             // gamble may cost some at random.
             EXPECT_GT(p.reload, 0);
         }},
    };
    for (const Power& c : powers) {
        SCOPED_TRACE(c.race);
        // A fresh world per row keeps one character's objects out of the next one's exists and
        // count checks.
        PlayWorld pw;
        pw.floor_at(10000, 10000);
        Player& p = pw.spawn(c.race);
        p.wep = weapon::revolver;
        pw.step(2);
        if (c.before) c.before(pw, p);
        pw.press(InputAction::special, c.held);
        c.check(pw, p);
    }
}

TEST(Abilities, RefusalsLeaveEverythingAsItWas) {
    {
        PlayWorld pw;
        Player& p = pw.spawn(character::chicken);
        p.curse = 1;
        pw.press(InputAction::special);
        EXPECT_FALSE(pw.w.exists<WepPickup>()) << "a cursed weapon is not thrown";
        EXPECT_EQ(p.wep, weapon::revolver);
    }
    {
        PlayWorld pw;
        Player& p = pw.spawn(character::viz_ozi);
        p.ammo[ammo_type::explosives] = 2;
        pw.press(InputAction::special);
        EXPECT_FALSE(pw.w.exists<BigDogMissile>());
    }
    {
        PlayWorld pw;
        Player& p = pw.spawn(character::robot);
        pw.press(InputAction::special);
        EXPECT_EQ(p.wep, weapon::revolver) << "nothing is eaten without a second weapon";
    }
}

TEST(Abilities, HorrorsBeamCostsMoreAsItGoesAndEndsWhenTheRadsDo) {
    PlayWorld pw;
    Player& p = pw.spawn(character::horror);
    pw.gc->level = 10, pw.gc->ultrapoints = 1; // no level-up takes the rads
    // Steps 2 to 34 at 2 rads and the last two at 3 make about 1 + 66 + 6 = 73 rads, so 500 cannot
    // run out inside the loop.
    pw.gc->rad = 500; // under the level-10 cap
    KeyCont& k = pw.keys();
    // Press and hold go up together; press is cleared after the first step while hold stays, as
    // with a real key kept down.
    k.press_spec[0] = k.hold_spec[0] = 1;
    std::vector<double> costs;
    int bullets_at_17 = 0;
    for (int step = 1; step <= 36; ++step) {
        const double before = pw.gc->rad;
        const int shots = pw.w.count<HorrorBullet>();
        pw.step();
        k.press_spec[0] = 0;
        costs.push_back(before - pw.gc->rad);
        if (step == 17) bullets_at_17 = pw.w.count<HorrorBullet>() - shots;
    }
    EXPECT_EQ(costs[0], 1);
    EXPECT_EQ(costs[1], 2);
    // The price is ceil(horrortime) + 1: horrortime 0 gives 1, up to 1 gives 2, and just above 1
    // gives 3. So it must pass 1 during the 34th step, between index 33 and index 34.
    EXPECT_EQ(costs[33], 2);
    EXPECT_EQ(costs[34], 3);
    EXPECT_EQ(bullets_at_17, 2);
    pw.gc->rad = std::ceil(p.horrortime) + 1; // exactly one step's cost
    pw.step();
    EXPECT_EQ(pw.gc->rad, 0);
    pw.step();
    EXPECT_EQ(p.horrortime, 0) << "too few rads end the beam";
}

TEST(Abilities, EyesPullsABigRadThreeTimesAsFar) {
    PlayWorld pw;
    Player& p = pw.spawn(character::eyes);
    Instance* small = pw.w.create<Rad>(p.x + 100, p.y);
    Instance* big = pw.w.create<BigRad>(p.x - 100, p.y);
    Instance* far = pw.w.create<Rad>(p.x + 300, p.y);
    pw.press(InputAction::special);
    // One step moves the small rad 1 px and the big one 3 px, both towards the player: 100 becomes
    // 99 on the right and -100 becomes -97 on the left.
    EXPECT_EQ(small->x, p.x + 99);
    EXPECT_EQ(big->x, p.x - 97);
    EXPECT_EQ(far->x, p.x + 300) << "outside the box";
}

TEST(Abilities, RobotEatingACursedWeaponCostsSevenHealth) {
    PlayWorld pw;
    Player& p = pw.spawn(character::robot);
    p.bwep = weapon::shotgun;
    p.curse = 1;
    p.hp = p.max_hp = 7; // so the drop is ammunition, not health
    pw.press(InputAction::special);
    EXPECT_LE(p.hp, 0) << "the next step handles the death";
    EXPECT_EQ(p.curse, 0);
}

TEST(Abilities, SkeletonLosesOnceInThirtyTwoWithARevolver) {
    PlayWorld pw;
    Player& p = pw.spawn(character::skeleton);
    int lost = 0;
    const int tries = 1600;
    for (int i = 0; i < tries; ++i) {
        // Health and reload are reset before each try, so a loss counts once and no try is refused
        // because the weapon is still reloading.
        p.hp = p.max_hp = 100;
        p.reload = 0, p.can_shoot = 1;
        pw.press(InputAction::special);
        lost += p.hp < 100;
    }
    // 1600 / 32 = 50 losses are expected with a standard deviation of about 7, so the accepted 30
    // to 70 spans nearly three deviations each way.
    EXPECT_NEAR(lost, tries / 32.0, 20);
}

} // namespace
} // namespace hvx::test

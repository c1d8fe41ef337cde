// Weapon choice for drops and chests on the seeded weapon stream: which ids
// a situation allows (written from the weapon table's tiers) and how many
// draws a choice takes.
#include "projectiles/shot_world.h"

#include "frontend/screen_kinds.h"
#include "run/run_globals.h"
#include "weapons/weapon_choice.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace hvx::test {
namespace {

using Ids = std::set<WeaponId>;
namespace wp = weapon;

// One setting for a choice: the run, the holder's hands and character, and what drops the weapon.
// bonus is not part of the world; the tests pass it to choose. allowed is listed by hand, so the
// expectation does not lean on the code under test.
struct Situation {
    const char* name = "";
    double hard = 0, hardmode = 0;
    double bonus = 0;
    bool chest = false, cursed = false;
    WeaponId wep = 0, bwep = 0;
    CharacterId race = character::fish;
    double ultra = 0;
    bool tutorial = false;
    Ids allowed;
};

// Builds the world a Situation describes and makes choices in it. Each test case gets its own, so
// neither the stream's position nor the holder's state leaks from one case to the next.
struct Chooser : ShotWorld {
    Instance* source = nullptr;
    // Stays null when the world is built without a player.
    Player* holder = nullptr;

    explicit Chooser(const Situation& s, bool with_player = true) {
        run().hard = s.hard;
        run_globals(w).hardmode = s.hardmode;
        if (with_player) {
            holder = &player(10000, 10000);
            holder->wep = s.wep;
            holder->bwep = s.bwep;
            holder->race = s.race;
            holder->ultra = s.ultra;
        }
        // cursed counts for chests alone; a bandit as the source ignores it.
        if (s.chest) {
            auto* c = w.create<WeaponChest>(10040, 10000);
            c->curse = s.cursed ? 1 : 0;
            source = c;
        } else {
            source = &bandit(10040, 10000);
        }
        if (s.tutorial) w.create<TutorialCont>(0, 0);
        // Set after everything is created, so whatever setup draws from this stream cannot shift
        // the choices. The fixed state makes each run of the tests see the same ids.
        game(w).rng.set_state(RngStream::Weapons, 12345);
    }
    // Runs one choice as a drop would, checks that the id returned is also the one written to the
    // pickup, then removes the pickup so that thousands of calls do not fill the world.
    WeaponId choose(double bonus) {
        auto* pick = w.create<WepPickup>(source->x, source->y);
        const WeaponId id = scrDecideWep(*pick, *source, bonus);
        EXPECT_EQ(pick->wep, id);
        pick->instance_destroy(false);
        return id;
    }
    // The raw draws of the stream from its present state, without choosing.
    RngStreams copy() const { return game(const_cast<World&>(w)).rng; }
};

// Adding 1 skips id 0, the empty hand. The usual results are 1 to 125; 126 comes up when the
// stream's new state is exactly 0, which a later test forces.
WeaponId raw(RngStreams& r) { return r.rng_random(RngStream::Weapons, 125) + 1; }

TEST(WeaponChoice, EachSituationGivesItsTiersAndOneDrawPerRejection) {
    // The ceiling is hard plus bonus. At hard 0 a drop with bonus 0 gets tier 0 alone, MACHINEGUN
    // and SHOTGUN, and a chest with bonus 1 adds tier 1: WRENCH, CROSSBOW and GRENADE LAUNCHER. In
    // hard mode the count starts at 13, so hard 13 is again a ceiling of 0.
    const Situation cases[] = {
        {"enemy drop on the first level", 0, 0, 0, false, false, 0, 0, character::fish, 0, false, {wp::machinegun, wp::shotgun}},
        {"weapon chest on the first level", 0, 0, 1, true, false, 0, 0, character::fish, 0, false,
         {wp::wrench, wp::machinegun, wp::shotgun, wp::crossbow, wp::grenade_launcher}},
        {"the held MACHINEGUN is not given", 0, 0, 0, false, false, wp::machinegun, 0, character::fish, 0, false, {wp::shotgun}},
        {"held in both hands it is", 0, 0, 0, false, false, wp::machinegun, wp::machinegun, character::fish, 0, false,
         {wp::machinegun, wp::shotgun}},
        {"STEROIDS may get what it holds", 0, 0, 0, false, false, wp::machinegun, 0, character::steroids, 0, false,
         {wp::machinegun, wp::shotgun}},
        {"a cursed chest on the first level", 0, 0, 3, true, true, 0, 0, character::fish, 0, false, {wp::smg, wp::disc_gun, wp::pop_gun}},
        {"the tutorial gives no melee or explosives", 0, 0, 1, true, false, 0, 0, character::fish, 0, true,
         {wp::machinegun, wp::shotgun, wp::crossbow}},
        {"hard mode's first level is the first level", 13, 1, 0, false, false, 0, 0, character::fish, 0, false,
         {wp::machinegun, wp::shotgun}},
    };
    for (const Situation& s : cases) {
        Chooser c(s);
        SCOPED_TRACE(s.name);
        Ids seen;
        for (int i = 0; i < 200; ++i) {
            // The copy is taken before the choice, so it can replay the same draws without moving
            // the world's stream. If the raw ids were 40, 7 and 5 on the first level, GOLDEN
            // WRENCH and GRENADE LAUNCHER would be rejected, SHOTGUN taken, and the stream would
            // stand three draws further on.
            RngStreams expect = c.copy();
            const WeaponId id = c.choose(s.bonus);
            seen.insert(id);
            // The first raw draw the situation allows, and the stream just past it.
            WeaponId first = raw(expect);
            while (!s.allowed.count(first)) first = raw(expect);
            ASSERT_EQ(id, first);
            // Equal states prove the count of draws: a choice that drew once more, or picked from
            // a filtered list, could give the right id and still fail here.
            ASSERT_EQ(game(c.w).rng.state(RngStream::Weapons), expect.state(RngStream::Weapons));
        }
        // Catches the opposite mistake too, an allowed id that does not come up in 200 choices.
        EXPECT_EQ(seen, s.allowed);
    }
}

TEST(WeaponChoice, TiersGrowWithTheRunAndTheCurse) {
    struct Case {
        const char* name;
        Situation s;
        double lo, hi;            // tiers that may come
        bool super_disc_possible; // SUPER DISC GUN, tier 11
    };
    Situation cursed;
    // The ceiling is 10 + 3 = 13, and the curse adds a floor of 3. The copy below differs in the
    // curse alone, so a change in the lowest tier or in SUPER DISC GUN is due to it.
    cursed.hard = 10, cursed.bonus = 3, cursed.chest = true, cursed.cursed = true;
    Situation plain = cursed;
    plain.cursed = false;
    Situation refined;
    // 10 + 1 for the chest + 1 for the ultra gives a ceiling of 12.
    refined.hard = 10, refined.bonus = 1, refined.chest = true, refined.race = character::robot, refined.ultra = 1;
    const Case cases[] = {
        {"a cursed chest at hard 10", cursed, 3, 13, true},
        {"an uncursed one", plain, 0, 13, false},
        {"REFINED TASTE: one more tier and a floor of 6", refined, 6, 12, false},
    };
    for (const Case& k : cases) {
        Chooser c(k.s);
        SCOPED_TRACE(k.name);
        bool super_disc = false;
        // Start values that the first tier seen replaces on both sides, whatever it is.
        double lowest = 99, highest = -1;
        for (int i = 0; i < 1500; ++i) {
            const WeaponId id = c.choose(k.s.bonus);
            const double tier = weapon_row(id)->wep_area;
            lowest = std::min(lowest, tier), highest = std::max(highest, tier);
            super_disc = super_disc || id == wp::super_disc_gun;
        }
        EXPECT_GE(lowest, k.lo);
        // The top tier has to turn up exactly, while the lowest is merely bounded, so the test
        // does not demand a hit on the floor itself.
        EXPECT_EQ(highest, k.hi);
        EXPECT_EQ(super_disc, k.super_disc_possible);
    }
}

TEST(WeaponChoice, GoldenNukeAndDiscOnlyInHardModeAndNoGunGunUnderTheCrownOfGuns) {
    for (const double hardmode : {0.0, 1.0}) {
        Situation s;
        s.hardmode = hardmode;
        // Hard mode counts a third of what lies above 13: (49 - 13) / 3 = 12. Both golden weapons
        // are tier 12, so the ceiling admits them in both passes and the mode alone decides.
        s.hard = hardmode != 0 ? 13 + 3 * 12 : 12; // a ceiling of 12 either way
        Chooser c(s);
        Ids seen;
        for (int i = 0; i < 3000; ++i) seen.insert(c.choose(0));
        const bool golden = seen.count(wp::golden_nuke_launcher) || seen.count(wp::golden_disc_gun);
        EXPECT_EQ(golden, hardmode != 0);
    }
    for (const CrownId crown : {crown::none, crown::guns}) {
        Situation s;
        // GUN GUN is tier 19, so a plain drop needs hard 19 to reach it.
        s.hard = 19;
        Chooser c(s);
        c.run().crown = crown;
        bool gun_gun = false;
        // Once it has been seen, the || skips the remaining choices. Under the crown all 3000 are
        // made.
        for (int i = 0; i < 3000; ++i) gun_gun = gun_gun || c.choose(0) == wp::gun_gun;
        EXPECT_EQ(gun_gun, crown != crown::guns);
    }
}

TEST(WeaponChoice, ChoiceThatCannotPassStillEnds) {
    // The holder takes both first-level drops: the holder rule yields.
    Situation both;
    // Barring both held weapons would leave nothing at hard 0, so the choice falls back to the
    // plain first-level pair, and the first of the two in the stream wins.
    both.wep = wp::machinegun, both.bwep = wp::shotgun;
    Chooser c(both);
    RngStreams expect = c.copy();
    const WeaponId id = c.choose(0);
    WeaponId first = raw(expect);
    while (first != wp::machinegun && first != wp::shotgun) first = raw(expect);
    EXPECT_EQ(id, first);

    // A ceiling below every tier (hard mode's counter below its start):
    // MACHINEGUN, for one draw.
    Situation none;
    // hard stays 0, so the ceiling is (0 - 13) / 3, about -4.3, lower than even tier -1. Drawing
    // until something fits would not end.
    none.hardmode = 1;
    Chooser n(none);
    RngStreams one = n.copy();
    raw(one);
    EXPECT_EQ(n.choose(0), wp::machinegun);
    EXPECT_EQ(game(n.w).rng.state(RngStream::Weapons), one.state(RngStream::Weapons));
}

TEST(WeaponChoice, WithoutPlayersAnyIdWithARowCanComeButNoneWithout) {
    Chooser c(Situation{}, false);
    // A state whose next state is exactly 0 would draw one past the last id.
    double st = (RngStreams::rng_m - RngStreams::rng_c) / RngStreams::rng_a;
    auto next_is_zero = [](double s) {
        return std::fmod(RngStreams::rng_a * s + RngStreams::rng_c, RngStreams::rng_m) == 0;
    };
    // The division above may be off by rounding, so the state is moved one representable number at
    // a time until the generator's own formula gives exactly 0.
    for (int i = 0; i < 64 && !next_is_zero(st); ++i) st = std::nextafter(st, 3.0);
    ASSERT_TRUE(next_is_zero(st));
    game(c.w).rng.set_state(RngStream::Weapons, st);
    RngStreams expect = c.copy();
    ASSERT_EQ(raw(expect), 126);
    const WeaponId id = c.choose(0);
    // 126 has no row and is thrown away. The copy has already made that draw, so its next one is
    // the id expected.
    EXPECT_EQ(id, raw(expect)) << "redrawn once";
    EXPECT_TRUE(weapon_exists(id));

    // Untested otherwise: ids never given at random come too.
    Ids seen;
    // With no player the tier test is skipped and a row is all an id needs, so REVOLVER can come
    // although its tier -1 keeps it out of ordinary drops.
    for (int i = 0; i < 3000; ++i) seen.insert(c.choose(0));
    EXPECT_TRUE(seen.count(wp::revolver)) << "tier -1";
    for (const WeaponId w : seen) EXPECT_TRUE(weapon_exists(w));
}

TEST(WeaponChoice, TheGoldChestGivesAGoldenWeaponNotInTheFirstPlayersHands) {
    struct Case {
        double loops;
        CharacterId run_race;
        Ids allowed;
    };
    const Case cases[] = {
        {0, character::fish, {wp::golden_wrench, wp::golden_crossbow, wp::golden_grenade_launcher, wp::golden_laser_pistol}},
        {0, character::steroids,
         {wp::golden_wrench, wp::golden_machinegun, wp::golden_shotgun, wp::golden_crossbow,
          wp::golden_grenade_launcher, wp::golden_laser_pistol}},
        {1, character::fish,
         {wp::golden_plasma_gun, wp::golden_slugger, wp::golden_splinter_gun, wp::golden_screwdriver,
          wp::golden_bazooka, wp::golden_assault_rifle}},
    };
    for (const Case& k : cases) {
        Situation s;
        // Both hands hold weapons from the first golden set, so they are missing from the first
        // list. STEROIDS may get them all the same.
        s.wep = wp::golden_machinegun, s.bwep = wp::golden_shotgun;
        Chooser c(s);
        c.run().loops = k.loops;
        // The character is set on the run and not on the holder, who stays FISH in each case: the
        // run's value is the one that lifts the rule about held weapons.
        c.run().race = k.run_race;
        Ids seen;
        for (int i = 0; i < 300; ++i) {
            auto* pick = c.w.create<WepPickup>(0, 0);
            scrDecideWepGold(*pick, 1);
            seen.insert(pick->wep);
            pick->instance_destroy(false);
        }
        EXPECT_EQ(seen, k.allowed) << "loops " << k.loops << " race " << k.run_race;
    }
    // No player: the pickup keeps what it had.
    Chooser none(Situation{}, false);
    auto* pick = none.w.create<WepPickup>(0, 0);
    scrDecideWepGold(*pick, 1);
    // REVOLVER is what a newly created pickup carries.
    EXPECT_EQ(pick->wep, wp::revolver);
}

} // namespace
} // namespace hvx::test

// The weapon pair: swapping, the empty and not-enough feedback, the recoil
// of weapon_post and which weapons Z.U. may pop.
#include "core/startup_harness.h"
#include "projectiles/shot_world.h"

#include "frontend/screen_kinds.h"
#include "render/back_cont.h"
#include "render/overlay_kinds.h"
#include "weapons/fire.h"
#include "weapons/weapon_names.h"

#include <gtest/gtest.h>

#include <string>

namespace hvx::test {
namespace {

// Sets a start state in which the two hands differ in every paired field but the angle, so a field
// the swap forgets keeps its old value and fails a check. The held weapon is ready (reload 0) and
// the spare one still has 7 to go. clicked and drawempty start at values the swap has to change.
void hold(Player& p, WeaponId wep, WeaponId bwep) {
    p.wep = wep, p.bwep = bwep;
    p.curse = 1, p.bcurse = 0;
    p.reload = 0, p.breload = 7;
    p.wkick = 2, p.bwkick = -3;
    p.wepflip = 1, p.bwepflip = -1;
    p.wepangle = 0, p.bwepangle = 0;
    p.can_shoot = 1, p.bcan_shoot = 0;
    p.clicked = 1;
    p.drawempty = 0;
}

TEST(WeaponSwap, ExchangesEveryPairAndDerivesReadiness) {
    ShotWorld sw;
    Player& p = sw.player(0, 0);
    hold(p, weapon::revolver, weapon::shotgun);
    scrSwapWeps(p);
    EXPECT_EQ(p.wep, weapon::shotgun);
    EXPECT_EQ(p.bwep, weapon::revolver);
    EXPECT_EQ(p.curse, 0);
    EXPECT_EQ(p.bcurse, 1);
    EXPECT_EQ(p.reload, 7);
    EXPECT_EQ(p.breload, 0);
    EXPECT_EQ(p.wkick, -3);
    EXPECT_EQ(p.bwkick, 2);
    EXPECT_EQ(p.wepflip, -1);
    // can_shoot is worked out anew from the reload that moves in: 7 is left, so it is 0.
    // bcan_shoot is handed over instead, as the 1 the revolver had.
    EXPECT_EQ(p.can_shoot, 0) << "the new weapon still reloads";
    EXPECT_EQ(p.bcan_shoot, 1) << "keeps the old primary's";
    EXPECT_EQ(p.clicked, 0) << "a queued shot does not survive a swap";
    EXPECT_EQ(p.drawempty, 30);

    // Twice: all as it was but the derived fields.
    scrSwapWeps(p);
    // The revolver returns with its reload of 0, so it is ready at once. The shotgun goes back
    // with the 0 it had in hand and its 7 unspent, since no frame runs between the swaps.
    EXPECT_EQ(p.wep, weapon::revolver);
    EXPECT_EQ(p.curse, 1);
    EXPECT_EQ(p.reload, 0);
    EXPECT_EQ(p.breload, 7);
    EXPECT_EQ(p.wkick, 2);
    EXPECT_EQ(p.can_shoot, 1);
    EXPECT_EQ(p.bcan_shoot, 0);
}

// A melee weapon that comes to hand with angle 0 is put at 120 or -120, and a gun gets 0. From
// then on the angle belongs to the weapon and travels with it between wepangle and bwepangle.
TEST(WeaponSwap, MeleeWeaponsAreHeldToOneSideAndGunsStraight) {
    ShotWorld sw;
    Player& p = sw.player(0, 0);
    for (const WeaponId melee : {weapon::wrench, weapon::energy_sword, weapon::energy_screwdriver}) {
        hold(p, weapon::revolver, melee);
        scrSwapWeps(p);
        EXPECT_EQ(std::abs(p.wepangle), 120) << melee;
        // The side is random, so the test records it instead of expecting one.
        const double angle = p.wepangle;
        scrSwapWeps(p);
        EXPECT_EQ(p.wepangle, 0) << "a gun";
        EXPECT_EQ(p.bwepangle, angle);
        scrSwapWeps(p);
        EXPECT_EQ(p.wepangle, angle) << "the melee weapon keeps the side it was swapped out with";
    }
    // Both sides come up.
    bool left = false, right = false;
    // hold puts both angles back to 0 on each pass, so each swap has to pick a side again. With
    // even odds, 64 passes on one side are practically impossible.
    for (int i = 0; i < 64; ++i) {
        hold(p, weapon::revolver, weapon::shovel);
        scrSwapWeps(p);
        left = left || p.wepangle == -120;
        right = right || p.wepangle == 120;
    }
    EXPECT_TRUE(left && right);
}

TEST(WeaponSwap, TheTutorialsSwapStepFinishes) {
    ShotWorld sw;
    Player& p = sw.player(0, 0);
    auto* t = sw.w.create<TutorialCont>(0, 0);
    hold(p, weapon::revolver, weapon::shotgun);
    // Step 2 is the one that waits for a swap. On step 1 the same call has to leave doin alone.
    t->pos = 1;
    scrSwapWeps(p);
    EXPECT_EQ(t->doin, 0) << "not the swap step";
    t->pos = 2;
    scrSwapWeps(p);
    EXPECT_EQ(t->doin, 1);
    EXPECT_EQ(t->alarm_[0], 30);
    // 12 is a value the swap would not write itself: had the third swap started the countdown
    // again, 30 would be back.
    t->alarm_[0] = 12;
    scrSwapWeps(p);
    EXPECT_EQ(t->alarm_[0], 12) << "already finishing";
}

// The messages go through the current language.
TEST(EmptyFeedback, SaysWhatIsMissingInTheCurrentLanguage) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // A made-up language, so these words can come from nowhere but the lookup. Two lookups meet in
    // one message: "NOT ENOUGH %" gives "ZU WENIG %", and the translated ammunition name replaces
    // the %, as in "ZU WENIG PATRONEN".
    gw.uc()->AllLocales["xx"] = Value::object({{"EMPTY", "LEER"},
                                               {"NOT ENOUGH %", "ZU WENIG %"},
                                               {"NOT ENOUGH RADS", "ZU WENIG RADS"},
                                               {"SHELLS", "PATRONEN"},
                                               {"BULLETS", "KUGELN"}});
    gw.g().locale_code = "xx";
    GameCont* gc = gw.world.create<GameCont>(0, 0);
    auto* p = gw.world.create<Player>(10000, 10000);
    p->weapons = scrWeapons({}, false);
    struct Case {
        WeaponId wep;
        double ammo, rad;
        const char* text;
    };
    // The rows fix the order of the checks. ULTRA REVOLVER costs 2 bullets and 4 rads: with 1
    // bullet and 1 rad both are short and the bullets are named; with 0 bullets and 1 rad the rads
    // are named; with 0 bullets and 10 rads the weapon is plainly empty.
    const Case cases[] = {
        {weapon::double_shotgun, 1, 0, "ZU WENIG PATRONEN"}, // costs 2
        {weapon::double_shotgun, 0, 0, "LEER"},
        {weapon::ultra_revolver, 0, 1, "ZU WENIG RADS"},     // 4 rads a shot
        {weapon::ultra_revolver, 1, 1, "ZU WENIG KUGELN"},
        {weapon::ultra_revolver, 0, 10, "LEER"},
    };
    const auto ammo_of = [](WeaponId w) { return static_cast<std::size_t>(weapon_row(w)->wep_type); };
    for (const Case& c : cases) {
        for (const bool second : {false, true}) {
            // Clears the message of the previous pass, so that first() below can find no other
            // than the new one.
            gw.world.destroy_all(PopupText::static_type(), false);
            gc->rad = c.rad;
            p->ammo[ammo_of(c.wep)] = c.ammo;
            // The other hand holds plenty of its own, which must not matter.
            p->wep = second ? weapon::crossbow : c.wep;
            p->bwep = second ? c.wep : weapon::crossbow;
            // The crossbow uses bolts, a different slot from the shells and bullets under test, so
            // this does not overwrite the amount just set.
            p->ammo[ammo_of(weapon::crossbow)] = 50;
            p->wkick = p->bwkick = 0;
            p->clicked = 1;
            second ? scrEmptyB(*p) : scrEmpty(*p);
            const PopupText* t = gw.world.first<PopupText>();
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->mytext, c.text) << weapon_row(c.wep)->wep_name << (second ? " second" : "");
            // The kick goes to the hand that was asked and leaves the other at 0, while clicked is
            // shared and is cleared for either hand.
            EXPECT_EQ(second ? p->bwkick : p->wkick, -2);
            EXPECT_EQ(second ? p->wkick : p->bwkick, 0);
            EXPECT_EQ(p->clicked, 0);
        }
    }
}

TEST(WeaponPost, PushesAndShakesByTheOptionButAlwaysKicks) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    auto* cam = gw.world.create<BackCont>(0, 0);
    auto* p = gw.world.create<Player>(10000, 10000);
    for (const double option : {1.0, 0.0}) {
        gw.uc()->opt_shake = option;
        // Without this reset the pass with the option at 0 would still see the push and shake of
        // the first.
        cam->viewx2 = cam->viewy2 = cam->shake = 0;
        // At option 1 the push of 5 along direction 0 leaves viewx2 at -5 and shake at 2. At
        // option 0 both stay 0, yet wkick is 4 both times.
        weapon_post(*p, 0, 5, 2, 4);
        EXPECT_NEAR(cam->viewx2, -5 * option, 1e-9) << "against the shot";
        EXPECT_NEAR(cam->viewy2, 0, 1e-9);
        EXPECT_EQ(cam->shake, 2 * option);
        EXPECT_EQ(p->wkick, 4);
    }
}

// Melee weapons are refused, with the energy screwdriver as the exception. An id without a row
// gives false too.
TEST(WeaponPost, ZuPopsEveryGunAndTheEnergyScrewdriver) {
    for (const WeaponId w : {weapon::wrench, weapon::screwdriver, weapon::energy_sword, weapon::energy_hammer})
        EXPECT_FALSE(scrYVCanPop(w)) << w;
    for (const WeaponId w : {weapon::energy_screwdriver, weapon::revolver, weapon::laser_pistol, weapon::bazooka})
        EXPECT_TRUE(scrYVCanPop(w)) << w;
    EXPECT_FALSE(scrYVCanPop(140)) << "no such weapon";
}

} // namespace
} // namespace hvx::test

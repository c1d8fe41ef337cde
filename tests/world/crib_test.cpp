// The crib and the secret routes: giant chests and their loot bursts, the
// resident, the couch and television, the flower of 5-1 and the cars.
#include "enemies/bandit.h"
#include "player/ids.h"
#include "player/skills.h"
#include "projectiles/arcs.h"
#include "projectiles/blasts.h"
#include "render/snd.h"
#include "run/floor_maker.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "core/uber_cont.h"
#include "world/chests.h"
#include "world/corpse_active.h"
#include "world/effects.h"
#include "world/crib.h"
#include "world/decals.h"
#include "world/flames.h"
#include "world/jungle_flower.h"
#include "world/loot_bursts.h"
#include "world/pickups.h"
#include "world/venus_cars.h"
#include "world/yung_cuz.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Sets up one situation at a time in a small Arena, advances it by a few steps and reads the
// outcome from instance counts, sounds played and fields of the run. shock() stands in for a
// portal's shock wave in the chest table, and FlowerBed prepares the floor, player and flower that
// the later flower tests share. Things that a step may remove are followed by InstId and looked up
// again, because a pointer taken earlier can no longer be relied on. Several effects belong to
// creation or destruction itself and are checked before the first step.
Instance& shock(Arena& a, double x, double y) {
    Instance* s = a.w->create<PortalShock>(x, y);
    s->sprite_index = a.sprite("sprPortal");
    return *s;
}

// ---------------------------------------------------------------- giant chests

TEST(GiantChests, OpenIntoABurstByTouchOrShockButNeverDuringGeneration) {
    // The three ways to meet a chest: touched by a player, struck by a shock wave, or touched
    // while a GenCont is still present.
    enum class By { player, shock, building };
    struct Case {
        const TypeInfo& kind;
        By by;
        const TypeInfo& burst;
        const char* remains;
    };
    const Case kCases[] = {
        {GiantWeaponChest::static_type(), By::player, ZezezWeaponSpawn::static_type(), "sprGiantWepChestOpen"},
        {GiantWeaponChest::static_type(), By::shock, ZezezWeaponSpawn::static_type(), "sprGiantWepChestOpen"},
        {GiantWeaponChest::static_type(), By::building, ZezezWeaponSpawn::static_type(), ""},
        {GiantAmmoChest::static_type(), By::player, ZezezAmmoSpawn::static_type(), "sprGiantAmmoChestOpen"},
        {GiantAmmoChest::static_type(), By::shock, ZezezAmmoSpawn::static_type(), "sprGiantAmmoChestOpen"},
        {GiantAmmoChest::static_type(), By::building, ZezezAmmoSpawn::static_type(), ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind.name << " by " << static_cast<int>(c.by));
        Arena a;
        // A value other than 0, so that a reset by the shock wave can be told from a field nobody
        // touched.
        a.run().nochest = 2;
        // True for the building rows as well: the player stands on the chest there, so only the
        // generator can be what keeps it shut.
        const bool touch = c.by != By::shock;
        Player& p = a.player(touch ? kX : kX + 400, kY);
        // Gives the player a known chest sound, so the test can tell an opening by touch, which
        // plays it, from one by shock, which does not.
        p.snd_chst = a.audio->find("sndMutant1Chst");
        // The generator has to exist before the step in which the player and the chest meet.
        if (c.by == By::building) a.w->create<GenCont>(0, 0);
        Instance* chest = a.w->create_instance(c.kind, kX, kY);
        const InstId chest_id = chest->id;
        EXPECT_EQ(chest->speed, 0) << "fixed in place";
        // Counted before any step, so the clearing must come from the chest's own creation.
        EXPECT_EQ(a.count<PortalClear>(), 1) << "walls cleared first";
        if (c.by == By::shock) shock(a, kX, kY);
        p.x = kX + (touch ? 0 : 400), p.y = kY;
        a.steps(1);
        const bool opened = c.by != By::building;
        // An opened chest is gone and a ChestOpen lies in its place; one that stayed shut must
        // still be found under its id.
        EXPECT_EQ(a.w->find(chest_id) != nullptr, !opened);
        EXPECT_EQ(a.w->count(c.burst), opened ? 1 : 0);
        EXPECT_EQ(a.run().nochest, c.by == By::shock ? 0 : 2) << "only the shock wave clears it";
        EXPECT_EQ(a.played("sndBigWeaponChest"), opened ? 1 : 0);
        EXPECT_EQ(a.played("sndMutant1Chst"), c.by == By::player ? 1 : 0);
        if (opened) {
            ChestOpen* remains = a.w->first<ChestOpen>();
            ASSERT_NE(remains, nullptr);
            EXPECT_EQ(remains->sprite_index, a.sprite(c.remains));
        }
        a.w->destroy_all(GenCont::static_type(), false);
        a.w->destroy_all(FloorMaker::static_type(), false);
    }
}

TEST(GiantChests, TheHatredPriceIsPaidByTheOpener) {
    Arena a;
    a.run().crown = crown::hatred;
    Player& p = a.player();
    p.hp = 6;
    a.w->create<GiantWeaponChest>(kX, kY);
    a.steps(1);
    // Opening costs one health, 6 to 5, and the price brings out 16 Rad.
    EXPECT_EQ(p.hp, 5);
    EXPECT_EQ(a.count<Rad>(), 16);
}

TEST(LootBursts, AWeaponBurstThrowsOneUncursedWeaponAFrameForItsLife) {
    Arena a;
    // Far enough away not to gather the loot, yet still the nearest player, whose revolver the
    // burst must leave out.
    Player& p = a.player(kX + 600, kY);
    p.wep = weapon::revolver;
    const InstId burst = a.w->create<ZezezWeaponSpawn>(kX, kY)->id;
    // The four clearings are there before the first step, so they belong to the creation of the
    // burst.
    EXPECT_EQ(a.count<PortalClear>(), 4) << "one at each diagonal";
    a.w->with<PortalClear>([&](PortalClear& c) {
        EXPECT_EQ(std::abs(c.x - kX), 32);
        EXPECT_EQ(std::abs(c.y - kY), 32);
    });
    // 30 steps outlast the burst's 25 frames, so the count taken afterwards is final.
    a.steps(30);
    EXPECT_EQ(a.w->find(burst), nullptr);
    int n = 0;
    a.w->with<WepPickup>([&](WepPickup& w) {
        ++n;
        EXPECT_EQ(w.curse, 0);
        EXPECT_EQ(w.ammo, 50);
        EXPECT_NE(w.wep, weapon::revolver) << "never what the nearest player holds";
    });
    EXPECT_EQ(n, 24) << "one a step until its alarm, 25 frames after it was made";
}

TEST(LootBursts, AnAmmoBurstSpillsWithinFivePixels) {
    Arena a;
    a.player(kX + 600, kY);
    a.w->create<ZezezAmmoSpawn>(kX, kY);
    a.steps(1);
    ASSERT_EQ(a.count<AmmoPickup>(), 1);
    const AmmoPickup* first = a.w->first<AmmoPickup>();
    // xstart holds the place where the pickup was made; x may already have moved by the time the
    // step is over.
    EXPECT_LE(std::abs(first->xstart - kX), 5);
    EXPECT_LE(std::abs(first->ystart - kY), 5);
    a.steps(30);
    // The same life as the weapon burst gives the same count: one pickup a step, 24 in all.
    EXPECT_EQ(a.count<AmmoPickup>(), 24);
}

TEST(LootBursts, OnlyTheFirstOpeningMakesTheResidentSpeak) {
    Arena a;
    a.player(kX + 600, kY);
    // The resident has to be present before the bursts, since the line is spoken while a burst is
    // being created; no step is run here.
    auto* cuz = a.w->create<YungCuz>(kX - 200, kY);
    a.w->create<ZezezWeaponSpawn>(kX, kY);
    a.w->create<ZezezWeaponSpawn>(kX, kY + 64);
    EXPECT_EQ(a.played("sndCuzChest"), 1);
    // The first burst leaves chestsound at 1, and that mark keeps the second one silent.
    EXPECT_EQ(cuz->chestsound, 1);
}

// ---------------------------------------------------------------- the resident

TEST(Resident, SitsLeftOfItsCouchAndCountsItsCharactersTime) {
    Arena a;
    auto* couch = a.w->create<ZezezCouch>(kX, kY);
    // Nothing here creates a YungCuz directly: the couch brings its own.
    YungCuz* cuz = a.w->first<YungCuz>();
    ASSERT_NE(cuz, nullptr);
    EXPECT_EQ(cuz->x, couch->x - 12);
    EXPECT_EQ(cuz->y, couch->y);
    EXPECT_EQ(couch->image_xscale, 1);
    EXPECT_EQ(cuz->depth, -2);
    UberCont* uc = a.w->create<UberCont>(0, 0);
    // Compared as a difference, so the test does not depend on what the counter held before: one
    // is added a step, 3 over three steps.
    const double before = uc->ctot_uniq[6];
    a.steps(3);
    EXPECT_EQ(uc->ctot_uniq[6], before + 3);
}

TEST(Resident, GreetsANearPlayerAndTurnsAwayFromAFarOne) {
    Arena a;
    auto* cuz = a.w->create<YungCuz>(kX, kY);
    Player& p = a.player(kX + 40, kY);
    // One step of the cycle per animation end.
    auto cycle = [&] {
        // Calls the event directly, so the order of sprites is tested without depending on how
        // many frames each animation has.
        cuz->animationEnd();
        return cuz->sprite_index;
    };
    // A near player takes the resident through spr_from once, with its sound, and then holds it in
    // spr_heya.
    EXPECT_EQ(cycle(), cuz->spr_from);
    EXPECT_EQ(a.played("snd857"), 1);
    EXPECT_EQ(cycle(), cuz->spr_heya);
    EXPECT_EQ(cycle(), cuz->spr_heya) << "greets while the player stays";
    p.x = kX + 200;
    // The way back has a step of its own too: spr_to plays once, with its sound, before spr_idle
    // is reached and kept.
    EXPECT_EQ(cycle(), cuz->spr_to);
    EXPECT_EQ(a.played("snd855"), 1);
    EXPECT_EQ(cycle(), cuz->spr_idle);
    EXPECT_EQ(cycle(), cuz->spr_idle);
}

TEST(Resident, CriesOnceItsTelevisionBreaksUntilTheRoomEnds) {
    Arena a;
    a.player(kX + 300, kY);
    auto* cuz = a.w->create<YungCuz>(kX, kY);
    auto* tv = a.w->create<ZezezTV>(kX, kY + 144);
    // Destroyed directly, and no step follows, so the crying must start within the television's
    // own destruction.
    tv->instance_destroy();
    const double cry = a.sprite("sprCuzCry");
    EXPECT_EQ(cuz->sprite_index, cry);
    // All four sprites of the cycle are replaced, so whichever one the next animation end selects,
    // the resident goes on crying.
    for (double s : {cuz->spr_idle, cuz->spr_to, cuz->spr_from, cuz->spr_heya}) EXPECT_EQ(s, cry);
    EXPECT_TRUE(a.audio->is_playing(a.audio->find("snd856")));
    // The end of the room has to stop the crying sound, which would otherwise still be playing,
    // and it plays snd860 once.
    cuz->roomEnd();
    EXPECT_FALSE(a.audio->is_playing(a.audio->find("snd856")));
    EXPECT_EQ(a.played("snd860"), 1);
}

// ---------------------------------------------------------------- the flower

struct FlowerBed {
    // Declared first so that it is built before the pointers below are filled and destroyed after
    // them; the instances belong to its world, not to this struct.
    Arena a{5, 1};
    Player* p = nullptr;
    JungleFlower* flower = nullptr;
    const Floor* cell = nullptr;
    InstId id = noone;
    // Looks the id up instead of touching flower, which must not be used once the flower has
    // opened.
    bool gone() const { return a.w->find(id) == nullptr; }
    FlowerBed() {
        // Five by five floor cells of 32 pixels reach from kX - 80 to kX + 80, so the flower, the
        // player and the cells around them all have ground.
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j) a.floor(kX - 16 + 32 * i, kY - 16 + 32 * j);
        p = &a.player(kX + 60, kY);
        p->hp = p->max_hp = 8;
        // Looked up at the point where the flower is about to be created, because the flower then
        // shifts and its own position no longer tells which cell it came from.
        cell = a.w->nearest<Floor>(kX + 5, kY + 3);
        flower = a.w->create<JungleFlower>(kX + 5, kY + 3);
        id = flower->id;
    }
};

TEST(Flower, LastWishGrowsOneOnFiveOneFromAPropThatLeavesNoCorpse) {
    Arena a(5, 1, 3);
    GameCont& gc = a.run();
    // The mutation must be held before generate runs, since it is generation that turns a prop
    // into the flower.
    skill_set(gc.skills, gc.patienceskill, mutation::last_wish, true, false);
    a.player();
    ASSERT_TRUE(a.generate());
    ASSERT_EQ(a.count<JungleFlower>(), 1);
    const JungleFlower* f = a.w->first<JungleFlower>();
    EXPECT_EQ(f->max_hp, 450);
    EXPECT_EQ(f->sprite_index, a.sprite("sprJungleFlowerIdle"));
    EXPECT_EQ(a.count<Corpse>(), 0) << "the prop turned, it did not break";
}

TEST(Flower, StandsNearItsFloorsCentreUnmirrored) {
    FlowerBed b;
    EXPECT_LE(point_distance(b.flower->x, b.flower->y, b.cell->x + 16, b.cell->y + 16), 16) << "off the nearest cell's centre";
    EXPECT_EQ(b.flower->image_xscale, 1);
    EXPECT_EQ(b.flower->feed, 0);
    EXPECT_EQ(b.a.played("sndEnemyHurt"), 1) << "its hurt sound once";
}

TEST(Flower, FourFeedsOpenTheJungleKillTheRestAndRefundLastWish) {
    for (bool wish : {false, true}) {
        SCOPED_TRACE(wish ? "with LAST WISH" : "without");
        FlowerBed b;
        World& w = *b.a.w;
        GameCont& gc = b.a.run();
        if (wish) skill_set(gc.skills, gc.patienceskill, mutation::last_wish, true, false);
        // Read after the mutation is given, so the final comparison shows only the refund.
        const double points = gc.skillpoints;
        auto* bandit = w.create<Bandit>(kX + 200, kY + 200);
        const InstId bandit_id = bandit->id;
        // Feeding needs the player at the flower, so it is moved there from its place 60 pixels
        // off.
        b.p->x = b.flower->x, b.p->y = b.flower->y;
        KeyCont& k = b.a.g()._KeyCont;
        // Each pass is one feed: a step with the pick key down, then a step with it up, so that
        // the next press counts as a new one. Every feed costs one health, which takes the player
        // from 8 to 4.
        for (int i = 0; i < 4; ++i) {
            k.press_pick[0] = 1;
            b.a.steps(1);
            k.press_pick[0] = 0;
            // Clears any invulnerability left over from this feed, so that it cannot get in the
            // way of the next.
            b.p->inframes = 0;
            b.a.steps(1);
        }
        EXPECT_EQ(b.p->hp, 4);
        EXPECT_EQ(gc.area, 105);
        EXPECT_EQ(gc.subarea, 0);
        EXPECT_TRUE(b.gone());
        const Instance* left = w.find(bandit_id);
        // The kill counts in either form: the bandit is already removed, or it is still there with
        // no health left. The cast is reached only when the lookup found something.
        EXPECT_TRUE(!left || static_cast<const Bandit*>(left)->hp <= 0);
        ASSERT_EQ(b.a.count<Portal>(), 1);
        EXPECT_EQ(w.first<Portal>()->type, 1);
        EXPECT_EQ(skill_get(&gc.skills, mutation::last_wish), false);
        // The refund is one skill point and is due only if LAST WISH was held; the mutation itself
        // is gone in both runs.
        EXPECT_EQ(gc.skillpoints, points + (wish ? 1 : 0));
    }
}

TEST(Flower, OpensAtFourOrMoreFedInOneFrame) {
    FlowerBed b;
    // Set past four directly, to show that the flower tests for four or more and not for exactly
    // four.
    b.flower->feed = 5;
    b.a.steps(1);
    EXPECT_TRUE(b.gone());
}

TEST(Flower, PushesADroppedWeaponOffItself) {
    FlowerBed b;
    // Takes the player well away, so that it has no part in what happens to the weapon.
    b.p->x = kX + 300;
    // One pixel right of the flower, which fixes the direction of the push: away means to the
    // right.
    WepPickup* wp = WepPickup::drop(*b.a.w, b.flower->x + 1, b.flower->y, weapon::shotgun, 0, 0);
    // With its own speed removed, any movement of the weapon has to come from the push.
    wp->speed = 0;
    const double fx = b.flower->x;
    b.a.steps(3);
    // It began at fx + 1, so passing fx + 2 takes more than one pixel of travel.
    EXPECT_GT(wp->x, fx + 2) << "pushed away from the flower";
}

// ---------------------------------------------------------------- the cars

TEST(Cars, AScrewdriverRepairsTheBrokenCar) {
    struct Case {
        const char* name;
        bool energy;
        WeaponId held;
        bool repairs;
    };
    // A plain Shank repairs only if the player holds one of the screwdrivers, which is why the
    // shovel fails. The EnergyShank row holds a revolver on purpose: there the swing alone is
    // enough.
    const Case kCases[] = {
        {"SCREWDRIVER", false, weapon::screwdriver, true},
        {"GOLDEN SCREWDRIVER", false, weapon::golden_screwdriver, true},
        {"another blade", false, weapon::shovel, false},
        {"ENERGY SCREWDRIVER", true, weapon::revolver, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Arena a(3, 1);
        Player& p = a.player(kX + 20, kY);
        p.wep = c.held;
        auto* car = a.w->create<CarVenus>(kX, kY);
        const InstId car_id = car->id;
        EXPECT_EQ(car->image_xscale, 1);
        Instance* swing = c.energy ? static_cast<Instance*>(a.w->create<EnergyShank>(kX, kY))
                                   : static_cast<Instance*>(a.w->create<Shank>(kX, kY));
        // Fixes the swing at full size, so that its overlap with the car does not depend on the
        // scale it was created with.
        swing->image_xscale = swing->image_yscale = 1;
        a.steps(1);
        EXPECT_EQ(a.w->find(car_id) == nullptr, c.repairs);
        EXPECT_EQ(a.count<CarVenusFixed>(), c.repairs ? 1 : 0);
        // The engine loop starts with the repair, so it must be silent when the car stays broken.
        EXPECT_EQ(a.audio->is_playing(static_cast<int>(kCarEngineLoop)), c.repairs);
        EXPECT_EQ(a.count<Explosion>(), 0) << "removed without its blast";
        if (c.repairs) {
            EXPECT_EQ(a.w->first<CarVenusFixed>()->sprite_index, a.sprite("sprVenusCarFix"));
        }
    }
}

TEST(Cars, BothCarsBlowUpAlikeAndTheRepairedOneStopsItsEngine) {
    for (const TypeInfo* kind : {&CarVenus::static_type(), &CarVenusFixed::static_type()}) {
        SCOPED_TRACE(kind->name);
        Arena a(3, 1);
        a.player(kX + 600, kY);
        // Started by hand for both kinds, so that the check at the end can tell a car that stops
        // the loop from one that leaves it alone.
        snd_loop(*a.w, kCarEngineLoop);
        Instance* car = a.w->create_instance(*kind, kX, kY);
        const InstId car_id = car->id;
        // Both kinds are props, which makes the cast valid; with health at 0 the next step carries
        // out the death.
        static_cast<prop*>(car)->hp = 0;
        a.steps(1);
        EXPECT_EQ(a.w->find(car_id), nullptr);
        EXPECT_GE(a.count<Explosion>(), 5);
        EXPECT_EQ(a.count<Corpse>(), 0);
        Scorchmark* mark = a.w->first<Scorchmark>();
        ASSERT_NE(mark, nullptr);
        // The cars leave their mark hidden, while the scrapyard's fuel can leaves a visible one.
        EXPECT_FALSE(mark->visible);
        EXPECT_EQ(mark->y, kY + 6);
        EXPECT_GE(a.count<GroundFlame>(), 2);
        EXPECT_LE(a.count<GroundFlame>(), 5);
        EXPECT_EQ(a.played("snd23"), 1);
        // Only the repaired car ends the loop; after the broken one blows up it must still be
        // playing.
        EXPECT_EQ(a.audio->is_playing(static_cast<int>(kCarEngineLoop)), kind == &CarVenus::static_type());
    }
}

TEST(Cars, TheRepairedCarIdlesAfterItsRepairAndHoldsStill) {
    Arena a(3, 1);
    a.player(kX + 600, kY);
    auto* car = a.w->create<CarVenusFixed>(kX, kY);
    EXPECT_EQ(car->max_hp, 25);
    EXPECT_EQ(car->friction, 1.5);
    EXPECT_EQ(car->name, "CAR");
    car->speed = 3;
    a.steps(1);
    // Friction of 1.5 alone would need two steps to stop a speed of 3, by way of 1.5, so 0 after a
    // single step shows that the car is held in place.
    EXPECT_EQ(car->speed, 0);
    EXPECT_GE(a.until([&] { return car->sprite_index == car->spr_idle; }, 60), 0);
}

} // namespace
} // namespace hvx::test

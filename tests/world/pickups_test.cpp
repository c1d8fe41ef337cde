// Pickups: their life and blinking, the rads' magnet and its target order,
// and what taking each one gives, with its text.
#include "bosses/bosses.h"
#include "projectiles/blasts.h"
#include "run/portal.h"
#include "world/fx.h"
#include "world/pickups.h"
#include "world/props.h"
#include "world/vault.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace hvx::test {
namespace {

// Makes an exit and gives it the sprPortal sprite by hand, so the tests needn't wait for it to
// open. Tests that only need it to exist ignore the returned reference.
Instance& portal(Arena& a, double x, double y) {
    Instance* p = a.w->create<Portal>(x, y);
    p->sprite_index = a.sprite("sprPortal");
    return *p;
}

// A horror mid-beam (with no rads to fire, so it holds what it has) when
// `charge` is set, else one between beams.
void firing(HostileHorror& h, double charge) {
    h.charge = charge;
    // An idle horror keeps the ammo and raddrop it was created with. A firing one gets both
    // replaced, so a caller that compares raddrop has to read it after this call.
    if (charge == 0) return;
    h.ammo = 30;
    h.raddrop = 0;
}

// The life is the random value of alarm 0, read right after creation, and the crown divides its
// range: 150 to 180 becomes 50 to 60 for a rad, 170 to 200 becomes 85 to 100 for a big one. The
// end comes at a fixed distance from that alarm, so it can be counted exactly whatever the draw.
TEST(Pickups, LifeThenSixtyTwoFramesOfBlinkingThenTheirEnd) {
    struct Case {
        const char* what;
        const TypeInfo& kind;
        double crown;
        bool player;
        double life_lo, life_hi;
        const char* leaves;       // type left at the end, or null
        const char* sounds[2];    // sounds of the end
    };
    const Case kCases[] = {
        {"rad", Rad::static_type(), crown::none, true, 150, 180, nullptr, {}},
        {"big rad", BigRad::static_type(), crown::none, true, 170, 200, nullptr, {}},
        {"health", HPPickup::static_type(), crown::none, true, 200, 230, "SmallChestFade", {"sndPickupFade"}},
        {"ammunition", AmmoPickup::static_type(), crown::none, true, 200, 230, "SmallChestFade", {"sndPickupFade"}},
        {"cursed", CursedPickup::static_type(), crown::none, true, 200, 230, "SmallExplosion",
         {"sndBlastSmall", "sndCursedPickupBreak"}},
        {"rad under CROWN OF HASTE: a third", Rad::static_type(), crown::haste, true, 50, 60, nullptr, {}},
        {"big rad under CROWN OF HASTE: a half", BigRad::static_type(), crown::haste, true, 85, 100, nullptr, {}},
        {"health under CROWN OF HASTE", HPPickup::static_type(), crown::haste, true, 200.0 / 3, 230.0 / 3,
         "SmallChestFade", {"sndPickupFade"}},
        {"CROWN OF HASTE needs a player", Rad::static_type(), crown::haste, false, 150, 180, nullptr, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.run().crown = c.crown;
        // The player stands 600 px away, far outside the reach of any pickup in the table, so it
        // counts for the crown without taking or pulling the thing under test.
        if (c.player) a.player(kX - 600, kY);
        Instance* p = a.w->create_instance(c.kind, kX, kY);
        const double life = p->alarm_[0];
        EXPECT_GE(life, c.life_lo);
        EXPECT_LT(life, c.life_hi);
        const InstId id = p->id;
        // A life of 160.3, say, is run for 161 + 2 = 163 steps. The pickup is then in its first
        // hidden phase, and exactly 60 more steps must finish it, which makes the 62.
        a.steps(static_cast<int>(std::ceil(life)) + 2);
        ASSERT_NE(a.w->find(id), nullptr);
        EXPECT_FALSE(a.w->find(id)->visible) << "the first blink";
        const int rest = a.until([&] { return a.w->find(id) == nullptr; }, 100);
        EXPECT_EQ(rest, 60) << "gone 62 frames after the life ran out";
        // What is left is looked up by its type name, so a misspelt name in the table has no type
        // to count.
        if (c.leaves) EXPECT_EQ(a.w->count(*TypeRegistry::get().find(c.leaves)), 1);
        // Kinds with fewer than two sounds leave null entries in the array, and those are skipped.
        for (const char* s : c.sounds)
            if (s) EXPECT_EQ(a.played(s), 1) << s;
    }
}

// The frame is set by hand before each step, so each part of the cycle is tested alone. On frame 0
// the glint creeps by a random amount below 0.04, which makes the pauses uneven; from frame 1 on
// it runs at 0.4 a step.
TEST(Pickups, GlintHoldsTheFirstFrameThenRunsAndWraps) {
    Arena a;
    Instance* r = a.w->create<HPPickup>(kX, kY);
    r->image_index = 0;
    a.steps(1);
    EXPECT_LT(r->image_index, 0.04) << "a random share of 0.04 at most";
    r->image_index = 1;
    a.steps(1);
    EXPECT_DOUBLE_EQ(r->image_index, 1.4);
    // 5.8 + 0.4 = 6.2, and taking off the six frames leaves 0.2. The tolerance absorbs the
    // rounding of that subtraction.
    r->image_index = 5.8;
    a.steps(1);
    EXPECT_NEAR(r->image_index, 0.2, 1e-9) << "past the last of six frames";
}

// Which thing a resting rad flies to, first match winning.
TEST(Pickups, ARestingRadPicksItsTargetInOrder) {
    enum Want { none, statue, horror, player };
    struct Case {
        const char* what;
        double player_dx;
        std::function<void(Arena&)> setup;
        Want want;
    };
    // Despite its name, dx is added to y: statues and horrors stand below the rad while the player
    // stands to its right, so they don't block each other. The returned function captures both
    // numbers by value, as it runs long after this call has ended.
    auto statue_at = [](double dx, double hp_share) {
        return [dx, hp_share](Arena& a) {
            ProtoStatue* s = a.w->create<ProtoStatue>(kX, kY + dx);
            s->hp = s->max_hp * hp_share;
        };
    };
    auto horror_at = [](double dx, double charge) {
        return [dx, charge](Arena& a) { firing(*a.w->create<HostileHorror>(kX, kY + dx), charge); };
    };
    // In nearly every case the player is in reach at 60 px, so a statue or horror that is turned
    // down shows up as a rad flying to the player and not merely as no target. Together the cases
    // fix the order: statue, then horror, then player.
    const Case kCases[] = {
        {"the player within 80 px", 60, nullptr, player},
        {"the player beyond 80 px", 110, nullptr, none},
        {"PLUTONIUM HUNGER reaches 140 px", 110, [](Arena& a) { a.run().skills.add(mutation::plutonium_hunger); }, player},
        {"an open exit pulls from anywhere", 400, [](Arena& a) { portal(a, kX + 2000, kY); }, player},
        {"HORROR's frames keep rads off", 60, [](Arena& a) { a.w->first<Player>()->horrornorad = 5; }, none},
        {"an open exit pulls in HORROR's frames too", 60,
         [](Arena& a) {
             a.w->first<Player>()->horrornorad = 5;
             portal(a, kX + 2000, kY);
         },
         player},
        {"a damaged statue first", 60, statue_at(100, 0.5), statue},
        {"not a statue at 70 %", 60, statue_at(100, 0.7), player},
        {"not a statue beyond 170 px", 60, statue_at(200, 0.5), player},
        {"not a statue behind a wall", 60,
         [statue_at](Arena& a) {
             // The statue alone would win, as the case of the damaged statue shows. The wall at 50
             // px lies between the rad and the statue at 100, so only the blocked line of sight
             // can explain the change to the player.
             statue_at(100, 0.5)(a);
             a.wall(kX - 8, kY + 50);
         },
         player},
        {"an idle horror", 60, horror_at(100, 0), horror},
        {"not a firing horror", 60, horror_at(100, 1), player},
        {"the statue before the horror", 60,
         [statue_at, horror_at](Arena& a) {
             // The horror is both nearer, 80 px against 120, and created first. The statue winning
             // therefore shows that kind goes before distance and before creation order.
             horror_at(80, 0)(a);
             statue_at(120, 0.5)(a);
         },
         statue},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        // The player has to be made before the setup runs, because some setups fetch it with
        // first<Player>() and write to it straight away.
        a.player(kX + c.player_dx, kY);
        if (c.setup) c.setup(a);
        auto* rad = a.w->create<Rad>(kX, kY);
        a.steps(1);
        Instance* t = a.w->find(rad->target);
        // A target of noone finds no instance, so null here means the rad chose nothing.
        EXPECT_EQ(t == nullptr, c.want == none);
        if (t) {
            EXPECT_EQ(t->is<ProtoStatue>(), c.want == statue);
            EXPECT_EQ(t->is<HostileHorror>(), c.want == horror);
            EXPECT_EQ(t->is<Player>(), c.want == player);
            // Every target in the table is at least 60 px off, so a single step can't arrive and
            // be cut short. The exits lie 2000 px away and only lift the limits on the player: the
            // rad still flies to the player, not to them.
            EXPECT_NEAR(point_distance(rad->x, rad->y, kX, kY), 12, 1e-6) << "one 12-px step";
        } else {
            EXPECT_EQ(rad->x, kX);
        }
    }
}

TEST(Pickups, AMovingRadPicksNoTarget) {
    Arena a;
    a.player(kX + 40, kY);
    auto* rad = a.w->create<Rad>(kX, kY);
    // The player is 40 px away, well within the 80 px that suffice for a rad at rest, so the
    // motion is the only reason left to have no target.
    rad->motion_set(270, 3);
    a.steps(1);
    EXPECT_EQ(rad->target, noone);
}

TEST(Pickups, RadsAreTakenAtRestByPlayersAndMovingByTheExit) {
    {
        SCOPED_TRACE("a resting big rad");
        Arena a;
        a.player();
        a.w->create<BigRad>(kX, kY);
        a.steps(1);
        // A big rad is worth 10 where a small one is worth 1, and it leaves an eating effect with
        // a sprite of its own.
        EXPECT_EQ(a.run().rad, 10);
        EXPECT_EQ(a.played("sndRadPickup"), 1);
        ASSERT_EQ(a.count<RadEat>(), 1);
        EXPECT_EQ(a.w->first<RadEat>()->sprite_index, a.sprite("sprEatBigRad"));
    }
    {
        SCOPED_TRACE("a sliding rad waits until it rests");
        Arena a;
        a.player();
        Rad* r = a.w->create<Rad>(kX, kY);
        // The rad lies on the player from the start but slides at 1.2, so touching alone isn't
        // enough. Once it has slowed to rest it must be taken within ten steps.
        r->motion_set(0, 1.2);
        a.steps(1);
        EXPECT_EQ(a.run().rad, 0);
        const int frames = a.until([&] { return a.run().rad == 1; }, 10);
        EXPECT_GT(frames, 0);
        EXPECT_EQ(a.count<Rad>(), 0);
    }
    {
        SCOPED_TRACE("a sliding rad on the exit, with PLUTONIUM HUNGER's bigger bite");
        Arena a;
        a.run().skills.add(mutation::plutonium_hunger);
        // The player is 300 px off and can't touch the rad, so the point can only come through the
        // exit. At speed 3 the rad is still moving when it is taken, which a player would not do.
        a.player(kX + 300, kY);
        portal(a, kX, kY);
        Rad* r = a.w->create<Rad>(kX, kY);
        r->motion_set(0, 3);
        a.steps(1);
        EXPECT_EQ(a.run().rad, 1);
        EXPECT_EQ(a.w->first<RadEat>()->sprite_index, a.sprite("sprEatRadPlut"));
    }
}

TEST(Pickups, RadsFeedAnIdleHorrorAndADamagedStatue) {
    struct Case {
        const char* what;
        bool statue;
        double charge_or_share;
        double speed;
        bool eaten;
    };
    // The two eaters have different rules: the horror takes moving rads but not while firing, the
    // statue takes only resting ones and only when damaged. A share of 0.5 counts as damaged, 0.8
    // does not.
    const Case kCases[] = {
        {"an idle horror, moving or not", false, 0, 3, true},
        {"not a firing horror", false, 1, 0, false},
        {"a damaged statue, at rest", true, 0.5, 0, true},
        {"not while the rad moves", true, 0.5, 3, false},
        {"not a sound statue", true, 0.8, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        hitme* thing = nullptr;
        if (c.statue) {
            auto* s = a.w->create<ProtoStatue>(kX, kY);
            s->hp = s->max_hp * c.charge_or_share;
            thing = s;
        } else {
            auto* h = a.w->create<HostileHorror>(kX, kY);
            firing(*h, c.charge_or_share);
            thing = h;
        }
        // Read after firing(), which may have set it to zero, and before the step. The horror is
        // then judged by what it gained and not by a fixed total.
        const double raddrop = thing->raddrop;
        BigRad* r = a.w->create<BigRad>(kX, kY);
        r->motion_set(90, c.speed);
        // Without friction a rad sent off at 3 is still moving when the contact is tested;
        // otherwise it might slow down and blur the cases that depend on motion. Speed 0 stays at
        // rest either way.
        r->friction = 0;
        const InstId id = r->id;
        a.steps(1);
        EXPECT_EQ(a.w->find(id) == nullptr, c.eaten);
        // The statue counts what it eats in its own rad field, the horror adds it to raddrop, the
        // rads it holds. In both cases the run's total stays at 0, since the player gets nothing.
        if (c.statue) EXPECT_EQ(static_cast<ProtoStatue*>(thing)->rad, c.eaten ? 10 : 0);
        else EXPECT_EQ(thing->raddrop, raddrop + (c.eaten ? 10 : 0));
        EXPECT_EQ(a.played("sndRadStatue"), c.statue && c.eaten ? 1 : 0);
        EXPECT_EQ(a.run().rad, 0);
    }
}

TEST(Pickups, HealthIsTakenWithItsText) {
    struct Case {
        const char* what;
        double hp, max_hp;
        std::function<void(Arena&)> setup;
        double want_hp;
        const char* text; // null: none
    };
    // The sums are 4 + 2 = 6, and 7 + 2 = 9 cut to the maximum of 8, where the text turns to MAX
    // HP. The mutation doubles the 2 to 4, the crown adds 1 to make 3. With a maximum of 1 there
    // is no healing and no text, yet the pickup, its sound and its effects are spent all the same.
    const Case kCases[] = {
        {"two", 4, 8, nullptr, 6, "+2 HP"},
        {"up to the maximum", 7, 8, nullptr, 8, "MAX HP"},
        {"SECOND STOMACH: four", 2, 8, [](Arena& a) { a.run().skills.add(mutation::second_stomach); }, 6, "+4 HP"},
        {"CROWN OF HASTE: one more", 2, 8, [](Arena& a) { a.run().crown = crown::haste; }, 5, "+3 HP"},
        {"a maximum of 1 takes none", 1, 1, nullptr, 1, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        if (c.setup) c.setup(a);
        Player& p = a.player();
        // Health is set after the player is made, so the table's numbers replace whatever creation
        // gave it.
        p.hp = c.hp;
        p.max_hp = c.max_hp;
        a.w->create<HPPickup>(kX, kY);
        a.steps(1);
        EXPECT_EQ(p.hp, c.want_hp);
        EXPECT_EQ(a.count<HPPickup>(), 0) << "used up either way";
        // The whole list is compared, so a second text fails the test as surely as a wrong one.
        EXPECT_EQ(a.texts(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        EXPECT_EQ(a.played("sndHPPickup"), 1);
        EXPECT_EQ(a.count<HealFX>(), 1);
        EXPECT_EQ(a.count<SmallChestPickup>(), 1);
    }
}

TEST(Pickups, HealthSharesAndTheExit) {
    {
        SCOPED_TRACE("the co-op ultra heals the others too, without a text");
        Arena a;
        a.run().coopultra = 2;
        Player& me = a.player();
        Player& other = a.player(kX + 500, kY);
        // Both start at 3 and gain 2. The other player is 500 px away, so its healing can only
        // come from the shared ultra, and the single text belongs to the one who touched the
        // pickup.
        me.hp = other.hp = 3;
        a.w->create<HPPickup>(kX, kY);
        a.steps(1);
        EXPECT_EQ(me.hp, 5);
        EXPECT_EQ(other.hp, 5);
        EXPECT_EQ(a.texts().size(), 1u);
    }
    {
        SCOPED_TRACE("the exit heals the nearest player, whatever its maximum");
        Arena a;
        Player& far = a.player(kX + 500, kY);
        Player& near = a.player(kX + 300, kY);
        // The nearest player goes from 0.5 to its maximum of 1, though a touch with that maximum
        // would give nothing. The farther one is created first and stays at 0.5, so distance
        // decides and not creation order.
        far.hp = near.hp = 0.5;
        near.max_hp = 1;
        portal(a, kX, kY);
        a.w->create<HPPickup>(kX, kY);
        a.steps(1);
        EXPECT_EQ(near.hp, 1);
        EXPECT_EQ(far.hp, 0.5);
        EXPECT_EQ(a.texts(), std::vector<std::string>{"MAX HP"});
    }
}

TEST(Pickups, AmmunitionIsTakenWithItsText) {
    struct Case {
        const char* what;
        double wep, bwep, bullets;
        std::function<void(Arena&, Player&)> setup;
        double want_bullets;
        const char* text; // null: a random type
    };
    // Weapon 1 fires bullets, held in ammo[1]. A pickup gives 32: 100 becomes 132, while 240 + 32
    // = 272 is cut to 255 and reads MAX. The crown makes it 33, the cursed kind 32 * 1.5 = 48. In
    // the two random cases the text is null and the wanted count isn't compared.
    const Case kCases[] = {
        {"the primary's type", 1, 0, 100, nullptr, 132, "+32 BULLETS"},
        {"up to the maximum", 1, 0, 240, nullptr, 255, "MAX BULLETS"},
        {"CROWN OF HASTE: one more", 1, 0, 100, [](Arena& a, Player&) { a.run().crown = crown::haste; }, 133,
         "+33 BULLETS"},
        {"the cursed kind: half again", 1, 0, 100, nullptr, 148, "+48 BULLETS"},
        {"a full store: a random type", 1, 0, 255, nullptr, -1, nullptr},
        {"a melee weapon: a random type", 3, 0, 100, nullptr, -1, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        Player& p = a.player();
        p.wep = c.wep;
        p.bwep = c.bwep;
        p.ammo[1] = c.bullets;
        if (c.setup) c.setup(a, p);
        // The word "cursed" in the label decides which pickup is made. Rewording that label, or
        // using the word in another one, changes what the case tests.
        const bool cursed = std::string(c.what).find("cursed") != std::string::npos;
        // The two branches have different pointer types, so both are cast to their common base for
        // the conditional to compile.
        Instance* pick = cursed ? static_cast<Instance*>(a.w->create<CursedPickup>(kX, kY))
                                : static_cast<Instance*>(a.w->create<AmmoPickup>(kX, kY));
        const InstId id = pick->id;
        a.steps(1);
        EXPECT_EQ(a.w->find(id), nullptr);
        EXPECT_EQ(a.played("sndAmmoPickup"), 1);
        EXPECT_EQ(a.count<SmallChestPickup>(), 1);
        ASSERT_EQ(a.texts().size(), 1u);
        if (c.text) {
            EXPECT_EQ(p.ammo[1], c.want_bullets);
            EXPECT_EQ(a.texts()[0], c.text);
        } else {
            // Whatever type it gave shows in its text, "MAX" where the store is full.
            const std::string t = a.texts()[0];
            // rfind with position 0 tests for a prefix. Any type is accepted, but the text must be
            // one of the two known forms and must not name melee, which has no ammunition to give.
            EXPECT_TRUE(t.rfind("+", 0) == 0 || t.rfind("MAX ", 0) == 0) << t;
            EXPECT_EQ(t.find("MELEE"), std::string::npos) << t;
        }
    }
}

TEST(Pickups, AmmunitionTypesOverManyPickups) {
    struct Case {
        const char* what;
        double race, wep, bwep;
        std::set<int> want; // the types that may come
    };
    // The first case holds weapons 1 and 5, which use types 1 and 2. VIZ OZI has no secondary
    // here, yet type 4 joins the bullets. A lone melee weapon opens all five real types, with 0,
    // the melee slot, left out.
    const Case kCases[] = {
        {"one of the two held weapons", character::crystal, 1, 5, {1, 2}},
        {"VIZ OZI's secondary counts as a grenade launcher", character::viz_ozi, 1, 0, {1, 4}},
        {"a melee primary alone: any type but melee", character::crystal, 3, 0, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        Player& p = a.player();
        p.race = c.race;
        p.wep = c.wep;
        p.bwep = c.bwep;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            // The real stores are emptied before each draw, so a full one can't turn the choice to
            // another type; only slot 0 holds anything.
            p.ammo = {999, 0, 0, 0, 0, 0};
            seen.insert(static_cast<int>(pickup_ammo_type(p, false, true)));
        }
        // The sets must be equal, so a type that fails to appear is an error too. Were the five
        // types equally likely, 200 draws would miss a given one with a chance of 0.8^200, about
        // 4e-20.
        EXPECT_EQ(seen, c.want);
    }
}

TEST(Pickups, AmmunitionSharesAndTheExit) {
    {
        SCOPED_TRACE("the co-op ultra fills the others, without a text");
        Arena a;
        a.run().coopultra = 1;
        Player& me = a.player();
        Player& other = a.player(kX + 500, kY);
        a.w->create<AmmoPickup>(kX, kY);
        a.steps(1);
        // Both players start without bullets and end with the full 32: the amount is given to
        // each, not split, and only the one who touched it gets a text.
        EXPECT_EQ(me.ammo[1], 32);
        EXPECT_EQ(other.ammo[1], 32);
        EXPECT_EQ(a.texts().size(), 1u);
    }
    {
        SCOPED_TRACE("at the exit a store over its maximum is not full");
        Arena a;
        Player& p = a.player(kX + 300, kY);
        // A store at 255 makes a touched pickup choose a random type. Here 300 is above the
        // maximum, and the exit still picks bullets, which the text shows.
        p.ammo[1] = 300;
        portal(a, kX, kY);
        a.w->create<AmmoPickup>(kX, kY);
        a.steps(1);
        EXPECT_EQ(a.texts(), std::vector<std::string>{"MAX BULLETS"});
    }
    {
        SCOPED_TRACE("the cursed kind is not taken by the exit");
        Arena a;
        a.player(kX + 300, kY);
        portal(a, kX, kY);
        // The pickup lies right on the exit and the player is out of reach at 300 px, so if it
        // went in this step, the exit would have taken it.
        a.w->create<CursedPickup>(kX, kY);
        a.steps(1);
        EXPECT_EQ(a.count<CursedPickup>(), 1);
    }
}

// The choice is made at creation, so no step is run and the pickups can simply be counted. Each
// one made must be either cursed or plain, which the sum checks.
TEST(Pickups, ACursedPlayersAmmunitionIsCursedOneTimeInFour) {
    Arena a;
    Player& p = a.player(kX - 500, kY);
    p.curse = p.bcurse = 1;
    constexpr int kMade = 800;
    // The pickups go on a grid 40 wide with 20 px between them: number 85 lands in column 5 of row
    // 2. It starts 200 px below kY, well away from the player.
    for (int i = 0; i < kMade; ++i) a.w->create<AmmoPickup>(kX + (i % 40) * 20, kY + 200 + (i / 40) * 20);
    // The tolerance allows about 168 to 232 of the 800. One standard deviation is near 0.015, so
    // making fewer pickups would call for a wider margin.
    EXPECT_NEAR(static_cast<double>(a.count<CursedPickup>()) / kMade, 0.25, 0.04);
    EXPECT_EQ(a.count<CursedPickup>() + a.count<AmmoPickup>(), kMade);
    p.bcurse = 0;
    const int cursed = a.count<CursedPickup>();
    // With the one-in-four chance still active, 100 plain ones in a row would be next to
    // impossible, so an unchanged count shows that one cursed weapon isn't enough.
    for (int i = 0; i < 100; ++i) a.w->create<AmmoPickup>(kX, kY + 1000);
    EXPECT_EQ(a.count<CursedPickup>(), cursed) << "both weapons must be cursed";
}

TEST(Pickups, HealthAndAmmunitionStepTowardThePlayerAxisByAxis) {
    struct Case {
        const char* what;
        double dx, dy;
        std::function<void(Arena&)> setup;
        bool cursed;
        double moved_x, moved_y;
    };
    // In the diagonal case the player is about 21 px away at 45 degrees, so the step of 6 splits
    // into about 4.24 on each axis. With a wall on the right the x part is dropped and y keeps its
    // 4.24, not the full 6. The exits stand 2000 px to the left and the player to the right, so a
    // move of +6 shows the pickup follows the player and not the exit.
    const Case kCases[] = {
        {"within 32 px: 6 px a step", 20, 0, nullptr, false, 6, 0},
        {"x then y, each part of the step", 15, 15, nullptr, false, 6 * std::cos(kPi / 4), 6 * std::sin(kPi / 4)},
        {"beyond 32 px: still", 40, 0, nullptr, false, 0, 0},
        {"PLUTONIUM HUNGER: 96 px", 90, 0, [](Arena& a) { a.run().skills.add(mutation::plutonium_hunger); }, false, 6,
         0},
        {"an open exit: from anywhere", 600, 0, [](Arena& a) { portal(a, kX - 2000, kY); }, false, 6, 0},
        {"x blocked by a wall: y alone", 15, 15, [](Arena& a) { a.wall(kX + 8, kY - 8); }, false, 0,
         6 * std::sin(kPi / 4)},
        {"cursed: not without an exit", 20, 0, nullptr, true, 0, 0},
        {"cursed: toward the first player while the exit is open", 600, 0,
         [](Arena& a) { portal(a, kX - 2000, kY); }, true, 6, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.player(kX + c.dx, kY + c.dy);
        if (c.setup) c.setup(a);
        Instance* pick = c.cursed ? static_cast<Instance*>(a.w->create<CursedPickup>(kX, kY))
                                  : static_cast<Instance*>(a.w->create<HPPickup>(kX, kY));
        // One step is enough and keeps the sums plain: the nearest player is 20 px away, so the
        // pickup can't arrive and stop short of its 6 px.
        a.steps(1);
        EXPECT_NEAR(pick->x - kX, c.moved_x, 1e-6);
        EXPECT_NEAR(pick->y - kY, c.moved_y, 1e-6);
    }
}

TEST(Pickups, HealthAndAmmunitionCrowdApartButRadsDoNot) {
    // No player is made, so nothing pulls on the pickups and any gap comes from their pushing each
    // other. Each pair starts on one spot, the hardest case as there is no direction between them,
    // and the rads lie 100 px lower to keep out of the way.
    Arena a;
    Instance* h1 = a.w->create<HPPickup>(kX, kY);
    Instance* h2 = a.w->create<HPPickup>(kX, kY);
    Instance* r1 = a.w->create<Rad>(kX, kY + 100);
    Instance* r2 = a.w->create<Rad>(kX, kY + 100);
    a.steps(10);
    EXPECT_GT(point_distance(h1->x, h1->y, h2->x, h2->y), 2);
    // The rads must stay exactly together, so even a tiny push between them would fail.
    EXPECT_EQ(point_distance(r1->x, r1->y, r2->x, r2->y), 0);
}

} // namespace
} // namespace hvx::test

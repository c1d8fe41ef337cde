// What the player does on touching weapons and on dying: the nearest
// pickup, the curse rules, the ammunition bonus, the last chances, going
// down and the revive.
#include "bosses/bosses.h"
#include "enemies/necromancer.h"
#include "enemies/police.h"
#include "play_fixture.h"
#include "player/revive.h"
#include "render/popup_text.h"
#include "weapons/wep_pickup.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Lays a weapon down with the type, name and sprite of its row in the weapon table. The row is
// read straight away, so the weapon number must be one the table knows. With the default ammo of 1
// the pickup still holds its ammunition bonus. Tests about the swap alone pass 0, which keeps the
// bonus out of their numbers.
WepPickup& lay(PlayWorld& pw, double x, double y, double wep, double curse = 0, double ammo = 1) {
    auto& w = *pw.w.create<WepPickup>(x, y);
    w.wep = wep, w.curse = curse, w.ammo = ammo;
    const WeaponRow* row = weapon_row(wep);
    w.type = row->wep_type, w.name = std::string(row->wep_name), w.sprite_index = row->wep_sprt;
    return w;
}

TEST(PlayerPickup, ThePressTakesOnlyTheNearest) {
    PlayWorld pw;
    Player& p = pw.spawn();
    // The near weapon lies 2 px to the right and the far one 5 px to the left, so distance decides
    // and not the order of creation. Ids are kept instead of references because the taken pickup
    // no longer exists after the press.
    const InstId near = lay(pw, p.x + 2, p.y, 5, 0, 0).id;
    const InstId far = lay(pw, p.x - 5, p.y, 3, 0, 0).id;
    pw.press(InputAction::pick);
    EXPECT_EQ(p.wep, 5);
    EXPECT_EQ(p.bwep, 1) << "the revolver moved to the free secondary";
    EXPECT_EQ(pw.w.find(near), nullptr);
    EXPECT_NE(pw.w.find(far), nullptr) << "one press, one weapon";
    // The swap leaves the player ready to fire, with no reload carried over.
    EXPECT_EQ(p.can_shoot, 1);
    EXPECT_EQ(p.reload, 0);
}

TEST(PlayerPickup, CurseRules) {
    struct Case {
        const char* what;
        double curse, pickup_curse, bwep;
        bool taken;
        double dropped; // weapon left on the ground, 0 none
    };
    // The curse matters when there is no free slot. With an empty secondary the cursed primary
    // moves over and nothing drops. With weapon 3 in the secondary the cursed primary would have
    // to be dropped, which a plain pickup can't bring about but a cursed one can.
    const Case kCases[] = {
        {"plain for plain, secondary held", 0, 0, 3, true, 1},
        {"cursed primary, no secondary", 1, 0, 0, true, 0},
        {"cursed primary, secondary held, plain pickup", 1, 0, 3, false, 0},
        {"cursed primary, secondary held, cursed pickup", 1, 1, 3, true, 1},
    };
    for (const Case& c : kCases) {
        PlayWorld pw;
        Player& p = pw.spawn();
        // The primary stays the spawn weapon, number 1, so a dropped value of 1 in the table is
        // that weapon on the ground.
        p.curse = c.curse, p.bwep = c.bwep;
        const InstId pick = lay(pw, p.x, p.y, 5, c.pickup_curse, 0).id;
        pw.press(InputAction::pick);
        EXPECT_EQ(p.wep, c.taken ? 5 : 1) << c.what;
        EXPECT_EQ(pw.w.find(pick) != nullptr, !c.taken) << c.what;
        if (c.bwep == 0 && c.taken) {
            EXPECT_EQ(p.bwep, 1) << c.what;
            EXPECT_EQ(p.bcurse, c.curse) << c.what << ": the cursed weapon went to the secondary";
        }
        // Stays 0 when nothing was dropped, matching the 0 in the table.
        double left = 0;
        pw.w.with<WepPickup>([&](WepPickup& o) {
            // A refused pickup is still lying here and must not count as a dropped weapon.
            if (o.id == pick) return;
            left = o.wep;
            // A dropped weapon holds no bonus, so dropping it and walking over it again yields
            // nothing. Its curse goes to the ground with it.
            EXPECT_EQ(o.ammo, 0) << c.what;
            EXPECT_EQ(o.curse, c.curse) << c.what;
        });
        EXPECT_EQ(left, c.dropped) << c.what;
    }
}

TEST(PlayerPickup, TheAmmunitionBonusComesOnceWithoutAPress) {
    struct Case {
        const char* what;
        double crown, race;
        bool second_stomach;
        double start, bullets, hp;
        const char* popup;
    };
    // The bonus is 64 bullets, or 80 for the fish. From 250 the sum would be 314, so it stops at
    // 255 and the popup names the maximum instead of the amount. Under the crown of protection the
    // bullets stay at 96 and health rises by 1, or by 2 with the mutation.
    const Case kCases[] = {
        {"walking over", crown::none, character::crystal, false, 96, 96 + 64, 5, "+64 BULLETS"},
        {"a FISH gets more", crown::none, character::fish, false, 96, 96 + 80, 5, "+80 BULLETS"},
        {"up to the maximum", crown::none, character::crystal, false, 250, 255, 5, "MAX BULLETS"},
        {"CROWN OF PROTECTION heals", crown::protection, character::fish, false, 96, 96, 6, "+1 HP"},
        {"with SECOND STOMACH", crown::protection, character::fish, true, 96, 96, 7, "+2 HP"},
    };
    for (const Case& c : kCases) {
        PlayWorld pw;
        // Crown and mutation go in before the spawn, so they already hold when the player is
        // created.
        pw.gc->crown = c.crown;
        if (c.second_stomach) pw.gc->skills.add(mutation::second_stomach);
        Player& p = pw.spawn(c.race);
        p.hp = 5;
        p.ammo[1] = c.start;
        WepPickup& pick = lay(pw, p.x, p.y, 4); // a machinegun with its bonus
        // Three steps of standing on the weapon, with no press. A bonus paid twice would give 96 +
        // 64 + 64 = 224 bullets and a second popup.
        pw.step(3);
        EXPECT_EQ(p.ammo[1], c.bullets) << c.what;
        EXPECT_EQ(p.hp, c.hp) << c.what;
        EXPECT_TRUE(pick.exists()) << c.what << ": the weapon stays";
        EXPECT_EQ(pick.ammo, 0) << c.what;
        ASSERT_EQ(pw.w.count<PopupText>(), 1) << c.what;
        EXPECT_EQ(pw.w.first<PopupText>()->mytext, c.popup) << c.what;
    }
    PlayWorld pw;
    Player& viz = pw.spawn(character::viz_ozi);
    // A copy of the whole ammunition array, so a change in any type would show. The pickup below
    // keeps the default ammo of 1 and really has a bonus to refuse.
    const auto ammo = viz.ammo;
    lay(pw, viz.x, viz.y, 4);
    pw.press(InputAction::pick);
    EXPECT_EQ(viz.ammo, ammo) << "VIZ OZI takes neither weapons nor their ammunition";
}

TEST(PlayerDeath, SpiritAndTheHeadlessChicken) {
    {
        PlayWorld pw;
        Player& p = pw.spawn();
        // Spirit is spent in place of the life: it goes from 1 to 0 and the player stands at 1 hp
        // with inframes running.
        p.spirit = 1;
        p.hp = 0;
        pw.step();
        EXPECT_TRUE(p.exists());
        EXPECT_EQ(p.hp, 1);
        EXPECT_EQ(p.spirit, 0);
        EXPECT_EQ(p.inframes, 29);
    }
    PlayWorld pw;
    // The level is not clear, or the settled head would open an exit: an
    // idle enemy far off, sturdy enough that the off-floor rule spares it.
    pw.w.create<Guardian>(0, 0)->max_hp = 50;
    Player& c = pw.spawn(character::chicken);
    // Taken now because the last check comes after the chicken is destroyed, when only the id can
    // still be looked up.
    const InstId chicken = c.id;
    c.hp = 0;
    pw.step(149);
    ASSERT_TRUE(c.exists()) << "headless for 150 frames";
    EXPECT_EQ(c.max_hp, 6);
    EXPECT_EQ(c.headloses, 2);
    // Flung at the player's speed, the head has long settled as a lying body.
    int heads = 0;
    pw.w.with<Corpse>([&](Corpse& b) { heads += b.sprite_index == play_sprites().find("sprMutant9HeadIdle"); });
    EXPECT_EQ(heads, 1) << "the head flew off";
    // This is step 150 and the chicken still stands. The next one, step 151, removes it, so the
    // pair pins the end to a single frame.
    pw.step();
    EXPECT_TRUE(c.exists());
    pw.step();
    EXPECT_EQ(pw.w.find(chicken), nullptr) << "dead once bleed reached 150";

    PlayWorld saved;
    saved.w.create<WantBoss>(0, 0);
    Player& s = saved.spawn(character::chicken);
    s.hp = 0;
    saved.step(40);
    s.hp = 2; // a health pickup in time
    // Health above 0 clears the bleed count in one step, but the head doesn't grow back: the idle
    // sprite stays the headless one.
    saved.step();
    EXPECT_EQ(s.bleed, 0);
    EXPECT_EQ(s.spr_idle, play_sprites().find("sprMutant9HeadlessIdle"));
    // 40 + 200 steps are well past the limit of 150, so the count has stopped and not merely
    // started again.
    saved.step(200);
    EXPECT_TRUE(s.exists());
}

TEST(PlayerDeath, TheDeadDropTheWeaponsTheyHoldAndLeaveACorpse) {
    struct Case {
        double wep, bwep;
        int dropped;
    };
    for (const Case& c : {Case{1, 5, 2}, Case{0, 0, 0}, Case{0, 5, 1}}) {
        PlayWorld pw;
        // With one player death is final. With two, as in TwoPlayers, the same loss of health
        // leaves a Revive behind.
        pw.keys().players = 1;
        Player& p = pw.spawn();
        p.wep = c.wep, p.bwep = c.bwep;
        p.hp = 0;
        pw.step();
        EXPECT_FALSE(pw.w.exists<Player>());
        int picks = 0;
        // Counts real weapons without a bonus. The plain count below must give the same number,
        // which rules out an extra pickup with weapon 0 for an empty hand.
        pw.w.with<WepPickup>([&](WepPickup& w) { picks += w.ammo == 0 && w.wep > 0 ? 1 : 0; });
        EXPECT_EQ(picks, c.dropped) << c.wep << " " << c.bwep;
        EXPECT_EQ(pw.w.count<WepPickup>(), c.dropped) << "no weapon in hand, none on the ground";
        EXPECT_EQ(pw.w.count<CorpseActive>(), 1);
    }
}

TEST(PlayerDeath, HorrorsRadsBurstOutAsWholePickups) {
    PlayWorld pw;
    pw.keys().players = 1;
    Player& h = pw.spawn(character::horror);
    // 32.5 goes to 22.5 and then 12.5 in two big pickups of 10. 12.5 is no longer above 15, so 12
    // single ones follow and the half that makes no whole pickup stays in the counter.
    pw.gc->rad = 32.5;
    h.hp = 0;
    pw.step();
    EXPECT_EQ(pw.w.count<BigRad>(), 2) << "10 each while more than 15 remain";
    int small = 0;
    // A query for Rad also visits BigRad, so the big ones are left out of this count.
    pw.w.with<Rad>([&](Rad& r) { small += r.is<BigRad>() ? 0 : 1; });
    EXPECT_EQ(small, 12) << "then the whole ones";
    EXPECT_EQ(pw.gc->rad, 0.5);
}

TEST(PlayerDeath, MeltingInARevivingCircleTurnsSkeleton) {
    for (const double crown : {crown::none, crown::death}) {
        PlayWorld pw;
        pw.keys().players = 1;
        pw.gc->crown = crown;
        // Level, rads, ultra and skills all start away from their reset values, so that each reset
        // can be seen.
        pw.gc->level = 6, pw.gc->rad = 40, pw.gc->ultra = 1;
        pw.gc->skills.add(mutation::back_muscle);
        Player& m = pw.spawn(character::melting);
        m.ammo[1] = 400;
        auto* circle = pw.w.create<ReviveCircle>(m.x, m.y);
        // The circle gets the player's mask and stands on the same spot, so the two overlap when
        // the player dies.
        circle->mask_index = play_sprites().find("mskPlayer");
        m.hp = 0;
        pw.step();
        ASSERT_TRUE(m.exists()) << crown;
        EXPECT_EQ(m.race, character::skeleton);
        EXPECT_EQ(m.hp, 1);
        EXPECT_EQ(m.max_hp, crown == crown::death ? 3 : 4);
        EXPECT_EQ(m.maxspeed, 3);
        EXPECT_EQ(pw.gc->level, 1);
        EXPECT_EQ(pw.gc->rad, 0);
        EXPECT_EQ(pw.gc->ultra, 0);
        EXPECT_TRUE(pw.gc->skills.empty());
        EXPECT_EQ(m.ammo[1], 400) << "ammunition above the new maxima stays";
        EXPECT_EQ(m.weapons.typ_amax(1), 255) << "the table rebuilt without BACK MUSCLE";
    }
}

// Two players 184 px apart, too far to touch until a test moves one. After player a goes down, the
// tests reach it through a query for Revive or through its id, not through the pointer a.
struct TwoPlayers : PlayWorld {
    Player* a;
    Player* b;
    TwoPlayers() {
        keys().players = 2;
        a = &spawn(character::fish, 10016, 10016, 0);
        b = &spawn(character::crystal, 10200, 10016, 1);
    }
};

TEST(PlayerRevive, GoingDownKeepsTheInstanceAndTheFields) {
    TwoPlayers t;
    t.a->bwep = 5;
    t.a->ammo[1] = 77;
    // Going down changes the kind of the instance but not its id, so anything that stored the id
    // still finds the same one.
    const InstId id = t.a->id;
    t.a->hp = 0;
    t.step();
    EXPECT_EQ(t.w.count<Player>(), 1);
    Revive* r = t.w.first<Revive>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, id);
    EXPECT_EQ(r->ammo[1], 77);
    EXPECT_EQ(r->race, character::fish);
    EXPECT_EQ(r->wep, 0);
    EXPECT_EQ(r->bwep, 0);
    EXPECT_EQ(r->image_alpha, 0.5);
    EXPECT_EQ(t.w.count<WepPickup>(), 2) << "both weapons lie on the ground";
    // The downed one is at distance 0 and the other player 184 px away, yet the other is the
    // answer.
    EXPECT_EQ(t.w.nearest<Player>(r->x, r->y), t.b) << "no Player query finds the downed one";
}

TEST(PlayerRevive, TheSplitTheRefusalAndTheWeaponsBack) {
    struct Case {
        double reviver_hp, revived, kept;
    };
    // The revived player gets half the reviver's health rounded up: 7 gives 4, 5 gives 3, 1 gives
    // 1. What the reviver keeps is the half rounded to the even neighbour: 3.5 to 4, 2.5 to 2, 0.5
    // to 0. At 1 hp the reviver is left with nothing.
    const Case kCases[] = {{7, 4, 4}, {5, 3, 2}, {1, 1, 0}};
    for (const Case& c : kCases) {
        TwoPlayers t;
        t.a->hp = 0;
        t.step();
        Revive* r = t.w.first<Revive>();
        ASSERT_NE(r, nullptr);
        const InstId down = r->id;
        t.b->hp = c.reviver_hp;
        t.b->x = r->x, t.b->y = r->y; // standing on the downed one
        t.b->speed = 0;
        t.step();
        EXPECT_TRUE(t.w.exists<Revive>()) << "refused in the first play frames";
        // Moves the clock on by hand, past the early frames in which a revive is refused, without
        // playing them.
        t.gc->tottimer += 40;
        t.b->x = r->x, t.b->y = r->y;
        t.step();
        ASSERT_FALSE(t.w.exists<Revive>()) << c.reviver_hp;
        // The same id is a Player again, so the change of kind works in both directions.
        Player* back = t.w.find_as<Player>(down);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->hp, c.revived) << c.reviver_hp;
        EXPECT_EQ(t.b->hp, c.kept) << c.reviver_hp;
        EXPECT_EQ(back->wep, 1) << "the revolver back from the ground";
        EXPECT_EQ(back->image_alpha, 1);
        EXPECT_TRUE(back->visible);
    }
}

TEST(PlayerRevive, TheBleedPulseStartsAfterTenSeconds) {
    TwoPlayers t;
    t.a->hp = 0;
    t.step();
    const double hp = t.b->hp;
    // With the step above this makes 300 frames without loss. The first point goes within the next
    // two, then another after 30 more, and it is the standing player who pays.
    t.step(299);
    EXPECT_EQ(t.b->hp, hp);
    t.step(2);
    EXPECT_EQ(t.b->hp, hp - 1);
    t.step(30);
    EXPECT_EQ(t.b->hp, hp - 2);
}

TEST(PlayerRoom, LuckRebelAndPatience) {
    struct Case {
        double race, crown, hp, want;
    };
    // Half of the missing health is rounded down. From 1 hp, 7 are missing and 3 come back, giving
    // 4; from 3 hp, 5 are missing and 2 come back, giving 5. The crown acts first, as the rebel
    // would otherwise stay at its full 8.
    const Case kCases[] = {
        {character::rebel, crown::luck, 8, 4}, // 1, then half of the 7 missing
        {character::rebel, crown::none, 3, 5},
        {character::fish, crown::luck, 8, 1},
    };
    for (const Case& c : kCases) {
        PlayWorld pw;
        pw.gc->crown = c.crown;
        Player& p = pw.spawn(c.race);
        p.hp = c.hp;
        p.roomStart();
        EXPECT_EQ(p.hp, c.want) << c.race << " " << c.crown;
    }
    TwoPlayers t;
    t.gc->skills.add(mutation::patience);
    t.gc->patient = 0;
    const double points = t.gc->skillpoints;
    t.a->roomEnd();
    // The second call must still count after the first has changed the shared state.
    t.b->roomEnd();
    EXPECT_EQ(t.gc->skillpoints, points + 2) << "each player adds one";
}

} // namespace
} // namespace hvx::test

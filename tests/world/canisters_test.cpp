// Rad canisters break at their next begin step, however they were opened;
// the maggot canister lets out its maggots 8 frames later; the rogue chest
// refills ROGUE's portal strikes.
#include "enemies/kinds.h"
#include "run/floor_maker.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "world/chests.h"
#include "world/effects.h"
#include "world/pickups.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace hvx::test {
namespace {

// The player stands on the canister, so the first step opens it and the second breaks it. Starting
// noradch at 2 shows that opening sets it to 0 rather than counting it down by one.
TEST(Canisters, ATouchBreaksOneAtItsNextBeginStep) {
    struct Case {
        const TypeInfo& kind;
        double rads;
        const char* dead;
    };
    for (const Case& c : {Case{RadChest::static_type(), 25, "sprRadChestDead"},
                          Case{RadChestBig::static_type(), 45, "sprRadChestBigDead"}}) {
        SCOPED_TRACE(c.kind.name);
        Arena a;
        a.run().noradch = 2;
        a.run().crown = crown::hatred;
        Player& p = a.player();
        p.hp = 5;
        a.w->create_instance(c.kind, kX, kY);
        a.steps(1);
        EXPECT_EQ(a.w->count(c.kind), 1) << "opened, not yet broken";
        EXPECT_EQ(a.run().noradch, 0);
        EXPECT_EQ(a.played("sndAmmoPickup"), 1);
        EXPECT_EQ(p.hp, 4) << "the hatred penalty";
        // These 16 are the crown's penalty alone. The canister's own rads must not be out yet,
        // because it still stands after the first step.
        EXPECT_EQ(a.count<Rad>(), 16);
        a.steps(1);
        EXPECT_EQ(a.w->count(c.kind), 0);
        // The player may already have picked some up, so rads on the floor and rads in the run are
        // added. The small canister gives 16 + 25 = 41, the big one 16 + 45 = 61.
        EXPECT_EQ(a.count<Rad>() + a.run().rad, 16 + c.rads) << "lying or taken";
        ASSERT_EQ(a.count<Corpse>(), 1);
        EXPECT_EQ(a.w->first<Corpse>()->sprite_index, a.sprite(c.dead));
        EXPECT_EQ(a.w->first<Corpse>()->size, 2);
        EXPECT_EQ(a.count<ExploderExplo>(), 1);
        EXPECT_EQ(a.count<Smoke>(), 4 + 6) << "its own four and the burst's ring";
        EXPECT_EQ(a.played("sndCanisterBreak"), 1);
    }
}

// Breaking by damage takes another path than opening by touch: noradch still falls to 0 and rads
// still spill, but the crown of hatred charges nothing. The crown is set in these cases so that an
// unchanged hp means something.
TEST(Canisters, ShotsAndTheShockWaveBreakThemWithoutThePenalty) {
    struct Case {
        const char* what;
        const TypeInfo& kind;
        std::function<void(Arena&, hitme&)> hit;
        bool breaks;
    };
    const Case kCases[] = {
        {"a shot's damage to 0", RadChest::static_type(), [](Arena&, hitme& c) { c.hp -= 4; }, true},
        {"19 of the big one's 20 leave it whole", RadChestBig::static_type(), [](Arena&, hitme& c) { c.hp -= 19; },
         false},
        {"its twentieth breaks it", RadChestBig::static_type(), [](Arena&, hitme& c) { c.hp -= 20; }, true},
        {"the exit's shock wave", RadChest::static_type(),
         [](Arena& a, hitme&) { a.w->create<PortalShock>(kX, kY)->sprite_index = a.sprite("sprPortal"); }, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.run().noradch = 1;
        a.run().crown = crown::hatred;
        // 300 away from the canister, the player cannot open it by touch, which would hide what
        // the hit alone does.
        Player& p = a.player(kX + 300, kY);
        auto& chest = static_cast<hitme&>(*a.w->create_instance(c.kind, kX, kY));
        // The hit only lowers hp or places a shock wave. The canister has to notice that in its
        // own step, so two steps follow before anything is checked.
        c.hit(a, chest);
        a.steps(2);
        EXPECT_EQ(a.w->count(c.kind) == 0, c.breaks);
        EXPECT_EQ(a.run().noradch, c.breaks ? 0 : 1);
        // The big canister that survives 19 damage must spill nothing, so this comparison checks
        // both directions: 20 - 19 leaves 1 hp and no rads, 20 - 20 leaves 0 and some.
        EXPECT_EQ(a.count<Rad>() > 0, c.breaks);
        EXPECT_EQ(p.hp, p.max_hp) << "no penalty";
    }
}

// With a generator alive, the destroy handling still makes its burst but leaves out rads, corpse
// and sound. noradch stays at 1, since a culled canister does not count as one the player found.
TEST(Canisters, CulledOnesSmokeButSpillNothing) {
    Arena a;
    a.run().noradch = 1;
    a.player(kX + 300, kY);
    a.w->create<GenCont>(0, 0);
    a.w->create<RadChest>(kX, kY)->instance_destroy();
    EXPECT_EQ(a.count<Rad>(), 0);
    EXPECT_EQ(a.count<Corpse>(), 0);
    EXPECT_EQ(a.count<ExploderExplo>(), 1);
    EXPECT_EQ(a.played("sndCanisterBreak"), 0) << "silent while the level is built";
    EXPECT_EQ(a.run().noradch, 1);
    // The generator and its floor makers are removed by hand so that they build nothing further.
    a.w->destroy_all(GenCont::static_type(), false);
    a.w->destroy_all(FloorMaker::static_type(), false);
}

// No step is run here, so the canisters must already remove themselves while they are being
// created.
TEST(Canisters, NoneInTheNight) {
    Arena a(area::night);
    for (const TypeInfo* t : {&RadChest::static_type(), &RadChestBig::static_type(), &RogueChest::static_type()})
        a.w->create_instance(*t, kX, kY);
    EXPECT_EQ(a.count<RadChest>() + a.count<RogueChest>(), 0);
    EXPECT_EQ(a.count<ExploderExplo>(), 0) << "gone without their destroy handling";
}

// The hurt sprite is set by hand from frame 0, which makes the length of the flash exact. The
// speed of 5 must fall to 1 or less within the same single step.
TEST(Canisters, TheHurtFlashRunsOutAndPushesStaySmall) {
    Arena a;
    auto* c = a.w->create<RadChest>(kX, kY);
    c->sprite_index = c->spr_hurt;
    c->image_index = 0;
    c->speed = 5;
    a.steps(1);
    EXPECT_DOUBLE_EQ(c->image_index, 0.4);
    EXPECT_LE(c->speed, 1);
    // The limit of 20 is well above the expected 7, so a flash that never ended would fail the
    // test instead of hanging it.
    const int frames = a.until([&] { return c->sprite_index == c->spr_idle; }, 20);
    EXPECT_EQ(frames, 7) << "past frame 2 at 0.4 a frame";
}

// The maggot canister opens and breaks in the same two steps as the others, but its burst carries
// the maggots and it gives no rads.
TEST(Canisters, TheMaggotCanisterLetsOutTwentyMaggotsEightFramesAfterItBreaks) {
    Arena a;
    a.run().noradch = 1;
    a.player();
    a.w->create<RadMaggotChest>(kX, kY);
    a.steps(2); // opened, then broken
    EXPECT_EQ(a.count<RadMaggotChest>(), 0);
    ASSERT_EQ(a.count<RadMaggotExplosion>(), 1);
    EXPECT_EQ(a.count<Corpse>(), 1);
    EXPECT_EQ(a.count<Rad>(), 0);
    EXPECT_EQ(a.run().noradch, 1) << "the prop base's destroy: no canister rules";
    EXPECT_EQ(a.count<AcidStreak>(), 3);
    // The burst's alarm counts in the frame it was made: its eighth frame.
    a.steps(6);
    // The burst was made in step 2, so step 8 is only its seventh frame and no maggot is out yet.
    // The next step is its eighth and brings out the whole 20.
    EXPECT_EQ(a.count<RadMaggot>(), 0);
    a.steps(1);
    EXPECT_EQ(a.count<RadMaggot>(), 20);
    const int gone = a.until([&] { return a.count<RadMaggotExplosion>() == 0; }, 30);
    EXPECT_GT(gone, 0) << "its animation outlasts the alarm";
}

// The choice falls at creation, without a step. The player, at 3 hp and 500 to the left of the
// grid, counts as hurt but touches nothing.
TEST(Canisters, AMaggotCanisterGivesWayToHealthForAHurtPlayer) {
    Arena a;
    Player& p = a.player(kX - 500, kY);
    p.hp = 3;
    constexpr int kMade = 400;
    for (int i = 0; i < kMade; ++i) a.w->create<RadMaggotChest>(kX + (i % 20) * 40, kY + (i / 20) * 40);
    const int health = a.count<HealthChest>();
    EXPECT_EQ(health + a.count<RadMaggotChest>(), kMade);
    // For 400 even draws the standard deviation is 0.025, so a margin of 0.08 is a little over
    // three of them.
    EXPECT_NEAR(static_cast<double>(health) / kMade, 0.5, 0.08);
    EXPECT_EQ(a.count<RadMaggotExplosion>(), 0) << "unbroken, no maggots";
    // A canister that gives way still runs the burst of its destroy handling, so there is one
    // burst for each health chest.
    EXPECT_EQ(a.count<ExploderExplo>(), health);
}

// This chest opens and is gone within one step, unlike the rad canisters, which need two.
TEST(Canisters, TheRogueChestRefillsPortalStrikes) {
    struct Case {
        const char* what;
        double race, ultra, ammo, most;
        double want;
        const char* text;
    };
    const Case kCases[] = {
        {"one strike", character::rogue, 0, 1, 3, 2, "+1 PORTAL STRIKE"},
        {"SUPER PORTAL STRIKE: two, passing the most by one", character::rogue, 1, 5, 6, 7, "+2 PORTAL STRIKES"},
        {"at the most: none", character::rogue, 0, 3, 3, 3, "MAX PORTAL STRIKES"},
        {"anyone else: rads", character::crystal, 0, 1, 3, 1, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.run().crown = crown::hatred;
        Player& p = a.player();
        // In the second case 5 + 2 = 7 passes the most of 6. A store already at its most, 3 of 3,
        // gets nothing.
        p.race = c.race, p.ultra = c.ultra, p.rogue_ammo = c.ammo, p.rogue_ammo_max = c.most;
        a.w->create<RogueChest>(kX, kY);
        a.steps(1);
        EXPECT_EQ(a.count<RogueChest>(), 0);
        EXPECT_EQ(p.rogue_ammo, c.want);
        EXPECT_EQ(a.texts(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        // The 16 come from the hatred penalty in each case. Only a player who is not ROGUE adds
        // the chest's 25, which makes 41.
        EXPECT_EQ(a.count<Rad>(), (c.text ? 0 : 25) + 16);
        EXPECT_EQ(p.last_hit, -1) << "the penalty marks no cause";
        ASSERT_EQ(a.count<Corpse>(), 1);
        EXPECT_EQ(a.w->first<Corpse>()->sprite_index, a.sprite("sprRogueChestOpen"));
        EXPECT_EQ(a.played("sndAmmoPickup"), 1);
        EXPECT_EQ(a.played("sndRogueChest"), 1);
    }
}

// The three players stand 300 away, so only the wave can open the chest. One opening pays both
// ROGUEs by their own ultra, 0 + 1 and 0 + 2, and gives the third player neither strikes nor rads.
TEST(Canisters, TheShockWaveGivesEveryRogueItsStrikes) {
    Arena a;
    Player& one = a.player(kX + 300, kY);
    Player& two = a.player(kX - 300, kY);
    Player& other = a.player(kX, kY + 300);
    one.race = two.race = character::rogue;
    two.ultra = 1;
    one.rogue_ammo = two.rogue_ammo = 0;
    a.w->create<RogueChest>(kX, kY);
    a.w->create<PortalShock>(kX, kY)->sprite_index = a.sprite("sprPortal");
    a.steps(1);
    EXPECT_EQ(one.rogue_ammo, 1);
    EXPECT_EQ(two.rogue_ammo, 2);
    EXPECT_EQ(other.rogue_ammo, 1) << "unchanged";
    EXPECT_EQ(a.count<Rad>(), 0);
    EXPECT_EQ(a.count<ChestOpen>(), 1);
    EXPECT_EQ(a.texts().size(), 2u);
}

} // namespace
} // namespace hvx::test

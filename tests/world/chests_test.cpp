// Chests: the base's drift, crowding and remains, the hatred penalty, the
// weapon chests' upgrade and curse during generation, and what each kind
// pays, with its texts and sounds.
#include "coop/coop_kinds.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "enemies/police.h"
#include "frontend/menu_gen.h"
#include "player/player_kinds.h"
#include "run/floor_maker.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "weapons/weapon_choice.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_names.h"
#include "world/chests.h"
#include "world/decals.h"
#include "world/fx.h"
#include "world/payouts.h"
#include "world/pickups.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace hvx::test {
namespace {

// A level generator at work while it lives: chests are made meanwhile, and
// it goes without finishing anything.
struct Building {
    // A reference into the arena, so a Building has to be declared after its Arena and go before
    // it.
    World& w;
    explicit Building(Arena& a) : w(*a.w) { w.create<GenCont>(0, 0); }
    // Floor makers are removed along with the generator. One left behind could go on laying floor
    // in the steps that follow.
    ~Building() {
        w.destroy_all(GenCont::static_type(), false);
        w.destroy_all(FloorMaker::static_type(), false);
    }
};

// A state of a stream whose next draw of rng_random(n) gives `want`.
double stream_state_for(RngStream s, double n, double want, double from = 1) {
    // Tries whole-number states one after another, each on a fresh set of streams. It has no upper
    // limit, so `want` must be a value that a draw with this `n` can give, or the loop never ends.
    for (double v = from;; ++v) {
        RngStreams r;
        r.set_state(s, v);
        if (r.rng_random(s, n) == want) return v;
    }
}

// Counts how many draws lie between two snapshots by replaying them. `before` is taken by value,
// so the caller's copy does not move. Two draws apart, the states differ at n = 0 and 1 and match
// at 2; more than four draws apart gives -1, which no case expects.
int stream_moves(RngStreams before, const RngStreams& after, RngStream s) {
    for (int n = 0; n <= 4; ++n) {
        if (before.state(s) == after.state(s)) return n;
        before.rng_next_int(s);
    }
    return -1;
}

Instance& shock(Arena& a, double x, double y) {
    Instance* s = a.w->create<PortalShock>(x, y);
    // The sprite is set before a step can run, so the wave's first step already has it.
    s->sprite_index = a.sprite("sprPortal");
    return *s;
}

// Creation gives a speed of 2 and a friction of 0.4. The later speed of 10 stands for a hard push,
// which the chest's own step must bring down to 4 or less.
TEST(Chests, DriftCapCrowdingAndTheMenuBackdrop) {
    Arena a;
    auto* c = a.w->create<HealthChest>(kX, kY);
    EXPECT_EQ(c->speed, 2);
    EXPECT_EQ(c->friction, 0.4);
    EXPECT_EQ(c->image_speed, 0) << "the glint animates it";
    c->speed = 10;
    a.steps(1);
    EXPECT_LE(c->speed, 4);
    auto* one = a.w->create<GoldChest>(kX + 200, kY);
    auto* two = a.w->create<GoldChest>(kX + 204, kY);
    // With both speeds at 0 the chests would stay 4 apart, so a larger distance afterwards can
    // only come from their pushing each other.
    one->speed = two->speed = 0;
    a.steps(3);
    EXPECT_GT(point_distance(one->x, one->y, two->x, two->y), 4) << "pushed apart";

    // Beside a menu generator the chest removes itself while being created. No step is run, and
    // counting the base kind chestprop also rules out that it turned into another chest.
    Arena menu;
    menu.w->create<MenuGen>(0, 0);
    menu.w->create<WeaponChest>(kX, kY);
    EXPECT_EQ(menu.count<chestprop>(), 0);
    EXPECT_EQ(menu.count<ChestOpen>(), 0) << "gone without its remains";
}

// Player and chest overlap in both halves. The only difference is whether a generator is alive, so
// that alone must keep the chest shut.
TEST(Chests, ShutWhileALevelIsBuilt) {
    Arena a;
    Player& p = a.player(kX + 3000, kY);
    {
        // The inner block ends the generator before the second half of the test begins.
        Building b(a);
        a.w->create<HealthChest>(kX + 3000, kY)->speed = 0;
        p.x = kX + 3000, p.y = kY; // the generator puts the players at the start every step
        a.w->step_frame();
        EXPECT_EQ(a.count<HealthChest>(), 1);
    }
    // The generator may have moved the player during its step, so the overlap is set up again
    // before the chest is expected to open.
    p.x = kX + 3000, p.y = kY;
    a.steps(1);
    EXPECT_EQ(a.count<HealthChest>(), 0);
}

// The chests are destroyed directly instead of being touched, which tests the remains apart from
// any payout.
TEST(Chests, EachLeavesItsOpenedRemains) {
    struct Case {
        const char* what;
        std::function<Instance*(Arena&)> make;
        const char* remains;
        int clearings;
    };
    // The inner lambda keeps a reference to the TypeInfo itself, not a copy, so that object has to
    // outlive the table.
    auto kind = [](const TypeInfo& t) { return [&t](Arena& a) { return a.w->create_instance(t, kX, kY); }; };
    const Case kCases[] = {
        {"weapon chest", kind(WeaponChest::static_type()), "sprWeaponChestOpen", 0},
        {"cursed weapon chest",
         [](Arena& a) {
             auto* c = a.w->create<WeaponChest>(kX, kY);
             // The curse is set after creation and still changes the remains, so the open sprite
             // is chosen when the chest is destroyed.
             c->curse = 1;
             return c;
         },
         "sprCursedChestOpen", 0},
        {"big weapon chest", kind(BigWeaponChest::static_type()), "sprWeaponChestBigOpen", 0},
        {"cursed big chest", kind(CursedBigChest::static_type()), "sprWeaponChestBigOpen", 1},
        {"ammunition chest", kind(AmmoChestMystery::static_type()), "sprAmmoChestMysteryOpen", 0},
        {"police chest", kind(ROVUChest::static_type()), "sprROVUChestOpen", 0},
        {"health chest", kind(HealthChest::static_type()), "sprHealthChestOpen", 0},
        {"gold chest", kind(GoldChest::static_type()), "sprGoldChestOpen", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        Instance* chest = c.make(a);
        chest->instance_destroy();
        ASSERT_EQ(a.count<ChestOpen>(), 1);
        EXPECT_EQ(a.w->first<ChestOpen>()->sprite_index, a.sprite(c.remains));
        EXPECT_EQ(a.count<FXChestOpen>(), 1);
        // Of these kinds only the cursed big chest clears its surroundings in its destroy
        // handling. The plain big chest clears only when touched, as a later test shows.
        EXPECT_EQ(a.count<PortalClear>(), c.clearings);
    }
    Arena clam(area::oasis);
    clam.w->create<WeaponChest>(kX, kY)->instance_destroy();
    EXPECT_EQ(clam.w->first<ChestOpen>()->sprite_index, clam.sprite("sprClamChestOpen"));
    // The number of bubbles is random, from 12 to 19, so only the range is checked.
    EXPECT_GE(clam.count<Bubble>(), 12);
    EXPECT_LT(clam.count<Bubble>(), 20);
}

// A charged opening costs 1 hp, drops 16 rads and records the chest's sprite as the cause of the
// hit. The gold chest is the one kind here that charges nothing.
TEST(Chests, CrownOfHatredChargesTheOpener) {
    struct Case {
        const TypeInfo& kind;
        bool charged;
    };
    const Case kCases[] = {
        {WeaponChest::static_type(), true},  {BigWeaponChest::static_type(), true},
        {CursedBigChest::static_type(), true}, {AmmoChestMystery::static_type(), true},
        {ROVUChest::static_type(), true},    {HealthChest::static_type(), true},
        {ProtoChest::static_type(), true},   {GoldChest::static_type(), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind.name);
        Arena a;
        a.run().crown = crown::hatred;
        Player& p = a.player();
        p.hp = 6;
        Instance* chest = a.w->create_instance(c.kind, kX, kY);
        // The chest as the opener sees it: the proto chest shows itself open first.
        const double look = chest->is<ProtoChest>() ? a.sprite("sprProtoChestOpen") : chest->sprite_index;
        // The sprite had to be read before this step, since an opened chest may no longer exist
        // after it.
        a.steps(1);
        const double healed = c.kind.is_a(HealthChest::static_type()) ? 2 : 0; // back to the maximum of 8
        // The health chest shows the order of events. Healing first gives 6 + 4, held at 8, then
        // the charge leaves 7. Charging first would give 5 + 4, held at 8, and the penalty would
        // vanish.
        EXPECT_EQ(p.hp, 6 + healed - (c.charged ? 1 : 0));
        EXPECT_EQ(a.count<Rad>(), c.charged ? 16 : 0);
        EXPECT_EQ(p.last_hit, c.charged ? look : -1);
        if (c.charged) EXPECT_EQ(p.sprite_index, p.spr_hurt);
    }
}

// During generation a weapon chest may become a big one, more surely the
// more levels were left with one unopened; never in 7-3 or area 104.
TEST(Chests, WeaponChestUpgradeOverNochest) {
    struct Case {
        double area, subarea, nochest;
        double draw; // the stream's draw of rng_random(6, 2) at nochest 1
        bool big;
        int draws;
    };
    const Case kCases[] = {
        {1, 1, 0, 0, false, 0}, {1, 1, 1, 0, true, 1},   {1, 1, 1, 1, false, 1}, {1, 1, 2, 0, true, 1},
        {1, 1, 3, 0, true, 1},  {1, 1, 4, 1, true, 1},   {1, 1, 5, 1, true, 1},  {7, 3, 1, 0, false, 0},
        {7, 3, 5, 0, false, 0}, {104, 1, 3, 0, false, 0}, {104, 1, 0, 0, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.area << "-" << c.subarea << " nochest " << c.nochest << " draw " << c.draw);
        Arena a(c.area, c.subarea);
        a.run().nochest = c.nochest;
        a.player();
        Building b(a);
        // The state is picked for a bound of 2, which holds at nochest 1. In the other rows it
        // only gives a fixed and repeatable start.
        a.g().rng.set_state(RngStream::Chests, stream_state_for(RngStream::Chests, 2, c.draw));
        // The snapshot is taken after the state is set and just before the chest is made, so the
        // difference holds the chest's draws alone.
        const RngStreams before = a.g().rng;
        a.w->create<WeaponChest>(kX + 500, kY);
        EXPECT_EQ(a.count<BigWeaponChest>(), c.big ? 1 : 0);
        // Counting a kind includes the kinds derived from it, so a big chest counts as a weapon
        // chest too. The result is 1 with or without the upgrade, and 2 would mean that the plain
        // chest had stayed.
        EXPECT_EQ(a.count<WeaponChest>(), 1) << "the plain one went without its remains";
        EXPECT_EQ(a.count<ChestOpen>(), 0);
        EXPECT_EQ(stream_moves(before, a.g().rng, RngStream::Chests), c.draws);
        const double speed = a.w->first<WeaponChest>()->speed;
        // The starting speed does not follow the upgrade. At nochest 0 and in 7-3 the chest lies
        // still; elsewhere it moves at 2, even in area 104, where nothing is drawn.
        EXPECT_EQ(speed, c.nochest == 0 || (c.area == 7 && c.subarea == 3) ? 0 : 2);
    }
}

// A first draw of 1 curses the chest and a draw of 2 does not. The CROWN OF CURSES adds a second
// chance only when the first has failed: 4 still curses, 5 does not. Both the result and the
// number of draws are checked.
TEST(Chests, WeaponChestsAreCursedOnlyDuringGenerationUnderACrown) {
    struct Case {
        const char* what;
        double crown;
        bool building;
        double first, second; // the curse draws of rng_random(6, 7)
        bool cursed;
        int draws;
    };
    const Case kCases[] = {
        {"no crown", crown::none, true, 0, 0, false, 0},
        {"a crown, a draw of 1", crown::death, true, 1, 0, true, 1},
        {"a crown, a draw of 2", crown::death, true, 2, 0, false, 1},
        {"CROWN OF CURSES: a second draw of 4", crown::curses, true, 5, 4, true, 2},
        {"CROWN OF CURSES: a second draw of 5", crown::curses, true, 5, 5, false, 2},
        {"after generation never", crown::curses, false, 0, 0, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.run().crown = c.crown;
        a.player();
        // Only some cases need a generator. The optional is declared after the arena, so a
        // generator inside it is removed while the world still exists.
        std::optional<Building> b;
        if (c.building) b.emplace(a);
        // A state whose two draws are the ones asked for.
        double s = 1;
        for (;; ++s) {
            RngStreams r;
            r.set_state(RngStream::Chests, s);
            // The two draws must follow each other on one stream, so they are searched for
            // together. The second is skipped when the first does not match, which does no harm
            // because each try starts with fresh streams.
            if (r.rng_random(RngStream::Chests, 7) == c.first && r.rng_random(RngStream::Chests, 7) == c.second) break;
        }
        a.g().rng.set_state(RngStream::Chests, s);
        const RngStreams before = a.g().rng;
        auto* chest = a.w->create<WeaponChest>(kX + 500, kY);
        EXPECT_EQ(chest->curse, c.cursed ? 1 : 0);
        EXPECT_EQ(chest->sprite_index, a.sprite(c.cursed ? "sprCursedChest" : "sprWeaponChest"));
        EXPECT_EQ(stream_moves(before, a.g().rng, RngStream::Chests), c.draws);
    }
}

// Each pickup must carry the chest's curse and 50 ammunition, along with the name and sprite of
// its weapon. The ultra changes only the number of pickups, not what they hold.
TEST(Chests, WeaponChestsPayAWeaponEach) {
    struct Case {
        const char* what;
        double area, curse, race, ultra;
        int pickups;
        const char* sound;
    };
    const Case kCases[] = {
        {"plain", 1, 0, character::crystal, 0, 1, "sndWeaponChest"},
        {"cursed", 1, 1, character::crystal, 0, 1, "sndCursedChest"},
        {"the oasis's clam", 101, 0, character::crystal, 0, 1, "sndClamChest"},
        {"STEROIDS with AMBIDEXTROUS: two", 1, 0, character::steroids, 1, 2, "sndWeaponChest"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a(c.area);
        Player& p = a.player();
        p.race = c.race;
        p.ultra = c.ultra;
        auto* chest = a.w->create<WeaponChest>(kX, kY);
        // Set by hand after creation, because outside generation a weapon chest does not curse
        // itself.
        chest->curse = c.curse;
        a.steps(1);
        EXPECT_EQ(a.count<WeaponChest>(), 0);
        ASSERT_EQ(a.count<WepPickup>(), c.pickups);
        a.w->with<WepPickup>([&](WepPickup& w) {
            EXPECT_EQ(w.curse, c.curse);
            EXPECT_EQ(w.ammo, 50);
            EXPECT_FALSE(w.name.empty());
            EXPECT_EQ(w.sprite_index, weapon_row(w.wep)->wep_sprt);
        });
        EXPECT_EQ(a.played(c.sound), 1);
        const double state = a.g().rng.state(RngStream::Weapons);
        // The state has to stay from 0 up to but not including rng_m, also in the cursed case,
        // where a shift is added and taken off again.
        EXPECT_GE(state, 0);
        EXPECT_LT(state, RngStreams::rng_m);
    }
}

// A cursed chest draws its weapon from the weapons stream shifted by 1234,
// then takes the shift off again.
TEST(Chests, ACursedChestDrawsFromTheShiftedStream) {
    constexpr double kStart = 5000;
    Arena a;
    a.player();
    // The state is set before the chest is made and opened. The second arena starts from 5000 +
    // 1234 = 6234, which is where the cursed chest should begin its draws.
    a.g().rng.set_state(RngStream::Weapons, kStart);
    a.w->create<WeaponChest>(kX, kY)->curse = 1;
    a.steps(1);
    // The same choice made by hand from the shifted state.
    Arena b;
    b.player();
    b.g().rng.set_state(RngStream::Weapons, kStart + 1234);
    auto* chest = b.w->create<WeaponChest>(kX + 500, kY);
    chest->curse = 1;
    // The weapon is chosen directly, without a step, so the state left in this arena still
    // contains the shift.
    scrDecideWep(*b.w->create<WepPickup>(kX, kY), *chest, 3);
    // Taking 1234 off the second arena's state must give the first one's. Equal weapons alone
    // would not show that the shift had been removed.
    EXPECT_EQ(a.g().rng.state(RngStream::Weapons), stream_state_less(b.g().rng.state(RngStream::Weapons), 1234));
    EXPECT_EQ(a.w->first<WepPickup>()->wep, b.w->first<WepPickup>()->wep);
}

// Plain subtraction would give 1000 - 1234 = -234. Adding the modulus brings that back into range
// as m - 234, while 5000 - 1234 = 3766 needs no wrap.
TEST(Chests, TheCurseShiftComesOffWithinTheStreamsRange) {
    const double m = RngStreams::rng_m;
    EXPECT_EQ(stream_state_less(5000, 1234), 3766);
    EXPECT_EQ(stream_state_less(1000, 1234), m - 234) << "below 1234 it wraps, never negative";
    EXPECT_EQ(stream_state_less(0, 1234), m - 1234);
}

// Touch and shock wave pay the same three weapons and reset nochest to 0. They differ in the rest:
// only a touch brings the opener's voice, and the plain big chest clears its surroundings only
// when touched, the cursed one in both cases.
TEST(Chests, BigChestsPayThreeByTouchAndByTheShockWave) {
    struct Case {
        const TypeInfo& kind;
        bool by_shock;
        double curse;
        bool clears, voice;
    };
    const Case kCases[] = {
        {BigWeaponChest::static_type(), false, 0, true, true},
        {BigWeaponChest::static_type(), true, 0, false, false},
        {CursedBigChest::static_type(), false, 1, true, true},
        {CursedBigChest::static_type(), true, 1, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind.name << (c.by_shock ? " by the shock" : " by touch"));
        Arena a;
        a.run().nochest = 3;
        // For the shock cases the player stands 400 away, so that a touch cannot open the chest in
        // the same step.
        Player& p = a.player(c.by_shock ? kX + 400 : kX, kY);
        p.snd_chst = a.audio->find("sndMutant1Chst");
        Instance* chest = a.w->create_instance(c.kind, kX, kY);
        chest->speed = 0;
        // Kept before the step, because the chest is gone when the pickups are measured against
        // it.
        const double cx = chest->x;
        if (c.by_shock) shock(a, kX, kY);
        a.steps(1);
        std::vector<double> xs;
        a.w->with<WepPickup>([&](WepPickup& w) {
            xs.push_back(w.x - cx);
            EXPECT_EQ(w.curse, c.curse);
        });
        // The vector is compared in the order in which the pickups are visited, so they have to
        // come from left to right, 8 apart.
        EXPECT_EQ(xs, (std::vector<double>{-8, 0, 8}));
        EXPECT_EQ(a.run().nochest, 0);
        EXPECT_EQ(a.count<PortalClear>() > 0, c.clears);
        EXPECT_EQ(a.played("sndBigWeaponChest"), 1);
        EXPECT_EQ(a.played("sndMutant1Chst"), c.voice ? 1 : 0);
    }
}

// Two different seeds must lead to the same next number once the chest has opened. That holds only
// if opening sets the seed anew from something both arenas share, here the chest's place.
TEST(Chests, ABigChestReseedsTheRuntimeSourceByItsPlace) {
    std::vector<std::uint32_t> next;
    for (std::uint32_t before : {1u, 99u}) {
        Arena a;
        a.player();
        a.w->create<BigWeaponChest>(kX, kY)->speed = 0;
        // The seed is set after creation, so draws made while the chest was created cannot blur
        // the comparison. The speed of 0 keeps the place the same in both arenas.
        a.w->rand.set_seed(before);
        a.steps(1);
        next.push_back(a.w->rand.next_u32());
    }
    EXPECT_EQ(next[0], next[1]);
}

// The first three kinds must stay shut under the wave, though a touch would open them. The others
// pay as they do for a player, the police chest with 8 pickups and 6 spawns.
TEST(Chests, ShockWavesOpenOnlyTheKindsWithAHandler) {
    struct Case {
        const TypeInfo& kind;
        bool opens;
        int ammo_pickups, police;
    };
    const Case kCases[] = {
        {WeaponChest::static_type(), false, 0, 0},      {AmmoChest::static_type(), false, 0, 0},
        {HealthChest::static_type(), false, 0, 0},      {GoldChest::static_type(), true, 0, 0},
        {AmmoChestMystery::static_type(), true, 2, 0}, {ROVUChest::static_type(), true, 8, 6},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind.name);
        Arena a(7, 3); // where ammunition chests stay plain
        a.player(kX + 400, kY);
        a.w->create_instance(c.kind, kX, kY)->speed = 0;
        shock(a, kX, kY);
        a.steps(1);
        EXPECT_EQ(a.w->count(c.kind) == 0, c.opens);
        // A pickup can turn out plain or cursed, so the two kinds are added and only their sum is
        // fixed.
        EXPECT_EQ(a.count<AmmoPickup>() + a.count<CursedPickup>(), c.ammo_pickups);
        EXPECT_EQ(a.count<ROVUSpawn>(), c.police);
    }
}

// The kind is rolled when the chest is created, so no step and no player are needed. The mystery
// roll comes first with 1 in 4; the police roll gets the remaining 0.75, and 0.75 / 40 is about
// 0.019, or some 56 of 3000 chests.
TEST(Chests, AmmunitionChestKindsAreRolledOnStreamFour) {
    struct Case {
        const char* what;
        double area, subarea, loops;
        bool get_loaded;
        double mystery_rate, police_rate;
    };
    const Case kCases[] = {
        {"first pass before area 5: no police", 1, 1, 0, false, 0.25, 0},
        {"area 5: police 1 in 40 of the rest", 5, 1, 0, false, 0.25, 0.75 / 40},
        {"a loop: police anywhere", 1, 1, 1, false, 0.25, 0.75 / 40},
        {"GET LOADED: no kinds, no draws", 1, 1, 0, true, 0, 0},
        {"7-3: no kinds, no draws", 7, 3, 0, false, 0, 0},
    };
    constexpr int kMade = 3000;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a(c.area, c.subarea, 1, c.loops);
        if (c.get_loaded) a.run().race = character::steroids, a.run().ultra = 2;
        // A copy of the streams from before the first chest, later moved on by hand to check how
        // many draws were made.
        RngStreams before = a.g().rng;
        // Creation is spread over a grid 60 wide with 40 between neighbours, so the chests do not
        // lie on top of each other.
        for (int i = 0; i < kMade; ++i) a.w->create<AmmoChest>(kX + (i % 60) * 40, kY + (i / 60) * 40);
        const int mystery = a.count<AmmoChestMystery>(), police = a.count<ROVUChest>();
        EXPECT_NEAR(static_cast<double>(mystery) / kMade, c.mystery_rate, 0.03);
        EXPECT_NEAR(static_cast<double>(police) / kMade, c.police_rate, 0.01);
        if (c.police_rate > 0) EXPECT_GT(police, 0);
        // Two draws for each chest that is no mystery, one for a mystery one.
        const bool rolls = !c.get_loaded && !(c.area == 7 && c.subarea == 3);
        // With 750 mystery chests this is 2 * 2250 + 750 = 5250 draws. The second draw is also
        // made before area 5, where its result cannot give a police chest, so the stream moves
        // alike in both places.
        const int want = rolls ? 2 * (kMade - mystery) + mystery : 0;
        for (int i = 0; i < want; ++i) before.rng_next_int(RngStream::Ammo);
        EXPECT_EQ(before.state(RngStream::Ammo), a.g().rng.state(RngStream::Ammo));
        if (c.get_loaded)
            a.w->with<AmmoChest>([&](AmmoChest& ch) { EXPECT_EQ(ch.sprite_index, a.sprite("sprAmmoChestSteroids")); });
    }
}

// Opens one chest of a kind made with the rolls off (in 7-3 it stays plain).
template <class T> std::vector<std::string> open_chest(Arena& a) {
    // The arena must already hold a player at this spot. With a speed of 0 the chest stays under
    // the player and opens in the one step that follows. The result holds the texts present in the
    // arena, older ones included.
    a.w->create<T>(kX, kY)->speed = 0;
    a.steps(1);
    return a.texts();
}

// A plain chest gives two pickups' worth of the primary's type: 100 + 64 = 164, and 200 + 64 = 264
// is held at 255. Only a store of exactly 255 counts as full. A store of 300 is neither raised nor
// cut back, yet still shows the MAX text.
TEST(Chests, AmmunitionChestsFillThePrimarysType) {
    struct Case {
        const char* what;
        double wep, bullets;
        bool get_loaded;
        std::vector<std::string> texts; // empty: one text of a random type
        double want_bullets;
    };
    const Case kCases[] = {
        {"twice a pickup of the primary's type", 1, 100, false, {"+64 BULLETS"}, 164},
        {"up to the maximum", 1, 200, false, {"MAX BULLETS"}, 255},
        {"a store above its maximum is not exactly full", 1, 300, false, {"MAX BULLETS"}, 300},
        {"an exactly full store: a random type", 1, 255, false, {}, -1},
        {"a melee weapon: a random type", 3, 0, false, {}, -1},
        {"GET LOADED: every type, twice", 1, 0, true,
         {"+64 BULLETS", "+16 SHELLS", "+14 BOLTS", "+12 EXPLOSIVES", "+20 ENERGY"}, 64},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a(7, 3);
        a.run().crown = crown::hatred;
        Player& p = a.player();
        p.wep = c.wep;
        // Entry 1 of the ammunition array holds bullets, the type that weapon 1 uses.
        p.ammo[1] = c.bullets;
        if (c.get_loaded) p.race = character::steroids, p.ultra = 2;
        const auto texts = open_chest<AmmoChest>(a);
        // A random type cannot be compared with a fixed text. It must still be exactly one text,
        // and never the melee type, which has no ammunition to give. The store is not checked
        // here, so the -1 in those rows is not used.
        if (c.texts.empty()) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].find("MELEE"), std::string::npos);
        } else {
            EXPECT_EQ(texts, c.texts);
            EXPECT_EQ(p.ammo[1], c.want_bullets);
        }
        // GET LOADED takes its own path, without the usual chest sound and without the crown's
        // charge.
        EXPECT_EQ(a.played("sndAmmoChest"), c.get_loaded ? 0 : 1);
        EXPECT_EQ(a.count<Rad>(), c.get_loaded ? 0 : 16) << "the hatred penalty";
    }
}

// The primary uses bullets and the second weapon shells, so those two types must never appear. The
// amounts are three pickups' worth where a plain chest gives two: 21 bolts here against 14 there.
TEST(Chests, AMysteryChestNeverGivesAHeldType) {
    Arena a(7, 3);
    Player& p = a.player();
    p.bwep = weapon::shotgun;
    std::set<std::string> seen;
    // If the three open types are equally likely, the chance that one of them is missing after 60
    // chests is far below one in a million.
    for (int i = 0; i < 60; ++i) {
        // The store is emptied again each round. Otherwise a type would fill up after a few
        // chests, and its text would change to the MAX form.
        p.ammo = {999, 0, 0, 0, 0, 0};
        // Old texts are removed first, because open_chest returns whatever texts are still there.
        a.w->destroy_all(PopupText::static_type(), false);
        for (const auto& t : open_chest<AmmoChestMystery>(a)) seen.insert(t);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"+21 BOLTS", "+18 EXPLOSIVES", "+30 ENERGY"}));

    Arena loaded(7, 3);
    Player& s = loaded.player();
    s.race = character::steroids;
    s.ultra = 2;
    // With this ultra the chest gives each type that is not held, instead of one at random. This
    // player has no second weapon that uses shells, so shells are among them and only bullets are
    // left out.
    EXPECT_EQ(open_chest<AmmoChestMystery>(loaded), (std::vector<std::string>{"+24 SHELLS", "+21 BOLTS", "+18 EXPLOSIVES", "+30 ENERGY"}));
}

// A touch must call as many police and drop as many pickups as the shock wave does in the earlier
// test.
TEST(Chests, APoliceChestCallsThePolice) {
    Arena a(7, 3);
    a.player();
    open_chest<ROVUChest>(a);
    EXPECT_EQ(a.count<AmmoPickup>() + a.count<CursedPickup>(), 8);
    EXPECT_EQ(a.count<ROVUSpawn>(), 6);
    EXPECT_EQ(a.played("sndAmmoChest"), 1);
}

// The chest heals 4, or 8 with SECOND STOMACH, and stops at the maximum: 6 + 4 is held at 8. One
// lost head is given back per chest, which raises the maximum by 1, so a player at 6 of 6 ends at
// 7 of 7 with headloses down from 2 to 1.
TEST(Chests, HealthChestsHealAndGiveBackABeheading) {
    struct Case {
        const char* what;
        double hp, max_hp, headloses;
        bool stomach;
        double want_hp, want_max, want_headloses;
        const char* text;
    };
    const Case kCases[] = {
        {"four", 2, 8, 0, false, 6, 8, 0, "+4 HP"},
        {"SECOND STOMACH: eight", 1, 10, 0, true, 9, 10, 0, "+8 HP"},
        {"up to the maximum", 6, 8, 0, false, 8, 8, 0, "MAX HP"},
        {"full, yet a beheading comes back", 6, 6, 2, false, 7, 7, 1, "MAX HP"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        if (c.stomach) a.run().skills.add(mutation::second_stomach);
        Player& p = a.player();
        p.hp = c.hp, p.max_hp = c.max_hp, p.headloses = c.headloses;
        EXPECT_EQ(open_chest<HealthChest>(a), std::vector<std::string>{c.text});
        EXPECT_EQ(p.hp, c.want_hp);
        EXPECT_EQ(p.max_hp, c.want_max);
        EXPECT_EQ(p.headloses, c.want_headloses);
        EXPECT_EQ(a.count<HealFX>(), 1);
        // One opening counts the plain sound twice but the stomach sound once.
        EXPECT_EQ(a.played(c.stomach ? "sndHealthChestStomach" : "sndHealthChest"), c.stomach ? 1 : 2);
    }
}

// ---------------------------------------------------------------- the proto chest

struct Vault {
    // Declared before the game world, whose constructor takes its path. Members go in reverse
    // order, so the directory also outlives the world that saves into it.
    TempDir dir;
    GameWorld gw{dir.path().string()};
    Vault() {
        // The sprites are attached before the start, so whatever is created from then on can look
        // them up.
        gw.world.sprites = &world_sprites();
        gw.start();
        gw.frame();
        gw.world.create<GameCont>(0, 0)->area = area::vault;
    }
    World& w() { return gw.world; }
    Player& player(double x, double y) {
        Player* p = w().create<Player>(x, y);
        // The mask is set by hand, since this player is created directly in the world and not
        // through the Arena helper.
        p->mask_index = world_sprites().find("mskPlayer");
        return *p;
    }
    // The chest takes its weapon while it is being created. A test has to set the kept weapon, the
    // daily flag and the co-op controller before it calls this.
    ProtoChest& chest() {
        auto* c = w().create<ProtoChest>(kX, kY);
        c->speed = 0;
        return *c;
    }
};

// The chest falls back to 56, the rusty revolver, when the kept number is no usable weapon, such
// as 0 or 200, and on a daily run. In co-op the controller's weapon wins over the player's own
// kept one, shown by the 56 that goes unused.
TEST(ProtoChest, HoldsTheKeptWeaponWhenItIsARealOne) {
    struct Case {
        const char* what;
        double kept;
        bool daily, coop;
        double want;
    };
    const Case kCases[] = {
        {"the kept weapon", weapon::shotgun, false, false, weapon::shotgun},
        {"the golden frog pistol", weapon::golden_frog_pistol, false, false, weapon::golden_frog_pistol},
        {"a daily run: the rusty revolver", weapon::shotgun, true, false, 56},
        {"co-op: the controller's", 56, false, true, weapon::crossbow},
        {"no weapon is no weapon to hold", 0, false, false, 56},
        {"nor is a number between the tables", 200, false, false, 56},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Vault v;
        v.gw.uc()->protowep = c.kept;
        v.gw.uc()->daily_run = c.daily;
        // The controller has to exist before the chest is made, because the weapon is read only
        // then.
        if (c.coop) v.w().create<CoopController>(0, 0)->protowep = weapon::crossbow;
        ProtoChest& chest = v.chest();
        EXPECT_EQ(chest.wep, c.want);
        EXPECT_FALSE(chest.is_open());
    }
}

// The chest goes through a full round: it opens on touch and gives its weapon, stays open while a
// player is near, then takes a weapon lying on it and closes. Each frame below moves this round on
// by at most one stage.
TEST(ProtoChest, GivesItsWeaponAndTakesOneBackOnceEveryPlayerIsAway) {
    Vault v;
    v.gw.uc()->protowep = weapon::shotgun;
    ProtoChest& chest = v.chest();
    Player& me = v.player(kX, kY);
    v.gw.frame();
    ASSERT_TRUE(chest.is_open());
    ASSERT_EQ(v.w().count<WepPickup>(), 1);
    WepPickup* given = v.w().first<WepPickup>();
    EXPECT_EQ(given->wep, weapon::shotgun);
    // The given weapon comes without ammunition, unlike one from a weapon chest, which brings 50.
    EXPECT_EQ(given->ammo, 0);
    v.gw.frame();
    EXPECT_EQ(v.w().count<WepPickup>(), 1) << "an open chest gives nothing more";

    // The player takes it and drops another. While a player is still at the
    // chest it stays; a second one far away changes nothing.
    given->instance_destroy(false);
    v.player(kX + 400, kY);
    // A dropped crossbow with 10 ammunition and a curse lies on the chest. The first player still
    // stands there, so the next frame must leave both as they are, although the second player is
    // far away.
    weapon_pickup(v.w(), kX, kY, weapon::crossbow, 10, 1);
    v.gw.frame();
    EXPECT_EQ(v.w().count<WepPickup>(), 1);
    EXPECT_TRUE(chest.is_open());
    // Now both players are 400 away. The chest takes the crossbow as its new weapon and removes
    // the pickup in a single frame.
    me.x = kX - 400;
    v.gw.frame();
    EXPECT_FALSE(chest.is_open());
    EXPECT_EQ(chest.wep, weapon::crossbow);
    EXPECT_EQ(v.w().count<WepPickup>(), 0) << "its ammunition and curse are lost with it";
}

// The end of the room is called directly, without changing rooms. A closed chest keeps its weapon
// in memory and in the save; an open one puts 56 in memory and leaves the save alone.
TEST(ProtoChest, RoomEndKeepsTheWeaponForTheNextRun) {
    struct Case {
        const char* what;
        bool open, daily, coop;
        double wep;
        double want_kept, want_saved, want_coop;
    };
    const Case kCases[] = {
        {"closed: kept and saved at once", false, false, false, weapon::shotgun, weapon::shotgun, weapon::shotgun, -1},
        {"open: the rusty revolver", true, false, false, weapon::shotgun, 56, 7, -1},
        {"a frog pistol turns golden", false, false, false, weapon::frog_pistol, 255, 255, -1},
        {"a daily run keeps nothing", false, true, false, weapon::shotgun, 7, 7, -1},
        {"co-op: the controller's, nothing saved", false, false, true, weapon::shotgun, 7, 7, weapon::shotgun},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Vault v;
        // Memory and save both start at 7, which is none of the results a case writes. A 7 found
        // afterwards therefore means that the value was not touched.
        v.gw.uc()->protowep = 7;
        save_set_val(v.w(), "etc", "protowep", 7);
        if (c.coop) v.w().create<CoopController>(0, 0);
        v.gw.uc()->daily_run = c.daily;
        ProtoChest& chest = v.chest();
        // Creation has already filled this field from the kept 7, so the case's weapon is put in
        // afterwards.
        chest.wep = c.wep;
        // Changing the sprite is enough to make the chest count as open. No player or pickup is
        // needed.
        if (c.open) chest.sprite_index = world_sprites().find("sprProtoChestOpen");
        chest.roomEnd();
        EXPECT_EQ(v.gw.uc()->protowep, c.want_kept);
        // The default of -1 tells a missing entry from the 7 stored at the beginning.
        EXPECT_EQ(save_get_num(v.w(), "etc", "protowep", -1), c.want_saved);
        if (c.coop) EXPECT_EQ(v.w().first<CoopController>()->protowep, c.want_coop);
    }
}

// A wall only pushes the chest part of the way towards the nearest floor, while a pedestal makes
// it jump there at once.
TEST(ProtoChest, StepsOffWallsAndThePedestal) {
    Vault v;
    Floor* f = v.w().create<Floor>(kX + 200, kY + 200);
    ProtoChest& chest = v.chest();
    v.w().create<Wall>(kX - 8, kY - 8);
    v.gw.frame();
    // Only the direction is checked here. The floor lies to the lower right, so x must have grown.
    EXPECT_GT(chest.x, kX) << "toward the nearest floor's corner";
    // The pedestal is placed at the chest's present position, since the wall has already moved it
    // away from its start.
    Instance* ped = v.w().create<CrownPed>(chest.x, chest.y);
    ped->sprite_index = world_sprites().find("sprCrownPedIdle");
    v.gw.frame();
    // The jump ends 16 right of and 16 below the floor's corner, whatever position the chest had
    // reached before.
    EXPECT_EQ(chest.x, f->x + 16);
    EXPECT_EQ(chest.y, f->y + 16);
}

} // namespace
} // namespace hvx::test

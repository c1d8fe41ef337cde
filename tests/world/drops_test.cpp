// Death drops: what a dying thing leaves, against a fixed state of the
// drops stream, and how far that stream and the runtime's source move.
#include "core/startup_harness.h"
#include "enemies/kinds.h"
#include "run/run_globals.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_names.h"
#include "world/chests.h"
#include "world/drops.h"
#include "world/pickups.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace hvx::test {
namespace {

// Runs scrDrop from chosen states of the drops stream and counts what is left lying in the world.
// state_with searches for a state that gives the wanted rolls, DropWorld::drop sets it, drops once
// and reports how far the stream moved, and draws_since does the same for the runtime source. All
// of them depend on one order: the first draw from the stream reseeds the runtime source and the
// second is the weapon roll. The last two tests make many drops instead, to measure rates and to
// show that the PARTY GUN comes only once.
struct Dropped {
    int hp = 0, ammo = 0, wep = 0, health_chest = 0, ammo_chest = 0, weapon_chest = 0;
    int total() const { return hp + ammo + wep + health_chest + ammo_chest + weapon_chest; }
};

Dropped dropped(World& w) {
    // The values must stand in the order of Dropped's fields. Cursed pickups count as ammunition,
    // so a test need not care which of the two it got.
    return {w.count<HPPickup>(), w.count<AmmoPickup>() + w.count<CursedPickup>(), w.count<WepPickup>(),
            w.count<HealthChest>(), w.count<AmmoChest>(), w.count<WeaponChest>()};
}

// A stream-9 state whose weapon roll (the draw after the reseeding one) is
// `roll`, and whose reseeded runtime source makes a first draw of
// irandom(10) that is 0 (or not) as asked.
double state_with(int roll, std::optional<bool> confiscating = std::nullopt) {
    // Tries 1, 2, 3 and so on and returns the first state that fits, so the same request gives the
    // same state on every run. Only a match ends the loop, so roll must be a value that the draw
    // can produce.
    for (double s = 1;; ++s) {
        RngStreams r;
        r.set_state(RngStream::Drops, s);
        // This draw comes first because scrDrop reseeds with it; leaving it out would shift the
        // weapon roll below by one.
        const double seed = r.rng_next_int(RngStream::Drops);
        if (r.rng_random(RngStream::Drops, 100) != roll) continue;
        if (confiscating) {
            RuntimeRandom probe;
            // A separate source seeded just as scrDrop seeds the world's, so the first draw can be
            // looked at in advance.
            probe.set_seed(static_cast<std::uint32_t>(seed));
            if ((probe.irandom(10) == 0) != *confiscating) continue;
        }
        return s;
    }
}

// Draws the runtime source made since it was seeded with `seed`, judged by
// where it stands now; -1 when it was not seeded so.
int draws_since(const RuntimeRandom& now, double seed) {
    RuntimeRandom probe;
    probe.set_seed(static_cast<std::uint32_t>(seed));
    // A draw takes two raw outputs, so the loop advances by single outputs and halves the count: a
    // match at n = 10 means 5 draws. The limit of 16 covers up to 8 draws.
    for (int n = 0; n <= 16; ++n) {
        // Compares copies, so that looking ahead moves neither source; probe advances by one
        // output a pass, below.
        RuntimeRandom a = now, b = probe;
        // Two outputs in a row have to agree, which makes a match by chance very unlikely.
        if (a.next_u32() == b.next_u32() && a.next_u32() == b.next_u32()) return n / 2;
        probe.next_u32();
    }
    return -1;
}

struct DropWorld : Arena {
    Player& p;
    Instance& caller;
    // The members are set in the order they are declared, after the Arena base, so the world
    // exists before the player and the bandit are made in it.
    explicit DropWorld(double area = 1) : Arena(area, 1), p(player()), caller(*w->create<Bandit>(kX + 40, kY)) {
        p.ammo[1] = 100; // a middling store: 0.5 for the primary, 0.5 for no secondary
    }
    // Drops once from stream state s; the stream's moves.
    int drop(double s, double pickup_pct, double weapon_pct) {
        g().rng.set_state(RngStream::Drops, s);
        // Copied after the state is set, so the copy starts where scrDrop starts and can be moved
        // on until it catches up.
        RngStreams before = g().rng;
        scrDrop(caller, pickup_pct, weapon_pct);
        // The number of draws needed to catch up is the number of moves; more than 3 gives -1,
        // which matches no expected value.
        for (int moves = 0; moves <= 3; ++moves) {
            if (before.state(RngStream::Drops) == g().rng.state(RngStream::Drops)) return moves;
            before.rng_next_int(RngStream::Drops);
        }
        return -1;
    }
};

TEST(Drops, TableOverCrownsMutationsAndRolls) {
    enum Kind { none, hp, ammo, wep, ammo_chest, weapon_chest };
    struct Case {
        const char* what;
        double crown;
        std::vector<MutationId> skills;
        double pickup, weapon;
        int roll; // the weapon roll the stream state gives
        Kind want;
        int moves; // of the drops stream
    };
    // A weapon drops when the roll is below the share: with a share of 9, 8 drops and 9 does not.
    // HEAVY HEART multiplies by 2.5, so 9 becomes 22.5, which 22 passes and 23 misses, and 4
    // becomes 10. One move is the reseeding alone, two include the weapon roll, which is skipped
    // after a pickup succeeds or when the share is 0.
    const Case kCases[] = {
        {"a sure pickup at full health is ammunition", crown::none, {}, 200, 0, 50, ammo, 1},
        {"a sure pickup skips the weapon roll", crown::none, {}, 200, 100, 0, ammo, 1},
        {"no pickup and no weapon share: nothing", crown::none, {}, 0, 0, 0, none, 1},
        {"a weapon share of 100 always rolls a weapon", crown::none, {}, 0, 100, 99, wep, 2},
        {"CROWN OF GUNS: a pickup that is not health is nothing", crown::guns, {}, 200, 0, 0, none, 1},
        {"CROWN OF GUNS gives a share of 9: 8 drops", crown::guns, {}, 0, 0, 8, wep, 2},
        {"CROWN OF GUNS gives a share of 9: 9 does not", crown::guns, {}, 0, 0, 9, none, 2},
        {"HEAVY HEART after the crown: 22.5", crown::guns, {mutation::heavy_heart}, 0, 0, 22, wep, 2},
        {"HEAVY HEART after the crown: 23 misses", crown::guns, {mutation::heavy_heart}, 0, 0, 23, none, 2},
        {"HEAVY HEART alone: 4 becomes 10", crown::none, {mutation::heavy_heart}, 0, 4, 9, wep, 2},
        {"without RABBIT PAW 10 misses 15", crown::none, {}, 0, 10, 15, none, 2},
        {"RABBIT PAW: 10 becomes 16", crown::none, {mutation::rabbit_paw}, 0, 10, 15, wep, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DropWorld d;
        d.run().crown = c.crown;
        for (MutationId m : c.skills) d.run().skills.add(m);
        EXPECT_EQ(d.drop(state_with(c.roll), c.pickup, c.weapon), c.moves);
        const Dropped got = dropped(d.world());
        // The total also takes in health and chests, so an unexpected kind of drop fails the row
        // too.
        EXPECT_EQ(got.total(), c.want == none ? 0 : 1);
        EXPECT_EQ(got.ammo, c.want == ammo ? 1 : 0);
        EXPECT_EQ(got.wep, c.want == wep ? 1 : 0);
    }
}

TEST(Drops, TheRuntimeSourceIsReseededFromTheStreamAndDrawsAsFarAsNeeded) {
    struct Case {
        const char* what;
        double race, ultra, pickup;
        int draws; // runtime draws, the drop's placement included
    };
    const Case kCases[] = {
        {"a failed pickup roll draws once", character::crystal, 0, 0, 1},
        {"FISH with CONFISCATE draws the confiscation first", character::fish, 1, 0, 2},
        {"FISH without it does not", character::fish, 0, 0, 1},
        // The pickup roll, the first health test at full health, the drop's
        // two placement draws and the new pickup's life.
        {"a sure ammunition pickup", character::crystal, 0, 200, 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DropWorld d;
        d.p.race = c.race;
        d.p.ultra = c.ultra;
        // Asks for a first draw that does not confiscate, so that FISH with CONFISCATE spends that
        // draw and then goes on to the pickup roll: two draws where the others need one.
        const double s = state_with(0, false);
        RngStreams probe = d.g().rng;
        probe.set_state(RngStream::Drops, s);
        // Repeats the reseeding draw on a copy of the streams, which gives the seed that scrDrop
        // is about to use without moving the real stream.
        const double seed = probe.rng_next_int(RngStream::Drops);
        d.drop(s, c.pickup, 0);
        EXPECT_EQ(draws_since(d.world().rand, seed), c.draws);
    }
}

TEST(Drops, NothingIsDrawnWithoutAPlayerOrACaller) {
    for (bool caller_gone : {false, true}) {
        SCOPED_TRACE(caller_gone);
        DropWorld d;
        if (caller_gone) d.caller.instance_destroy(false);
        else d.p.instance_destroy(false);
        const RuntimeRandom before = d.world().rand;
        // Shares of 200 and 100 would surely drop something otherwise, so no moves and no drops
        // can only come from the missing player or caller.
        EXPECT_EQ(d.drop(state_with(0), 200, 100), 0);
        RuntimeRandom a = before, b = d.world().rand;
        // The next output is the same as before the call, so the runtime source was neither
        // reseeded nor drawn from.
        EXPECT_EQ(a.next_u32(), b.next_u32());
        EXPECT_EQ(dropped(d.world()).total(), 0);
    }
}

TEST(Drops, ConfiscationLeavesChestsThatAreLostInTheNight) {
    struct Case {
        double area, pickup, weapon;
        int ammo_chests, weapon_chests;
    };
    // Each kind of drop is tried in area 1, where it becomes its chest, and in area 0, the night,
    // where nothing is left at all.
    for (const Case& c : {Case{1, 200, 0, 1, 0}, Case{1, 0, 100, 0, 1}, Case{0, 200, 0, 0, 0}, Case{0, 0, 100, 0, 0}}) {
        SCOPED_TRACE(c.area * 1000 + c.pickup + c.weapon);
        DropWorld d(c.area);
        d.p.race = character::fish;
        d.p.ultra = 1;
        // The true asks for a state whose first runtime draw is 0, the value that makes CONFISCATE
        // act.
        d.drop(state_with(50, true), c.pickup, c.weapon);
        const Dropped got = dropped(d.world());
        EXPECT_EQ(got.ammo_chest, c.ammo_chests);
        EXPECT_EQ(got.weapon_chest, c.weapon_chests);
        EXPECT_EQ(got.ammo + got.wep, 0);
    }
}

// Pickup rates over many drops, each from the next state of the stream.
TEST(Drops, PickupRatesFollowTheNeedHealthAndCrowns) {
    struct Case {
        const char* what;
        std::function<void(DropWorld&)> setup;
        double pickup;
        // Both are shares of all drops made, so health_rate is a part of rate and not a share of
        // the successful ones.
        double rate, health_rate;
    };
    // The player's need scales the pickup share. DropWorld's default adds up to 1 and leaves it as
    // given, while the first row brings it down to 0.2, so 200 becomes 40 in 100. Health then
    // takes the part of health that is missing times a second factor: with 1 of 8 left, 7/8 x 2/3
    // is about 0.58, and in hard mode 7/8 x 1/2 is about 0.44.
    const Case kCases[] = {
        {"the lowest need: 200 drops 40 in 100",
         [](DropWorld& d) {
             d.p.bwep = 2;
             d.p.ammo[1] = 200;
         },
         200, 0.40, 0},
        {"a low store wants more: 40 x 1.25", [](DropWorld& d) { d.p.ammo[1] = 10; }, 40, 0.50, 0},
        {"CROWN OF RISK at full health: x 1.5", [](DropWorld& d) { d.run().crown = crown::risk; }, 40, 0.60, 0},
        {"CROWN OF RISK below it: x 0.5",
         [](DropWorld& d) {
             d.run().crown = crown::risk;
             d.p.hp = 7;
         },
         40, 0.20, 0.20 * (1.0 / 8) * (2.0 / 3)},
        {"low health: health 7 in 8 times 2 in 3", [](DropWorld& d) { d.p.hp = 1; }, 200, 1, (7.0 / 8) * (2.0 / 3)},
        {"hard mode: 7 in 8 times 1.5 in 3",
         [](DropWorld& d) {
             d.p.hp = 1;
             run_globals(d.world()).hardmode = 1;
         },
         200, 1, (7.0 / 8) * 0.5},
        {"CROWN OF LIFE: never health",
         [](DropWorld& d) {
             d.p.hp = 1;
             d.run().crown = crown::life;
         },
         200, 1, 0},
    };
    constexpr int kDrops = 2000;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DropWorld d;
        c.setup(d);
        // Set once and then left to run on, so the 2000 drops differ from each other but are the
        // same on every run.
        d.g().rng.set_state(RngStream::Drops, 12345);
        // Calls scrDrop directly, because drop() would put the stream back to one state each time
        // and repeat a single result.
        for (int i = 0; i < kDrops; ++i) scrDrop(d.caller, c.pickup, 0);
        const Dropped got = dropped(d.world());
        // Over 2000 drops a rate near one half has a standard error of about 0.011, so 0.04 leaves
        // more than three times that as room.
        EXPECT_NEAR(static_cast<double>(got.total()) / kDrops, c.rate, 0.04);
        EXPECT_NEAR(static_cast<double>(got.hp) / kDrops, c.health_rate, 0.04);
        EXPECT_EQ(got.wep, 0);
    }
}

// The birthday's PARTY GUN drops once per program start, across runs.
TEST(Drops, ThePartyGunDropsOncePerProgramStart) {
    // Declared before the game world that uses its path, so the directory is removed only after
    // the world is gone.
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    World& w = gw.world;
    gw.uc()->birthday = 1;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Replacing the GameCont starts a new run within the same program, while the mark in
        // drop_globals has to survive it.
        if (GameCont* old = game_cont(w)) old->instance_destroy(false);
        w.create<GameCont>(0, 0);
        w.create<Player>(kX, kY)->wep = 1;
        Instance* caller = w.create<Bandit>(kX + 40, kY);
        // Both shares are 0, so the ordinary rolls give nothing and any weapon found must be the
        // birthday's.
        for (int i = 0; i < 300; ++i) scrDrop(*caller, 0, 0);
        int party = 0;
        w.with<WepPickup>([&](WepPickup& p) {
            if (p.wep == weapon::party_gun) {
                ++party;
                EXPECT_EQ(p.ammo, 0);
                EXPECT_EQ(p.curse, 0);
                EXPECT_EQ(p.name, "PARTY GUN");
            }
        });
        // The gun of the first run is still lying there, so a count of 1 in the second run means
        // that no other was added.
        EXPECT_EQ(party, 1) << "the first run's gun, and no second one";
        EXPECT_EQ(drop_globals(w).party_gun_dropped, 1);
    }
    // Not on other days.
    drop_globals(w).party_gun_dropped = 0;
    // With the mark cleared as well, only the birthday can be what holds the gun back now.
    gw.uc()->birthday = 0;
    // Takes away the gun left from the runs above, so that the final count starts from 0.
    w.destroy_all(WepPickup::static_type(), false);
    Instance* caller = w.create<Bandit>(kX + 40, kY);
    for (int i = 0; i < 300; ++i) scrDrop(*caller, 0, 0);
    EXPECT_EQ(w.count<WepPickup>(), 0);
}

} // namespace
} // namespace hvx::test

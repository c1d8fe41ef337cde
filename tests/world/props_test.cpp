// Props from their table: numbers, stillness, death at hp 0.5, what each
// leaves, removal by chests; then the street lights, icy cars, the water
// mine, the mine and the wall fire trap.
#include "enemies/kinds.h"
#include "projectiles/blasts.h"
#include "projectiles/bullets.h"
#include "projectiles/shot_kinds.h"
#include "run/portal.h"
#include "world/chests.h"
#include "world/effects.h"
#include "world/hazards.h"
#include "world/pickups.h"
#include "world/props.h"
#include "world/venus_cars.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace hvx::test {
namespace {

// A prop of a kind on a floor cell, as population places them.
prop& place(Arena& a, const TypeInfo& kind) {
    // The floor goes down before the prop, since a kind such as the water mine vanishes at
    // creation when nothing lies beneath it. Offsetting it by 16 puts (kX, kY) in the middle of a
    // 32-pixel cell.
    a.floor(kX - 16, kY - 16);
    // The cast holds because the kinds passed in here all derive from prop. A caller that steps
    // the world should keep the id, as the reference is no use once the prop has died.
    return static_cast<prop&>(*a.w->create_instance(kind, kX, kY));
}

// The prop an instance id stands for now (the server may have become a terminal).
prop* now(Arena& a, InstId id) { return static_cast<prop*>(a.w->find(id)); }

TEST(Props, EveryKindTakesItsRowAndStandsStill) {
    for (const PropRow& row : prop_rows()) {
        const TypeInfo& kind = row.kind();
        SCOPED_TRACE(kind.name);
        Arena a;
        prop& p = place(a, kind);
        const InstId id = p.id;
        ASSERT_TRUE(p.exists());
        // The skip comes after the existence check, so a server is still proved to survive its
        // creation.
        if (&kind == &Server::static_type()) continue; // its own test: it may turn into a terminal
        EXPECT_EQ(p.max_hp, row.hp);
        EXPECT_EQ(p.hp, row.hp);
        EXPECT_EQ(p.size, row.size);
        EXPECT_EQ(p.snd_hurt, row.snd_hurt);
        EXPECT_EQ(p.team, 0);
        EXPECT_EQ(p.raddrop, 0);
        EXPECT_EQ(p.corpse, row.corpse ? 1 : 0);
        EXPECT_EQ(p.image_speed, 0.4);
        EXPECT_EQ(std::abs(p.image_xscale), 1);
        EXPECT_GE(p.spr_idle, 0) << "it has its look";
        const double off = point_distance(p.x, p.y, kX, kY);
        // How far creation may shift the prop: up to 24 pixels for a small nudge, up to 64 for a
        // wide one, and not at all otherwise. A kind with its own nudge gets no distance check.
        const double reach = row.nudge == PropNudge::small ? 24 : row.nudge == PropNudge::wide ? 64 : 0;
        if (row.nudge != PropNudge::own) EXPECT_LE(off, reach);
        // The position is read after creation, so a nudge doesn't count as movement. Then the prop
        // is pushed right at speed 3 for a frame: cars must end further right, and the other kinds
        // must be exactly where they were, with their speed wiped.
        const double px = p.x, py = p.y;
        p.motion_set(0, 3);
        a.steps(1);
        ASSERT_NE(now(a, id), nullptr);
        if (&kind == &Car::static_type() || &kind == &CarVenus::static_type()) {
            EXPECT_GT(now(a, id)->x, px) << "hits knock cars about";
        } else {
            EXPECT_EQ(now(a, id)->x, px);
            EXPECT_EQ(now(a, id)->y, py);
            EXPECT_EQ(now(a, id)->speed, 0);
        }
    }
}

TEST(Props, DeadAtHalfAHitPointOrLessAtTheNextBeginStep) {
    // The values sit around the limit: 0.6 lives, 0.5 itself already dies, and -3 shows that
    // overshooting below zero is no different.
    for (double hp : {0.6, 0.5, -3.0}) {
        SCOPED_TRACE(hp);
        Arena a;
        prop& p = place(a, Pillar::static_type());
        p.hp = hp;
        const InstId id = p.id;
        a.steps(1);
        EXPECT_EQ(now(a, id) == nullptr, hp <= 0.5);
    }
}

TEST(Props, WhatEachKindLeaves) {
    // An inclusive range for how many instances of a kind are found after the death. A range of 0
    // to 0 states that none may appear.
    struct Count {
        const TypeInfo* kind;
        int lo, hi;
    };
    struct Case {
        const TypeInfo& kind;
        std::vector<Count> left;
        const char* sound;
    };
    // Leaving out hi means an exact number: n(Rad, 0) becomes 0 to 0 and n(Shell, 20) becomes 20
    // to 20, while n(Feather, 3, 6) keeps its spread. The pointer to the type stays good because
    // the type objects are static.
    auto n = [](const TypeInfo& t, int lo, int hi = -1) { return Count{&t, lo, hi < 0 ? lo : hi}; };
    // A row checks what it names and nothing more: a kind missing from the list may still appear
    // unnoticed, and a null sound means the sound goes unchecked, not that the death is silent.
    const Case kCases[] = {
        {Pillar::static_type(), {n(Corpse::static_type(), 1), n(Rad::static_type(), 0)}, nullptr},
        {SnowMan::static_type(), {n(Bandit::static_type(), 3), n(Rad::static_type(), 6), n(Corpse::static_type(), 1)}, nullptr},
        {MutantTube::static_type(), {n(Freak::static_type(), 8), n(Corpse::static_type(), 1)}, nullptr},
        {Cocoon::static_type(), {n(Gator::static_type(), 0, 1), n(Corpse::static_type(), 1)}, nullptr},
        {Bush::static_type(), {n(Feather::static_type(), 3, 6)}, nullptr},
        {PizzaBox::static_type(), {n(HPPickup::static_type(), 0, 1)}, nullptr},
        {SodaMachine::static_type(), {n(Shell::static_type(), 20)}, nullptr},
        {Anchor::static_type(), {n(Dust::static_type(), 10)}, nullptr},
        {BigSkull::static_type(), {n(Dust::static_type(), 10)}, nullptr},
        {Tires::static_type(), {n(Corpse::static_type(), 1)}, "snd3"},
        {Barrel::static_type(),
         {n(Explosion::static_type(), 1), n(Scorchmark::static_type(), 1), n(GroundFlame::static_type(), 2, 5),
          n(Corpse::static_type(), 1)},
         "sndBlast"},
        {GoldBarrel::static_type(), {n(Explosion::static_type(), 1), n(GroundFlame::static_type(), 2, 5)}, "sndBlast"},
        {ToxicBarrel::static_type(),
         {n(Explosion::static_type(), 1), n(ToxicGas::static_type(), 25), n(GroundFlame::static_type(), 2, 5)}, "snd250"},
        {SmallGenerator::static_type(),
         {n(GreenExplosion::static_type(), 1), n(GroundFlame::static_type(), 6), n(Rad::static_type(), 5),
          n(Corpse::static_type(), 1)},
         "sndBlast"},
        {Car::static_type(),
         {n(Explosion::static_type(), 3), n(GroundFlame::static_type(), 3, 7), n(Scorchmark::static_type(), 1),
          n(Corpse::static_type(), 0)},
         "snd23"},
        {WaterMine::static_type(), {n(WaterMineExplode::static_type(), 1), n(Corpse::static_type(), 0)}, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind.name);
        Arena a;
        prop& p = place(a, c.kind);
        // Copied while the prop is alive, because the generator's blast is compared with this
        // sprite after the prop itself is gone.
        const double idle = p.spr_idle;
        p.hp = 0;
        // One frame is enough for the death and its leavings, and counting right away catches
        // things that don't last, such as the water mine's burst before it ends.
        a.steps(1);
        for (const Count& k : c.left) {
            const int got = a.w->count(*k.kind);
            EXPECT_GE(got, k.lo) << k.kind->name;
            EXPECT_LE(got, k.hi) << k.kind->name;
        }
        // Exactly one play is wanted, so a car's three explosions still go with a single "snd23".
        if (c.sound) EXPECT_EQ(a.played(c.sound), 1) << c.sound;
        // Kinds are compared by the address of their static type object. The generator's blast
        // belongs to team::all and carries the generator's idle sprite as its hit_id.
        if (&c.kind == &SmallGenerator::static_type()) {
            const auto* blast = a.w->first<GreenExplosion>();
            EXPECT_EQ(blast->team, team::all);
            EXPECT_EQ(blast->hit_id, idle);
        }
        // The table above counts the car's scorch mark; here it must also be hidden.
        if (&c.kind == &Car::static_type()) EXPECT_FALSE(a.w->first<Scorchmark>()->visible);
        // The twenty shells counted for the soda machine have to look like cans.
        if (&c.kind == &SodaMachine::static_type())
            a.w->with<Shell>([&](Shell& s) { EXPECT_EQ(s.sprite_index, a.sprite("sprSodaCan")); });
    }
}

TEST(Props, TheWaterMinesBurstComesAtItsAnimationsEnd) {
    Arena a(area::oasis);
    place(a, WaterMine::static_type()).hp = 0;
    // This frame swaps the mine for its burst instance, which has thrown no bullets yet.
    a.steps(1);
    ASSERT_EQ(a.count<WaterMineExplode>(), 1);
    EXPECT_EQ(a.count<AllyBullet>(), 0);
    // The burst instance disappearing marks the end of its animation. The result of the wait isn't
    // looked at, but a burst that outlasted 30 frames would fail the checks that follow.
    a.until([&] { return a.count<WaterMineExplode>() == 0; }, 30);
    EXPECT_EQ(a.count<Explosion>(), 1);
    EXPECT_EQ(a.count<Scorchmark>(), 1);
    // An ASSERT, because the loop below would pass without checking anything if there were no
    // bullets.
    ASSERT_EQ(a.count<AllyBullet>(), 10);
    a.w->with<AllyBullet>([](AllyBullet& b) {
        EXPECT_EQ(b.team, team::all);
        EXPECT_NEAR(b.speed, 4, 1e-9);
    });
    EXPECT_EQ(a.played("sndWaterBlast"), 1);
}

TEST(Props, ChestsPushOutTheKindsMarkedForIt) {
    for (const PropRow& row : prop_rows()) {
        const TypeInfo& kind = row.kind();
        SCOPED_TRACE(kind.name);
        Arena a(7, 3); // weapon chests stand still there
        prop& p = place(a, kind);
        const InstId id = p.id;
        // The chest goes where the prop really stands, since a wide nudge may have carried it as
        // far as 64 pixels from (kX, kY).
        a.w->create<WeaponChest>(p.x, p.y);
        a.steps(1);
        // Comparing the two truths tests both directions: a marked kind must be gone, and an
        // unmarked one must still be there.
        EXPECT_EQ(a.w->find(id) == nullptr, row.chests);
        if (row.chests && row.corpse) EXPECT_EQ(a.count<Corpse>(), 1) << "through its destroy handling";
    }
    Arena a(7, 3);
    place(a, Barrel::static_type());
    a.w->create<AmmoChest>(kX, kY);
    a.steps(1);
    EXPECT_EQ(a.count<Barrel>(), 0);
    EXPECT_EQ(a.count<Explosion>(), 1) << "a barrel under a chest blows up";
}

TEST(Props, SpriteSetsFollowTheFloorsStyle) {
    struct Case {
        const TypeInfo& kind;
        double styleb;
        std::vector<std::string> idle; // the sets it may take
        double snd_hurt;
    };
    const Case kCases[] = {
        {Cactus::static_type(), 0, {"sprCactusIdle", "sprCactus2Idle", "sprCactus3Idle"}, 163},
        {Cactus::static_type(), 1, {"sprCactusBIdle", "sprCactusB2Idle", "sprCactusB3Idle"}, 163},
        {Hydrant::static_type(), 0, {"sprHydrantIdle"}, 219},
        {Hydrant::static_type(), 1, {"sprHydrantBIdle"}, 222},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind.name << " " << c.styleb);
        Arena a;
        a.floor(kX - 32, kY - 32, c.styleb);
        std::set<std::string> seen;
        // The sprites are read straight after creation with no frame run, so the choice is made as
        // the prop is created and the styled floor has to be there first. Thirty seeds give the
        // random pick room to reach each listed set.
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            a.w->rand.set_seed(seed); // as population seeds it for each cell
            auto& p = static_cast<prop&>(*a.w->create_instance(c.kind, kX, kY));
            seen.insert(world_sprites().get(static_cast<int>(p.spr_idle))->name);
            EXPECT_EQ(p.snd_hurt, c.snd_hurt);
            // Taken away before the next seed, so that props don't pile up on the same spot.
            p.instance_destroy(false);
        }
        // Equality of the sets demands that each listed sprite turned up and that no other one
        // did. A cactus that never showed its third look would fail.
        EXPECT_EQ(seen, std::set<std::string>(c.idle.begin(), c.idle.end()));
    }
}

TEST(Props, OneServerInTenIsATerminal) {
    Arena a;
    constexpr int kMade = 1000;
    // Laid out in rows of 40, spaced 40 pixels apart: number 41 lands at (kX + 40, kY + 40). No
    // frame is run, so the change to a terminal happens during creation.
    for (int i = 0; i < kMade; ++i) a.w->create<Server>(kX + (i % 40) * 40, kY + (i / 40) * 40);
    // The margin of 0.03 accepts about 70 to 130 terminals in the thousand.
    EXPECT_NEAR(static_cast<double>(a.count<Terminal>()) / kMade, 0.1, 0.03);
    a.w->with<Terminal>([&](Terminal& t) {
        EXPECT_EQ(t.hp, 6);
        EXPECT_EQ(t.spr_idle, a.sprite("sprTerminalIdle"));
    });
    // A terminal takes the place of a server and no longer counts as one, so the two counts must
    // add up to the number made.
    EXPECT_EQ(a.count<Server>() + a.count<Terminal>(), kMade);
}

TEST(Props, StreetLightsGiveWayToNewerLightsAndToCars) {
    Arena a;
    auto* older = a.w->create<StreetLight>(kX, kY);
    auto* newer = a.w->create<StreetLight>(kX, kY);
    const InstId older_id = older->id, newer_id = newer->id;
    // Both lights are put back on one point in case creation shifted them; the rule needs them to
    // overlap.
    older->x = newer->x = kX, older->y = newer->y = kY;
    a.steps(1);
    ASSERT_EQ(a.count<StreetLight>(), 1);
    EXPECT_EQ(a.w->first<StreetLight>()->id, newer_id);
    // The older light's id still finds something: the instance turned into a Breath and kept its
    // id, rather than being destroyed.
    ASSERT_NE(a.w->find(older_id), nullptr);
    EXPECT_TRUE(a.w->find(older_id)->is<Breath>());
    // Standing still, the car stays on top of the light for the coming frame, and the light gives
    // way leaving a corpse.
    a.w->create<Car>(kX, kY)->speed = 0;
    a.steps(1);
    EXPECT_EQ(a.count<StreetLight>(), 0);
    EXPECT_EQ(a.w->first<Corpse>() != nullptr, true);
}

TEST(Props, CarsGlideOnTheFrozenCitysIce) {
    struct Case {
        const char* what;
        double area, styleb;
        bool player;
        double friction;
    };
    const Case kCases[] = {
        {"ice", area::frozen_city, 1, true, 0.05},
        {"a plain floor", area::frozen_city, 0, true, 1.5},
        {"ice elsewhere is no ice", area::scrapyard, 1, true, 1.5},
        {"no ice without a player", area::frozen_city, 1, false, 1.5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a(c.area);
        // The player matters just by existing, so it stands 500 pixels off where the car can't run
        // into it.
        if (c.player) a.player(kX + 500, kY);
        a.floor(kX - 32, kY - 32, c.styleb);
        auto* car = a.w->create<Car>(kX, kY);
        // The push of 9 is well above the limit of 4 that must hold after a single frame.
        car->motion_set(0, 9);
        a.steps(1);
        EXPECT_EQ(car->friction, c.friction);
        EXPECT_LE(car->speed, 4);
        a.steps(20);
        // Friction comes off the speed each frame. On ice 20 frames take about 1 from a speed near
        // 4, while 1.5 a frame uses up 4 within three frames.
        EXPECT_EQ(car->speed > 0, c.friction < 1) << "still sliding after 20 frames";
    }
}

TEST(Props, AWaterMineNeedsGroundAndStaysPinned) {
    Arena a(area::oasis);
    // No floor has been laid yet. The mine must be gone as soon as create returns, and without
    // bursting, which is why the explosion count is checked too.
    a.w->create<WaterMine>(kX + 500, kY);
    EXPECT_EQ(a.count<WaterMine>(), 0) << "over nothing: gone";
    EXPECT_EQ(a.count<WaterMineExplode>(), 0);
    prop& mine = place(a, WaterMine::static_type());
    // Without the pin, speed 5 for three frames would carry it up to 15 pixels away.
    mine.motion_set(0, 5);
    a.steps(3);
    EXPECT_EQ(mine.x, kX);
    EXPECT_EQ(mine.y, kY);
}

TEST(Hazards, AMineArmsAfterThirtyFramesThenBlowsOnAnyTouch) {
    Arena a;
    auto* mine = a.w->create<Mine>(kX, kY);
    // Out of reach while the mine arms, so that the touch can be timed to the thirtieth frame.
    Player& p = a.player(kX + 200, kY);
    a.steps(29);
    EXPECT_EQ(mine->image_index, 0);
    p.x = kX;
    a.steps(1);
    EXPECT_EQ(a.count<Mine>(), 0) << "armed on its thirtieth frame, then touched";
    EXPECT_EQ(a.count<Explosion>(), 1);
    EXPECT_EQ(a.played("sndBlast"), 1);

    // The arenas share one sound layer, and building a new one clears its recorded plays, so the
    // sound check for the first mine has to come before this line.
    Arena b;
    b.w->create<Mine>(kX, kY);
    // The player stands on the mine from the start, and five frames is well short of the thirty it
    // needs.
    b.player(kX, kY);
    b.steps(5);
    EXPECT_EQ(b.count<Mine>(), 1) << "unarmed it is safe to touch";
    b.w->create<Explosion>(kX, kY)->sprite_index = b.sprite("sprPortal");
    b.steps(1);
    EXPECT_EQ(b.count<Mine>(), 0) << "a blast sets it off armed or not";
}

// The trap on a wall cell with a wall to its left: one mouth on the left
// and right axis, two on the other.
TEST(Hazards, TheFireTrapFiresFortyFiveFramesEveryNinetyThroughItsOpenSides) {
    Arena a(area::scrapyard);
    a.wall(kX, kY);
    a.wall(kX - 16, kY);
    auto* trap = a.w->create<Trap>(kX, kY);
    EXPECT_EQ(a.count<TrapScorchMark>(), 1);
    // The starting delay varies from trap to trap, so the expected frames below are worked out
    // from this value instead of being fixed.
    const double first = trap->alarm_[0];
    EXPECT_GE(first, 90);
    EXPECT_LT(first, 120);
    // Counted as they are made: the flames burn out on their own.
    std::vector<int> per_frame;
    std::set<InstId> made;
    // Long enough for two bouts even with the latest start: one opening at index 119 is followed
    // by the next at 209.
    for (int f = 0; f < 300; ++f) {
        a.steps(1);
        int fresh = 0;
        // A flame lives for several frames and would be met again and again. Inserting its id
        // succeeds just the first time, so it is counted once.
        a.w->with<TrapFire>([&](TrapFire& t) { fresh += made.insert(t.id).second ? 1 : 0; });
        per_frame.push_back(fresh);
    }
    // The alarm runs before the step, so the first shots come in the
    // alarm's own frame (index ceil(first) - 1 here) and last 45 frames; the
    // next bout starts 90 frames after the first, on the other axis.
    const int start = static_cast<int>(std::ceil(first)) - 1;
    // A bout opens on a frame with shots that follows one without. An alarm of 100, for instance,
    // gives an entry at 99 and the next at 189.
    std::map<int, int> bouts; // first frame of a bout -> shots a frame
    for (int f = 0; f < 300; ++f)
        if (per_frame[f] > 0 && (f == 0 || per_frame[f - 1] == 0)) bouts[f] = per_frame[f];
    ASSERT_GE(bouts.size(), 2u);
    auto it = bouts.begin();
    EXPECT_EQ(it->first, start);
    // Either axis may go first, so the test takes 1 or 2 here and checks the sum with the next
    // bout.
    const int one = it->second;
    ++it;
    EXPECT_EQ(it->first, start + 90);
    EXPECT_EQ(one + it->second, 3) << "one open mouth on one axis, two on the other";
    int shots_first = 0;
    // The window spans the 45 firing frames and the 45 quiet ones. With two mouths the total must
    // be 90, so extra shots in the pause would show.
    for (int f = start; f < start + 90; ++f) shots_first += per_frame[f];
    EXPECT_EQ(shots_first, 45 * one);
    // The sound belongs to the start of a bout, not to the single shots, so a bout cut short by
    // the end of the 300 frames counts as well.
    EXPECT_EQ(a.played("snd217"), static_cast<int>(bouts.size()));
    a.w->with<TrapFire>([&](TrapFire& f) {
        EXPECT_EQ(f.team, team::enemies);
        EXPECT_EQ(f.hit_id, a.sprite("sprTrap"));
        EXPECT_NEAR(f.speed, 6, 1e-9);
    });
}

TEST(Hazards, TheFireTrapIsSilentWhileTheExitIsOpenAndGoesWithItsWall) {
    Arena a(area::scrapyard);
    Wall& wall = a.wall(kX, kY);
    auto* trap = a.w->create<Trap>(kX, kY);
    a.player(kX + 400, kY + 300); // an exit with no player closes at once
    a.w->create<Portal>(kX + 400, kY);
    // Makes the trap due on the next frame. Sixty frames would then hold a whole 45-frame bout if
    // the exit didn't stop it.
    trap->alarm_[0] = 1;
    a.steps(60);
    EXPECT_EQ(a.count<TrapFire>(), 0);
    EXPECT_EQ(a.played("snd217"), 0);
    // The trap isn't touched directly; it has to notice within one frame that its wall is gone.
    wall.instance_destroy();
    a.steps(1);
    EXPECT_EQ(a.count<Trap>(), 0);
}

} // namespace
} // namespace hvx::test

// The seat hall: the dormant seat and its wake-up as rows of frames, and the
// generators' halving of the boss.
#include "bosses/boss_game.h"
#include "enemies/enemy_fixture.h"
#include "core/utils.h"
#include <functional>
#include "world/debris.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hvx::test {
namespace {

// Follows the boss through its three objects: the dormant NothingInactive, the BecomeNothing that
// a shot at the lit seat puts in the world, and the Nothing that ends the wake-up. The seat takes
// a hit once a nearby player has made it hitable, so a test must place the player and step a frame
// before it shoots. SeatHall gives the generator test a shortcut past all that with wake(). The
// beam test at the end needs no hall and compares two ways of measuring in a bare EnemyWorld.
TEST(SeatHall, ShotsAtTheUnlitSeatVanishOrPassAndWakeNothing) {
    SeatHall h;
    ASSERT_NE(h.seat, nullptr);
    h.put(h.seat->x, h.seat->y + 300);
    for (ProjectileKind typ : {projectile_kind::untouched, projectile_kind::deflected, projectile_kind::destroyed}) {
        SCOPED_TRACE(typ);
        auto* b = h.w().create<Bullet1>(h.seat->x, h.seat->y);
        b->team = h.p->team;
        b->typ = typ;
        const InstId id = b->id;
        h.frame();
        EXPECT_EQ(h.w().find(id) != nullptr, typ == projectile_kind::untouched);
        if (Instance* left = h.w().find(id)) left->instance_destroy(false);
        EXPECT_TRUE(h.w().exists<NothingInactive>());
        EXPECT_EQ(h.seat->hitable, 0);
    }
}

TEST(SeatHall, TheWakeUpRunsItsTimeline) {
    SeatHall h;
    ASSERT_NE(h.seat, nullptr);
    // The position is copied because the seat may be gone once the shot has landed, while the
    // steps below still need the place.
    const double sx = h.seat->x, sy = h.seat->y;
    h.put(sx, sy + 64);
    h.frame();
    ASSERT_EQ(h.seat->hitable, 1);
    h.w().create<Bullet1>(sx, sy)->team = h.p->team;
    h.frame();
    ASSERT_TRUE(h.w().exists<BecomeNothing>());
    h.put(sx + 100, sy + 200);
    auto become = [&] { return h.w().first<BecomeNothing>(); };
    const double activate = sprite_named(h.w(), "sprNothingActivate");
    struct Row {
        // Counted from the frame after the one in which the shot landed.
        int frame;
        const char* what;
        std::function<bool()> happened;
    };
    const Row rows[] = {
        {170, "the rumble", [&] { return become()->alarm_[4] < 0; }},
        {200, "the activation sprite", [&] { return become()->sprite_index == activate; }},
        {269, "the beam", [&] { return h.w().exists<NothingBeam>(); }},
        {299, "the debris and the song", [&] { return h.w().count<Debris>() >= 20 && become()->image_index == 1; }},
        {389, "the animation", [&] { return become()->image_speed == 0.4; }},
    };
    // f is the number of the next frame to run. For the first row the loop runs frames 1 to 169,
    // in which the event must not be seen, and the step after it is frame 170. Rows must stay in
    // rising order, as f carries on from one to the next.
    int f = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (; f < r.frame; ++f) {
            h.frame();
            ASSERT_FALSE(r.happened()) << "frame " << f;
        }
        h.frame(), ++f;
        EXPECT_TRUE(r.happened());
    }
    ASSERT_GE(h.gw->until([&] { return h.w().exists<Nothing>(); }, 30), 0);
    EXPECT_FALSE(h.w().exists<BecomeNothing>());
    EXPECT_EQ(h.uc().bossintro, 1) << "its card";
    EXPECT_EQ(h.uc().boss, 3);
}

TEST(SeatHall, TheLastGeneratorHalvesTheBossOnTheFirstPassOnly) {
    for (double loop : {0.0, 1.0}) {
        SCOPED_TRACE(loop);
        SeatHall h(loop);
        ASSERT_NE(h.seat, nullptr);
        h.wake();
        Nothing* n = h.w().first<Nothing>();
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(h.w().count<BigGenerator>(), 4);
        // An odd value shows the rounding: half of 1001 is 500.5, which becomes 500.
        n->hp = 1001;
        std::vector<double> hp;
        for (int i = 0; i < 4; ++i) {
            // A generator with no health is gone after the frame, so first() finds another one on
            // the next turn. Recording the health after each kill shows that the first three
            // change nothing.
            h.w().first<BigGenerator>()->hp = 0;
            h.frame();
            hp.push_back(n->hp);
        }
        EXPECT_EQ(h.w().count<BigGenerator>(), 0);
        if (loop == 0) EXPECT_EQ(hp, (std::vector<double>{1001, 1001, 1001, 500})) << "half, rounded to even";
        else EXPECT_EQ(hp, (std::vector<double>{1001, 1001, 1001, 1001}));
    }
}

} // namespace
} // namespace hvx::test

namespace hvx::test {
namespace {

// The beam's length by halving is the length the pixel-by-pixel walk finds.
TEST(NothingBeamLength, MatchesThePixelWalk) {
    struct Case {
        double wx, wy; // a wall's offset from the beam's source; none when wy is 0
    };
    for (const Case c : {Case{0, 37}, Case{-30, 5}, Case{20, 400}, Case{-40, 90}, Case{60, 50}, Case{0, 0}}) {
        SCOPED_TRACE(c.wy);
        EnemyWorld ew;
        const double bx = 10016, by = 10016;
        if (c.wy != 0) ew.wall(bx + c.wx, by + c.wy);
        NothingBeam& b = *ew.w.create<NothingBeam>(bx, by);
        // Measured before the walk, which overwrites the beam's image_yscale.
        const double fast = beam_length(ew.w, b);
        b.image_yscale = 1;
        // The walk stops at the first length that touches a wall, so beam_length must give that
        // length and not the last clear one. In the case without a wall it ends at kMaxLength.
        while (!ew.w.place_meeting(b, b.x, b.y, Wall::static_type()) && b.image_yscale < NothingBeam::kMaxLength)
            b.image_yscale += 1;
        EXPECT_EQ(fast, b.image_yscale);
    }
}

} // namespace
} // namespace hvx::test

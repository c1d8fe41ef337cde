// Motion fields, friction and gravity, collision handlers and solids, and
// the motion helpers that work against solids.
#include "engine_fixture.h"

#include "engine/gmath.h"

namespace hvx::test {
namespace {

class MoThing : public Instance {
    HVX_OBJECT(MoThing, Instance)
public:
    MoThing() { sprite_index = sprBox8c; }
};
HVX_REGISTER(MoThing)

class MoThingChild : public MoThing {
    HVX_OBJECT(MoThingChild, MoThing)
};
HVX_REGISTER(MoThingChild)

enum class WallReaction { None, Bounce, Slide };

// Moves, and reacts to walls and things.
class MoMover : public Instance {
    HVX_OBJECT(MoMover, Instance)
public:
    MoMover() { sprite_index = sprBox8c; }
    WallReaction reaction = WallReaction::None;
    std::vector<std::string> hits;
    double x_in_handler = 0, y_in_handler = 0;
    void on_wall(TestWall&) {
        hits.push_back("wall");
        x_in_handler = x, y_in_handler = y;
        if (reaction == WallReaction::Bounce) world().move_bounce_solid(*this);
        if (reaction == WallReaction::Slide) {
            // As a sliding body does: drop the blocked part of the motion.
            if (!world().place_free(*this, x + hspeed, y)) hspeed = 0;
            if (!world().place_free(*this, x, y + vspeed)) vspeed = 0;
        }
    }
    bool eat = false;
    void on_thing(MoThing& t) {
        hits.push_back("thing");
        if (eat) t.instance_destroy();
    }
    void on_thing_child(MoThingChild&) { hits.push_back("thing-child"); }
};
HVX_REGISTER(MoMover)
HVX_COLLISION(MoMover, TestWall, on_wall)
HVX_COLLISION(MoMover, MoThing, on_thing)
HVX_COLLISION(MoMover, MoThingChild, on_thing_child)

// A child's handler for the same other type replaces its parent's.
class MoMoverChild : public MoMover {
    HVX_OBJECT(MoMoverChild, MoMover)
public:
    void on_thing_mine(MoThing&) { hits.push_back("child-thing"); }
};
HVX_REGISTER(MoMoverChild)
HVX_COLLISION(MoMoverChild, MoThing, on_thing_mine)

class MotionTest : public WorldTest {
protected:
    MotionTest() { world.set_grid_type(TestWall::static_type()); }
};

// ---------------------------------------------------------------- motion fields

TEST_F(MotionTest, SpeedDirectionAndAxisSpeedsStayInStep) {
    struct Case {
        double speed, direction, hspeed, vspeed;
    };
    // Degrees counter-clockwise, y pointing down.
    const Case polar[] = {{2, 0, 2, 0}, {2, 90, 0, -2}, {2, 180, -2, 0}, {2, 270, 0, 2}, {4, 45, 2.8284271247, -2.8284271247}};
    for (const auto& c : polar) {
        auto* m = world.create<MoThing>(0, 0);
        m->direction = c.direction;
        m->speed = c.speed;
        EXPECT_NEAR(m->hspeed, c.hspeed, 1e-9) << c.direction;
        EXPECT_NEAR(m->vspeed, c.vspeed, 1e-9) << c.direction;
        // And back: the axis speeds give the polar form.
        auto* n = world.create<MoThing>(0, 0);
        n->hspeed = c.hspeed;
        n->vspeed = c.vspeed;
        EXPECT_NEAR(n->speed, c.speed, 1e-9);
        EXPECT_NEAR(angle_difference(n->direction, c.direction), 0, 1e-6);
    }
    auto* m = world.create<MoThing>(0, 0);
    m->direction = -90;
    EXPECT_EQ(m->direction, 270);
    m->direction = 450;
    EXPECT_EQ(m->direction, 90);
    // A body brought to rest keeps its heading.
    m->motion_set(135, 3);
    m->speed = 0;
    EXPECT_EQ(m->hspeed, 0);
    EXPECT_EQ(m->direction, 135);
    m->motion_set(135, 3);
    m->hspeed = 0; // now straight up
    m->vspeed = 0;
    EXPECT_EQ(m->speed, 0);
    EXPECT_EQ(m->direction, 90);
    // Adding a vector.
    m->motion_set(0, 2);
    m->motion_add(90, 2);
    EXPECT_NEAR(m->hspeed, 2, 1e-12);
    EXPECT_NEAR(m->vspeed, -2, 1e-12);
    EXPECT_NEAR(m->direction, 45, 1e-9);
}

TEST_F(MotionTest, FrictionReachesExactlyZeroAndNeverPassesIt) {
    struct Case {
        double speed, friction;
        std::vector<double> speeds; // after each frame
    };
    const Case cases[] = {
        {3, 1, {2, 1, 0, 0}},
        {1, 0.3, {0.7, 0.4, 0.1, 0}},
        {0.5, 2, {0, 0}},
        {-2, 1.5, {-0.5, 0, 0}},
    };
    for (const auto& c : cases) {
        auto* m = world.create<MoThing>(0, 0);
        m->direction = 30;
        m->speed = c.speed;
        m->friction = c.friction;
        for (std::size_t f = 0; f < c.speeds.size(); ++f) {
            frames(1);
            EXPECT_NEAR(m->speed, c.speeds[f], 1e-12) << "speed " << c.speed << " frame " << f;
            if (c.speeds[f] == 0) {
                EXPECT_EQ(m->speed, 0.0);
                EXPECT_EQ(m->hspeed, 0.0);
                EXPECT_EQ(m->vspeed, 0.0);
                EXPECT_EQ(m->direction, 30); // it keeps its heading
            }
        }
        m->instance_destroy(false);
    }
}

TEST_F(MotionTest, GravityAddsAndMotionMovesAfterTheStep) {
    auto* m = world.create<MoThing>(100, 100);
    m->gravity = 0.5; // gravity_direction defaults to straight down
    m->hspeed = 1;
    frames(1);
    EXPECT_EQ(m->xprevious, 100);
    EXPECT_EQ(m->yprevious, 100);
    EXPECT_NEAR(m->vspeed, 0.5, 1e-12);
    EXPECT_NEAR(m->x, 101, 1e-12);
    EXPECT_NEAR(m->y, 100.5, 1e-12);
    frames(1);
    EXPECT_NEAR(m->y, 101.5, 1e-12);
}

// ---------------------------------------------------------------- collisions

TEST_F(MotionTest, ASolidPutsTheMoverBackBeforeItsHandler) {
    world.create<TestWall>(120, 96); // x from 120 to 136
    auto* m = world.create<MoMover>(112, 100); // box 108..116
    m->hspeed = 6; // would reach 114..122, into the wall
    frames(1);
    ASSERT_EQ(m->hits, (std::vector<std::string>{"wall"}));
    EXPECT_EQ(m->x_in_handler, 112);
    EXPECT_EQ(m->x, 112); // still blocked after the handler
    EXPECT_TRUE(world.place_free(*m, m->x, m->y));
    // A thing that is not solid is met where the motion took the mover.
    auto* t = world.create<MoThing>(120, 200);
    auto* n = world.create<MoMover>(110, 200);
    n->hspeed = 4;
    frames(1);
    EXPECT_EQ(n->x, 114);
    EXPECT_NE(std::find(n->hits.begin(), n->hits.end(), "thing"), n->hits.end());
    (void)t;
}

TEST_F(MotionTest, AfterAHandlerTheMotionItLeftIsTriedAgain) {
    world.create<TestWall>(120, 96);
    auto* b = world.create<MoMover>(112, 100);
    b->reaction = WallReaction::Bounce;
    b->hspeed = 6;
    frames(1);
    EXPECT_EQ(b->hspeed, -6);
    EXPECT_EQ(b->x, 106); // bounced away in the same frame

    // Sliding along a wall: the free part of the motion carries on.
    world.create<TestWall>(200, 0);
    world.create<TestWall>(200, 16);
    world.create<TestWall>(200, 32);
    auto* s = world.create<MoMover>(194, 30);
    s->reaction = WallReaction::Slide;
    s->hspeed = 3;
    s->vspeed = -2;
    frames(1);
    EXPECT_EQ(s->x, 194);
    EXPECT_EQ(s->y, 28);
}

TEST_F(MotionTest, EveryMatchingHandlerFiresOncePerPairAndFrame) {
    auto* m = world.create<MoMover>(50, 50);
    world.create<MoThingChild>(52, 50); // matches both the MoThing and MoThingChild handlers
    world.create<MoThing>(48, 50);
    frames(1);
    std::vector<std::string> hits = m->hits;
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::string>{"thing", "thing", "thing-child"}));

    auto* c = world.create<MoMoverChild>(300, 300);
    world.create<MoThingChild>(300, 300);
    frames(1);
    hits = c->hits;
    std::sort(hits.begin(), hits.end());
    // The child's MoThing handler replaced its parent's; the inherited one for the child type stays.
    EXPECT_EQ(hits, (std::vector<std::string>{"child-thing", "thing-child"}));
}

TEST_F(MotionTest, AnOtherDestroyedByAHandlerMeetsNoLaterOne) {
    auto* m1 = world.create<MoMover>(50, 50);
    auto* m2 = world.create<MoMover>(51, 50);
    world.create<MoThing>(50, 52);
    m1->eat = true;
    frames(1);
    EXPECT_EQ(m1->hits, (std::vector<std::string>{"thing"}));
    EXPECT_TRUE(m2->hits.empty());
    EXPECT_EQ(world.count<MoThing>(), 0);
}

// ---------------------------------------------------------------- against solids

TEST_F(MotionTest, MoveContactStopsBeforeTheFirstSolid) {
    world.create<TestWall>(100, 0); // x 100..116, y 0..16
    struct Case {
        double x, y, dir, maxdist, want_x, want_y;
    };
    const Case cases[] = {
        {80, 8, 0, 50, 96, 8},    // right edge of the box (x+4) stops at the wall
        {80, 8, 0, 10, 90, 8},    // limited by the distance
        {80, 8, 0, 10.5, 90.5, 8},// fractional distance
        {80, 8, 180, 20, 60, 8},  // away from it
        {108, 40, 90, 100, 108, 20}, // upward into its bottom
        {80, 8, 0, 0, 96, 8},     // 0 means "far"
    };
    for (const auto& c : cases) {
        auto* m = world.create<MoThing>(c.x, c.y);
        world.move_contact_solid(*m, c.dir, c.maxdist);
        EXPECT_NEAR(m->x, c.want_x, 1e-9) << c.dir << " " << c.maxdist;
        EXPECT_NEAR(m->y, c.want_y, 1e-9) << c.dir << " " << c.maxdist;
        m->instance_destroy(false);
    }
    // Starting inside a solid, it does not move.
    auto* stuck = world.create<MoThing>(104, 8);
    world.move_contact_solid(*stuck, 180, 30);
    EXPECT_EQ(stuck->x, 104);
}

TEST_F(MotionTest, BounceReflectsTheBlockedAxes) {
    world.create<TestWall>(100, 0);  // a vertical face at x = 100
    world.create<TestWall>(0, 100);  // a floor at y = 100
    world.create<TestWall>(200, 200); // a lone corner
    struct Case {
        double x, y, h, v, want_h, want_v;
    };
    const Case cases[] = {
        {94, 8, 3, 1, -3, 1},     // into the face: only h turns
        {8, 94, 1, 3, 1, -3},     // onto the floor: only v turns
        {194, 194, 3, 3, -3, -3}, // diagonally onto the corner: both turn
        {50, 50, 3, 3, 3, 3},     // nothing in the way
    };
    for (const auto& c : cases) {
        auto* m = world.create<MoThing>(c.x, c.y);
        m->hspeed = c.h;
        m->vspeed = c.v;
        world.move_bounce_solid(*m);
        EXPECT_EQ(m->hspeed, c.want_h) << c.x << "," << c.y;
        EXPECT_EQ(m->vspeed, c.want_v) << c.x << "," << c.y;
        EXPECT_NEAR(m->speed, std::hypot(c.h, c.v), 1e-12);
        m->instance_destroy(false);
    }
}

TEST_F(MotionTest, ThePotentialStepGoesAroundAWall) {
    struct Case {
        int blocks;   // wall height in 16-px blocks
        double step;
        double shift; // of the wall's middle from the direct line
    };
    const Case cases[] = {{2, 2, 0}, {5, 2, 0}, {9, 1, 0}, {3, 4, 0}, {12, 2, 0}, {5, 2, 30}, {5, 2, -30}};
    for (const auto& c : cases) {
        World w(sprites_.get());
        w.set_grid_type(TestWall::static_type());
        const double top = 100 + c.shift - 8.0 * c.blocks;
        for (int k = 0; k < c.blocks; ++k) w.create<TestWall>(200, top + 16 * k);
        auto* m = w.create<MoThing>(120, 100);
        const double gx = 260, gy = 100;
        bool reached = false;
        double max_turn = 0;
        int steps = 0;
        for (; steps < 2000 && !reached; ++steps) {
            const double before_x = m->x, before_y = m->y, before_dir = m->direction;
            reached = w.mp_potential_step(*m, gx, gy, c.step);
            ASSERT_TRUE(w.place_free(*m, m->x, m->y)) << "inside a wall at step " << steps;
            if (reached) break;
            // Always progress (it never turns on the spot), heading the way it went.
            ASSERT_NEAR(point_distance(before_x, before_y, m->x, m->y), c.step, 1e-9) << "stuck at step " << steps;
            ASSERT_NEAR(angle_difference(m->direction, point_direction(before_x, before_y, m->x, m->y)), 0, 1e-6);
            max_turn = std::max(max_turn, std::fabs(angle_difference(m->direction, before_dir)));
        }
        EXPECT_TRUE(reached) << c.blocks << " blocks";
        EXPECT_EQ(m->x, gx);
        EXPECT_EQ(m->y, gy);
        EXPECT_LE(max_turn, 90 + 1e-9);
        EXPECT_GT(max_turn, 5); // it did have to turn
        // Not far from the shortest way round.
        EXPECT_LT(steps * c.step, 2.5 * (140 + 16.0 * c.blocks)) << c.blocks << " blocks";
    }
}

TEST_F(MotionTest, ThePotentialStepCanAvoidAnotherType) {
    auto* blocker = world.create<MoThingChild>(120, 100);
    auto* m = world.create<MoMover>(100, 100);
    world.mp_potential_step(*m, 140, 100, 4, &MoThingChild::static_type());
    EXPECT_FALSE(world.place_meeting(*m, m->x, m->y, MoThingChild::static_type()));
    EXPECT_GT(m->x, 100);
    (void)blocker;
}

} // namespace
} // namespace hvx::test

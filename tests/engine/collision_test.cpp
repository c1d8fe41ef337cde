// Masks and the collision queries, with and without the wall grid.
#include "engine_fixture.h"

#include "engine/gmath.h"
#include "engine/random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace hvx::test {
namespace {

class CoBar : public Instance {
    HVX_OBJECT(CoBar, Instance)
public:
    // A long thin mask, 32 x 4 about its centre, whose turning is easy to tell from its bounding
    // box.
    CoBar() { sprite_index = sprBar; }
};
HVX_REGISTER(CoBar)

class CoProbe : public Instance {
    HVX_OBJECT(CoProbe, Instance)
public:
    CoProbe() { sprite_index = sprBox8c; }
};
HVX_REGISTER(CoProbe)

// A wall that does not push back.
class CoSoftWall : public TestWall {
    HVX_OBJECT(CoSoftWall, TestWall)
public:
    // It is still a TestWall, so it is filed with the walls and sets off handlers written for
    // them. Without the solid response, what it touches stays where the test put it.
    CoSoftWall() { solid = false; }
};
HVX_REGISTER(CoSoftWall)

// Counts the frames it touched a wall in.
class CoToucher : public Instance {
    HVX_OBJECT(CoToucher, Instance)
public:
    CoToucher() { sprite_index = sprBox16; }
    int touches = 0;
    // Runs once for each wall touched, so the count equals frames only while a single wall is in
    // reach, as the tests arrange.
    void on_wall(TestWall&) { ++touches; }
};
HVX_REGISTER(CoToucher)
HVX_COLLISION(CoToucher, TestWall, on_wall)

// Meets boxes; what its handler does to itself or to the others is set per test.
class CoMeeter : public Instance {
    HVX_OBJECT(CoMeeter, Instance)
public:
    CoMeeter() { sprite_index = sprBar; }
    std::vector<double> met; // ids, in the order met
    std::function<void(CoMeeter&, TestBox&)> on_meet;
    void on_box(TestBox& b) {
        // Noted before the hook runs, so the meeting counts whatever the hook then moves. An empty
        // hook is skipped, since calling one would throw.
        met.push_back(b.id);
        if (on_meet) on_meet(*this, b);
    }
};
HVX_REGISTER(CoMeeter)
HVX_COLLISION(CoMeeter, TestBox, on_box)

class CollisionTest : public WorldTest {
protected:
    CollisionTest() { world.set_grid_type(TestWall::static_type()); }
    // One wall and one list box at the same place.
    void both_at(double x, double y) {
        // Walls are looked up through the grid and boxes are not, so asking for both types at one
        // place holds two ways of searching to the same answer.
        world.create<TestWall>(x, y);
        world.create<TestBox>(x, y);
    }
    const TypeInfo& wall = TestWall::static_type();
    const TypeInfo& box = TestBox::static_type();
};

TEST_F(CollisionTest, PointsMeetTheBoxLeftAndTopEdgesOnly) {
    both_at(0, 0);
    struct Case {
        double x, y;
        bool hit;
    };
    // The mask covers 0 up to but not including 16 on both axes: 15.999 is inside, 16 is already
    // outside.
    const Case cases[] = {{0, 0, true},       {15.9, 15.9, true}, {8, 8, true},  {16, 0, false},
                          {0, 16, false},     {-0.1, 0, false},   {16, 16, false}, {15.999, 0, true}};
    for (const auto& c : cases) {
        for (const TypeInfo* t : {&wall, &box}) {
            EXPECT_EQ(world.collision_point(c.x, c.y, *t) != nullptr, c.hit) << t->name << " " << c.x << "," << c.y;
        }
        // Only the wall of the pair is solid, so this answers for the wall alone.
        EXPECT_EQ(world.position_free(c.x, c.y), !c.hit);
    }
}

TEST_F(CollisionTest, RectanglesIncludeTheirFarEdges) {
    both_at(20, 0); // x 20..36
    struct Case {
        double x1, y1, x2, y2;
        bool hit;
    };
    // The far edge of the rectangle counts, that of the box does not: a rectangle ending at x = 20
    // hits, one starting at x = 36 misses. The fourth case gives its corners in reverse order and
    // must hit all the same.
    const Case cases[] = {{0, 0, 20, 5, true}, {0, 0, 19.99, 5, false}, {36, 0, 40, 5, false},
                          {40, 5, 10, 0, true}, {25, -10, 26, -0.01, false}, {25, -10, 26, 0, true}};
    for (const auto& c : cases)
        for (const TypeInfo* t : {&wall, &box})
            EXPECT_EQ(world.collision_rectangle(c.x1, c.y1, c.x2, c.y2, *t) != nullptr, c.hit)
                << t->name << " " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST_F(CollisionTest, SegmentsAgainstBoxes) {
    both_at(100, 100); // 100..116 both ways
    struct Case {
        double x1, y1, x2, y2;
        bool hit;
        const char* what;
    };
    // The right and bottom edges at 116 are outside for lines too. On the diagonals x + y is
    // constant: 230 passes just inside the far corner, where the sum is 116 + 116 = 232, while 232
    // meets nothing but that corner and misses. A segment of no length acts as a point.
    const Case cases[] = {
        {90, 108, 130, 108, true, "straight through"},
        {90, 90, 99, 99, false, "short of it"},
        {90, 90, 100, 100, true, "ends on the top-left corner"},
        {116, 90, 116, 130, false, "along the right edge"},
        {115.9, 90, 115.9, 130, true, "just inside the right edge"},
        {90, 116, 130, 116, false, "along the bottom edge"},
        {108, 108, 108, 108, true, "a point inside"},
        {80, 130, 130, 80, true, "diagonal through the middle"},
        {80, 150, 150, 80, true, "diagonal near the far corner"},
        {80, 152, 152, 80, false, "diagonal through the far corner only"},
        {-1000, 108, 2000, 108, true, "long, across many cells"},
        {108, 2000, 108, -2000, true, "long and vertical"},
        {120, 0, 130, 300, false, "beside it"},
    };
    for (const auto& c : cases)
        for (const TypeInfo* t : {&wall, &box})
            EXPECT_EQ(world.collision_line(c.x1, c.y1, c.x2, c.y2, *t) != nullptr, c.hit) << t->name << ": " << c.what;
}

TEST_F(CollisionTest, CirclesMeetTheNearestPointOfTheBox) {
    both_at(100, 100);
    struct Case {
        double x, y, r;
        bool hit;
    };
    // Touching counts as a hit. From (90, 108) the nearest point is (100, 108), 10 away, so radius
    // 10 hits and 9.9 misses. From (90, 90) it is the corner, 10 times the square root of 2 or
    // about 14.14 away, between the last two radii.
    const Case cases[] = {{90, 108, 10, true}, {90, 108, 9.9, false}, {108, 108, 1, true},
                          {90, 90, 14.2, true}, {90, 90, 14.1, false}};
    for (const auto& c : cases)
        for (const TypeInfo* t : {&wall, &box})
            EXPECT_EQ(world.collision_circle(c.x, c.y, c.r, *t) != nullptr, c.hit) << t->name << " r " << c.r;
}

TEST_F(CollisionTest, DistancesBetweenBoxesAndPositions) {
    auto* a = world.create<TestBox>(0, 0);
    struct Case {
        double bx, by, want;
    };
    // The gap is taken between the squares, not their origins. At (20, 24) it is 20 - 16 = 4
    // across and 24 - 16 = 8 down, hence hypot(4, 8); at x = -30 the box ends at -14, which leaves
    // 14. Touching and overlapping both give 0.
    const Case cases[] = {{16, 0, 0}, {20, 0, 4}, {20, 24, std::hypot(4.0, 8.0)}, {8, 8, 0}, {-30, 0, 14}, {0, -20, 4}};
    for (const auto& c : cases) {
        auto* b = world.create<TestBox>(c.bx, c.by);
        EXPECT_DOUBLE_EQ(world.distance_to_object(*a, *b), c.want) << c.bx << "," << c.by;
        EXPECT_DOUBLE_EQ(world.distance_to_object(*b, *a), c.want);
        b->instance_destroy(false);
    }
    EXPECT_DOUBLE_EQ(world.distance_to_point(*a, 20, 8), 4);
    EXPECT_DOUBLE_EQ(world.distance_to_point(*a, 8, 8), 0);
    // Without a mask, the positions count.
    auto* p = world.create<TestBox>(30, 40);
    p->sprite_index = -1;
    // From (0, 0) to (30, 40) is 50; the 16-pixel size of the other box plays no part.
    EXPECT_DOUBLE_EQ(world.distance_to_object(*a, *p), 50);
}

TEST_F(CollisionTest, RotatedAndScaledMasks) {
    auto* bar = world.create<CoBar>(100, 100); // 32 x 4 about its centre
    struct Case {
        double angle, px, py;
        bool inside;
    };
    // Angles turn counter-clockwise on a screen whose y grows downwards. At 45 degrees the bar
    // rises to the right, so (108, 92), about 11.3 along it from the centre, is inside, and (108,
    // 108), equally far but across it, is not.
    const Case cases[] = {
        {0, 115, 100, true},  {0, 100, 103, false},  {90, 100, 85, true},   {90, 110, 100, false},
        {45, 108, 92, true},  {45, 108, 108, false}, {-45, 108, 108, true}, {180, 85, 101, true},
        {135, 92, 92, true},  {135, 108, 92, false},
    };
    for (const auto& c : cases) {
        bar->image_angle = c.angle;
        EXPECT_EQ(world.collision_point(c.px, c.py, CoBar::static_type()) != nullptr, c.inside)
            << "angle " << c.angle << " at " << c.px << "," << c.py;
        EXPECT_EQ(world.point_in_instance(*bar, c.px, c.py), c.inside);
    }
    // A small box in the corner of the rotated bar's bounding box misses the bar itself.
    bar->image_angle = 45;
    auto* probe = world.create<CoProbe>(0, 0);
    // The queries take the place to try as arguments, so the probe itself stays at (0, 0). The
    // turned bar's bounding box reaches about 112.7 both ways, so (110, 110) lies within it and
    // only a test of the true shape can tell it is clear.
    EXPECT_FALSE(world.place_meeting(*probe, 110, 110, CoBar::static_type()));
    EXPECT_TRUE(world.place_meeting(*probe, 108, 92, CoBar::static_type()));
    EXPECT_NE(world.collision_line(110, 80, 100, 100, CoBar::static_type()), nullptr);
    EXPECT_EQ(world.collision_line(105, 112, 116, 101, CoBar::static_type()), nullptr);
    Box b;
    ASSERT_TRUE(world.bbox(*bar, b));
    // At 45 degrees both sides add to the width: (32 + 4) / sqrt(2) = 18 * sqrt(2), about 25.5.
    EXPECT_NEAR(b.right - b.left, 18 * std::sqrt(2.0), 1e-9);

    auto* s = world.create<TestBox>(200, 200);
    // Scaling works from the origin at 200: a scale of 2 covers x 200 to 232, -1 covers 184 to
    // 200, and a y scale of 0.5 ends the mask at y = 208, so the point at 209 is out.
    s->image_xscale = 2;
    EXPECT_TRUE(world.collision_point(231, 205, box));
    s->image_xscale = -1; // mirrored to the left of the origin
    EXPECT_TRUE(world.collision_point(185, 205, box));
    EXPECT_FALSE(world.collision_point(205, 205, box));
    s->image_yscale = 0.5;
    EXPECT_FALSE(world.collision_point(185, 209, box));
}

// A turned bar against flat boxes of any size and mirroring, either way
// round and through the grid, agrees with the separating-axis test worked
// out here from the bar's corners (cases within rounding of touching are left out).
TEST_F(CollisionTest, TurnedMasksMeetFlatOnesWhereTheirCornersSay) {
    auto* bar = world.create<CoBar>(0, 0);
    auto* flat = world.create<TestBox>(100, 100);
    auto* wall = world.create<TestWall>(100, 100);
    RuntimeRandom r;
    r.set_seed(77);
    int met = 0, missed = 0;
    for (int n = 0; n < 4000; ++n) {
        const double sx = r.random_range(-3, 3), sy = r.random_range(-3, 3);
        for (Instance* f : {static_cast<Instance*>(flat), static_cast<Instance*>(wall)})
            f->image_xscale = sx, f->image_yscale = sy;
        // The wall's scale was written directly, so it has to be filed again before the grid is
        // asked. The box is not in the grid and needs no such call.
        world.grid_update(*wall);
        const double a = r.random(360), bx = r.random_range(60, 160), by = r.random_range(60, 160);
        bar->image_angle = a;
        // The flat box, its corners and the bar's, as the screen has them (y down).
        double l = 100, rr = 100 + 16 * sx, t = 100, b = 100 + 16 * sy;
        if (l > rr) std::swap(l, rr);
        if (t > b) std::swap(t, b);
        const double fx[4] = {l, rr, rr, l}, fy[4] = {t, t, b, b};
        const double c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
        const double ux[4] = {-16, 16, 16, -16}, uy[4] = {-2, -2, 2, 2};
        double qx[4], qy[4];
        // Turns each corner about the bar's centre, with y down: at 90 degrees the offset (16, 0)
        // becomes (0, -16), straight up.
        for (int k = 0; k < 4; ++k) qx[k] = bx + ux[k] * c + uy[k] * s, qy[k] = by - ux[k] * s + uy[k] * c;
        // The widest gap along any edge's normal: above 0 apart, below 0 overlapping.
        double gap = -1e300;
        // Projects both shapes onto the normal of each edge of the given one and keeps the widest
        // gap between the two spans. Convex shapes are apart exactly when some edge normal of
        // either shows a gap, so one positive value is enough.
        auto along = [&](const double* px, const double* py) {
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                const double nx = py[j] - py[i], ny = px[i] - px[j], len = std::hypot(nx, ny);
                // An edge without length, as a scale of 0 would give, has no normal, and dividing
                // by its length would spoil the gap.
                if (len == 0) continue;
                double plo = 1e300, phi = -1e300, qlo = 1e300, qhi = -1e300;
                for (int k = 0; k < 4; ++k) {
                    const double p = (fx[k] * nx + fy[k] * ny) / len, q = (qx[k] * nx + qy[k] * ny) / len;
                    plo = std::min(plo, p), phi = std::max(phi, p), qlo = std::min(qlo, q), qhi = std::max(qhi, q);
                }
                gap = std::max(gap, std::max(qlo - phi, plo - qhi));
            }
        };
        along(fx, fy);
        // The bar's own normals are needed as well: a turned bar lying past a corner of the box
        // can overlap it along both of the box's axes and still be clear of it.
        along(qx, qy);
        if (std::fabs(gap) < 1e-6 || l == rr || t == b) continue;
        const bool meets = gap < 0;
        (meets ? met : missed)++;
        EXPECT_EQ(world.overlaps(*bar, bx, by, *flat), meets) << a << " at " << bx << "," << by;
        EXPECT_EQ(world.place_meeting(*bar, bx, by, TestBox::static_type()), meets);
        EXPECT_EQ(world.place_meeting(*bar, bx, by, TestWall::static_type()), meets);
        // The calls above were given the bar's place as arguments. The last check asks from the
        // flat box's side and reads the bar where it stands, so the bar has to be moved there
        // first.
        bar->x = bx, bar->y = by;
        EXPECT_EQ(world.overlaps(*flat, flat->x, flat->y, *bar), meets);
    }
    // Both answers came up often enough to mean something.
    EXPECT_GT(met, 500);
    EXPECT_GT(missed, 500);
}

TEST_F(CollisionTest, TheMaskIsTheMaskSpriteElseTheSpriteElseNothing) {
    auto* b = world.create<TestBox>(0, 0);
    auto* probe = world.create<CoProbe>(0, 0);
    EXPECT_TRUE(world.collision_point(1, 1, box));
    // The mask sprite wins over the drawn one: (1, 1) lies in the 16-pixel sprite but outside the
    // inner box, (5, 5) lies in both.
    b->mask_index = sprInner; // box 4..11
    EXPECT_FALSE(world.collision_point(1, 1, box));
    EXPECT_TRUE(world.collision_point(5, 5, box));
    b->sprite_index = -1; // the mask still holds
    EXPECT_TRUE(world.collision_point(5, 5, box));
    b->mask_index = -1;
    EXPECT_FALSE(world.has_mask(*b));
    EXPECT_FALSE(world.collision_point(5, 5, box));
    EXPECT_FALSE(world.place_meeting(*probe, 5, 5, box));
    // The same holds when the instance without a mask is the one asking: it meets nothing, though
    // the probe stands on the same spot, and the place counts as free.
    EXPECT_FALSE(world.place_meeting(*b, 0, 0, CoProbe::static_type()));
    EXPECT_TRUE(world.place_free(*b, 0, 0));
}

TEST_F(CollisionTest, PlaceQueriesListInCreationOrderAndSkipSelf) {
    auto* probe = world.create<CoProbe>(50, 50);
    auto* w1 = world.create<TestWall>(40, 40);
    auto* b1 = world.create<TestBox>(48, 48);
    auto* w2 = world.create<TestWall>(52, 40);
    world.create<TestBox>(200, 200);
    EXPECT_EQ(world.instance_place(*probe, 50, 50, wall), w1);
    EXPECT_EQ(world.instance_place(*probe, 50, 50, world.all()), w1);
    // The answer mixes walls from the grid with a box that is not in it, and must still come out
    // in order of creation, not one source after the other.
    EXPECT_EQ(world.instance_place_list(*probe, 50, 50, world.all()),
              (std::vector<Instance*>{w1, b1, w2}));
    // At its own place w1 overlaps itself and was created first, so getting w2 shows that the
    // asker is left out.
    EXPECT_EQ(world.instance_place(*w1, w1->x, w1->y, wall), w2);
    EXPECT_FALSE(world.place_free(*probe, 50, 50));
    EXPECT_TRUE(world.place_free(*probe, 150, 150));
    // A rectangle has no asker to skip, so the probe is passed as the instance to leave out; it
    // lies inside and would otherwise head the list.
    EXPECT_EQ(world.collision_rectangle_list(0, 0, 100, 100, world.all(), probe),
              (std::vector<Instance*>{w1, b1, w2}));
}

TEST_F(CollisionTest, NearestFurthestAndRandomInstances) {
    auto* a = world.create<TestBox>(10, 0);
    auto* b = world.create<TestBox>(-10, 0); // as near as a: the first created wins
    auto* c = world.create<TestBox>(50, 0);
    EXPECT_EQ(world.nearest<TestBox>(0, 0), a);
    EXPECT_EQ(world.furthest<TestBox>(0, 0), c);
    EXPECT_EQ(world.nearest<TestBox>(-20, 0), b);
    EXPECT_EQ(world.nearest<CoBar>(0, 0), nullptr);
    world.rand.set_seed(5);
    int seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        Instance* r = world.random_of(box);
        seen[r == a ? 0 : r == b ? 1 : 2]++;
    }
    // An even draw gives each about 100 of the 300; the floor of 60 leaves room for chance but not
    // for a neglected instance.
    for (int n : seen) EXPECT_GT(n, 60);
}

TEST_F(CollisionTest, TheGridAnswersAsAFullScanDoes) {
    RuntimeRandom r;
    r.set_seed(1234);
    std::vector<TestWall*> walls;
    for (int i = 0; i < 400; ++i) {
        const double x = 16 * r.irandom(60) - 100, y = 16 * r.irandom(60) - 100;
        walls.push_back(world.create<TestWall>(x, y));
        world.create<TestBox>(x, y);
    }
    auto* probe = world.create<CoProbe>(0, 0);
    // A wall and its twin box are different instances, so answers are compared by position. Two
    // nulls agree, a null and a hit do not.
    auto same_place = [](Instance* p, Instance* q) {
        if (!p || !q) return p == q;
        return p->x == q->x && p->y == q->y;
    };
    // Sorted, and with repeats kept: several pairs may share a place, and losing one of them must
    // show up.
    auto places = [](const std::vector<Instance*>& v) {
        std::vector<std::pair<double, double>> out;
        for (auto* i : v) out.emplace_back(i->x, i->y);
        std::sort(out.begin(), out.end());
        return out;
    };
    auto compare = [&](int rounds) {
        for (int q = 0; q < rounds; ++q) {
            // The queries reach beyond the area the walls fill, and the second corner may lie on
            // any side of the first, so empty answers and reversed rectangles come up too.
            const double x1 = r.random_range(-200, 1000), y1 = r.random_range(-200, 1000);
            const double x2 = x1 + r.random_range(-400, 400), y2 = y1 + r.random_range(-400, 400);
            Instance* lw = world.collision_line(x1, y1, x2, y2, wall);
            Instance* lb = world.collision_line(x1, y1, x2, y2, box);
            ASSERT_EQ(lw != nullptr, lb != nullptr) << x1 << "," << y1 << " " << x2 << "," << y2;
            EXPECT_EQ(places(world.collision_rectangle_list(x1, y1, x2, y2, wall)),
                      places(world.collision_rectangle_list(x1, y1, x2, y2, box)));
            EXPECT_EQ(places(world.collision_circle_list(x1, y1, 40, wall)),
                      places(world.collision_circle_list(x1, y1, 40, box)));
            EXPECT_EQ(places(world.instance_place_list(*probe, x1, y1, wall)),
                      places(world.instance_place_list(*probe, x1, y1, box)));
            EXPECT_TRUE(same_place(world.collision_point(x1, y1, wall), world.collision_point(x1, y1, box)));
        }
    };
    compare(300);
    // Walls that move, change mask or go are re-filed by the next frame.
    std::vector<TestBox*> boxes;
    // The boxes are gathered in the order they were created, so boxes[i] is the twin of walls[i].
    // The loop below gives both the same change, in threes: one pair moves, one grows wider, one
    // goes.
    world.with<TestBox>([&](TestBox& b) { boxes.push_back(&b); });
    for (std::size_t i = 0; i + 2 < walls.size(); i += 3) {
        walls[i]->x += 37, boxes[i]->x += 37;
        walls[i + 1]->image_xscale = 3, boxes[i + 1]->image_xscale = 3;
        walls[i + 2]->instance_destroy(false), boxes[i + 2]->instance_destroy(false);
    }
    frames(1);
    compare(300);
}

TEST_F(CollisionTest, MovesInAPhaseAreSeenAfterGridUpdate) {
    auto* w = world.create<TestWall>(0, 0);
    w->x = 100;
    // Writing x does not file the wall anew by itself. After this call it must be found at its new
    // place and no longer at the old one.
    world.grid_update(*w);
    EXPECT_EQ(world.collision_point(105, 5, wall), w);
    EXPECT_EQ(world.collision_point(5, 5, wall), nullptr);
    // A huge wall lives outside the cells but is still found.
    auto* big = world.create<TestWall>(-100000, 500);
    // 16 * 20000 is 320000 wide, so the wall spans x -100000 to 220000 and covers the point at
    // 150000.
    big->image_xscale = 20000;
    world.grid_update(*big);
    EXPECT_EQ(world.collision_point(150000, 505, wall), big);
    EXPECT_EQ(world.collision_line(150000, 400, 150000, 600, wall), big);
    big->instance_destroy();
    // No frame has run since the wall was destroyed: queries must stop finding it at once.
    EXPECT_EQ(world.collision_point(150000, 505, wall), nullptr);
}

TEST_F(CollisionTest, SolidsOutsideTheGridBlockToo) {
    auto* b = world.create<TestBox>(100, 100);
    auto* probe = world.create<CoProbe>(0, 0);
    // The box overlaps the probe at (108, 108), but a box that is not solid does not block.
    EXPECT_TRUE(world.place_free(*probe, 108, 108));
    b->solid = true;
    frames(1); // seen solid after its handlers
    EXPECT_FALSE(world.place_free(*probe, 108, 108));
    EXPECT_FALSE(world.position_free(101, 101));
    // Clearing the flag takes effect without a frame, unlike setting it above.
    b->solid = false;
    EXPECT_TRUE(world.place_free(*probe, 108, 108));
    b->solid = true;
    b->instance_destroy();
    frames(1);
    EXPECT_TRUE(world.place_free(*probe, 108, 108));
}

// Quiet frames in which a collision met nothing must not hide a wall
// that comes, moves, grows or returns next to it later.
TEST_F(CollisionTest, CollisionsSeeEveryChangeAfterQuietFrames) {
    auto* t = world.create<CoToucher>(0, 0);
    auto* near = world.create<CoSoftWall>(16, 0); // touching edges only: no collision
    // The three quiet frames come first so that the pair has been looked at and found apart before
    // the change. One more frame then has to notice it, and the count starts again from 0.
    auto quiet_then = [&](auto change) {
        frames(3);
        EXPECT_EQ(t->touches, 0);
        change();
        frames(1);
        const int got = t->touches;
        t->touches = 0;
        return got;
    };
    EXPECT_EQ(quiet_then([&] { near->x = 10; }), 1) << "moved in by a handler";
    // After each check the scene is put back, given a frame to take that in, and the count
    // cleared, since quiet_then expects to start with no touches.
    near->x = 16;
    frames(1);
    t->touches = 0;
    // Mirrored about its origin at 16, the wall covers x 0 to 16, right over the toucher.
    EXPECT_EQ(quiet_then([&] { near->image_xscale = -1; }), 1) << "mask turned over onto it";
    near->image_xscale = 1;
    frames(1);
    t->touches = 0;
    EXPECT_EQ(quiet_then([&] { t->x = 4; }), 1) << "moved itself";
    t->x = 0;
    frames(1);
    t->touches = 0;
    CoSoftWall* made = nullptr;
    EXPECT_EQ(quiet_then([&] { made = world.create<CoSoftWall>(8, 8); }), 1) << "a new wall";
    world.deactivate(*made);
    frames(1);
    t->touches = 0;
    EXPECT_EQ(quiet_then([&] { world.activate(*made); }), 1) << "a wall activated again";
    // Removed so that the large wall is the only one touching below. That one starts at -5000 and
    // at scale 1000 is 16000 wide, so it runs past the toucher to x = 11000.
    made->instance_destroy();
    auto* big = world.create<CoSoftWall>(-5000, 4);
    frames(1);
    t->touches = 0;
    EXPECT_EQ(quiet_then([&] { big->image_xscale = 1000; }), 1) << "a wall too large for the cells";
    // While it overlaps, every frame collides.
    frames(4);
    EXPECT_EQ(t->touches, 4);
}

// A pair met by the frame's query is asked again once a handler before it
// moved or turned either of them, and not otherwise.
TEST_F(CollisionTest, EarlierHandlersDecideWhetherLaterPairsStillMeet) {
    struct Case {
        const char* what;
        std::function<void(CoMeeter&, TestBox&, TestBox& second)> change;
        std::size_t meetings;
    };
    // The bar covers x 84 to 116, the first box 84 to 100 and the second 104 to 120, so untouched
    // it meets both. Turned to 90 degrees it covers only x 98 to 102 and misses the second; moving
    // that box by 1 to start at 103 still leaves them overlapping.
    const Case cases[] = {
        {"nothing changes", [](CoMeeter&, TestBox&, TestBox&) {}, 2},
        {"the first moves itself away", [](CoMeeter& m, TestBox&, TestBox&) { m.x += 500; }, 1},
        {"it moves away and back", [](CoMeeter& m, TestBox&, TestBox&) { m.x += 500, m.x -= 500; }, 2},
        {"it turns off the second", [](CoMeeter& m, TestBox&, TestBox&) { m.image_angle = 90; }, 1},
        {"the second is moved away", [](CoMeeter&, TestBox&, TestBox& b) { b.x += 500; }, 1},
        {"the second is moved within reach", [](CoMeeter&, TestBox&, TestBox& b) { b.x -= 1; }, 2},
    };
    for (const Case& c : cases) {
        world.destroy_all(world.all(), false);
        // A bar 32 x 4 about (100, 100) over two boxes along it.
        auto* m = world.create<CoMeeter>(100, 100);
        auto* first = world.create<TestBox>(84, 92);
        auto* second = world.create<TestBox>(104, 92);
        // Each round sets a new hook with its own done flag, so the change is made at the first
        // meeting only. The hook holds c and second by reference and must not be called after its
        // round.
        m->on_meet = [&, done = false](CoMeeter& me, TestBox& b) mutable {
            if (!done) c.change(me, b, *second);
            done = true;
        };
        frames(1);
        EXPECT_EQ(m->met.size(), c.meetings) << c.what;
        if (!m->met.empty()) EXPECT_EQ(m->met.front(), first->id) << c.what;
    }
}

// A mask worked out once follows its sprite's entry when the table replaces it.
TEST_F(CollisionTest, MasksFollowAReplacedSpriteEntry) {
    auto* b = world.create<TestBox>(0, 0);
    for (const double angle : {0.0, 30.0}) {
        b->image_angle = angle;
        // A point of the mask's own square, turned with it.
        auto meets = [&](double lx, double ly) {
            // Turns the point about the origin, where the box stands, in the mask's own sense: at
            // 30 degrees (2, 12) becomes about (7.7, 9.4).
            const double c = dcos(angle), s = dsin(angle);
            return world.collision_point(lx * c + ly * s, -lx * s + ly * c, box) != nullptr;
        };
        // This first query matters: it has the mask worked out from the old entry, which the
        // replacement below must then outdate.
        ASSERT_TRUE(meets(2, 12)) << angle;
        SpriteInfo small = *sprites_->get(sprBox16);
        // The far bounds are the last pixels covered, so 3 leaves a square of 4 in which (1, 1)
        // still lies and (2, 12) does not.
        small.bbox_right = small.bbox_bottom = 3;
        sprites_->add(small);
        EXPECT_FALSE(meets(2, 12)) << angle;
        EXPECT_TRUE(meets(1, 1)) << angle;
        // Back to the full 16 pixels, which the first check of the next angle relies on.
        small.bbox_right = small.bbox_bottom = 15;
        sprites_->add(small);
    }
}

} // namespace
} // namespace hvx::test

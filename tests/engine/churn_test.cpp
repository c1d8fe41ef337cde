// Many instances that move, turn, change type, come and go: the grid
// lookups must answer as a scan of every instance does, frame after frame.
#include "engine_fixture.h"

#include "engine/random.h"

#include <algorithm>

namespace hvx::test {
namespace {

// Parent of ChA and ChB: a lookup by this type must find both, and an instance that changes from
// one to the other must stay in the answer.
class ChBase : public Instance {
    HVX_OBJECT(ChBase, Instance)
public:
    ChBase() { sprite_index = sprBox8c; }
    double hits = 0;
    void step() override;
    void on_other(ChBase&) { ++hits; }
};
HVX_REGISTER(ChBase)
HVX_COLLISION(ChBase, ChBase, on_other)

class ChA : public ChBase {
    HVX_OBJECT(ChA, ChBase)
};
HVX_REGISTER(ChA)

class ChB : public ChBase {
    HVX_OBJECT(ChB, ChBase)
};
HVX_REGISTER(ChB)

void ChBase::step() {
    RuntimeRandom& r = world().rand;
    // Every instance drifts, then one roll out of 100 picks at most one further change. The
    // else-if chain matters: nothing below may touch an instance that has just destroyed itself or
    // changed type. About as many are created as destroyed, 3 in 100 each.
    x += r.random_range(-6, 6);
    y += r.random_range(-6, 6);
    const double roll = r.random(100);
    if (roll < 3) {
        instance_destroy();
    } else if (roll < 6) {
        world().change_type(*this, r.irandom(1) ? ChA::static_type() : ChB::static_type(),
                            ChangeMode::NoHandlers);
    } else if (roll < 9) {
        world().create_instance(r.irandom(1) ? ChA::static_type() : ChB::static_type(), x + 3, y);
    } else if (roll < 11) {
        image_angle = r.random(360);
    } else if (roll < 13) {
        sprite_index = r.irandom(1) ? sprBar : sprBox16;
    } else if (roll < 14) {
        sprite_index = -1; // no mask for a while
    }
}

// Sorted, so that two lists compare equal whatever order they were gathered in.
std::vector<InstId> ids(const std::vector<Instance*>& v) {
    std::vector<InstId> out;
    for (auto* i : v) out.push_back(i->id);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ChurnTest, LookupsAgreeWithAScanWhileEverythingChanges) {
    auto sprites = make_test_sprites();
    World world(sprites.get());
    world.rand.set_seed(77);
    for (int i = 0; i < 300; ++i)
        world.create_instance(i % 2 ? ChA::static_type() : ChB::static_type(), world.rand.random(400),
                              world.rand.random(400));
    auto* probe = world.create<TestBox>(0, 0);
    // The queries draw from their own generator, so adding or removing a query does not alter what
    // the instances do.
    RuntimeRandom q;
    q.set_seed(5);
    for (int frame = 0; frame < 60; ++frame) {
        world.input.begin_frame();
        world.step_frame();
        // Some go to sleep and wake up between frames.
        world.with<ChBase>([&](ChBase& b) {
            if (q.random(100) < 2) world.deactivate(b);
        });
        if (frame % 10 == 9) world.activate_all();
        ASSERT_GT(world.count<ChBase>(), 32) << "the lookups must be the grid's, not a scan";
        for (int k = 0; k < 20; ++k) {
            // The range reaches 20 past the starting area on each side, so some queries fall at or
            // beyond the edge of the crowd.
            const double px = q.random_range(-20, 420), py = q.random_range(-20, 420), r = q.random(30);
            std::vector<Instance*> want_place, want_point, want_circle;
            world.with<ChBase>([&](ChBase& b) {
                if (world.overlaps(*probe, px, py, b)) want_place.push_back(&b);
                if (world.point_in_instance(b, px, py)) want_point.push_back(&b);
                // Turned masks are left out of what the circle is expected to find. The check
                // below therefore runs one way: these must be in the result, which may hold more.
                if (world.has_mask(b) && b.image_angle == 0 && world.distance_to_point(b, px, py) <= r)
                    want_circle.push_back(&b);
            });
            ASSERT_EQ(ids(world.instance_place_list(*probe, px, py, ChBase::static_type())), ids(want_place))
                << "frame " << frame;
            Instance* at = world.collision_point(px, py, ChBase::static_type());
            // The assertion also protects front() below from an empty list.
            ASSERT_EQ(at != nullptr, !want_point.empty());
            if (at) {
                // Where several instances cover the point, the lookup must give the one with the
                // lowest id.
                EXPECT_EQ(at->id, ids(want_point).front());
            }
            auto circle = ids(world.collision_circle_list(px, py, r, ChBase::static_type()));
            for (InstId id : ids(want_circle)) EXPECT_TRUE(std::binary_search(circle.begin(), circle.end(), id));
        }
    }
}

} // namespace
} // namespace hvx::test

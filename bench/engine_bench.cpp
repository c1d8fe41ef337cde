// One frame of a busy level: 5,000 walls in the grid and 500 moving
// instances that bounce off walls, touch each other and look along
// segments every frame.
#include "engine/random.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "measured_step.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace hvx::bench {
namespace {

constexpr int sprWall16 = 0, sprBody8 = 1;

class BnWall : public Instance {
    HVX_OBJECT(BnWall, Instance)
public:
    BnWall() {
        sprite_index = sprWall16;
        solid = true;
        image_speed = 0;
    }
};
HVX_REGISTER(BnWall)

class BnTarget : public Instance {
    HVX_OBJECT(BnTarget, Instance)
};
HVX_REGISTER(BnTarget)

class BnMover : public Instance {
    HVX_OBJECT(BnMover, Instance)
public:
    BnMover() {
        sprite_index = sprBody8;
        image_speed = 0.4;
    }
    InstId target = noone;
    double seen = 0, touches = 0;
    void step() override {
        // Line of sight to the target, as enemies look at the player.
        if (Instance* t = world().find(target))
            if (!world().collision_line(x, y, t->x, t->y, BnWall::static_type())) ++seen;
    }
    void on_wall(BnWall&) { world().move_bounce_solid(*this); }
    void on_mover(BnMover&) { ++touches; }
};
HVX_REGISTER(BnMover)
HVX_COLLISION(BnMover, BnWall, on_wall)
HVX_COLLISION(BnMover, BnMover, on_mover)

struct Level {
    SpriteTable sprites;
    std::unique_ptr<World> world;

    explicit Level(int movers = 500) {
        sprites.load_manifest_text("sprWall16 0 1 16 16 0 0 0 0 15 15 wall\n"
                                   "sprBody8 1 4 8 8 4 4 0 0 7 7 enemy\n");
        world = std::make_unique<World>(&sprites);
        World& w = *world;
        w.set_grid_type(BnWall::static_type());
        RuntimeRandom r;
        r.set_seed(42);
        // A 100 x 100 cell area around (10000, 10000): a border, then pillars and
        // short wall runs scattered inside until there are 5,000 walls.
        constexpr int n = 100;
        std::vector<char> taken(n * n, 0);
        int walls = 0;
        auto put = [&](int cx, int cy) {
            if (cx < 0 || cy < 0 || cx >= n || cy >= n || taken[cy * n + cx]) return;
            taken[cy * n + cx] = 1;
            w.create<BnWall>(10000 + 16.0 * cx, 10000 + 16.0 * cy);
            ++walls;
        };
        for (int i = 0; i < n; ++i) put(i, 0), put(i, n - 1), put(0, i), put(n - 1, i);
        while (walls < 5000) {
            const int cx = static_cast<int>(r.irandom(n - 1)), cy = static_cast<int>(r.irandom(n - 1));
            const int len = 1 + static_cast<int>(r.irandom(5));
            const bool across = r.irandom(1) == 0;
            for (int k = 0; k < len && walls < 5000; ++k) put(across ? cx + k : cx, across ? cy : cy + k);
        }
        auto* target = w.create<BnTarget>(10000 + 16.0 * n / 2, 10000 + 16.0 * n / 2);
        for (int m = 0; m < movers;) {
            const int cx = static_cast<int>(r.irandom(n - 1)), cy = static_cast<int>(r.irandom(n - 1));
            if (taken[cy * n + cx]) continue;
            auto* b = w.create<BnMover>(10000 + 16.0 * cx + 8, 10000 + 16.0 * cy + 8);
            b->motion_set(r.random(360), 1 + r.random(2));
            b->target = target->id;
            ++m;
        }
        w.add_room({"romGame", nullptr});
    }
};

void BM_FrameStep(benchmark::State& state) {
    Level level;
    World& w = *level.world;
    for (int i = 0; i < 30; ++i) w.step_frame(); // warm the buffers
    for (auto _ : state) measured_step(w);
    state.counters["instances"] = static_cast<double>(w.instance_count_total());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A fixed number of frames, for instruction counts under a profiler.
void BM_FrameStepFixed(benchmark::State& state) {
    Level level;
    World& w = *level.world;
    for (int i = 0; i < 30; ++i) w.step_frame();
    for (auto _ : state) measured_step(w);
}
BENCHMARK(BM_FrameStepFixed)->Unit(benchmark::kMicrosecond)->Iterations(100);

// The same level with nothing moving: what the frame costs by itself.
void BM_FrameStepWallsOnly(benchmark::State& state) {
    Level level(0);
    World& w = *level.world;
    for (int i = 0; i < 30; ++i) w.step_frame();
    for (auto _ : state) measured_step(w);
}
BENCHMARK(BM_FrameStepWallsOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace hvx::bench

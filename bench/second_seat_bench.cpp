// A frame of the second seat fight on a booted 0-1 of loop 1 (seed 7):
// every wall converted, the boss firing a ring of 11 bullets every 2
// frames, three balls spraying. The logic frame, and the arena's draw of
// every floor over the spiral, timed apart.
#include "booted_run.h"
#include "bosses/nothing2.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "enemies/police.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "render/spiral_cont.h"
#include "run/tiles.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace hvx::bench {
namespace {

struct Arena : BootedRun {
    Nothing2* boss = nullptr;
    NothingSpiral* spiral = nullptr;
    Player* p = nullptr;

    Arena() : BootedRun("hvx_second_seat_bench", 0, 1, 1) {
        p = find_local_player(*world);
        if (!p) return;
        p->hp = p->max_hp = 1e9;
        world->destroy_all(ROVUSpawn::static_type(), false);
        world->with<enemy>([](enemy& e) { e.instance_destroy(false); });
        world->create<Nothing2Appear>(p->x + 80, p->y)->image_index = 7.9;
        for (int i = 0; i < 4 && !world->exists<Nothing2>(); ++i) step();
        boss = world->first<Nothing2>();
        spiral = world->first<NothingSpiral>();
        if (boss) boss->attack = 2, boss->alarm_[1] = 1;
        // The card comes and goes (it freezes the level), and the rings fill the air.
        for (int i = 0; i < 60; ++i) step();
    }
    // Three balls spraying through the timed frame.
    void balls() {
        world->destroy_all(Halvorax2Ball::static_type(), false);
        for (int i = 0; i < 3; ++i) {
            auto* b = world->create<Halvorax2Ball>(boss->x + 40 * i - 40, boss->y + 40);
            b->team = 1;
            b->timeout = 20;
        }
        if (boss->attack != 2) boss->attack = 2, boss->shots = 0;
    }
};

void BM_SecondSeatLogicFrame(benchmark::State& state) {
    Arena a;
    if (!a.boss || !a.spiral) {
        state.SkipWithError("no second seat fight on 0-1 of loop 1");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        a.balls();
        state.ResumeTiming();
        a.step();
    }
    state.counters["walls"] = a.world->count<InvisiWall>();
    state.counters["boss"] = a.world->count<Nothing2>();
    state.counters["shots"] = a.world->count<projectile>();
}
// A fixed count: the fight moves on, and its series are what is measured.
BENCHMARK(BM_SecondSeatLogicFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The arena's draw (the spiral, then every floor), or the spiral backdrop
// alone to tell its share.
void time_draw(benchmark::State& state, bool whole) {
    Arena a;
    if (!a.spiral) {
        state.SkipWithError("no arena");
        return;
    }
    Renderer r(a.sprites, ::hvx::source_assets_dir());
    a.world->renderer = &r;
    state.counters["floors"] = a.world->count<Floor>();
    for (auto _ : state) {
        r.begin_world(a.world->view_x, a.world->view_y, 320, 240);
        if (whole) a.spiral->draw();
        else scrDrawSpiral(*a.spiral);
        r.end_frame();
        benchmark::DoNotOptimize(r.frame().px.data());
    }
    a.world->renderer = nullptr;
}

void BM_NothingSpiralDraw(benchmark::State& state) { time_draw(state, true); }
void BM_NothingSpiralBackdropOnly(benchmark::State& state) { time_draw(state, false); }
BENCHMARK(BM_NothingSpiralDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NothingSpiralBackdropOnly)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx::bench

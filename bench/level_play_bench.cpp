// A generated level played and drawn: the real generator builds 1-1 (or
// another area), a player stands at the spawn holding the trigger while the
// aim circles, and every frame runs the logic and the draw passes through
// the renderer, so the figure follows the game as its enemies and shots
// grow. A fresh level every ten seconds.
#include "engine/launch.h"
#include "core/game.h"
#include "shipped_sprites.h"
#include "engine/gfx/renderer.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "projectiles/projectile.h"
#include "enemies/enemy.h"
#include "run/level_dump.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace hvx::bench {
namespace {

struct Played {
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    long frame = 0;

    Played(std::uint32_t seed, double area, double subarea) {
        set_log_to_stderr(false);
        renderer = std::make_unique<Renderer>(shipped_sprites(), ::hvx::source_assets_dir());
        LevelSpec want;
        want.seed = seed;
        want.area = area;
        want.subarea = subarea;
        world = make_level_world(&shipped_sprites(), want);
        auto* p = world->create<Player>(0, 0);
        p->sprite_index = p->spr_idle;
        renderer->attach(*world);
        generate_level(*world);
    }
    ~Played() { renderer->detach(); }

    [[gnu::noinline]] void step() { // a profiler counts frames by it
        World& w = *world;
        w.input.begin_frame();
        // The trigger held, the aim going round the view's centre.
        const double a = frame * 0.05;
        w.input.mouse_move(w.gui_w / 2 + 100 * std::cos(a), w.gui_h / 2 + 80 * std::sin(a));
        if (frame == 0) w.input.mouse_down(mb::left);
        if (const Player* p = w.first<Player>()) {
            w.view_x = p->x - w.view_w / 2;
            w.view_y = p->y - w.view_h / 2;
        }
        w.step_frame();
        ++frame;
    }
};

void count_scene(benchmark::State& state, World& w, double& enemies, double& shots, double& all, double& samples) {
    state.PauseTiming();
    enemies += w.count<enemy>();
    shots += w.count<projectile>();
    all += w.count(w.all());
    ++samples;
    state.ResumeTiming();
}

void BM_LevelPlayedDrawn(benchmark::State& state) {
    const double area = static_cast<double>(state.range(0)), subarea = static_cast<double>(state.range(1));
    std::uint32_t seed = 1;
    auto game = std::make_unique<Played>(seed, area, subarea);
    double enemies = 0, shots = 0, all = 0, samples = 0;
    long frames = 0;
    for (auto _ : state) {
        if (++frames % 300 == 0) {
            state.PauseTiming();
            game = std::make_unique<Played>(++seed, area, subarea);
            state.ResumeTiming();
        }
        game->step();
        if (frames % 30 == 0) count_scene(state, *game->world, enemies, shots, all, samples);
    }
    if (samples > 0) {
        state.counters["enemies"] = enemies / samples;
        state.counters["shots"] = shots / samples;
        state.counters["instances"] = all / samples;
    }
}
BENCHMARK(BM_LevelPlayedDrawn)->Args({1, 1})->Args({2, 1})->Args({3, 1})->Unit(benchmark::kMicrosecond);

// Ten seconds of one level, for instruction counts under a profiler. With
// HVX_BENCH_DIGESTS set, every frame's digest goes to stderr, so that two
// builds can be checked for the same pixels.
void BM_LevelPlayedDrawnFixed(benchmark::State& state) {
    const bool digests = std::getenv("HVX_BENCH_DIGESTS") != nullptr;
    for (auto _ : state) {
        Played game(1, 1, 1);
        for (int i = 0; i < 300; ++i) {
            game.step();
            if (digests)
                std::fprintf(stderr, "level frame %d %016llx\n", i,
                             static_cast<unsigned long long>(image_digest(game.renderer->frame())));
        }
        if (const char* out = std::getenv("HVX_BENCH_FRAME_PNG")) game.renderer->save_frame(out);
    }
}
BENCHMARK(BM_LevelPlayedDrawnFixed)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hvx::bench

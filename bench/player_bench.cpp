// One frame of a populated 1-1, started as --start-run starts it, with the
// player walking back and forth, aiming at the level's enemies with the
// assist and firing.
#include "engine/launch.h"
#include "app/start_run.h"
#include "core/game.h"
#include "core/host.h"
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/game_setup.h"
#include "player/player.h"
#include "run/gen_cont.h"
#include "run/level_sprites.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace hvx::bench {
namespace {

struct PlayedLevel {
    std::filesystem::path dir = bench_folder_path("hvx_player_bench");
    SpriteTable sprites;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> renderer;
    long frame = 0;

    explicit PlayedLevel(bool drawn) {
        set_log_to_stderr(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Halvorax.sav") << R"({"game_tutorial":0})";
        const std::string assets = ::hvx::source_assets_dir();
        sprites.load_manifest(assets + "/sprites.txt");
        add_generation_sprites(sprites);
        world = std::make_unique<World>(&sprites);
        if (drawn) {
            renderer = std::make_unique<Renderer>(sprites, assets);
            renderer->attach(*world);
        }
        LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = dir.string();
        opts.seed = 7;
        opts.start_run = character::fish;
        world->rand.set_seed(7);
        setup_game(*world, opts, offline_host());
        world->start(0);
        while (!start_run_ready(*world)) step();
        start_run(*world, opts);
        step();
        while (world->exists<GenCont>()) step();
    }
    ~PlayedLevel() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void step() {
        world->input.begin_frame();
        world->step_frame();
    }
    // Walks right, then left, a second each; the mouse sweeps the view, so
    // the assist looks for a target on every shot.
    void play() {
        const bool right = (frame / 30) % 2 == 0;
        world->input.begin_frame();
        if (frame % 30 == 0) {
            world->input.key_up(right ? 'A' : 'D');
            world->input.key_down(right ? 'D' : 'A');
        }
        world->input.mouse_move(static_cast<double>(frame * 7 % 320), 60 + static_cast<double>(frame * 3 % 120));
        // A click every 8 frames: the revolver fires on presses.
        if (frame % 8 == 0) world->input.mouse_down(mb::left);
        if (frame % 8 == 1) world->input.mouse_up(mb::left);
        world->step_frame();
        ++frame;
    }
};

void frames(benchmark::State& state, bool drawn) {
    PlayedLevel level(drawn);
    Player* p = find_local_player(*level.world);
    if (!p) {
        state.SkipWithError("no player");
        return;
    }
    double shots = 0, walked = 0;
    for (auto _ : state) {
        level.play();
        // Keeps it armed and alive so every frame walks, aims and fires.
        if (Player* me = find_local_player(*level.world)) {
            shots += 200 - me->ammo[1];
            walked += me->speed > 0 ? 1 : 0;
            me->ammo[1] = 200, me->hp = me->max_hp;
        }
    }
    state.counters["instances"] = static_cast<double>(level.world->instance_count_total());
    state.counters["shots/frame"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
    state.counters["walking"] = benchmark::Counter(walked, benchmark::Counter::kAvgIterations);
}

void BM_PlayerFrame(benchmark::State& state) { frames(state, false); }
void BM_PlayerFrameDrawn(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayerFrameDrawn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace hvx::bench

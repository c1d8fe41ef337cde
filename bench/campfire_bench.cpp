// Building the campfire scene of the character select in one step: the
// night-desert level, the fire, the figures and the character select.
#include "engine/launch.h"
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/log.h"
#include "engine/world.h"
#include "flow/game_setup.h"
#include "frontend/menu_gen.h"
#include "run/game_cont.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct Folder : hvx::bench::BenchFolder {
    Folder() : BenchFolder("hvx_campfire_bench") {}
};

// Every character unlocked, so the scene holds every figure.
constexpr const char* kSave =
    R"({"game_tutorial":0,"cgot_3":1,"cgot_4":1,"cgot_5":1,"cgot_6":1,"cgot_7":1,"cgot_8":1,"cgot_9":1,)"
    R"("cgot_10":1,"cgot_11":1,"cgot_12":1,"cgot_14":1,"cgot_15":1})";

void BM_CampfireBuild(benchmark::State& state) {
    hvx::set_log_to_stderr(false);
    Folder f;
    {
        std::FILE* out = std::fopen((f.path / "Halvorax.sav").c_str(), "w");
        std::fputs(kSave, out);
        std::fclose(out);
    }
    hvx::SpriteTable sprites;
    sprites.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
    hvx::World w(&sprites);
    hvx::LaunchOptions opts;
    opts.headless = true;
    opts.data_dir = f.path.string();
    hvx::setup_game(w, opts, hvx::offline_host());
    w.start(0);
    w.input.begin_frame();
    w.step_frame();
    w.rand.set_seed(7);
    auto clear = [&] {
        for (hvx::Instance* i : w.snapshot(w.all()))
            if (i->exists() && !i->is<hvx::UberCont>()) i->instance_destroy(false);
        w.input.begin_frame();
        w.step_frame(); // frees them
    };
    clear();
    for (auto _ : state) {
        w.create<hvx::GameCont>(0, 0);
        w.create<hvx::MenuGen>(0, 0);
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
}
// Run with --benchmark_repetitions=N for the median.
BENCHMARK(BM_CampfireBuild)->Unit(benchmark::kMillisecond);

} // namespace

// Start-up to the first room change, the program's start-up to its first
// drawn frame, and the main save written at a room end.
#include "engine/launch.h"
#include "core/game.h"
#include "flow/game_setup.h"
#include "flow/services_host.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "engine/os/services.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct Folder : hvx::bench::BenchFolder {
    Folder() : BenchFolder("hvx_startup_bench") {}
};

std::unique_ptr<hvx::World> boot(const std::string& dir) {
    auto w = std::make_unique<hvx::World>();
    hvx::LaunchOptions opts;
    opts.headless = true;
    opts.data_dir = dir;
    hvx::setup_game(*w, opts, hvx::offline_host());
    w->start(0);
    w->input.begin_frame();
    w->step_frame();
    return w;
}

void BM_StartupToGameRoom(benchmark::State& state) {
    hvx::set_log_to_stderr(false);
    Folder f;
    for (auto _ : state) benchmark::DoNotOptimize(boot(f.path.string()));
}
BENCHMARK(BM_StartupToGameRoom)->Unit(benchmark::kMillisecond);

// What a headless run of the program does before its first frame is drawn:
// the manifests, the sound layer, the renderer with its placeholders, the
// game, and that frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    hvx::set_log_to_stderr(false);
    Folder f;
    hvx::LaunchOptions opts;
    opts.headless = true;
    opts.data_dir = f.path.string();
    const std::string assets = ::hvx::source_assets_dir();
    for (auto _ : state) {
        hvx::SpriteTable sprites;
        sprites.load_manifest(assets + "/sprites.txt");
        hvx::Services services(opts);
        services.http.set_online(false);
        hvx::Audio audio(hvx::AudioOutput::Loopback);
        hvx::SoundTable sounds;
        sounds.load_manifest(assets + "/sounds.txt");
        audio.use_table(std::move(sounds));
        hvx::World world(&sprites);
        world.audio = &audio;
        world.services = &services;
        hvx::Renderer renderer(sprites, assets);
        renderer.attach(world);
        world.rand.set_seed(7);
        hvx::ServicesHost host(services);
        hvx::setup_game(world, opts, host);
        world.start(0);
        world.input.begin_frame();
        world.step_frame();
        audio.update();
        audio.render_frame();
        benchmark::DoNotOptimize(renderer.frame().px.data());
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MainSaveWrite(benchmark::State& state) {
    hvx::set_log_to_stderr(false);
    Folder f;
    auto w = boot(f.path.string());
    hvx::UberCont& uc = *hvx::uber(*w);
    for (auto _ : state) hvx::scrSave(uc);
}
BENCHMARK(BM_MainSaveWrite)->Unit(benchmark::kMillisecond);

} // namespace

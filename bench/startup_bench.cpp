// Start-up to the first room change, and the main save written at a room end.
#include "core/game.h"
#include "flow/game_setup.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "hvx_startup_bench";
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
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

void BM_MainSaveWrite(benchmark::State& state) {
    hvx::set_log_to_stderr(false);
    Folder f;
    auto w = boot(f.path.string());
    hvx::UberCont& uc = *hvx::uber(*w);
    for (auto _ : state) hvx::scrSave(uc);
}
BENCHMARK(BM_MainSaveWrite)->Unit(benchmark::kMillisecond);

} // namespace

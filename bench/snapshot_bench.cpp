// The run snapshot of a long run: written at a level end (the file synced
// to disk), lowered at a room end, and restored into a fresh run record.
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/log.h"
#include "flow/game_setup.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/snapshot.h"
#include "weapons/wep_pickup.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct Folder : hvx::bench::BenchFolder {
    Folder() : BenchFolder("hvx_snapshot_bench") {}
};

// A game in the start room's next room with a run deep into its third
// loop: 60 route entries, 20 mutations, four player records, three weapons
// riding the portal.
struct Run {
    Folder folder;
    std::unique_ptr<hvx::World> w = std::make_unique<hvx::World>();
    hvx::GameCont* gc = nullptr;
    hvx::Player* p = nullptr;

    Run() {
        hvx::set_log_to_stderr(false);
        hvx::LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = folder.path.string();
        hvx::setup_game(*w, opts, hvx::offline_host());
        w->start(0);
        w->input.begin_frame();
        w->step_frame();
        gc = w->create<hvx::GameCont>(0, 0);
        p = w->create<hvx::Player>(0, 0);
        p->wep = 1;
        for (int i = 0; i < 60; ++i) gc->add_waypoint(1 + i % 7, 1 + i % 3, i / 21);
        gc->waypoints = 60;
        for (int m = 1; m <= 20; ++m) gc->skills.add(m);
        for (int i = 0; i < 4; ++i)
            hvx::uber(*w)->playerinstances[std::to_string(i)] = {
                {"index", i}, {"race", 1 + i}, {"skin", 0}, {"cwep", 1}, {"hp", 8}, {"randchar", 0}};
        for (double wep : {2, 5, 12}) {
            hvx::WepPickup* pick = w->create<hvx::WepPickup>(10016, 10016);
            pick->wep = wep;
            pick->persistent = true;
        }
    }
    // The hidden pickups a restore made; the world's end-of-frame frees them.
    void drop_carried() {
        for (hvx::Instance* i : w->snapshot(hvx::WepPickup::static_type()))
            if (i->exists() && !i->visible) i->instance_destroy(false);
        w->input.begin_frame();
        w->step_frame();
    }
};

void BM_GameSave(benchmark::State& state) {
    Run run;
    for (auto _ : state) hvx::scrGameSave(*run.w);
    state.counters["bytes"] = static_cast<double>(
        std::filesystem::file_size(run.folder.path / hvx::kSnapshotFile));
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMillisecond);

void BM_GameSaveInfo(benchmark::State& state) {
    Run run;
    hvx::scrGameSave(*run.w);
    for (auto _ : state) {
        // Lower every time, so the file is rewritten each time.
        run.p->hp -= 1;
        hvx::scrGameSaveInfo(*run.w);
    }
}
BENCHMARK(BM_GameSaveInfo)->Unit(benchmark::kMillisecond);

void BM_GameLoad(benchmark::State& state) {
    Run run;
    hvx::scrGameSave(*run.w);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hvx::scrGameLoad(*run.w));
        state.PauseTiming();
        run.drop_carried();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameLoad)->Unit(benchmark::kMillisecond);

} // namespace

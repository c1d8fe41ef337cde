// What the HUD and the overlay layers add to a drawn frame: one frame of a
// generated level drawn with the HUD (two weapons, gauges, a warning), both
// overlay layers, 20 floating texts, the clock and 10 mutations, against the
// same frame with those deactivated. Compare the medians.
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/gfx/renderer.h"
#include "engine/launch.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "flow/game_setup.h"
#include "player/player.h"
#include "player/spawn.h"
#include "render/popup_text.h"
#include "render/spiral_cont.h"
#include "render/sub_top_cont.h"
#include "render/top_cont.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "weapons/weapon_names.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace hvx {
namespace {

struct Level {
    hvx::bench::BenchFolder folder;
    SpriteTable sprites;
    World world{&sprites};
    std::unique_ptr<Renderer> renderer;
    Player* player = nullptr;

    explicit Level(const char* folder_name = "hvx_hud_bench") : folder(folder_name, R"({"game_tutorial":0})") {
        set_log_to_stderr(false);
        const std::string assets = find_assets_dir(LaunchOptions{});
        sprites.load_manifest(assets + "/sprites.txt");
        renderer = std::make_unique<Renderer>(sprites, assets);
        renderer->attach(world);
        LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = folder.path.string();
        opts.seed = 3;
        world.rand.set_seed(3);
        setup_game(world, opts, offline_host());
        world.start(0);
        step();
        auto* run = world.create<GameCont>(0, 0);
        world.rand.set_seed(static_cast<std::uint32_t>(game(world).rng.seed()));
        // The run's player comes before its level, as the run start makes it.
        player = scrSpawnPlayer(world, 10016, 10016, 0, character::fish, 0);
        player->is_me = 1;
        world.room_restart();
        for (int i = 0; i < 3000 && (i < 2 || world.exists<GenCont>()); ++i) step();
        // The tunnel's rings outlive the generation screen for a while; they
        // would be most of what these frames draw, and the HUD is measured here.
        world.destroy_all(Spiral::static_type(), false);
        world.destroy_all(SpiralCont::static_type(), false);
        player->wep = weapon::machinegun;
        player->bwep = weapon::shotgun;
        player->ammo = {999, 20, 30, 0, 4, 0}; // bullets below one pickup: the warning shows
        player->wave = 1;
        game(world)._KeyCont.players = 1;
        for (double m = 1; m <= 10; ++m) run->skills.add(m);
        run->minutes = 12, run->seconds = 34;
        for (int i = 0; i < 20; ++i)
            PopupText::show(world, 10016 + (i % 5) * 30, 10000 + (i / 5) * 20, i % 2 ? "+32 BULLETS" : "@yLEVEL 2!");
        UberCont& uc = *uber(world);
        uc.view_xview_val = world.view_x = 10016 - world.view_w / 2;
        uc.view_yview_val = world.view_y = 10016 - world.view_h / 2;
        step(); // the texts take their size
        step();
    }
    ~Level() { renderer->detach(); }
    void step() {
        world.input.begin_frame();
        world.step_frame();
    }
    // Everything the HUD work draws, on or off.
    void overlays(bool on) {
        for (const TypeInfo* t : {&TopCont::static_type(), &SubTopCont::static_type(), &PopupText::static_type(),
                                  &GameCont::static_type()}) {
            for (Instance* i : world.snapshot(*t)) {
                if (!i->exists()) continue;
                if (on) world.activate(*i);
                else world.deactivate(*i);
            }
        }
    }
};

Level& level() {
    static Level l;
    return l;
}

void BM_DrawnFrame(benchmark::State& state) {
    Level& l = level();
    const bool on = state.range(0) != 0;
    l.overlays(on);
    for (auto _ : state) {
        l.player->drawempty = 5;
        l.world.draw_frame();
    }
    l.overlays(true);
    state.SetLabel(on ? "with HUD and overlay layers" : "without");
}
BENCHMARK(BM_DrawnFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
// The same, a fixed 200 frames each, for instruction counts under callgrind
// (--toggle-collect=hvx::World::draw_frame()), which a busy machine does not disturb.
BENCHMARK(BM_DrawnFrame)->Name("BM_DrawnFrameFixed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(200);

// On a shared machine the two runs above drift apart; this one alternates
// short blocks of frames with and without and reports the median of the
// blocks' paired differences, per frame.
void BM_DrawnFrameDifference(benchmark::State& state) {
    Level& l = level();
    constexpr int kRounds = 60, kBlock = 20;
    auto block = [&](bool on) {
        l.overlays(on);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) {
            l.player->drawempty = 5;
            l.world.draw_frame();
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kBlock;
    };
    std::vector<double> with, without, diff;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            const double a = block(true), b = block(false);
            with.push_back(a), without.push_back(b), diff.push_back(a - b);
        }
    }
    l.overlays(true);
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["with_us"] = median(with);
    state.counters["without_us"] = median(without);
    state.counters["difference_us"] = median(diff);
}
BENCHMARK(BM_DrawnFrameDifference)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frames of a level change, stepped and drawn: the generation screen
// over the tunnel's rings, until the new level shows and its rings are gone.
// Time per frame; `frames` is how many a change takes.
void BM_LevelChangeFrame(benchmark::State& state) {
    Level l("hvx_level_change_bench");
    double frames = 0, changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.world.room_restart();
        state.ResumeTiming();
        int n = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (; n < 3000 && (n < 2 || l.world.exists<GenCont>() || l.world.exists<Spiral>()); ++n) {
            l.step();
            l.world.draw_frame();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s / n);
        frames += n, ++changes;
    }
    state.counters["frames"] = frames / changes;
}
BENCHMARK(BM_LevelChangeFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// The same frames, their drawing alone (the tunnel's rings over the
// generation screen): time per frame drawn, and the median and worst frame.
void BM_LevelChangeDraw(benchmark::State& state) {
    Level l("hvx_level_change_draw_bench");
    std::vector<double> each;
    for (auto _ : state) {
        l.world.room_restart();
        double total = 0;
        int n = 0;
        for (; n < 3000 && (n < 2 || l.world.exists<GenCont>() || l.world.exists<Spiral>()); ++n) {
            l.step();
            const auto t0 = std::chrono::steady_clock::now();
            l.world.draw_frame();
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            total += s;
            each.push_back(s);
        }
        state.SetIterationTime(total / n);
    }
    std::sort(each.begin(), each.end());
    state.counters["median_us"] = each[each.size() / 2] * 1e6;
    state.counters["worst_us"] = each.back() * 1e6;
}
BENCHMARK(BM_LevelChangeDraw)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx

// A drawn frame of the achievements list (44 rows of coded text) and of the
// settings screen's CONTROLS page, each over the title's world.
#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/gfx/renderer.h"
#include "engine/launch.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "flow/game_setup.h"
#include "frontend/achievements.h"
#include "frontend/main_menu.h"
#include "frontend/menu_options.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace hvx {
namespace {

// One title world serves all the benchmarks here. The sprite table is declared before the world
// and renderer that use it, so it is destroyed after them.
struct Title {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "hvx_screens_bench";
    SpriteTable sprites;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> renderer;

    Title() {
        set_log_to_stderr(false);
        std::filesystem::create_directories(path);
        // Written before setup_game runs, so the game finds this save in its data folder. The
        // temporary stream closes at the end of the statement, which flushes the file.
        std::ofstream(path / "Halvorax.sav") << R"({"game_tutorial":0,"achievement_30":1})";
        const std::string assets = find_assets_dir(LaunchOptions{});
        sprites.load_manifest(assets + "/sprites.txt");
        world = std::make_unique<World>(&sprites);
        renderer = std::make_unique<Renderer>(sprites, assets);
        renderer->attach(*world);
        LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = path.string();
        opts.seed = 3;
        world->rand.set_seed(3);
        setup_game(*world, opts, offline_host());
        world->start(0);
        step();
        // Set before the restart, so that the request is already there when the room starts again;
        // the ten steps then let it settle.
        uber(*world)->want_menu = 1;
        world->room_restart();
        for (int i = 0; i < 10; ++i) step();
        remove_main_menu(*world);
    }
    ~Title() {
        // The renderer lets go of the world before the world is freed, and the folder goes last,
        // once no game is left to use it. The error code keeps a failed removal from throwing out
        // of a destructor.
        renderer->detach();
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void step() {
        world->input.begin_frame();
        world->step_frame();
    }
};

// The library may call a benchmark function several times, so the costly boot is done once, on
// first use.
Title& title() {
    static Title t;
    return t;
}

void BM_AchievementsListFrame(benchmark::State& state) {
    Title& t = title();
    auto* list = t.world->create<AchievementsMenu>(0, 0);
    list->ypos = 200;
    // Only drawing is timed: the world isn't stepped in between, so its logic stays out of the
    // figure.
    for (auto _ : state) t.world->draw_frame();
    // The list must not outlive its benchmark, or it would be drawn in the later ones too. The
    // step lets the world finish the frame after the removal.
    t.world->destroy(*list, false);
    t.step();
}
BENCHMARK(BM_AchievementsListFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SettingsControlsFrame(benchmark::State& state) {
    Title& t = title();
    auto* m = t.world->create<MenuOptions>(0, 0);
    m->category = static_cast<double>(OptionsCategory::controls);
    m->wait = 1; // no press acts while it is measured
    for (auto _ : state) t.world->draw_frame();
    t.world->destroy(*m, false);
    t.step();
}
BENCHMARK(BM_SettingsControlsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The title alone, to subtract.
void BM_TitleFrame(benchmark::State& state) {
    // Creates nothing of its own, so its figure is the title's share only because the other
    // benchmarks remove their screens.
    Title& t = title();
    for (auto _ : state) t.world->draw_frame();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace hvx

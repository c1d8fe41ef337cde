/*
 * Takes a world from an empty data folder to a playable level, all inside the constructor, so a
 * benchmark can time frames as soon as it holds one. The constructor writes a small save, loads
 * the sprites, sets up the game, then steps until a run can start and again until the level
 * generator is gone. The destructor frees the world and deletes the folder.
 */
#pragma once
// A run booted headless in a fresh data folder as --start-run starts it
// (seed 7, FISH), at a chosen level, its level built.
#include "app/start_run.h"
#include "core/game.h"
#include "core/host.h"
#include "engine/launch.h"
#include "engine/log.h"
#include "engine/world.h"
#include "flow/game_setup.h"
#include "player/ids.h"
#include "run/gen_cont.h"
#include "run/level_sprites.h"

#include "bench_folder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace hvx::bench {

struct BootedRun {
    std::filesystem::path dir;
    // Declared before the world, which is built on a pointer to this table and must not outlive
    // it.
    SpriteTable sprites;
    std::unique_ptr<World> world;

    BootedRun(const std::string& folder, double area, double subarea, double loop = 0)
        : dir(bench_folder_path(folder)) {
        set_log_to_stderr(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Halvorax.sav") << R"({"game_tutorial":0})";
        sprites.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        add_generation_sprites(sprites);
        world = std::make_unique<World>(&sprites);
        LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = dir.string();
        opts.seed = 7;
        opts.start_run = character::fish;
        opts.start_area = true;
        opts.area = area, opts.subarea = subarea, opts.loop = loop;
        world->rand.set_seed(7);
        setup_game(*world, opts, offline_host());
        world->start(0);
        while (!start_run_ready(*world))
            step();
        start_run(*world, opts);
        step();
        // The level is built over several frames, so its instances are complete only once no
        // GenCont is left.
        while (world->exists<GenCont>())
            step();
    }
    ~BootedRun() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BootedRun(const BootedRun&) = delete;
    BootedRun& operator=(const BootedRun&) = delete;

    void step() {
        world->input.begin_frame();
        world->step_frame();
    }
};

} // namespace hvx::bench

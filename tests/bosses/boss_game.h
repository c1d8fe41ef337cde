#pragma once
// A real game booted headless in a fresh data folder, with a run started
// as --start-run starts it (at a chosen level) and its level built.
#include "app/start_run.h"
#include "core/startup_harness.h"
#include "player/play_fixture.h"
#include "player/player.h"

#include <gtest/gtest.h>

#include <memory>

namespace hvx::test {

struct BossGame {
    TempDir dir;
    std::unique_ptr<GameWorld> gw;

    explicit BossGame(double area = 1, double subarea = 1, double loop = 0, std::uint32_t seed = 7) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw = std::make_unique<GameWorld>(dir.path().string(), nullptr, seed);
        gw->world.sprites = &play_sprites();
        gw->start();
        EXPECT_GE(gw->until([&] { return start_run_ready(gw->world); }), 0);
        LaunchOptions opts;
        opts.start_run = character::fish;
        if (area != 1 || subarea != 1 || loop != 0) {
            opts.start_area = true;
            opts.area = area, opts.subarea = subarea, opts.loop = loop;
        }
        start_run(gw->world, opts);
        gw->frame();
        EXPECT_TRUE(gw->finish_level());
        gw->frames(2);
    }
    World& w() { return gw->world; }
    UberCont& uc() { return *gw->uc(); }
    GameCont& run() { return *game_cont(gw->world); }
    Player* player() { return find_local_player(gw->world); }
    void frame() { gw->frame(); }
    void frames(int n) { gw->frames(n); }
};

} // namespace hvx::test

#pragma once
// A real game booted headless in a fresh data folder, with a run started
// as --start-run starts it (at a chosen level) and its level built.
#include "app/start_run.h"
#include "bosses/nothing.h"
#include "bosses/seat_hall.h"
#include "core/startup_harness.h"
#include "player/play_fixture.h"
#include "player/player.h"
#include "projectiles/bullets.h"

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

// The seat hall of 7-3 with a sturdy player in it.
struct SeatHall : BossGame {
    Player* p = nullptr;
    NothingInactive* seat = nullptr;

    explicit SeatHall(double loop = 0) : BossGame(7, 3, loop) {
        p = player();
        seat = w().first<NothingInactive>();
        if (!p || !seat) return;
        p->hp = p->max_hp = 1000; // blasts and bullets must not end the run early
    }
    void put(double x, double y) {
        p->x = x, p->y = y;
        p->speed = 0;
    }
    // Lit, shot, and its whole wake-up run: the boss stands.
    void wake() {
        const double sx = seat->x, sy = seat->y;
        put(sx, sy + 64);
        frame();
        ASSERT_EQ(seat->hitable, 1);
        w().create<Bullet1>(sx, sy)->team = p->team;
        frame();
        ASSERT_TRUE(w().exists<BecomeNothing>());
        put(sx + 100, sy + 200); // out of the beam's way
        ASSERT_GE(gw->until([&] { return w().exists<Nothing>(); }, 500), 0);
        frames(45); // the card
    }
    void kill_boss() {
        Nothing* n = w().first<Nothing>();
        ASSERT_NE(n, nullptr);
        put(n->x + 100, n->y + 400);
        n->hp = 0;
        frame();
        ASSERT_FALSE(w().exists<Nothing>());
        ASSERT_TRUE(w().exists<NothingDeath>());
    }
};

} // namespace hvx::test

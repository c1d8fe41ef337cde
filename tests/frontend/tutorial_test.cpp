// The tutorial: its room, its prompts by keyboard and by touch, the portal
// at its end and what restarts and quits leave of it.
#include "coop/coop_kinds.h"
#include "core/save.h"
#include "player/touch_controls.h"
#include "enemies/enemy.h"
#include "frontend/menu_fixture.h"
#include "frontend/tutorial.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "support/rendered_game.h"
#include "support/run_start.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace hvx::test {
namespace {

// A fresh save at the main menu; `desktop` false plays with touch controls.
struct Tutorial {
    MenuWorld m{""};
    explicit Tutorial(bool desktop = true, bool gamepad = false) {
        if (!desktop) m.gw.g().load.pc_build = 0, m.uc().opt_keyboard = 0;
        m.uc().opt_gamepad = gamepad ? 1 : 0;
        m.to_campfire();
        start_run_from_campfire(m.gw);
        EXPECT_TRUE(m.gw.finish_level());
    }
    World& w() { return m.w(); }
    TutorialCont* t() { return w().first<TutorialCont>(); }
};

TEST(TutorialRoom, TheFirstRunIsANineByNineRoomWithNoEnemies) {
    Tutorial tut;
    World& w = tut.w();
    TutorialCont* t = tut.t();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, kSpawnX);
    EXPECT_EQ(t->y, kSpawnY);
    std::set<std::pair<double, double>> cells;
    w.with<Floor>([&](Floor& f) { cells.insert({f.x, f.y}); });
    std::set<std::pair<double, double>> room;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) room.insert({kSpawnX + 32 * i, kSpawnY + 32 * j});
    EXPECT_EQ(cells, room);
    EXPECT_EQ(w.count<enemy>(), 0);
    EXPECT_FALSE(w.exists<WeaponChest>()) << "the chest comes with the second prompt";
    // Walls close the room on every side.
    const double lo = kSpawnX - 128, hi = kSpawnX + 160;
    for (double a = lo + 8; a < hi; a += 16) {
        for (const auto& [px, py] : {std::pair{a, lo - 8}, {a, hi + 8}, {lo - 8, a}, {hi + 8, a}})
            EXPECT_NE(w.collision_point(px, py, Wall::static_type()), nullptr) << px << "," << py;
    }
    const Player* p = w.first<Player>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, kSpawnX);
    EXPECT_EQ(t->pos, 0);
    EXPECT_EQ(t->prompt(), "WALK USING @wLEFT MOVEMENT STICK");
}

TEST(TutorialRoom, OnTheDesktopThePromptsMoveOnEvery45Frames) {
    Tutorial tut;
    TutorialCont* t = tut.t();
    ASSERT_NE(t, nullptr);
    std::vector<long> moves;
    const long start = tut.w().frame() - static_cast<long>(45 - t->alarm_[0]);
    double seen = t->pos;
    while (t->exists() && seen < 5 && moves.size() < 10) {
        tut.m.gw.frame();
        if (t->pos < 5) EXPECT_FALSE(tut.w().exists<Portal>());
        if (t->pos == seen) continue;
        moves.push_back(tut.w().frame() - start), seen = t->pos;
        if (seen == 1) {
            // The second prompt brings a chest at the controller and a ring
            // of dust pushed outward (a puff adds its own small drift).
            // The idle player stands there and opens it at once.
            if (const WeaponChest* chest = tut.w().first<WeaponChest>()) {
                EXPECT_EQ(chest->x, kSpawnX);
                EXPECT_EQ(chest->y, kSpawnY);
            } else {
                const WepPickup* weapon = tut.w().first<WepPickup>();
                ASSERT_NE(weapon, nullptr) << "neither the chest nor what it held";
                EXPECT_LT(point_distance(weapon->x, weapon->y, kSpawnX, kSpawnY), 16);
            }
            int puffs = 0;
            tut.w().with<Dust>([&](Dust& d) {
                ++puffs;
                EXPECT_LT(point_distance(d.x, d.y, t->x, t->y), 9);
                EXPECT_GT(d.speed, 2.5);
                EXPECT_LE(d.speed, 8);
            });
            EXPECT_EQ(puffs, 20);
        }
    }
    EXPECT_EQ(moves, (std::vector<long>{45, 90, 135, 180, 225}));
    EXPECT_EQ(t->prompt(), "");
    EXPECT_EQ(save_get_num(tut.w(), "game", "tutorial", 1), 0) << "marked done";
    const Portal* portal = tut.w().first<Portal>();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->x, kSpawnX);
    EXPECT_EQ(portal->y, kSpawnY);
    // The idle player stands where it opens, goes in, and the run is over.
    EXPECT_GE(tut.m.gw.until([&] { return !tut.w().exists<GameCont>(); }, 100), 0);
    EXPECT_FALSE(tut.w().exists<TutorialCont>());
}

// With touch controls each step waits for the player's action; the farewell
// still goes by itself. A gamepad moves on like the keyboard.
TEST(TutorialRoom, WithTouchControlsEachStepWaitsForThePlayer) {
    Tutorial tut(false);
    TutorialCont* t = tut.t();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->advances_alone());
    tut.m.gw.frames(300);
    EXPECT_EQ(t->pos, 0) << "standing still leaves the first prompt on screen";
    for (double step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        // What the player's movement, pick-up, swap and ability do.
        t->doin = 1;
        t->alarm_[0] = 30;
        tut.m.gw.frames(29);
        EXPECT_EQ(t->pos, step) << "each done step shows for 30 more frames";
        tut.m.gw.frame();
        EXPECT_EQ(t->pos, step + 1);
        EXPECT_EQ(t->doin, 0);
        if (step == 0) {
            ButtonAct* act = tut.w().first<ButtonAct>();
            ASSERT_NE(act, nullptr);
            act->alpha = 0;
            act->active = 0; // no prompt of the HUD lights it
            tut.m.gw.frame();
            EXPECT_NEAR(act->alpha, 0.4, 1e-9) << "the prompt keeps the act button lit";
            tut.m.gw.frames(5);
            EXPECT_EQ(act->alpha, 1);
        }
        if (step < 3) {
            tut.m.gw.frames(100);
            EXPECT_EQ(t->pos, step + 1);
        }
    }
    tut.m.gw.frames(45);
    EXPECT_EQ(t->pos, 5);
    EXPECT_TRUE(tut.w().exists<Portal>());

    Tutorial pad(false, true);
    EXPECT_TRUE(pad.t()->advances_alone());
    pad.m.gw.frames(46);
    EXPECT_EQ(pad.t()->pos, 1);
}

// The level's end writes the run's record as every level end does; the
// tutorial's ends the run, so nothing is left to continue, and only the
// controller is kept.
TEST(TutorialRoom, LeavingThroughItsPortalLeavesNothingToContinue) {
    Tutorial tut;
    TutorialCont* t = tut.t();
    t->pos = 4;
    tut.w().perform_alarm(t->id, 0);
    ASSERT_TRUE(tut.w().exists<Portal>());
    write_file(tut.m.dir.file("gamestate.dat"), "the level end's record");
    game_cont(tut.w())->level_end = 1;
    tut.w().room_restart();
    tut.m.gw.frame();
    EXPECT_FALSE(std::filesystem::exists(tut.m.dir.file("gamestate.dat")));
    std::set<std::string> kinds;
    for (Instance* i : tut.w().snapshot(tut.w().all())) kinds.insert(std::string(i->object_type().name));
    // The dispatcher of the new room and the music it starts for the cards.
    EXPECT_EQ(kinds, (std::set<std::string>{"UberCont", "Tolvanek", "MusCont"}));
}

TEST(TutorialRoom, ThePromptShowsOverABarUntilThePortalOpens) {
    RenderedGame g;
    g.gw.start_run();
    ASSERT_TRUE(g.gw.finish_level());
    TutorialCont* t = g.w().first<TutorialCont>();
    ASSERT_NE(t, nullptr);
    g.gw.frame();
    auto bottom = [&] {
        const Image& f = g.frame();
        return f.crop(0, f.h - 32, f.w, 32);
    };
    const Pixel black = make_pixel(c_black, 255), grey = make_pixel(make_colour_rgb(125, 131, 141), 255);
    const Pixel white = make_pixel(c_white, 255);
    Image bar = bottom();
    auto count = [&](Pixel p) { return std::count(bar.px.begin(), bar.px.end(), p); };
    // Nothing but the bar, bar the few pixels of the HUD's crosshair that may stray onto it.
    EXPECT_GE(count(black) + count(grey) + count(white), static_cast<long>(bar.px.size()) * 99 / 100);
    EXPECT_GT(count(grey), 50) << "the prompt in grey";
    EXPECT_GT(count(white), 50) << "its controls in white";
    t->pos = 4;
    g.w().perform_alarm(t->id, 0);
    g.gw.frame();
    bar = bottom();
    EXPECT_EQ(std::count(bar.px.begin(), bar.px.end(), grey), 0) << "gone with the portal open";
}

TEST(TutorialRoom, NeverInCoop) {
    MenuWorld m("");
    m.to_campfire();
    m.w().create<CoopController>(0, 0)->persistent = true;
    start_run_from_campfire(m.gw);
    ASSERT_TRUE(m.gw.finish_level());
    EXPECT_FALSE(m.w().exists<TutorialCont>());
}

// A restart from the pause builds the tutorial again; a quit before the
// portal keeps it pending for the next start.
TEST(TutorialRoom, RestartsAndQuitsBeforeThePortalKeepItPending) {
    {
        Tutorial tut;
        tut.t()->pos = 2;
        tut.m.uc().want_restart = 1;
        tut.m.gw.frame();
        ASSERT_TRUE(tut.m.gw.finish_level());
        ASSERT_NE(tut.t(), nullptr);
        EXPECT_EQ(tut.t()->pos, 0);
        EXPECT_EQ(tut.m.uc().showtutorial, 1);
        EXPECT_TRUE(tut.w().exists<GameCont>());
    }
    Tutorial tut;
    tut.m.uc().want_menu2 = 1;
    tut.m.gw.frames(2);
    EXPECT_FALSE(tut.w().exists<GameCont>());
    const auto save = value_parse(read_file(tut.m.dir.file("Halvorax.sav")));
    ASSERT_TRUE(save);
    EXPECT_NE(value_number((*save).value("game_tutorial", Value(1))), 0);
}

} // namespace
} // namespace hvx::test

// A run started as --start-run starts it, played headless from scripted
// keys and the mouse: walking into walls and sliding, the FISH roll, the aim
// assist on an enemy and firing, taking a weapon, and the co-op ending's
// records written once. Also the real program with --start-run.
#include "support/build_paths.h"
#include "app/start_run.h"
#include "core/startup_harness.h"
#include "enemies/kinds.h"
#include "engine/gmath.h"
#include "player/play_fixture.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "player/revive.h"
#include "player/spawn.h"
#include "projectiles/bursts.h"
#include "projectiles/plasma.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "weapons/fire.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/effects.h"
#include "world/pickups.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

using namespace hvx;
using hvx::test::GameWorld;
using hvx::test::TempDir;
using hvx::test::write_file;

namespace {

class PlayerRun : public ::testing::Test {
protected:
    // A FISH at 1-1 of a fixed seed, the tutorial done, the level built.
    void start(double race = character::fish) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw = std::make_unique<GameWorld>(dir.path().string(), nullptr, 7);
        gw->world.sprites = &test::play_sprites(); // masks, as the program loads them
        gw->start();
        ASSERT_GE(gw->until([&] { return start_run_ready(gw->world); }), 0);
        LaunchOptions opts;
        opts.start_run = race;
        start_run(gw->world, opts);
        gw->frame(); // the room restart: the generator begins
        ASSERT_TRUE(gw->world.exists<GenCont>());
        ASSERT_TRUE(gw->finish_level());
        gw->frames(2);
        p = find_local_player(gw->world);
        ASSERT_NE(p, nullptr);
    }
    World& w() { return gw->world; }
    bool in_wall() const { return gw->world.place_meeting(*p, p->x, p->y, Wall::static_type()); }
    // Holds the keys for n frames, checking the player never stands in a wall.
    void hold(std::initializer_list<int> keys, int n) {
        gw->frame_with([&](InputState& in) {
            for (int k : keys) in.key_down(k);
        });
        for (int i = 1; i < n; ++i) {
            ASSERT_FALSE(in_wall()) << "frame " << i;
            gw->frame();
        }
        gw->frame_with([&](InputState& in) {
            for (int k : keys) in.key_up(k);
        });
        gw->frames(8); // comes to rest
    }
    // The mouse put where the aim points dir from the player.
    void aim(double dir, double dist = 60) {
        const double vx = p->x + lengthdir_x(dist, dir) - w().view_x, vy = p->y + lengthdir_y(dist, dir) - w().view_y;
        gw->frame_with([&](InputState& in) { in.mouse_move(vx * w().gui_w / w().view_w, vy * w().gui_h / w().view_h); });
    }

    // The level's enemies cleared for one bandit in the open beside the spawn (where the portal cleared
    // the walls), at the first of the distances with open floor in sight.
    Bandit* lone_bandit(std::initializer_list<double> dists) {
        for (double d : dists)
            for (double dir = 0; dir < 360; dir += 45) {
                const double tx = p->x + lengthdir_x(d, dir), ty = p->y + lengthdir_y(d, dir);
                if (w().collision_point(tx, ty, Floor::static_type()) &&
                    !w().collision_line(p->x, p->y, tx, ty, Wall::static_type())) {
                    w().destroy_all(enemy::static_type(), false);
                    return w().create<Bandit>(tx, ty);
                }
            }
        return nullptr;
    }

    TempDir dir;
    std::unique_ptr<GameWorld> gw;
    Player* p = nullptr;
};

TEST_F(PlayerRun, WalksIntoWallsAndSlidesAlongThem) {
    start();
    hold({'W'}, 90);
    const double y = p->y;
    hold({'W'}, 10);
    EXPECT_EQ(p->y, y) << "a wall stopped it";
    // Up and to a side: while up stays blocked it moves along the wall.
    int sliding = 0;
    for (int side : {'D', 'A'}) {
        gw->frame_with([&](InputState& in) { in.key_down('W'), in.key_down(side); });
        for (int i = 0; i < 40; ++i) {
            const double x0 = p->x, y0 = p->y;
            gw->frame();
            ASSERT_FALSE(in_wall());
            if (p->y >= y0 - 0.01 && std::abs(p->x - x0) > 1) ++sliding;
        }
        gw->frame_with([&](InputState& in) { in.key_up('W'), in.key_up(side); });
        gw->frames(8);
    }
    EXPECT_GT(sliding, 5) << "pushing into the wall slides along it";
}

TEST_F(PlayerRun, RollsAsFish) {
    start();
    aim(0);
    const double x0 = p->x;
    gw->frame_with([](InputState& in) { in.mouse_down(mb::right); });
    gw->frame_with([](InputState& in) { in.mouse_up(mb::right); });
    EXPECT_EQ(p->roll, 1);
    const int frames = gw->until([&] { return p->roll == 0; }, 30);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 14);
    EXPECT_NE(p->x, x0);
    EXPECT_EQ(p->angle, 0);
    EXPECT_FALSE(in_wall());
}

TEST_F(PlayerRun, AimsAtAnEnemyAndFires) {
    start();
    Bandit* b = lone_bandit({64, 56, 48, 40});
    ASSERT_NE(b, nullptr) << "no open floor beside the spawn";
    const double to_bandit = point_direction(p->x, p->y, b->x, b->y);
    aim(to_bandit + 20);
    const double bullets = p->ammo[1];
    gw->frame_with([](InputState& in) { in.mouse_down(mb::left); });
    EXPECT_DOUBLE_EQ(p->gunangle, point_direction(p->x, p->y, b->x, b->y)) << "the assist took the aim to it";
    EXPECT_EQ(p->ammo[1], bullets - 1) << "the revolver fired";
    EXPECT_EQ(p->can_shoot, 0);
    gw->frame_with([](InputState& in) { in.mouse_up(mb::left); });
}

TEST_F(PlayerRun, TheRevolverKillsABanditThatLeavesItsBodyAndRads) {
    start();
    Bandit* b = lone_bandit({64, 56, 48});
    ASSERT_NE(b, nullptr);
    const double kills = game_cont(w())->kills, rads = game_cont(w())->rad;
    const InstId bandit = b->id;
    int shots = 0;
    for (int i = 0; i < 20 && w().find(bandit); ++i, ++shots) {
        aim(point_direction(p->x, p->y, b->x, b->y));
        gw->frame_with([](InputState& in) { in.mouse_down(mb::left); });
        gw->frame_with([](InputState& in) { in.mouse_up(mb::left); });
        gw->frames(12); // the shot flies; the revolver reloads
    }
    ASSERT_EQ(w().find(bandit), nullptr) << "still standing after " << shots << " shots";
    EXPECT_GE(shots, 2) << "a bandit takes more than one revolver shot";
    EXPECT_EQ(game_cont(w())->kills, kills + 1);
    EXPECT_EQ(w().count<Corpse>(), 1);
    gw->frames(90); // the rads fly to the player nearby
    EXPECT_EQ(w().count<Rad>() + game_cont(w())->rad - rads, 2) << "two rads, lying or taken";
}

TEST_F(PlayerRun, ABanditsBulletsHurtThePlayerAndNameTheKiller) {
    start();
    Bandit* b = lone_bandit({64, 80, 56});
    ASSERT_NE(b, nullptr);
    const double full = p->hp, bandit_sprite = b->spr_idle;
    // Held where it stands, so it never walks out of sight behind a wall.
    const double bx = b->x, by = b->y;
    ASSERT_GE(gw->until(
                  [&] {
                      b->x = bx, b->y = by;
                      return p->hp < full;
                  },
                  1500),
              0)
        << "the bandit never hit";
    EXPECT_EQ(p->last_hit, bandit_sprite);
}

// The ion cannon's strikes fall where this player's own mouse lies, read
// from its input slot by its step.
TEST_F(PlayerRun, TheIonCannonStrikesWhereThePlayerPoints) {
    start();
    const Bandit* b = lone_bandit({64, 96});
    ASSERT_NE(b, nullptr);
    aim(point_direction(p->x, p->y, b->x, b->y), point_distance(p->x, p->y, b->x, b->y));
    EXPECT_NEAR(p->pointer.x, b->x, 2);
    EXPECT_NEAR(p->pointer.y, b->y, 2);
    p->wep = weapon::ion_cannon;
    p->ammo[5] = 50;
    scrFire(*p, p->wep, 1);
    ASSERT_GE(gw->until([&] { return w().exists<PlasmaImpact>(); }, 40), 0);
    const PlasmaImpact& hit = *w().first<PlasmaImpact>();
    EXPECT_LE(point_distance(hit.x, hit.y, p->pointer.x, p->pointer.y), 3);
}

TEST_F(PlayerRun, TakesAWeaponAndItsAmmunition) {
    start(character::crystal);
    auto* pick = w().create<WepPickup>(p->x, p->y);
    pick->wep = 5, pick->ammo = 1, pick->type = 2, pick->name = "SHOTGUN";
    pick->sprite_index = weapon_row(5)->wep_sprt;
    gw->frame_with([](InputState& in) { in.key_down('E'); });
    gw->frame_with([](InputState& in) { in.key_up('E'); });
    EXPECT_EQ(p->wep, 5);
    EXPECT_EQ(p->bwep, 1) << "the start revolver is the secondary";
    EXPECT_EQ(p->ammo[2], 16) << "two pickups' worth of shells";
    gw->frame_with([](InputState& in) { in.key_down(vk::space); });
    gw->frame_with([](InputState& in) { in.key_up(vk::space); });
    EXPECT_EQ(p->wep, 1) << "and swaps back";
}

TEST_F(PlayerRun, OnlyTheLastToFallWritesTheRecords) {
    start();
    playerinstance_set(w(), PlayerInstance(1, character::crystal));
    gw->g()._KeyCont.players = 2;
    Player* other = nullptr;
    // The second player joins as a spawn would make it.
    other = scrSpawnPlayer(w(), p->x + 40, p->y, 1, character::crystal, 0);
    other->is_me = 0;
    const double deaths = gw->uc()->ctot_dead[1] + gw->uc()->ctot_dead[2];
    p->hp = 0;
    gw->frame();
    EXPECT_TRUE(w().exists<Revive>());
    EXPECT_EQ(gw->uc()->ctot_dead[1] + gw->uc()->ctot_dead[2], deaths) << "one still stands";
    other->hp = 0;
    gw->frame();
    EXPECT_FALSE(w().exists<Player>());
    EXPECT_EQ(gw->uc()->ctot_dead[1] + gw->uc()->ctot_dead[2], deaths + 1) << "once, by the last";
}

// The real program: --start-run puts a player in a built level, and the
// scripted keys move it.
TEST(StartRunOption, TheProgramStartsARunAndPlaysTheScript) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    write_file(dir.file("in.txt"), "100 key down D\n130 key up D\n");
    const std::string dump = dir.file("world.json");
    auto run = [&](const std::string& extra) {
        const std::string cmd = std::string(::hvx::test::game_binary()) + " --headless --seed 7 --frames 160 --data-dir " +
                                dir.path().string() + " --dump-world " + dump + " " + extra + " 2>&1";
        FILE* f = popen(cmd.c_str(), "r");
        char buf[4096];
        while (f && fread(buf, 1, sizeof buf, f) > 0) {
        }
        const int status = f ? pclose(f) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("--start-run 1 --input " + dir.file("in.txt")), 0);
    Value world = value_parse(test::read_file(dump)).value_or(Value());
    const Value* player = nullptr;
    for (const Value& i : world["instances"])
        if (i["type"] == "Player") player = &i;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ((*player)["fields"]["race"], 1);
    EXPECT_EQ((*player)["fields"]["wep"], 1);
    EXPECT_NE((*player)["x"], 10016) << "the script walked it";

    ASSERT_EQ(run("--start-run 2 --area 3 --subarea 2"), 0);
    world = value_parse(test::read_file(dump)).value_or(Value());
    for (const Value& i : world["instances"])
        if (i["type"] == "GameCont") {
            EXPECT_EQ(i["fields"]["area"], 3);
            EXPECT_EQ(i["fields"]["subarea"], 2);
        }
    EXPECT_NE(run("--start-run 16"), 0) << "no such character";
    EXPECT_NE(run("--start-run 1 --hard 3"), 0) << "the difficulty is the level dump's";
}

} // namespace

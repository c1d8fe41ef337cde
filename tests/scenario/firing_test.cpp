// Firing in a booted game on a generated first level: a REVOLVER kills a
// bandit in two shots, a shot into a wall dies with a puff, and a weapon
// thrown into a portal lies at the next level's start.
#include "core/startup_harness.h"
#include "projectiles/shot_world.h"

#include "core/utils.h"
#include "enemies/kinds.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/fire.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <optional>

namespace hvx::test {
namespace {

constexpr double kStartX = 10016, kStartY = 10016;

struct FirstLevel {
    TempDir dir;
    std::optional<GameWorld> gw;
    Player* p = nullptr;

    FirstLevel() {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw.emplace(dir.path().string(), nullptr, 7u);
        // The program's own manifest, as the program gives it its world.
        gw->world.sprites = &shipped_sprite_table();
        gw->start();
        gw->frame();
        const GameCont& gc = gw->start_run();
        EXPECT_EQ(gc.area * 10 + gc.subarea, 11);
        EXPECT_TRUE(gw->finish_level());
        World& w = gw->world;
        // The spawn is not built yet: a player as it would leave one.
        p = w.create<Player>(kStartX, kStartY);
        p->sprite_index = p->spr_idle;
        p->weapons = scrWeapons({}, false);
        p->wep = weapon::revolver;
        p->ammo[1] = 32;
    }
    World& w() { return gw->world; }

    // A direction from the player with open floor for `reach` px.
    std::optional<double> open_direction(double reach) {
        for (double dir = 0; dir < 360; dir += 15) {
            const double tx = p->x + lengthdir_x(reach, dir), ty = p->y + lengthdir_y(reach, dir);
            bool clear = true;
            for (const double side : {-10.0, 0.0, 10.0}) {
                const double ox = lengthdir_x(side, dir + 90), oy = lengthdir_y(side, dir + 90);
                clear = clear && !w().collision_line(p->x + ox, p->y + oy, tx + ox, ty + oy, Wall::static_type());
            }
            if (clear && w().collision_point(tx, ty, Floor::static_type())) return dir;
        }
        return std::nullopt;
    }
    // Fires the weapon in hand along `dir` and steps until its shots are gone.
    void shoot(double dir) {
        p->gunangle = dir;
        scrFire(*p, p->wep, 1);
        gw->until([&] { return !w().exists<Bullet1>(); }, 120);
    }
};

TEST(FiringScenario, TwoRevolverShotsKillAFourHealthBandit) {
    FirstLevel l;
    const std::optional<double> dir = l.open_direction(64);
    ASSERT_TRUE(dir);
    Bandit* b = l.w().create<Bandit>(l.p->x + lengthdir_x(48, *dir), l.p->y + lengthdir_y(48, *dir));
    b->hp = 4;
    l.shoot(*dir);
    EXPECT_EQ(b->hp, 1);
    l.shoot(*dir);
    EXPECT_LE(b->hp, 0);
    EXPECT_EQ(l.p->ammo[1], 30);
}

TEST(FiringScenario, AShotIntoAWallDiesWithAPuff) {
    FirstLevel l;
    // The nearest wall along the sixteen compass points.
    double best_dir = -1, best = 1e9;
    for (double dir = 0; dir < 360; dir += 22.5) {
        const double tx = l.p->x + lengthdir_x(400, dir), ty = l.p->y + lengthdir_y(400, dir);
        if (Instance* wall = l.w().collision_line(l.p->x, l.p->y, tx, ty, Wall::static_type())) {
            const double d = point_distance(l.p->x, l.p->y, wall->x + 8, wall->y + 8);
            if (d < best) best = d, best_dir = dir;
        }
    }
    ASSERT_GE(best_dir, 0);
    ASSERT_LT(best, 150) << "no enemy stands this near the start";
    l.p->wep = weapon::rusty_revolver; // straight along the aim
    const int dust = l.w().count<Dust>();
    l.shoot(best_dir);
    ASSERT_EQ(l.w().count<Dust>(), dust + 1);
    // Where the bullet was put back from the wall: within one step of it.
    const Instance* puff = l.w().nth<Dust>(dust);
    EXPECT_NE(l.w().collision_circle(puff->x, puff->y, 20, Wall::static_type()), nullptr);
    EXPECT_GT(point_distance(puff->x, puff->y, l.p->x, l.p->y), best - 40);
}

TEST(FiringScenario, AWeaponThrownIntoAPortalLiesAtTheNextLevelsStart) {
    FirstLevel l;
    const std::optional<double> dir = l.open_direction(64);
    ASSERT_TRUE(dir);
    auto* portal = l.w().create<Portal>(l.p->x + lengthdir_x(48, *dir), l.p->y + lengthdir_y(48, *dir));
    portal->sprite_index = sprite_named(l.w(), "sprPortal");
    WepPickup* pick = WepPickup::drop(l.w(), l.p->x, l.p->y, weapon::shotgun, 0, 0);
    pick->mask_index = WepPickup::thrown_shape(l.w());
    pick->speed = 0;
    pick->motion_add(*dir, 16);
    const InstId id = pick->id;
    ASSERT_GE(l.gw->until([&] { return pick->persistent; }, 30), 0);
    EXPECT_FALSE(pick->visible);

    // The portal closes: the room restarts into the next level.
    l.w().room_restart();
    l.gw->frame();
    ASSERT_TRUE(l.gw->finish_level());
    GameCont* gc = game_cont(l.w());
    EXPECT_EQ(gc->area * 10 + gc->subarea, 12);
    pick = l.w().find_as<WepPickup>(id);
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->visible);
    EXPECT_FALSE(pick->persistent);
    EXPECT_EQ(pick->mask_index, WepPickup::resting_shape(l.w()));
    EXPECT_LT(point_distance(pick->x, pick->y, kStartX, kStartY), 24);
    EXPECT_EQ(pick->wep, weapon::shotgun);
}

} // namespace
} // namespace hvx::test

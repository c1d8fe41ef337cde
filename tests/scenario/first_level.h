#pragma once
// A booted game on a generated first level with a player standing at its
// start, as the spawn would leave one.
#include "core/startup_harness.h"
#include "projectiles/shot_world.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "run/tiles.h"
#include "weapons/fire.h"
#include "weapons/weapon_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace hvx::test {

constexpr double kStartX = 10016, kStartY = 10016;

struct FirstLevel {
    TempDir dir;
    std::optional<GameWorld> gw;
    Player* p = nullptr;

    explicit FirstLevel(std::uint32_t seed = 7u) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw.emplace(dir.path().string(), nullptr, seed);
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

} // namespace hvx::test

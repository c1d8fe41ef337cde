#pragma once
// A real game at a generated 1-1 with its hostiles gone and a player at the
// spawn point, for the level-exit tests.
#include "bosses/bosses.h"
#include "core/startup_harness.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "enemies/kinds.h"
#include "engine/launch.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/effects.h"

#include <functional>
#include <string>

namespace hvx::test {

// The shipped sprite manifest, read once: frame counts and boxes are rules.
inline const SpriteTable& shipped_sprites() {
    static const SpriteTable table = [] {
        SpriteTable t;
        t.load_manifest(find_assets_dir(LaunchOptions{}) + "/sprites.txt");
        return t;
    }();
    return table;
}

class ExitLevel {
public:
    // `clear`: the hostiles are taken away (without their death handling).
    explicit ExitLevel(std::uint32_t seed = 77, bool clear = true) : gw(dir.path().string(), nullptr, seed) {
        gw.world.sprites = &shipped_sprites();
        // The tutorial is done: a run starts at a real 1-1.
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw.start();
        gw.frame();
        game(gw.world).is_server = 1; // single play owns its world, as a run's start sets
        gc = gw.world.create<GameCont>(0, 0);
        p = gw.world.create<Player>(0, 0);
        p->wep = 1;
        gw.world.room_restart();
        gw.frame();
        gw.finish_level();
        // What the player's room start gives it: its body for collisions.
        p->mask_index = spr("mskPlayer");
        if (clear) clear_hostiles();
    }

    World& w() { return gw.world; }
    double spr(const std::string& name) { return sprite_named(gw.world, name); }

    void clear_hostiles() {
        for (const TypeInfo* t : {&enemy::static_type(), &WantBoss::static_type(), &RavenFly::static_type(),
                                  &becomenemy::static_type(), &BigMaggotBurrow::static_type()})
            gw.world.destroy_all(*t, false);
        gw.frame();
    }

    // A body that lies down where it falls: it settles after its six
    // frames at 0.4 a frame, 15 frames.
    Corpse* corpse(double x, double y) {
        Corpse* c = gw.world.create<Corpse>(x, y);
        c->sprite_index = spr("sprMutant1Dead");
        return c;
    }
    // The middle of a floor cell some way from the spawn point, with no
    // wall for `clear` px to its right.
    std::pair<double, double> floor_spot(double min_distance = 64, double clear = 0) {
        Floor* best = nullptr;
        gw.world.with<Floor>([&](Floor& f) {
            const double cx = f.x + 16, cy = f.y + 16;
            if (best || point_distance(cx, cy, kSpawnX, kSpawnY) < min_distance) return;
            if (clear > 0 && gw.world.collision_line(cx, cy, cx + clear, cy, Wall::static_type())) return;
            best = &f;
        });
        return best ? std::pair{best->x + 16, best->y + 16} : std::pair{kSpawnX, kSpawnY};
    }

    // Steps until the condition holds; the frames it took, or -1.
    template <class F> int until(F&& cond, int limit = 600) { return gw.until(std::forward<F>(cond), limit); }
    Portal* portal() { return gw.world.first<Portal>(); }
    // A portal from a settled corpse at the spot, open.
    Portal* open_portal(double x, double y) {
        corpse(x, y);
        until([&] { return portal() != nullptr; });
        Portal* pt = portal();
        if (pt) until([&] { return pt->is_open(); });
        return pt;
    }

    TempDir dir; // before the game: it must outlive it
    GameWorld gw;
    GameCont* gc = nullptr;
    Player* p = nullptr;
};

} // namespace hvx::test

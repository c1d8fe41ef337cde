#pragma once
// A small real world for the player's rules: the shipped manifest, the game
// state, a run and walls or floors placed by hand. Input goes straight into
// the input record, as the controller's filler would write it.
#include "support/build_paths.h"
#include "core/game.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "player/player.h"
#include "player/spawn.h"
#include "run/game_cont.h"
#include "run/level_sprites.h"
#include "run/tiles.h"
#include "support/temp_dir.h"

#include <memory>

namespace hvx::test {

inline const SpriteTable& play_sprites() {
    static const SpriteTable table = [] {
        SpriteTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        add_generation_sprites(t);
        return t;
    }();
    return table;
}

struct PlayWorld {
    TempDir data; // the game's data folder: a level end writes the run's snapshot there
    World w{&play_sprites()};
    GameCont* gc = nullptr;

    // Without a data folder the game reads and writes no file.
    explicit PlayWorld(bool with_data_folder = true) {
        w.globals = std::make_unique<Game>(with_data_folder ? data.path().string() : std::string());
        w.add_room({"romGame", nullptr});
        w.start(0);
        ensure_tile_grid(w);
        gc = w.create<GameCont>(0, 0);
    }
    KeyCont& keys() { return game(w)._KeyCont; }
    // A spawned player holding a revolver and three pickups of bullets.
    Player& spawn(double race = character::fish, double x = 10016, double y = 10016, double index = 0) {
        Player& p = *scrSpawnPlayer(w, x, y, index, race, 0);
        if (p.wep == 0) p.wep = 1, p.ammo[1] = 96;
        return p;
    }
    // A block of walls, 16 px each, from (x, y) over n cells right or down.
    void wall_row(double x, double y, int n, bool down = false) {
        for (int i = 0; i < n; ++i) w.create<Wall>(x + (down ? 0 : 16 * i), y + (down ? 16 * i : 0));
    }
    void floor_at(double x, double y) { w.create<Floor>(x, y); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) w.step_frame();
    }
    // One frame with a press (and hold) of an action on slot 0, then released.
    void press(InputAction a, int frames_held = 1) {
        KeyCont& k = keys();
        k.press(a)[0] = 1;
        k.hold(a)[0] = 1;
        step();
        k.press(a)[0] = 0;
        for (int i = 1; i < frames_held; ++i) step();
        k.hold(a)[0] = 0;
    }
    bool inside_wall(const Player& p) { return w.place_meeting(p, p.x, p.y, Wall::static_type()); }
};

} // namespace hvx::test

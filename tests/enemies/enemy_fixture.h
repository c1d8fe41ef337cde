#pragma once
// A small real world for enemy tests: the shipped sprites and sounds, a run
// record seeded from a fixed number, single play, and helpers to lay floors
// and walls and to add a player with a body.
#include "support/build_paths.h"
#include "core/game.h"
#include "engine/audio/audio.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/tiles.h"

#include <algorithm>
#include <memory>
#include <string>

namespace hvx::test {

inline const SpriteTable& shipped_sprite_table() {
    static const SpriteTable table = [] {
        SpriteTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        return t;
    }();
    return table;
}

struct EnemyWorld {
    World w{&shipped_sprite_table()};
    Audio audio{AudioOutput::Mixer};
    GameCont* gc = nullptr;

    explicit EnemyWorld(std::uint32_t seed = 1) {
        w.globals = std::make_unique<Game>();
        w.add_room({"romGame", nullptr});
        w.start(0);
        SoundTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sounds.txt");
        audio.use_table(std::move(t));
        w.audio = &audio;
        Game& g = game(w);
        g.is_server = 1;
        g.platform.launch_seed = seed; // the run record seeds the streams and the runtime from it
        gc = w.create<GameCont>(0, 0);
        gc->area = area::desert;
        gc->subarea = 1;
    }
    ~EnemyWorld() { w.audio = nullptr; }

    // A player standing at (x, y) with its idle body, as its own step shows it.
    Player& player(double x, double y) {
        auto* p = w.create<Player>(x, y);
        p->sprite_index = p->spr_idle;
        return *p;
    }
    // Floor cells covering the rectangle, so walls and floors are where a level has them.
    void floor(double x1, double y1, double x2, double y2) {
        for (double fx = x1; fx < x2; fx += 32)
            for (double fy = y1; fy < y2; fy += 32) w.create<Floor>(fx, fy);
    }
    Wall& wall(double x, double y) { return *w.create<Wall>(x, y); }

    void frame() { w.step_frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Plays of a sound by manifest name since the last clear.
    int plays(std::string_view name) const {
        const int snd = audio.find(name);
        return static_cast<int>(std::count_if(audio.events().begin(), audio.events().end(), [snd](const AudioEvent& e) {
            return e.kind == AudioEventKind::Play && e.sound == snd;
        }));
    }
    double sprite(std::string_view name) const { return shipped_sprite_table().find(name); }
};

} // namespace hvx::test

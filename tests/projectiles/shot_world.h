#pragma once
// A room with the shipped sprites and sounds and nothing else: the tests
// place players, enemies, walls and shots themselves and step real frames.
#include "support/build_paths.h"
#include "core/game.h"
#include "enemies/kinds.h"
#include "engine/audio/audio.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/tiles.h"

#include <memory>
#include <string>

namespace hvx::test {

// An object type as a table entry.
template <class T> const TypeInfo& kind() { return T::static_type(); }

inline const SpriteTable& shipped_sprite_table() {
    static const SpriteTable table = [] {
        SpriteTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        return t;
    }();
    return table;
}

struct ShotWorld {
    Audio audio{AudioOutput::Mixer};
    World w{&shipped_sprite_table()};

    ShotWorld() {
        w.globals = std::make_unique<Game>();
        w.add_room({"romGame", nullptr});
        w.start(0);
        ensure_tile_grid(w);
        static const SoundTable sounds = [] {
            SoundTable t;
            t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sounds.txt");
            return t;
        }();
        audio.use_table(sounds);
        w.audio = &audio;
    }
    ~ShotWorld() { w.audio = nullptr; }

    // A player as the spawn leaves one: its sprite, its weapon table.
    Player& player(double x, double y) {
        auto* p = w.create<Player>(x, y);
        p->sprite_index = p->spr_idle;
        p->weapons = scrWeapons({}, false);
        return *p;
    }
    Bandit& bandit(double x, double y, double hp = 10) {
        auto* b = w.create<Bandit>(x, y);
        b->hp = hp;
        return *b;
    }
    // A floor cell under (x, y): a player's ten-frame check kills every
    // enemy it finds off the floor.
    void floor_under(double x, double y) { w.create<Floor>(x - 16, y - 16); }
    GameCont& run() {
        if (GameCont* gc = game_cont(w)) return *gc;
        return *w.create<GameCont>(0, 0);
    }
    void take(MutationId m) { run().skills.add(m); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            w.input.begin_frame();
            w.step_frame();
        }
    }
    // Steps until the instance is gone; the frames it took, or -1.
    int until_gone(InstId id, int limit = 300) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (!w.find(id)) return i;
        }
        return -1;
    }
    double sprite(const char* name) const { return shipped_sprite_table().find(name); }
    // Plays of a sound so far.
    int plays(double snd) const {
        int n = 0;
        for (const AudioEvent& e : audio.events())
            if (e.kind == AudioEventKind::Play && e.sound == static_cast<int>(snd)) ++n;
        return n;
    }
};

} // namespace hvx::test

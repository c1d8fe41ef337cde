#pragma once
// A level world with the shipped sprites and sounds and a run record, for
// the drops, pickups, chests, props and effects: tests place what they need
// by hand, or build the level.
#include "support/build_paths.h"
#include "core/game.h"
#include "engine/audio/audio.h"
#include "engine/gmath.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "render/popup_text.h"
#include "run/game_cont.h"
#include "run/level_dump.h"
#include "run/level_sprites.h"
#include "run/tiles.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hvx::test {

// The shipped manifest, with the two generation masks it lacks (as the
// level tools add them) but not their details of areas that have none.
inline const SpriteTable& world_sprites() {
    static const SpriteTable table = [] {
        SpriteTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        t.load_manifest_text("mskNoWallsHere - 1 96 96 32 32 0 0 95 95 mask\n"
                             "sprBones - 2 16 16 0 0 0 0 15 15 decal\n");
        return t;
    }();
    return table;
}

inline const SoundTable& world_sounds() {
    static const SoundTable table = [] {
        SoundTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sounds.txt");
        return t;
    }();
    return table;
}

// One sound layer for every arena of a test: its placeholders take a while
// to make. Each arena starts it silent, with no plays recorded.
inline Audio& world_audio() {
    static Audio& audio = [] () -> Audio& {
        static Audio a(AudioOutput::Mixer);
        a.use_table(world_sounds());
        return a;
    }();
    audio.stop_all();
    audio.clear_events();
    return audio;
}

// A point in the open, far from the spawn point's generation.
inline constexpr double kX = 10016, kY = 10016;

struct Arena {
    std::unique_ptr<World> w;
    Audio* audio = nullptr;

    explicit Arena(double area = 1, double subarea = 1, std::uint32_t seed = 1, double loops = 0) {
        LevelSpec want;
        want.seed = seed;
        want.area = area;
        want.subarea = subarea;
        want.loops = loops;
        w = make_level_world(&world_sprites(), want);
        audio = &world_audio();
        w->audio = audio;
    }
    ~Arena() { w->audio = nullptr; }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    World& world() { return *w; }
    GameCont& run() { return *game_cont(*w); }
    Game& g() { return game(*w); }
    bool generate() { return generate_level(*w).finished; }

    // A player standing still, with a REVOLVER, its table and the player's mask.
    Player& player(double x = kX, double y = kY) {
        Player* p = w->create<Player>(x, y);
        p->wep = 1;
        p->mask_index = sprite("mskPlayer");
        return *p;
    }
    Floor& floor(double x, double y, double styleb = 0) {
        Floor* f = w->create<Floor>(x, y);
        f->styleb = styleb;
        return *f;
    }
    Wall& wall(double x, double y) { return *w->create<Wall>(x, y); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w->step_frame();
    }
    // Frames until the condition holds (at most `limit`), or -1.
    template <class F> int until(F&& cond, int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (cond()) return i;
            w->step_frame();
        }
        return -1;
    }
    int played(std::string_view name) const {
        const int snd = audio->find(name);
        return static_cast<int>(std::count_if(audio->events().begin(), audio->events().end(), [snd](const AudioEvent& e) {
            return e.kind == AudioEventKind::Play && e.sound == snd;
        }));
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        w->with<PopupText>([&](PopupText& t) { out.push_back(t.mytext); });
        return out;
    }
    double sprite(std::string_view name) const { return world_sprites().find(name); }
    template <class T> int count() { return w->count<T>(); }
};

} // namespace hvx::test

#pragma once
// A headless world that builds one level, for the run-flow tests.
#include "core/game.h"
#include "engine/sprites.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/level_dump.h"
#include "run/level_sprites.h"

#include <memory>

namespace hvx::test {

inline const SpriteTable& level_sprites() {
    static const SpriteTable table = [] {
        SpriteTable t;
        // The tile sizes the generator assumes; the same names as the shipped manifest.
        t.load_manifest_text("sprFloor1 - 8 32 32 0 0 0 0 31 31 floor\n"
                             "sprWall1Bot - 8 16 16 0 0 0 0 15 15 wall\n",
                             "test manifest");
        add_generation_sprites(t);
        return t;
    }();
    return table;
}

struct Level {
    std::unique_ptr<World> world;
    LevelResult result;
    GameCont& run() const { return *game_cont(*world); }
};

inline std::unique_ptr<World> level_world(std::uint32_t seed, double area, double subarea, double loops = 0) {
    LevelSpec want;
    want.seed = seed;
    want.area = area;
    want.subarea = subarea;
    want.loops = loops;
    return make_level_world(&level_sprites(), want);
}

inline Level build_level(std::uint32_t seed, double area, double subarea, double loops = 0) {
    Level l;
    l.world = level_world(seed, area, subarea, loops);
    l.result = generate_level(*l.world);
    return l;
}

} // namespace hvx::test

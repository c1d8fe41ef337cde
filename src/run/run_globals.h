#pragma once
// The run flow's share of the game's global state.
#include "core/game.h"
#include "engine/instance.h"
#include "engine/sprites.h"
#include "engine/value.h"

#include <array>
#include <vector>

namespace hvx {

struct RunGlobals {
    double hardmode = 0;                      // `global.hardmode`: 0/1
    Value customareacolors = Value::object(); // resource-pack background colours by area number as text
    Value customshadowcolors = Value::object(); // resource-pack shadow tints by area number as text
    std::vector<InstId> lisUpdateWalls;       // walls the wall-top layer redraws this frame
    std::array<double, 3> background{106, 122, 175}; // the room's background colour
    bool tile_grid = false; // the world's grid holds the tiles
    // Tile sprite numbers of the area last built (filled by the tiles).
    struct TileSpriteCache {
        double area = -1;
        const SpriteTable* table = nullptr;
        double floor = -1, floor_b = -1, explo = -1, bot = -1, top = -1, out = -1, trans = -1;
    } tile_sprites;
};

inline RunGlobals& run_globals(Game& g) { return g.part<RunGlobals>(); }
inline RunGlobals& run_globals(World& w) { return game(w).part<RunGlobals>(); }
inline RunGlobals& run_globals(const Instance& i) { return game(i).part<RunGlobals>(); }

} // namespace hvx

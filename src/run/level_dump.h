#pragma once
// Builds one level headless and writes it out: a debugging and testing aid.
#include "core/areas.h"
#include "engine/launch.h"
#include "engine/value.h"
#include "engine/world.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hvx {

struct LevelSpec {
    std::uint32_t seed = 0;
    double area = area::desert, subarea = 1, loops = 0;
    std::optional<double> hard; // default: the difficulty a plain run has there
};

struct LevelResult {
    bool finished = false; // the generator removed itself
    long frames = 0;       // frames it took
};

// The difficulty a run without hard mode reaches at that level.
double natural_hard(double area, double subarea, double loops);

// A world ready for generation: the game state, a run record with the
// want's position, the streams reset for that level, the tutorial off.
// The sprite table must outlive the world.
std::unique_ptr<World> make_level_world(const SpriteTable* sprites, const LevelSpec& want);
// Creates the generator and steps frames until it is gone (at most
// kMaxFrames; a level that needs more is reported as unfinished).
LevelResult generate_level(World& w);
inline constexpr long kMaxGenerationFrames = 2000;

// Every instance in creation order as the world dump writes it, and the
// floors, walls and wall tops on their own.
Value level_json(World& w);
// A 64-bit digest of the level: types, positions and looks, in order.
std::uint64_t level_digest(World& w);

// The command line's --dump-level: builds the level the options name
// (--seed, --area, --subarea, --loop, --hard), writes it to the file and
// returns the exit code.
int run_level_dump(const LaunchOptions& opts);

} // namespace hvx

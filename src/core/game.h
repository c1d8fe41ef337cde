#pragma once
// What the game keeps globally: one object per game, reached through the
// world. Subsystems add their groups of fields here.
#include "core/rng.h"
#include "core/view_size.h"
#include "engine/instance.h"
#include "engine/world.h"
#include "run/run_globals.h"

namespace hvx {

class Game : public GameState {
public:
    RngStreams rng;
    LoadGlobals load;
    RunGlobals run;
};

inline Game& game(World& w) { return static_cast<Game&>(*w.globals); }
inline Game& game(const Instance& i) { return game(i.world()); }

} // namespace hvx

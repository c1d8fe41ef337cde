#pragma once
// The testing aid --start-run: a run started right after start-up, skipping
// the menus, as the character select would start it.
#include "engine/launch.h"
#include "engine/world.h"

namespace hvx {

// A run saved in the data folder would hold a started run on "CONTINUE?"
// for good: before start-up, --start-run sets it aside (logged) under a
// name of its own. False, with the reason logged, when it cannot be moved.
bool set_aside_saved_run(const LaunchOptions& opts);
// Start-up is over: the controller exists and the game room is entered.
bool start_run_ready(World& world);
// One player record of the given character at the local slot, then the run
// start; at 1-1 unless the options name an area. Single play owns its world.
void start_run(World& world, const LaunchOptions& opts);

} // namespace hvx

#pragma once
// The testing aids --coop host and --coop join ADDR: a run that goes straight
// to the co-op lobby's choice, and one line on how the co-op game stood.
#include "engine/launch.h"
#include "engine/world.h"

#include <string>

namespace hvx {

// Opens the lobby and hosts or joins there, as Space or the join line would.
void start_coop(World& world, const LaunchOptions& opts);
// "coop slot S players N/4 errors E": the host counts its joined peers.
std::string coop_summary(World& world);

} // namespace hvx

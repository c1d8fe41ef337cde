#pragma once
// The game's side of the program: rooms, the global state and the first
// object, handed to the engine's world.
#include "engine/launch.h"
#include "engine/world.h"

namespace hvx {

class Host;
// `host` must outlive the world.
void setup_game(World& world, const LaunchOptions& opts, Host& host);
// True once the game has asked the program to end.
bool game_wants_exit(const World& world);

} // namespace hvx

/*
 * Installs the factory for Game and makes the first one through it, so later globals are built the
 * same way, then adds two rooms; romInit creates a Boot, romGame has no creation function.
 */
#include "core/game_setup.h"

#include "core/boot.h"
#include "core/game.h"

namespace hvx {

void setup_game(World& world, const LaunchOptions& opts) {
    world.make_globals = [] { return std::make_unique<Game>(); };
    world.globals = world.make_globals();
    world.add_room({"romInit", [](World& w) { w.create<Boot>(0, 0); }});
    world.add_room({"romGame", nullptr});
}

bool game_wants_exit(const World& world) { return false; }

} // namespace hvx

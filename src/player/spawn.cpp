#include "player/spawn.h"

namespace hvx {

void scrSpawnPlayers(World& world, double local) {}

void scrRunStart(World& world) {}

} // namespace hvx

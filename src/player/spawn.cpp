#include "player/spawn.h"

namespace hvx {

void scrSpawnPlayers(World& world, double local) {}

} // namespace hvx

#pragma once
// The level-clear test: whether anything hostile is left in the level.
#include "engine/world.h"

namespace hvx {

// True while the level still holds hostiles: enemies, ravens in flight,
// things about to become enemies, burrowed big maggots and the area-1 boss
// director, less the police vans and VIZ OZI's missiles.
bool scr_check_enemies(const World& world);

} // namespace hvx

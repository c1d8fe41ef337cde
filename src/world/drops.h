#pragma once
// What a dying thing leaves besides its rads and corpse.
#include "engine/instance.h"

namespace hvx {

// Run as the dying instance: may leave a health, ammunition or weapon
// pickup, weighed by the nearest player's need.
void scrDrop(Instance& caller, double pickup_pct, double weapon_pct);

} // namespace hvx

#pragma once
// The loadout tables of the character select: the crowns won with each
// character and whether its second skin is unlocked.
#include "core/progress.h"
#include "engine/world.h"

namespace hvx {

// Fills the caller's `race_crown` and `race_skin` for characters 1 to
// racemax from the main save and the controller's skins, and grants the
// crown achievements they have earned.
void scrLoadLoadout(World& world, ProgressFields& self);

} // namespace hvx

#pragma once
// The unlock banner in the corner of the screen.
#include "engine/world.h"

#include <string>

namespace hvx {

// Shows the coloured text for 90 frames; a second call replaces the text
// and starts the 90 frames again. Nothing without the controller.
void show_unlock_popup(World& world, std::string text);

// The progress check run as a player: grants the character, golden weapon
// and skin unlocks the run has earned, each once. Not built yet.
void scrUnlock(Instance& player);
// Records and posts the local player's daily or weekly result. Not built yet.
void scrSendDailyData(World& world);

} // namespace hvx

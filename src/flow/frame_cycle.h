#pragma once
// The controller's frame cycle: input into the record, the pause, the run
// restart and the quit to the menu, the walls and floors near the view and
// the camera. UberCont's begin step, step and end step call these.
#include "engine/world.h"

#include <cstdint>
#include <vector>

namespace hvx {

class UberCont;


// `RunRestart`: kind 9, then the new run seed as unsigned 32 bits, little-endian.
std::vector<std::uint8_t> run_restart_message(std::uint32_t seed);

// Builds a requested pause once no level is being generated.
void build_pause(UberCont& uc);
// Carries out `want_restart`: a new run from the same player records.
void run_restart(UberCont& uc);
// Carries out `want_menu2`: ends the run and goes back to the title.
void quit_to_menu(UberCont& uc);
// Acts on the pause presses of every slot (the lowest slot wins).
void handle_pause_presses(UberCont& uc);
// Refills `global.lisUpdateWalls` (the run's list) with the walls and
// `global.floor_screen` with the floors near the view (every wall while a
// cinematic runs).
void update_view_lists(World& world);

} // namespace hvx

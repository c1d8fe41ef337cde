#pragma once
// The gamepad over the menus, and the phones' volume keys as game buttons.
#include "engine/world.h"

#include <string>

namespace hvx {

class UberCont;

// Moves the selection over the first menu kind on screen and confirms it,
// running the handlers a pointer would run.
void scrGamepadUIControl(UberCont& uc);

// One volume-key event applied to the touch buttons: volume down presses
// the ability button, up the swap button.
void scrHandleVolumeControl(World& world, const std::string& type, const std::string& key);

} // namespace hvx

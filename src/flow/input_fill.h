#pragma once
// The keyboard-and-mouse and gamepad fillers of the input record.
#include "engine/world.h"

namespace hvx {

// Fills one slot of `global._KeyCont` from keyboard and mouse.
void scrSetKeyboardInputs(World& world, double slot = 0);
// Fills one slot from gamepad 0.
void scrSetGamepadInputs(World& world, double slot = 0);
class Player;
// The aim of a slot from a player to the pointer in the room.
void aim_at_mouse(World& world, const Player& from, double slot);

} // namespace hvx

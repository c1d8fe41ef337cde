#pragma once
// Weapon and ammunition identifiers: plain numbers, as the game keeps them.
#include "player/ids.h"

namespace hvx {

using WeaponId = double; // 0 empty hand, 1-125, 255; 126-254 name nothing
using AmmoType = double; // 0-5

namespace ammo_type {
inline constexpr AmmoType melee = 0;
inline constexpr AmmoType bullets = 1;
inline constexpr AmmoType shells = 2;
inline constexpr AmmoType bolts = 3;
inline constexpr AmmoType explosives = 4;
inline constexpr AmmoType energy = 5;
inline constexpr int count = 6;
} // namespace ammo_type

} // namespace hvx

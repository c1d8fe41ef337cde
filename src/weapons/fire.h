#pragma once
// Firing and the weapon pair, run as the Player that holds the weapons.
#include "weapons/weapon_ids.h"

namespace hvx {

class Player;

// Fires weapon `wep`: pays its cost (always with `pay` 0, else unless free
// ammunition runs), starts the reload and makes the weapon's shots.
void scrFire(Player& p, WeaponId wep, double pay);
// Exchanges the primary and secondary weapon with their state.
void scrSwapWeps(Player& p);
// The feedback of an empty primary, and of an empty secondary (STEROIDS).
void scrEmpty(Player& p);
void scrEmptyB(Player& p);
// Whether Z.U.'s pop has the ammunition for its volley.
bool scrYVCanPop(Player& p);

} // namespace hvx

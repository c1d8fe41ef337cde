#pragma once
// Firing and the weapon pair, run as the Player that holds the weapons.
#include "weapons/weapon_ids.h"

namespace hvx {

class Player;

// Fires weapon `wep` (always the one in hand): starts its reload, pays its
// cost (always with `pay` 0, else unless free ammunition runs) and runs the
// weapon's own block. Callers check that the ammunition and rads suffice.
void scrFire(Player& p, WeaponId wep, double pay);
// Exchanges the primary and secondary weapon with their state.
void scrSwapWeps(Player& p);
// The feedback of an empty primary, and of an empty secondary (STEROIDS).
void scrEmpty(Player& p);
void scrEmptyB(Player& p);
// A shot's recoil: the view pushed against `dir` and shaken, both times the
// screen-shake option, and the drawn kick set.
void weapon_post(Player& p, double dir, double push, double shake, double kick);
// Whether Z.U.'s ability may fire weapon `w`: not a melee weapon, nor the
// energy sword or hammer.
bool scrYVCanPop(WeaponId w);

} // namespace hvx

#pragma once
// Choosing the weapon of a new pickup from a chest, a drop or an exit.
#include "weapons/weapon_ids.h"

namespace hvx {

class Instance;
class WepPickup;

// Run on the new pickup inside its source's code: sets the pickup's `wep`
// to a weapon of the run's tier plus `bonus` and returns it.
WeaponId scrDecideWep(WepPickup& pickup, Instance& source, double bonus);
// Sets the pickup's `wep` to a golden weapon.
void scrDecideWepGold(WepPickup& pickup, double bonus);

} // namespace hvx

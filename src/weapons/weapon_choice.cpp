#include "weapons/weapon_choice.h"

#include "weapons/weapon_kinds.h"

namespace hvx {

// Until the tiered choice is in, every pickup holds a MACHINEGUN.
WeaponId scrDecideWep(WepPickup& pickup, Instance&, double) {
    pickup.wep = 4;
    return pickup.wep;
}

void scrDecideWepGold(WepPickup& pickup, double) { pickup.wep = 4; }

} // namespace hvx

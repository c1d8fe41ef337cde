#pragma once
// A weapon lying on the floor. Thin: taking, dropping and drawing come
// with the weapons work.
#include "engine/instance.h"

#include <string>

namespace hvx {

class WepPickup : public Instance {
    HVX_OBJECT(WepPickup, Instance)
  public:
    double wep = 0, ammo = 0, curse = 0;
    double type = 0;  // AmmoType of `wep`
    std::string name; // `wep`'s name
    double rotspeed = 0; // spin speed; a portal's pull turns it by -15 degrees times this
};

// Takes the name, ammunition type and picture of the pickup's `wep` from
// the weapon table; an id without a row leaves them as they are.
void wep_pickup_looks(WepPickup& pick);

} // namespace hvx

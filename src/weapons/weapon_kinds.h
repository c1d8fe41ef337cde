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
};

} // namespace hvx

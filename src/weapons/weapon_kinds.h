#pragma once
// A weapon lying on the floor. Thin: taking, dropping and drawing come
// with the weapons work.
#include "engine/instance.h"

namespace hvx {

class WepPickup : public Instance {
    HVX_OBJECT(WepPickup, Instance)
  public:
    double wep = 0, ammo = 0, curse = 0;
};

} // namespace hvx

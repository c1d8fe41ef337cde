#pragma once
// The scene after a won run, and the boss pieces other code draws or tests
// for. Thin until the win and boss work builds them.
#include "engine/instance.h"

namespace hvx {

// While it exists the run holds still (no spiral, no level-up screen, no pause).
class Cinematic : public Instance {
    HVX_OBJECT(Cinematic, Instance)
  public:
    double done = 0; // 1 once the scene is over
};

// The jet-pack hunter in flight: `z` its height offset, `right` its facing; a stuck bolt falls out of it.
// Its shadow stays on the ground, visible or not.
class LilHunterFly : public Instance {
    HVX_OBJECT(LilHunterFly, Instance)
  public:
    double z = 0, right = 1;
    double spr_shadow = -1, spr_shadow_x = 0, spr_shadow_y = 0;
};

// VIZ OZI's death blast.
HVX_KIND(BigDogExplo, Instance)

// The second seat boss's death: the camera is pulled toward it (and toward
// the first one's wake-up and death, bosses/seat_hall.h, bosses/nothing.h).
HVX_KIND(Nothing2Death, Instance)
// The spiral after the second seat fight; the camera follows through it.
HVX_KIND(NothingSpiral, Instance)

} // namespace hvx

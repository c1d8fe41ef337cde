#pragma once
// The scene after a won run. While it exists the run holds still (no
// spiral, no level-up screen, no pause). Thin until the win work builds it.
#include "engine/instance.h"

namespace hvx {

HVX_KIND(Cinematic, Instance)
// VIZ OZI's death blast.
HVX_KIND(BigDogExplo, Instance)

// The seat boss's awakening and the two seat bosses' deaths: the camera
// is pulled toward them.
HVX_KIND(BecomeNothing, Instance)
HVX_KIND(NothingDeath, Instance)
HVX_KIND(Nothing2Death, Instance)
// The spiral after the second seat fight; the camera follows through it.
HVX_KIND(NothingSpiral, Instance)

} // namespace hvx

#pragma once
// The scene after a won run, and the boss pieces other code draws or tests
// for. Thin until the win and boss work builds them. The hunter's flight
// and the dog's death blast live with their bosses.
#include "bosses/hunter.h"
#include "bosses/nothing2.h"
#include "bosses/scrap_boss.h"
#include "engine/instance.h"

namespace hvx {

// While it exists the run holds still (no spiral, no level-up screen, no pause).
class Cinematic : public Instance {
    HVX_OBJECT(Cinematic, Instance)
  public:
    double done = 0; // 1 once the scene is over
};


} // namespace hvx

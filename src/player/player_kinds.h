#pragma once
// Player-side kinds that other code makes or moves before their own work
// builds them: the crown companion, REBEL's allies, and the ability objects
// the step tests or makes.
#include "player/hitme.h"

namespace hvx {

// The crown companion that follows the players across levels.
class Crown : public Instance {
    HVX_OBJECT(Crown, Instance)
  public:
    double crown = 1;  // the CrownId it shows
    double is_new = 0; // just won or chosen: the next level calls the police to it
    double spr_idle = -1, spr_walk = -1;
};


} // namespace hvx

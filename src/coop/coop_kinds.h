#pragma once
// The co-op session's controller; while one exists the game is networked.
// Thin until the co-op work builds it.
#include "engine/instance.h"

namespace hvx {

class CoopController : public Instance {
    HVX_OBJECT(CoopController, Instance)
public:
    double protowep = 56; // the proto chest's weapon for this co-op game
};

// The co-op lobby.
HVX_KIND(CoopMenu, Instance)

} // namespace hvx

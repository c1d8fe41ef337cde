#pragma once
// The transition spiral backdrop. Thin for now.
#include "engine/instance.h"

namespace hvx {

class SpiralCont : public Instance {
    HVX_OBJECT(SpiralCont, Instance)
public:
    double bossfight = 0; // the boss-fight style, behind the credits
};

// A ring of the spiral: its scale, angle and frame are its own.
HVX_KIND(Spiral, Instance)

} // namespace hvx

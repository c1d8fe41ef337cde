#pragma once
// The run's own kinds that other code names before their work builds them:
// the win seat.
#include "engine/instance.h"

namespace hvx {

// The win sequence at the seat; the run clock stops while it exists.
class SitDown : public Instance {
    HVX_OBJECT(SitDown, Instance)
public:
    double sit = 0; // the player is seated
};

} // namespace hvx

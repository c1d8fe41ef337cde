#pragma once
// The run's own kinds that other code names before their work builds them:
// the level exit and the win seat.
#include "engine/instance.h"

namespace hvx {

class Portal : public Instance {
    HVX_OBJECT(Portal, Instance)
public:
    double type = 0; // which exit: 1 the usual, 2 the police's
};

// The shock wave of an opening exit; chests with a shock handler open on it.
HVX_KIND(PortalShock, Instance)

// The win sequence at the seat; the run clock stops while it exists.
class SitDown : public Instance {
    HVX_OBJECT(SitDown, Instance)
public:
    double sit = 0; // the player is seated
};

} // namespace hvx

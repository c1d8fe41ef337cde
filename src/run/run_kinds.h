#pragma once
// The run's own kinds that other code names before their work builds them:
// the level exits (the win seat: run/sit_down.h).
#include "engine/instance.h"

namespace hvx {

class Portal : public Instance {
    HVX_OBJECT(Portal, Instance)
public:
    double type = 0; // which exit: 1 the usual, 2 the police's
};

// The exit the seat fights leave when every generator is down.
HVX_KIND(BigPortal, Instance)

// The shock wave of an opening exit; chests with a shock handler open on it.
HVX_KIND(PortalShock, Instance)

} // namespace hvx

#include "run/sit_down.h"

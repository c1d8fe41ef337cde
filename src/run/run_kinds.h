#pragma once
// The run's own kinds that other code names before their work builds them:
// the level exit and the win seat.
#include "engine/instance.h"

namespace hvx {

HVX_KIND(Portal, Instance)

// The shock wave of an opening exit; chests with a shock handler open on it.
HVX_KIND(PortalShock, Instance)

// The win sequence at the seat; the run clock stops while it exists.
HVX_KIND(SitDown, Instance)

} // namespace hvx

#pragma once
// The run's own kinds that other code names before their work builds them:
// the win seat.
#include "engine/instance.h"

namespace hvx {

// The win sequence at the seat; the run clock stops while it exists.
HVX_KIND(SitDown, Instance)

} // namespace hvx

#pragma once
// Drops and effects other code makes or removes, and the crib's host.
#include "engine/instance.h"
#include "world/corpse_active.h"
#include "world/effects.h"
#include "world/pickups.h"

namespace hvx {

// The crib's host, seated beside its couch.
HVX_KIND(YungCuz, Instance)

} // namespace hvx

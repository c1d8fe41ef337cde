#pragma once
// The controller's start-time requests: update information and the
// resource-pack extra list (the answers are handled with the async events).
#include "core/uber_cont.h"
#include "engine/world.h"

namespace hvx {


double request_update_info(World& world);
double request_pack_extra_list(World& world);

} // namespace hvx

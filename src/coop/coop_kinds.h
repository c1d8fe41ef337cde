#pragma once
// The co-op session's controller; while one exists the game is networked.
// Thin until the co-op work builds it.
#include "engine/instance.h"

namespace hvx {

HVX_KIND(CoopController, Instance)

} // namespace hvx

#pragma once
// The scene after a won run. While it exists the run holds still (no
// spiral, no level-up screen, no pause). Thin until the win work builds it.
#include "engine/instance.h"

namespace hvx {

HVX_KIND(Cinematic, Instance)

} // namespace hvx

#pragma once
// Sprites of kinds placed by generation: "spr" + kind + "Idle", else
// "spr" + kind; the mask falls back to a shared one so every placed thing
// can be found by the overlap tests even before it has art of its own.
#include "engine/instance.h"

#include <string_view>

namespace hvx {

void dress_kind(Instance& inst, std::string_view kind, std::string_view fallback_mask);

} // namespace hvx

#pragma once
// The render passes that the overlay layers call. Not built yet: each draws
// nothing. The route map is render/roadmap.h's.
#include "engine/world.h"
#include "render/roadmap.h"

namespace hvx {

class TopCont;

// Fills the layer's darkness mask `dark` for this frame.
void scrDarkness(TopCont& top);
// The bloom halos over the actors.
void scrDrawBloom(World& world);

} // namespace hvx

#pragma once
// The render passes and the route map that the overlay layers and the
// pause screen call. Not built yet: each draws nothing.
#include "engine/world.h"

namespace hvx {

class GameCont;
class TopCont;

// Fills the layer's darkness mask `dark` for this frame.
void scrDarkness(TopCont& top);
// The bloom halos over the actors.
void scrDrawBloom(World& world);
// The route map of `run` at (x, y): its first `count` waypoints.
void scrDrawRoadmap(World& world, double x, double y, double count, const GameCont& run);

} // namespace hvx

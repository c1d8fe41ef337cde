#pragma once
// The render passes that the level's layers call: the shadow layer (refilled
// by the camera controller, composited under the actors), the bloom halos
// (drawn by the wall-top layer) and the darkness mask (filled and composited
// by the top layer). The route map is render/roadmap.h's.
#include "engine/world.h"
#include "render/roadmap.h"

namespace hvx {

class BackCont;
class TopCont;

// Refills the controller's shadow layer `shad` for this frame.
void scrShadows(BackCont& back);
// Fills the layer's darkness mask `dark` for this frame.
void scrDarkness(TopCont& top);
// The bloom halos over the actors.
void scrDrawBloom(World& world);

// The surface a layer field names, or -1 when it names none (the view's own
// number, -1, is never a layer).
int layer_of(const World& world, double field);
// The surface in `field` if it exists at the view's size, else a new one
// (the old one freed): -1 without a renderer or when none can be made.
int view_layer(World& world, double& field);

} // namespace hvx

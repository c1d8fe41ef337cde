#pragma once
// Drawing of the touch controls over the game in the screen overlay.
#include "engine/instance.h"

namespace hvx {

class World;

// Draws every touch control there is. `player` is the local Player, or
// noone in the layout editor (which shows sample weapons instead); `scale`
// is the controls' size option, 0 to 1.
void scrDrawMobileControls(World& world, InstId player, double scale);
// At the size the options hold.
void scrDrawMobileControls(World& world, InstId player);

} // namespace hvx

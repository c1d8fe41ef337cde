#include "engine/instance.h"

namespace hvx {

// The renderer draws the sprite; without one there is nothing to do.
void Instance::draw_self() {}

} // namespace hvx

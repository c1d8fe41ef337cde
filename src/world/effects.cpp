#include "world/effects.h"

#include "run/depths.h"

namespace hvx {

HVX_REGISTER(Corpse)

void Corpse::create() {
    depth = depth::corpse;
    image_speed = 0;
}

} // namespace hvx

#include "player/hitme.h"

#include "core/utils.h"

namespace hvx {

HVX_REGISTER(hitme)

void hitme::create() {
    spr_shadow = sprite_named(world(), "sprShadow");
    spr_shadow_x = spr_shadow_y = 0;
    inframes = 0;
}

} // namespace hvx

#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

// The sprite at the instance's frame, position, scale, angle, blend and
// alpha; the renderer's world pass takes the camera off.
void Instance::draw_self() {
    Renderer* r = world().renderer;
    if (!r || !(sprite_index >= 0 && sprite_index < 2147483647.0)) return;
    r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, image_xscale, image_yscale, image_angle,
                       colour_from(image_blend), image_alpha);
}

} // namespace hvx

/*
 * Places a still sprite with a little random scatter, then draws it as an additive glow. The
 * scatter, up to 16 px on each axis, is left out in the vault.
 */
#include "world/light_beam.h"

#include "core/areas.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "run/depths.h"
#include "world/looks.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
constexpr char kNoMask[] = "";
}

HVX_REGISTER(LightBeam)

void LightBeam::create() {
    World& w = world();
    dress_kind(*this, object_type().name, kNoMask);
    image_speed = 0;
    depth = depth::light_beam;
    if (!run_area_is(w, area::vault)) {
        x += w.rand.random_range(-16, 16);
        y += w.rand.random_range(-16, 16);
    }
}

void LightBeam::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    // Written as a negated test so that a NaN index is refused along with negative ones.
    if (!r || !(sprite_index >= 0)) return;
    const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
    // Full at the view's centre, 0.5 at 100 px, 0 at 200 px and negative beyond.
    const double alpha = 1 - point_distance(x, y, cx, cy) / 200;
    const BlendMode was = r->draw_get_blend_mode();
    r->draw_set_blend_mode(BlendMode::Add);
    r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, 2 * image_xscale, image_yscale, 45,
                       colour_from(image_blend), alpha);
    r->draw_set_blend_mode(was);
}

} // namespace hvx

/*
 * Copies the current frame into a new surface, tints the shadow surface over it and hands the
 * result to a PauseImage before the world is deactivated. The image must exist first, because its
 * id is what exempts it from the freeze. With no renderer or no surface the world still freezes,
 * and the image carries -1.
 */
#include "render/frame_hooks.h"

#include "coop/coop_kinds.h"
#include "core/uber_cont.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "frontend/pause_button.h"
#include "render/back_cont.h"
#include "render/pen.h"

namespace hvx {

namespace {
constexpr double kShadowAlpha = 0.3;
} // namespace

void scrGameFreeze(World& w) {
    Renderer* r = w.renderer;
    int surf = -1;
    if (r) {
        surf = r->surface_create_view();
        if (surf >= 0) {
            r->surface_set_target(surf);
            r->draw_surface(-1, 0, 0);
            if (const BackCont* back = w.first<BackCont>(); back && back->shad >= 0) {
                r->draw_set_blend_mode(BlendMode::Add);
                // Fog turns the shadow surface into one flat colour, which is then added at 0.3
                // strength; both states are put back before the target is released.
                r->draw_set_fog(true, colour_from(back->shadow_color));
                r->draw_surface_ext(Pen::spr(back->shad), 0, 0, 1, 1, 0, c_white, kShadowAlpha);
                r->draw_set_fog(false, c_black);
                r->draw_set_blend_mode(BlendMode::Normal);
            }
            r->surface_reset_target();
        }
    }
    PauseImage* img = w.create<PauseImage>(w.view_x, w.view_y);
    img->surf = surf;
    // The picture itself stays awake: it is what lets the world go again.
    w.deactivate_all_except_types({&CoopController::static_type(), &UberCont::static_type()}, {img->id});
}

void screen_init() {}
void screen_begin() {}

void screen_end(BackCont& caller) {
    Renderer* r = caller.world().renderer;
    if (!r || caller.screen < 0) return;
    // The target stays set on return, so the caller has to reset it.
    r->surface_set_target(Pen::spr(caller.screen));
}

} // namespace hvx

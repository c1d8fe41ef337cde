/*
 * Looks up the controller and spreads one computed view size to the world, `load` and the
 * controller's own fields.
 */
#include "core/uber_cont.h"

#include "core/game.h"
#include "core/view_size.h"
#include "engine/gmath.h"
#include "engine/world.h"

namespace hvx {

UberCont* uber(World& world) { return world.first<UberCont>(); }

void scr_apply_view_size(World& world, bool resize_window) {
    Game& g = game(world);
    const UberCont* uc = uber(world);
    // Before the controller exists, scaling counts as 1 and the resolution option as on.
    const ViewSize v = scrSetViewSize(g.platform.display_w, g.platform.display_h, uc ? uc->opt_scaling : 1,
                                      uc ? uc->opt_resolution != 0 : true, resize_window);
    apply_view_size(world, v);
    g.load.set_view(v);
    if (UberCont* u = uber(world)) {
        u->ideal_width = v.width;
        u->ideal_height = v.height;
    }
}

} // namespace hvx

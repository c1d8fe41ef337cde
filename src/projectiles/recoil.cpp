/*
 * Turns a shot's recoil into kick and shake on the BackCont instances, and into a casing on the
 * floor.
 */
#include "projectiles/recoil.h"

#include "core/uber_cont.h"
#include "engine/gmath.h"
#include "render/back_cont.h"
#include "world/effect_kinds.h"

namespace hvx {

double opt_shake(World& w) {
    const UberCont* uc = uber(w);
    return uc ? uc->opt_shake : 1;
}

void view_push(World& w, double dir, double amount) {
    const double k = opt_shake(w);
    w.with<BackCont>([&](BackCont& b) {
        b.viewx2 += lengthdir_x(amount, dir) * k;
        b.viewy2 += lengthdir_y(amount, dir) * k;
    });
}

// Left unscaled because BackCont::follow multiplies by the option; scaling here too would apply it
// twice.
void view_shake(World& w, double amount) { BackCont::add_shake(w, amount); }

Instance* eject_shell(World& w, double x, double y, double dir, double speed) {
    Instance* s = w.create<Shell>(x, y);
    s->motion_add(dir, speed);
    return s;
}

} // namespace hvx

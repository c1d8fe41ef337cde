#include "projectiles/projectile.h"

namespace hvx {

HVX_REGISTER(projectile)

void projectile::create() {
    hit_id = -1;
    creator = noone;
}

} // namespace hvx

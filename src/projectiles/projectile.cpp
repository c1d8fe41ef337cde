#include "projectiles/projectile.h"

namespace hvx {

HVX_REGISTER(projectile, Instance)

void projectile::create() {
    hit_id = -1;
    creator = noone;
}

} // namespace hvx

#pragma once
// The enemies' shots.
#include "projectiles/projectile.h"

namespace hvx {

HVX_KIND(EnemyBullet1, projectile)

HVX_KIND(EnemyBullet2, EnemyBullet1)

} // namespace hvx

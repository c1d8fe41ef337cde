#pragma once
// The enemies' shots.
#include "projectiles/projectile.h"

namespace hvx {

class EnemyBullet1 : public projectile {
    HVX_OBJECT(EnemyBullet1, projectile)
};

class EnemyBullet2 : public EnemyBullet1 {
    HVX_OBJECT(EnemyBullet2, EnemyBullet1)
};

} // namespace hvx

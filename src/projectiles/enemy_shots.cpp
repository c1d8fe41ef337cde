#include "projectiles/enemy_shots.h"

namespace hvx {

HVX_REGISTER(EnemyBullet1, projectile)
HVX_REGISTER(EnemyBullet2, EnemyBullet1)

} // namespace hvx

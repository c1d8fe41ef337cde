#include "projectiles/enemy_shots.h"

namespace hvx {

HVX_REGISTER(EnemyBullet1)
HVX_REGISTER(EnemyBullet2)

} // namespace hvx

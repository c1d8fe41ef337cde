#pragma once
// The firing blocks of one ammunition family each, run by scrFire after the
// shared bookkeeping. Each returns false for an id that is not its own.
#include "weapons/weapon_ids.h"

namespace hvx {

class Player;

bool fire_bullet_block(Player& p, WeaponId id);

} // namespace hvx

#pragma once
// The firing blocks of one ammunition family each, run by scrFire after the
// shared bookkeeping. Each returns false for an id that is not its own.
#include "weapons/weapon_ids.h"

namespace hvx {

class Player;

bool fire_melee_block(Player& p, WeaponId id); // with the energy blades
bool fire_bullet_block(Player& p, WeaponId id);
bool fire_shell_block(Player& p, WeaponId id);
bool fire_bolt_block(Player& p, WeaponId id);
bool fire_explosive_block(Player& p, WeaponId id);
bool fire_energy_block(Player& p, WeaponId id);

} // namespace hvx

#pragma once
// Shots that other subsystems create before their own kinds are built.
#include "projectiles/projectile.h"

namespace hvx {

HVX_KIND(ToxicGas, projectile) // spares FROG
HVX_KIND(TrapFire, projectile) // the fire trap's and the hunter's flames
HVX_KIND(PopoNade, projectile) // the police grenade; horror bullets pass it

} // namespace hvx

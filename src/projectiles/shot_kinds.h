#pragma once
// Shots that other subsystems create before their own kinds are built.
#include "projectiles/projectile.h"

namespace hvx {

HVX_KIND(ToxicGas, projectile)    // spares FROG
HVX_KIND(TrapFire, projectile)    // the fire trap's and the hunter's flames
HVX_KIND(AllyBullet, projectile)  // allies', the spin attack's, the water mine's
HVX_KIND(HorrorBullet, projectile) // HORROR's beam

} // namespace hvx

#pragma once
// Shots that other subsystems create before their own kinds are built.
#include "projectiles/projectile.h"

namespace hvx {

HVX_KIND(ToxicGas, projectile) // spares FROG
HVX_KIND(TrapFire, projectile) // the fire trap's and the hunter's flames
HVX_KIND(PopoNade, projectile) // the police grenade; horror bullets pass it

// SHARP TEETHS' bite on one enemy: `damage` is what it takes.
class SharpTeeth : public projectile {
    HVX_OBJECT(SharpTeeth, projectile)
public:
    InstId target = noone;
};

// The burst spawners of the flame and dragon-breath streams; their sound
// holders only test whether one exists.
HVX_KIND(FlameBurst, Instance)
HVX_KIND(DragonBurst, Instance)

} // namespace hvx

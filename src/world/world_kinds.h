#pragma once
// Drops and effects that other code makes or removes before their own work
// builds them. Thin: their motion, pickup and looks come with the drops work.
#include "engine/instance.h"
#include "world/effects.h"

namespace hvx {

// Pickups: one rad, health, ammunition.
HVX_KIND(Rad, Instance)
HVX_KIND(BigRad, Instance)
HVX_KIND(HPPickup, Instance)
HVX_KIND(AmmoPickup, Instance)

// Particles the particles option removes every step.
HVX_KIND(Dust, Instance)
HVX_KIND(Drip, Instance)
HVX_KIND(RainSplash, Instance)

// A flying corpse; it settles into a lying one.
HVX_KIND(CorpseActive, Corpse)

// The crib's host, seated beside its couch.
HVX_KIND(YungCuz, Instance)

} // namespace hvx

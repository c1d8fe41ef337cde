#pragma once
// Drops and effects that other code makes or removes before their own work
// builds them. Thin: their motion, pickup and looks come with the drops work.
#include "engine/instance.h"
#include "world/effects.h"

namespace hvx {

// Pickups: one rad, health, ammunition.
class Rad : public Instance {
    HVX_OBJECT(Rad, Instance)
};
class HPPickup : public Instance {
    HVX_OBJECT(HPPickup, Instance)
};
class AmmoPickup : public Instance {
    HVX_OBJECT(AmmoPickup, Instance)
};

// Particles the particles option removes every step.
class Dust : public Instance {
    HVX_OBJECT(Dust, Instance)
};
class Drip : public Instance {
    HVX_OBJECT(Drip, Instance)
};
class RainSplash : public Instance {
    HVX_OBJECT(RainSplash, Instance)
};

// A flying corpse; it settles into a lying one.
class CorpseActive : public Corpse {
    HVX_OBJECT(CorpseActive, Corpse)
};

// The crib's host, seated beside its couch.
class YungCuz : public Instance {
    HVX_OBJECT(YungCuz, Instance)
};

} // namespace hvx

#pragma once
// Player-side kinds that other code makes or moves before their own work
// builds them: the crown companion, REBEL's allies, and the ability objects
// the step tests or makes.
#include "enemies/enemy.h"
#include "player/hitme.h"

namespace hvx {

// The crown companion that follows the players across levels.
class Crown : public Instance {
    HVX_OBJECT(Crown, Instance)
  public:
    double crown = 1;  // the CrownId it shows
    double is_new = 0; // just won or chosen: the next level calls the police to it
    double spr_idle = -1, spr_walk = -1;
};

// VIZ OZI's spin: `ammo` volleys around its creator.
class DogSpinAttack : public Instance {
    HVX_OBJECT(DogSpinAttack, Instance)
  public:
    double team = 2, ammo = 0;
    InstId creator = noone;
};
// The crown choice of the level-up screen; while one exists the camera holds.
HVX_KIND(CrownIcon, Instance)
// The vault's crown pedestal; a boss cleared beside it plays the vault jingle.
HVX_KIND(CrownPed, Instance)
// VIZ OZI's homing missile: enemy-made but on the player's side.
HVX_KIND(BigDogMissile, enemy)

class Ally : public hitme {
    HVX_OBJECT(Ally, hitme)
  public:
    InstId creator = noone; // the Player it follows
};

// PLANT's snare, and the sapling a kill inside it grows with its KILLER ultra.
HVX_KIND(Tangle, Instance)
HVX_KIND(Sapling, Instance)

// CRYSTAL's shield; while it is up (not showing `spr_disappear`) its
// creator does not fire.
class CrystalShield : public Instance {
    HVX_OBJECT(CrystalShield, Instance)
  public:
    InstId creator = noone;
    double spr_disappear = -1;
};

// The ghost a MELTING on the touch ability's permanent mode leaves.
HVX_KIND(MeltGhost, Instance)

// The GAMMA GUTS aura; one in the world, following `owner`.
class GammaGuts : public Instance {
    HVX_OBJECT(GammaGuts, Instance)
  public:
    InstId owner = noone;
};

} // namespace hvx

#pragma once
// Player-side kinds that other code makes or moves before their own work
// builds them: the downed co-op player, the crown companion, REBEL's allies.
#include "player/hitme.h"

namespace hvx {

// A downed co-op player; no query for Player finds it.
HVX_KIND(Revive, hitme)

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

class Ally : public hitme {
    HVX_OBJECT(Ally, hitme)
  public:
    InstId creator = noone; // the Player it follows
};

// PLANT's snare, and the sapling a kill inside it grows with its KILLER ultra.
HVX_KIND(Tangle, Instance)
HVX_KIND(Sapling, Instance)

} // namespace hvx

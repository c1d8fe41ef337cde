#pragma once
// Blasts: they hurt by team like shots but are no projectiles, so arcs and
// shields never act on them. Whatever reacts to an `Explosion` reacts to
// every member of its family. Thin until the blasts are built.
#include "projectiles/projectile.h"

namespace hvx {

class Explosion : public Instance {
    HVX_OBJECT(Explosion, Instance)
public:
    double hit_id = -1;
    TeamId team = team::all;
    double dmg = 0;
};
HVX_KIND(SmallExplosion, Explosion)
HVX_KIND(GreenExplosion, Explosion)
HVX_KIND(PopoExplosion, Explosion)

// The melting character's blast, outside the family.
class MeatExplosion : public Instance {
    HVX_OBJECT(MeatExplosion, Instance)
public:
    double hit_id = -1;
    TeamId team = team::players;
    double dmg = 0;
};

} // namespace hvx

#pragma once
// The damageable base of players, enemies, props, allies and rad canisters:
// a shadow, invulnerability frames, a sprite set, sounds and an index. The
// damage rules are each hurting kind's own.
#include "engine/instance.h"

namespace hvx {

class hitme : public Instance {
    HVX_OBJECT(hitme, Instance)
public:
  // A child sets its own fields first, then runs this, which always resets
  // the shadow and `inframes`. The sprites and `index` start at -1, so what
  // a child left alone reads "none".
  void create() override;

  double hp = 0, max_hp = 0, team = 0, size = 1;
  double inframes = 0, last_hit = -1, raddrop = 0, corpse = 1;
  double spr_idle = -1, spr_walk = -1, spr_hurt = -1, spr_dead = -1, spr_chrg = -1, spr_fire = -1;
  double spr_shadow = -1, spr_shadow_x = 0, spr_shadow_y = 0;
  double snd_hurt = -1, snd_dead = -1;
  double index = -1; // player number of a Player, co-op number of an enemy
};

} // namespace hvx

#pragma once
// The base of every shot: bullets, pellets, bolts, arcs, grenades, beams
// and flames. Each kind handles its own hits.
#include "engine/instance.h"

namespace hvx {

using TeamId = double;
namespace team {
inline constexpr TeamId all = -1; // hurts every side
inline constexpr TeamId neutral = 0;
inline constexpr TeamId enemies = 1;
inline constexpr TeamId players = 2;
inline constexpr TeamId police = 3;
} // namespace team

// What melee arcs and shields do with a shot of another team.
using ProjectileKind = double;
namespace projectile_kind {
inline constexpr ProjectileKind untouched = 0; // arcs, beams, lightning, young gas
inline constexpr ProjectileKind deflected = 1; // taken over or turned back
inline constexpr ProjectileKind destroyed = 2; // destroyed by arcs and shields
} // namespace projectile_kind

class projectile : public Instance {
    HVX_OBJECT(projectile, Instance)
public:
    void create() override;

    double hit_id = -1; // the sprite that names the shot as a player's killer
    TeamId team = team::neutral;
    ProjectileKind typ = projectile_kind::untouched;
    InstId creator = noone;
    double dmg = 0, damage = 0;
};

} // namespace hvx

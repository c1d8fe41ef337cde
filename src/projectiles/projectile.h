#pragma once
// The base of every shot: bullets, pellets, bolts, arcs, grenades, beams
// and flames. There is no shared damage routine: each kind combines the
// blocks below (tests, hit record, knock-back, wall rules) in its own order.
#include "engine/instance.h"
#include "player/ids.h"

#include <string_view>

namespace hvx {

class hitme;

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

    // ---- Tests before a hit.
    bool other_side(const hitme& t) const;
    // The side test and the alive test of the shots that die on a hit.
    bool may_hurt(const hitme& t) const;
    // A Player whose invulnerability frames run: enemy shots fly on.
    static bool player_passes(const hitme& t);
    // A Player showing its hurt sprite takes no damage from enemy bullets.
    static bool shows_hurt(const hitme& t);
    // The mark many kinds make first: another side, no inframes, a killer sprite.
    void mark_last_hit(hitme& t) const;

    // ---- The hit record.
    // Health down by `amount`, the hurt sprite from its first frame.
    static void hurt(hitme& t, double amount);
    void hurt_sound(hitme& t);
    // Knock-back forms along the shot's direction, or from the shot (radial).
    void push_plain(hitme& t, double k) const;
    void push_capped(hitme& t, double k) const;
    void push_clamped(hitme& t, double k, double cap = 16) const;
    void push_radial(hitme& t, double k) const;

    // ---- Endings and looks.
    // Destroyed on a wall with a puff and the wall sound.
    void wall_death();
    // A flying shot stays on frame 1 (frame 0 is the muzzle frame).
    void frame_hold();
    // EUPHORIA: once, a fifth of the speed goes while a Player exists.
    void euphoria_slow(bool team_counts);
    // A one-shot spark of kind T at the shot, in the named sprite if given.
    template <class T> Instance* spark(std::string_view sprite = {}) { return make_spark(T::static_type(), sprite); }

private:
    Instance* make_spark(const TypeInfo& kind, std::string_view sprite);
};

// Whether the run holds the mutation (never outside a run).
bool run_has_skill(World& w, MutationId id);
// Whether the instance wears the named sprite.
bool wears(const Instance& i, std::string_view sprite);
// The named sprite's number, or -1.
double sprite_of(const World& w, std::string_view sprite);

} // namespace hvx

#pragma once
// The shapes every firing block shares: a gun (sound, casings, shots,
// recoil), a burst spawner and a melee swing, each driven by a table row.
#include "render/snd.h"
#include "weapons/weapon_ids.h"

#include <array>
#include <cstdint>

namespace hvx {

class Player;
class Instance;
class projectile;
struct TypeInfo;

// A row's object type.
template <class T> inline constexpr const TypeInfo& (*kind)() = &T::static_type;

enum class Casings : std::uint8_t { before, after, after_each };

// One direct-fire gun. Spreads are ±`spread` about `lean`, fixed offsets
// exact; both are scaled by the firer's accuracy unless `raw_fixed` keeps
// the offsets unscaled. A speed range is [lo, hi); 0 to 0 gives no motion.
struct GunRow {
    WeaponId id;
    SoundId snd;
    bool big_sound; // through the big gun sound
    int casings;
    double casing_spread, casing_lo, casing_hi;
    Casings when;
    const TypeInfo& (*shot)();
    int count;
    std::array<double, 14> fixed;
    double spread, spd_lo, spd_hi;
    bool with_creator, with_angle;
    double back, push, shake, kick;
    bool post = false;             // recoil through weapon_post, the option applied at once
    SoundId snd_brain = -1;        // played instead with LASER BRAIN
    double lean = 0;               // the centre of the spread off the aim
    bool raw_fixed = false;        // fixed offsets not scaled by accuracy
    double extra_count = 0;        // plus a draw below this, cut down
    double pitch = 0.2;            // the gun sound's pitch range
    // Fields of the row's own, once the shot has its motion, team and creator.
    void (*setup)(Player&, projectile&, double dir) = nullptr;
};

void fire_gun(Player& p, const GunRow& r);

// A burst spawner: created at the firer with its creator,
// team, ticks and period; its first tick at once, or after `delay` frames.
struct SpawnerRow {
    WeaponId id;
    SoundId snd; // played by the block itself; -1 none
    const TypeInfo& (*spawner)();
    double ammo, time;
    double delay = 0; // 0: the first tick leaves with the trigger
};

Instance* fire_spawner(Player& p, const SpawnerRow& r);

class ProjectileBurst;
// The generic spawner of three `proj` shots with sound `snd`, its first 3
// frames after the trigger; it keeps its own default period.
ProjectileBurst& fire_projectile_burst(Player& p, const TypeInfo& proj, SoundId snd);

// One melee swing: its arcs `reach` px ahead with LONG ARMS (0 without) at
// `speed` plus the `longarms` bonus; `dmg` 0 leaves the arc's own damage.
struct MeleeRow {
    WeaponId id;
    SoundId snd, snd_brain; // brain -1: one sound
    const TypeInfo& (*arc)();
    double reach, speed, dmg;
    double lunge, fwd, shake, kick;
    double stab = 0;           // ± spread of the arc's direction
    const char* sprite = nullptr;
    // Three-arc swings: the side arcs `side_reach` ahead at ±60 (times
    // accuracy) and speed `side_speed`.
    bool three = false;
    double side_reach = 0, side_speed = 0;
    double longarms = 2;       // the bonus with LONG ARMS
    bool with_creator = true;
    int dusts = 1;
    // Fields of the row's own on each arc.
    void (*setup)(Player&, projectile&) = nullptr;
};

void swing(Player& p, const MeleeRow& r);

// The row of `id` in `rows`, or nullptr.
template <class Row, std::size_t N> const Row* row_of(const Row (&rows)[N], WeaponId id) {
    for (const Row& r : rows)
        if (r.id == id) return &r;
    return nullptr;
}

} // namespace hvx

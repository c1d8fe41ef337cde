// The bullet weapons: revolvers, machineguns, the burst rifles, the SMART
// GUN, the bouncer guns, the FROG PISTOLs and the DOG SPIN ATTACK.
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/player_kinds.h"
#include "projectiles/bullets.h"
#include "projectiles/bursts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "weapons/fire.h"
#include "weapons/fire_blocks.h"
#include "weapons/weapon_names.h"

#include <array>
#include <cstdint>

namespace hvx {
namespace {

// When shells leave relative to the shots. Shells and shots draw from the same random source, so
// changing this for a gun also changes which random numbers its shots get.
enum class Casings : std::uint8_t { before, after, after_each };

// One direct-fire gun. Spreads are ±, fixed offsets exact; both are scaled
// by the firer's accuracy. A speed range is [lo, hi).
struct GunRow {
    WeaponId id;
    SoundId snd;
    bool big_sound; // through the big gun sound
    // Not read for after_each, which ejects one shell per shot, so there the number of shells
    // follows count.
    int casings;
    double casing_spread, casing_lo, casing_hi;
    Casings when;
    // The type's accessor rather than an object. It must name a type derived from projectile, as
    // fire_gun casts the new instance without a check.
    const TypeInfo& (*shot)();
    int count;
    // Offset in degrees of each shot, by shot index; entries left out are 0. The array has 7
    // places, so count must not exceed 7.
    std::array<double, 7> fixed;
    double spread, spd_lo, spd_hi;
    bool with_creator, with_angle;
    // back moves the player away from the aim, push and shake act on the view, and kick becomes
    // the player's wkick. With post set, back is not used.
    double back, push, shake, kick;
    bool post; // recoil through weapon_post, the option applied at once
};

constexpr Casings B = Casings::before;

// clang-format off
constexpr GunRow kGuns[] = {
    // id                          snd   big  n  ±h  lo hi  when              shot                        n  fixed                 spread lo  hi  creator angle back push shake kick post
    {weapon::revolver,             147,  false, 1, 25, 2, 4, B,                &Bullet1::static_type,       1, {},                    4,  16, 16, true,  true,  0,   6,  4, 2, false},
    {weapon::triple_machinegun,    1000, false, 3, 35, 2, 4, B,                &Bullet1::static_type,       3, {0, 15, -15},          3,  16, 16, true,  true,  0,   8,  4, 6, false},
    {weapon::machinegun,           131,  false, 1, 25, 2, 4, B,                &Bullet1::static_type,       1, {},                    6,  16, 16, true,  true,  0,   6,  3, 2, false},
    {weapon::minigun,              180,  false, 1, 40, 3, 5, B,                &Bullet1::static_type,       1, {},                    13, 16, 16, true,  true,  0.6, 7,  4, 4, false},
    {weapon::smg,                  147,  false, 1, 30, 2, 4, B,                &Bullet1::static_type,       1, {},                    16, 16, 16, true,  true,  0,   6,  3, 2, false},
    {weapon::golden_revolver,      523,  false, 1, 25, 2, 4, B,                &Bullet1::static_type,       1, {},                    4,  16, 16, true,  true,  0,   8,  5, 4, false},
    {weapon::golden_machinegun,    101,  false, 1, 25, 2, 4, B,                &Bullet1::static_type,       1, {},                    4,  16, 16, true,  true,  0,   8,  4, 4, false},
    {weapon::quadruple_machinegun, 1000, false, 4, 35, 4, 7, B,                &Bullet1::static_type,       4, {6, -6, 18, -18},      3,  16, 16, true,  true,  0,   10, 6, 8, false},
    {weapon::rusty_revolver,       605,  false, 1, 25, 2, 4, B,                &Bullet1::static_type,       1, {},                    0,  16, 16, true,  true,  0,   8,  5, 4, false},
    {weapon::smart_gun,            1008, false, 1, 25, 2, 4, B,                &Bullet1::static_type,       1, {},                    2,  16, 16, true,  true,  0,   6,  4, 4, false},
    {weapon::pop_gun,              1047, false, 1, 40, 3, 5, Casings::after,   &Bullet2::static_type,       1, {},                    4,  16, 16, false, false, 0,   0,  2, 4, true},
    {weapon::double_minigun,       180,  true,  2, 40, 3, 5, Casings::after_each, &Bullet1::static_type,    2, {},                    20, 16, 16, false, true,  1,   0,  0, 4, false},
    {weapon::ultra_revolver,       50,   false, 1, 25, 2, 4, B,                &UltraBullet::static_type,   1, {},                    4,  18, 18, true,  true,  0,   6,  4, 2, false},
    {weapon::heavy_revolver,       1006, false, 1, 25, 2, 4, B,                &HeavyBullet::static_type,   1, {},                    4,  16, 16, true,  true,  0,   6,  4, 4, false},
    {weapon::heavy_machinegun,     1002, false, 1, 25, 2, 4, B,                &HeavyBullet::static_type,   1, {},                    5,  16, 16, true,  true,  0,   6,  4, 4, false},
    {weapon::bouncer_smg,          724,  false, 0, 0,  0, 0, B,                &BouncerBullet::static_type, 1, {},                    10, 6,  6,  true,  true,  0,   0,  0, 3, false},
    {weapon::bouncer_shotgun,      726,  false, 0, 0,  0, 0, B,                &BouncerBullet::static_type, 7, {-45, -30, -15, 0, 15, 30, 45}, 0, 6, 6, true, true, 0, 0, 0, 6, false},
    {weapon::frog_pistol,          802,  false, 0, 0,  0, 0, B,                &EnemyBullet2::static_type,  3, {},                    6,  10, 14, false, true,  0,   4,  4, 2, false},
    {weapon::golden_frog_pistol,   802,  false, 0, 0,  0, 0, B,                &EnemyBullet2::static_type,  3, {},                    6,  10, 14, false, true,  0,   4,  4, 2, false},
};
// clang-format on

// The rifles that hand their shots to a spawner.
struct SpawnerRow {
    WeaponId id;
    SoundId snd; // played by the block itself; -1 none
    // Must name a type derived from BurstSpawner, for the unchecked cast in fire_spawner.
    const TypeInfo& (*spawner)();
    double ammo, time;
};

constexpr SpawnerRow kSpawners[] = {
    {weapon::assault_rifle, -1, &Burst::static_type, 3, 2},
    {weapon::golden_assault_rifle, -1, &Burst::static_type, 3, 2},
    {weapon::hyper_rifle, 1003, &Burst::static_type, 6, 1},
    {weapon::rogue_rifle, -1, &ROVUBurst::static_type, 2, 2},
    {weapon::heavy_assault_rifle, 72, &HeavyBurst::static_type, 3, 2},
};

constexpr SoundId kSndPopGun = 1047, kSndDogSpin = 218;

// Draws the direction first and the speed second. With right at 1 and an aim of 0, a revolver's
// shell leaves between 75 and 125 degrees (100 ± 25) at a speed of 2 to 4.
void casing(Player& p, const GunRow& r) {
    World& w = p.world();
    const double dir = p.gunangle + 100 * p.right + w.rand.random_range(-r.casing_spread, r.casing_spread);
    eject_shell(w, p.x, p.y, dir, w.rand.random_range(r.casing_lo, r.casing_hi));
}

// Fires one row in a fixed order: sound, shells, shots, recoil. Each random draw moves the shared
// source on, so reordering the steps changes the outcome for the same seed.
void fire_gun(Player& p, const GunRow& r) {
    World& w = p.world();
    if (r.big_sound) snd_play_gun_big(w, r.snd);
    else snd_play_gun(w, r.snd);
    if (r.when == Casings::before)
        for (int i = 0; i < r.casings; ++i) casing(p, r);
    for (int i = 0; i < r.count; ++i) {
        // A spread of 0 draws no random number at all, as for the rusty revolver.
        const double spread = r.spread > 0 ? w.rand.random_range(-r.spread, r.spread) : 0;
        // Accuracy scales the fixed offset and the random part together. The triple machinegun
        // aimed at 90 with accuracy 1 fires around 90, 105 and 75, each ± 3; with accuracy 2 the
        // outer shots go to 120 and 60, each ± 6.
        const double dir = p.gunangle + (r.fixed[static_cast<std::size_t>(i)] + spread) * p.accuracy;
        // Equal bounds give that exact speed without a draw; the frog pistols draw a new speed
        // from 10 to 14 for each shot.
        const double spd = r.spd_lo == r.spd_hi ? r.spd_lo : w.rand.random_range(r.spd_lo, r.spd_hi);
        auto* s = static_cast<projectile*>(w.create_instance(r.shot(), p.x, p.y));
        s->motion_add(dir, spd);
        if (r.with_angle) s->image_angle = dir;
        s->team = p.team;
        if (r.with_creator) s->creator = p.id;
        if (r.when == Casings::after_each) casing(p, r);
    }
    if (r.when == Casings::after)
        for (int i = 0; i < r.casings; ++i) casing(p, r);
    // weapon_post takes over push, shake and kick here, and the early return keeps them from being
    // applied a second time below.
    if (r.post) {
        weapon_post(p, p.gunangle, r.push, r.shake, r.kick);
        return;
    }
    if (r.back > 0) p.motion_add(p.gunangle + 180, r.back);
    if (r.push > 0) view_push(w, p.gunangle + 180, r.push);
    if (r.shake > 0) view_shake(w, r.shake);
    // Assigned, not added, so a second shot replaces the kick left from the one before.
    p.wkick = r.kick;
}

// SMART GUN: the aim turns to the nearest enemy, walls or not, until the
// player's step aims again.
void smart_aim(Player& p) {
    // With no enemy in the world the aim stays as it was. Otherwise gunangle itself changes, so
    // the shell, the shot and the view push all follow the new aim.
    if (const Instance* e = p.world().nearest<enemy>(p.x, p.y)) p.gunangle = point_direction(p.x, p.y, e->x, e->y);
}

// The spawner gets its owner, team, ammo and time before alarm(0) is called, because that call
// already runs with them. Recoil is not set here.
void fire_spawner(Player& p, const SpawnerRow& r) {
    World& w = p.world();
    if (r.snd >= 0) snd_play_gun(w, r.snd);
    auto* b = static_cast<BurstSpawner*>(w.create_instance(r.spawner(), p.x, p.y));
    b->creator = p.id;
    b->team = p.team;
    b->ammo = r.ammo;
    b->time = r.time;
    b->alarm(0); // the first volley leaves with the trigger
}

// Unlike fire_spawner, this doesn't call alarm(0) or play a sound: it hands the projectile type
// and the sound to the burst and sets only the kick itself.
void fire_pop_rifle(Player& p) {
    auto* b = p.world().create<ProjectileBurst>(p.x, p.y);
    b->creator = p.id;
    b->team = p.team;
    b->ammo = 3;
    b->time = 2;
    b->proj = &Bullet2::static_type();
    b->snd = kSndPopGun;
    p.wkick = 4;
}

// The attack instance gets its team, owner and ammo after creation, so its create() can't rely on
// them. No recoil is applied.
void fire_dog_spin(Player& p) {
    World& w = p.world();
    auto* d = w.create<DogSpinAttack>(p.x, p.y);
    d->team = p.team;
    d->creator = p.id;
    d->ammo = 15;
    snd_play(w, kSndDogSpin);
}

} // namespace

// Looks in the gun table, then the spawner table, then at the two weapons with a function of their
// own. The first match fires and ends the search, so an id listed twice would use only its first
// entry. False means nothing was fired or changed.
bool fire_bullet_block(Player& p, WeaponId id) {
    for (const GunRow& r : kGuns) {
        if (r.id != id) continue;
        // Its sound has no direction, so the re-aim may come first.
        if (id == weapon::smart_gun) smart_aim(p);
        fire_gun(p, r);
        return true;
    }
    for (const SpawnerRow& r : kSpawners) {
        if (r.id != id) continue;
        fire_spawner(p, r);
        return true;
    }
    if (id == weapon::pop_rifle) fire_pop_rifle(p);
    else if (id == weapon::dog_spin_attack) fire_dog_spin(p);
    else return false;
    return true;
}

} // namespace hvx

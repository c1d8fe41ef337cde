// The bullet weapons: revolvers, machineguns, the burst rifles, the SMART
// GUN, the bouncer guns, the FROG PISTOLs and the DOG SPIN ATTACK.
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "player/allies.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/pellets.h"
#include "projectiles/bursts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "weapons/fire.h"
#include "weapons/fire_blocks.h"
#include "weapons/gun_block.h"
#include "weapons/sentry_gun.h"
#include "weapons/weapon_names.h"

#include <array>
#include <cstdint>

namespace hvx {
namespace {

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
    {weapon::incinerator,          1067, false, 0, 0,  0, 0, B,                &FlameShell::static_type,    3, {-10, 0, 10},          6,  16, 16, true,  true,  0,   3,  3, 5, false},
};
// clang-format on

// The rifles that hand their shots to a spawner.
constexpr SpawnerRow kSpawners[] = {
    {weapon::assault_rifle, -1, &Burst::static_type, 3, 2},
    {weapon::golden_assault_rifle, -1, &Burst::static_type, 3, 2},
    {weapon::hyper_rifle, 1003, &Burst::static_type, 6, 1},
    {weapon::rogue_rifle, -1, &ROVUBurst::static_type, 2, 2},
    {weapon::heavy_assault_rifle, 72, &HeavyBurst::static_type, 3, 2},
};

constexpr SoundId kSndPopGun = 1047, kSndDogSpin = 218, kSndSentry = 149;

// SMART GUN: the aim turns to the nearest enemy, walls or not, until the
// player's step aims again.
void smart_aim(Player& p) {
    if (const Instance* e = p.world().nearest<enemy>(p.x, p.y)) p.gunangle = point_direction(p.x, p.y, e->x, e->y);
}

void fire_pop_rifle(Player& p) {
    fire_projectile_burst(p, Bullet2::static_type(), kSndPopGun).time = 2;
    p.wkick = 4;
}

// Thrown along the aim, it slides to a stop and fights on its own.
void fire_sentry(Player& p) {
    World& w = p.world();
    snd_play_gun(w, kSndSentry);
    auto* s = w.create<SentryGun>(p.x, p.y);
    s->team = p.team;
    s->creator = p.id;
    s->image_angle = 0;
    s->motion_add(p.gunangle, 6);
    view_push(w, p.gunangle + 180, 5);
    p.wkick = -10;
}

void fire_dog_spin(Player& p) {
    World& w = p.world();
    auto* d = w.create<DogSpinAttack>(p.x, p.y);
    d->team = p.team;
    d->creator = p.id;
    d->ammo = 15;
    snd_play(w, kSndDogSpin);
}

} // namespace

bool fire_bullet_block(Player& p, WeaponId id) {
    if (const GunRow* r = row_of(kGuns, id)) {
        // Its sound has no direction, so the re-aim may come first.
        if (id == weapon::smart_gun) smart_aim(p);
        fire_gun(p, *r);
        return true;
    }
    if (const SpawnerRow* r = row_of(kSpawners, id)) {
        fire_spawner(p, *r);
        return true;
    }
    if (id == weapon::sentry_gun) fire_sentry(p);
    else if (id == weapon::pop_rifle) fire_pop_rifle(p);
    else if (id == weapon::dog_spin_attack) fire_dog_spin(p);
    else return false;
    return true;
}

} // namespace hvx

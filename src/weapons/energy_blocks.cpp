// The energy weapons: lasers, plasma, lightning, the charged cannons, the
// DEVASTATOR and the GUN GUN. Nearly all sound otherwise with LASER BRAIN.
#include "player/player.h"
#include "projectiles/beams.h"
#include "projectiles/bursts.h"
#include "projectiles/lightning.h"
#include "projectiles/plasma.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "weapons/fire_blocks.h"
#include "weapons/gun_block.h"
#include "weapons/weapon_choice.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/fx.h"

namespace hvx {
namespace {

constexpr Casings B = Casings::before;

// A beam is traced at once, in the frame of the shot.
void trace_now(Player&, projectile& s, double) { s.alarm(0); }

// A chain of `segments`, laid at once and hidden behind its flash.
void chain(projectile& s, double segments) {
    auto& l = static_cast<LightningShot&>(s);
    l.ammo = segments;
    l.alarm(0);
    l.visible = false;
    World& w = l.world();
    w.create<LightningSpawn>(l.x, l.y)->image_angle = l.image_angle;
}
void chain14(Player&, projectile& s, double) { chain(s, 14); }
void chain30(Player&, projectile& s, double) { chain(s, 30); }
void chain_short(Player& p, projectile& s, double) { chain(s, p.world().rand.random_range(9, 12)); }

// clang-format off
constexpr GunRow kGuns[] = {
    // id                        snd   big    n  ±h lo hi when shot                n  fixed                    spread lo  hi  creator angle  back push shake kick  post  brain  lean
    {weapon::laser_pistol,       195,  false, 0, 0, 0, 0, B, kind<Laser>,        1, {},                      1,   0,  0,  true,  true,  0,   3,  2,  2,  false, 187,  0, false, 0, 0.2, trace_now},
    {weapon::laser_rifle,        195,  false, 0, 0, 0, 0, B, kind<Laser>,        1, {},                      3,   0,  0,  true,  true,  0,   3,  2,  5,  false, 187,  0, false, 0, 0.2, trace_now},
    {weapon::laser_minigun,      195,  false, 0, 0, 0, 0, B, kind<Laser>,        1, {},                      12,  0,  0,  true,  true,  0.6, 5,  2,  8,  false, 187,  0, false, 0, 0.2, trace_now},
    {weapon::plasma_gun,         237,  false, 0, 0, 0, 0, B, kind<PlasmaBall>,   1, {},                      4,   2,  2,  true,  true,  3,   3,  3,  5,  false, 238},
    {weapon::golden_plasma_gun,  237,  false, 0, 0, 0, 0, B, kind<PlasmaBall>,   1, {},                      4,   2,  2,  true,  true,  3,   3,  3,  5,  false, 238},
    {weapon::plasma_cannon,      239,  false, 0, 0, 0, 0, B, kind<PlasmaBig>,    1, {},                      2,   2,  2,  true,  true,  6,   8,  8,  10, false, 243},
    {weapon::golden_laser_pistol, 1054, false, 0, 0, 0, 0, B, kind<Laser>,       1, {},                      0,   0,  0,  true,  true,  0,   6,  4,  4,  false, 785,  0, false, 0, 0.2, trace_now},
    {weapon::lightning_pistol,   879,  false, 0, 0, 0, 0, B, kind<Lightning>,    1, {},                      15,  0,  0,  true,  true,  0,   3,  5,  4,  false, 880,  0, false, 0, 0.2, chain14},
    {weapon::lightning_rifle,    132,  false, 0, 0, 0, 0, B, kind<Lightning>,    1, {},                      3,   0,  0,  true,  true,  0,   6,  8,  8,  false, 461,  0, false, 0, 0.2, chain30},
    // Eight chains from 60 degrees on one side of the aim to 120 on the other.
    {weapon::lightning_shotgun,  870,  false, 0, 0, 0, 0, B, kind<Lightning>,    8, {},                      90,  0,  0,  true,  true,  0,   4,  10, 5,  false, 869,  30, false, 0, 0.2, chain_short},
    {weapon::lightning_smg,      879,  false, 0, 0, 0, 0, B, kind<Lightning>,    1, {},                      7.5, 0,  0,  true,  true,  0,   10, 2,  5,  false, 880,  0, false, 0, 0.2, chain14},
    {weapon::lightning_cannon,   867,  false, 0, 0, 0, 0, B, kind<LightningBall>, 1, {},                     5,   3,  3,  true,  true,  0,   10, 2,  5,  false, 866},
    {weapon::plasma_rifle,       110,  false, 0, 0, 0, 0, B, kind<PlasmaBall>,   1, {},                      5,   2,  2,  true,  true,  3,   3,  3,  5,  false, 22},
    {weapon::ultra_laser_pistol, 1071, false, 0, 0, 0, 0, B, kind<Laser>,        5, {-24, -12, 0, 12, 24},   1,   0,  0,  true,  true,  0,   3,  2,  2,  false, 142,  0, false, 0, 0.2, trace_now},
    {weapon::plasma_minigun,     639,  false, 0, 0, 0, 0, B, kind<PlasmaBall>,   1, {},                      5,   2,  2,  true,  true,  2,   3,  3,  5,  false, 638},
    {weapon::devastator,         862,  false, 0, 0, 0, 0, B, kind<Devastator>,   1, {},                      5,   16, 16, true,  true,  0,   10, 2,  5,  false, 864},
    {weapon::super_plasma_cannon, 83,  true,  0, 0, 0, 0, B, kind<PlasmaHuge>,   1, {},                      2,   2,  2,  true,  true,  6,   8,  8,  10, false, 122,  0, false, 0, 0.7},
};
// clang-format on

constexpr SoundId kSndIon = 195, kSndIonBrain = 187, kSndLaserCannon = 1052, kSndGunGun = 986;

SoundId brain_sound(World& w, SoundId plain, SoundId brain) {
    return run_has_skill(w, mutation::laser_brain) ? brain : plain;
}

// The strikes come from above a second later, where the firer aims then.
void fire_ion_cannon(Player& p) {
    World& w = p.world();
    snd_play_gun(w, brain_sound(w, kSndIon, kSndIonBrain));
    auto* b = w.create<IonBurst>(p.x, p.y);
    b->creator = p.id;
    b->team = p.team;
    b->ammo = 10;
    b->time = 1;
    b->hit_id = p.spr_idle;
    b->alarm_[0] = 30;
    view_shake(w, 6);
    p.wkick = 3;
}

void fire_laser_cannon(Player& p) {
    World& w = p.world();
    snd_play_gun(w, kSndLaserCannon);
    auto* c = w.create<LaserCannon>(p.x, p.y);
    c->creator = p.id;
    c->team = p.team;
    c->ammo = run_has_skill(w, mutation::laser_brain) ? 5 : 3;
    c->time = 1;
    c->alarm_[0] = 10;
}

// Throws a weapon drawn as from a chest of a richer level: uncursed, with
// its ammunition bonus, and hurting what it meets on the way.
void fire_gun_gun(Player& p) {
    World& w = p.world();
    snd_play_gun(w, kSndGunGun, 0.3);
    auto* g = w.create<WepPickup>(p.x, p.y);
    const WeaponId drawn = scrDecideWep(*g, *g, 10);
    if (const WeaponRow* r = p.weapons.row(drawn)) {
        g->wep = drawn;
        g->name = std::string(r->wep_name);
        g->type = r->wep_type;
        g->sprite_index = r->wep_sprt;
    }
    g->curse = 0;
    g->ammo = 50;
    g->motion_add(p.gunangle, 16);
    w.create<GunGun>(g->x + g->hspeed, g->y + g->vspeed);
    g->team = p.team;
    g->image_angle = g->direction;
    g->mask_index = sprite_of(w, "mskPlasma");
    view_push(w, p.gunangle + 180, 30);
    view_shake(w, 8);
    p.wkick = 6;
}

} // namespace

bool fire_energy_block(Player& p, WeaponId id) {
    if (const GunRow* r = row_of(kGuns, id)) fire_gun(p, *r);
    else if (id == weapon::ion_cannon) fire_ion_cannon(p);
    else if (id == weapon::laser_cannon) fire_laser_cannon(p);
    else if (id == weapon::gun_gun) fire_gun_gun(p);
    else return false;
    return true;
}

} // namespace hvx

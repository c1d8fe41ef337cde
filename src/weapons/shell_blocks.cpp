// The shell weapons: pellet and flame shotguns, sluggers, flak cannons,
// the ERASER, the HYPER SLUGGER and the two stream guns.
#include "player/player.h"
#include "projectiles/bursts.h"
#include "projectiles/pellets.h"
#include "render/snd.h"
#include "weapons/fire_blocks.h"
#include "weapons/gun_block.h"
#include "weapons/weapon_names.h"

namespace hvx {
namespace {

constexpr Casings B = Casings::before;

// clang-format off
constexpr GunRow kGuns[] = {
    // id                          snd   big  n  ±h  lo hi  when shot                      n   fixed                       spread lo  hi  creator angle back push shake kick
    {weapon::shotgun,              108,  false, 0, 0,  0, 0, B, kind<Bullet2>,            7,  {},                          20, 12, 18, true, true, 0,   12, 8,  6},
    {weapon::double_shotgun,       600,  false, 0, 0,  0, 0, B, kind<Bullet2>,            14, {},                          25, 12, 18, true, true, 2,   15, 16, 8, false, -1, -5},
    {weapon::auto_shotgun,         108,  false, 0, 0,  0, 0, B, kind<Bullet2>,            6,  {},                          15, 12, 18, true, true, 0,   12, 8,  5},
    {weapon::slugger,              699,  false, 0, 0,  0, 0, B, kind<Slug>,               1,  {},                          5,  16, 16, true, true, 0,   14, 10, 8},
    {weapon::golden_slugger,       699,  false, 0, 0,  0, 0, B, kind<Slug>,               1,  {},                          5,  16, 16, true, true, 0,   14, 10, 8},
    {weapon::gatling_slugger,      699,  false, 0, 0,  0, 0, B, kind<Slug>,               1,  {},                          6,  18, 18, true, true, 0,   10, 10, 8},
    {weapon::super_slugger,        1035, false, 0, 0,  0, 0, B, kind<Slug>,               5,  {0, 10, 20, -10, -20},       4,  18, 18, true, true, 3,   10, 15, 8},
    {weapon::flak_cannon,          90,   false, 0, 0,  0, 0, B, kind<FlakBullet>,         1,  {},                          6,  11, 13, true, true, 0,   32, 4,  7},
    {weapon::golden_shotgun,       1066, false, 0, 0,  0, 0, B, kind<Bullet2>,            8,  {},                          20, 12, 18, true, true, 0,   16, 10, 8},
    {weapon::super_flak_cannon,    73,   false, 0, 0,  0, 0, B, kind<SuperFlakBullet>,    1,  {},                          2,  10, 14, true, true, 0,   30, 4,  10},
    {weapon::sawed_off_shotgun,    1053, false, 0, 0,  0, 0, B, kind<Bullet2>,            20, {},                          30, 10, 16, true, true, 0.6, 0,  0,  8},
    {weapon::flame_shotgun,        104,  false, 0, 0,  0, 0, B, kind<FlameShell>,         6,  {},                          15, 12, 18, true, true, 0,   12, 8,  6},
    // Six pellets turned one way, eight the other; the turn is not scaled.
    {weapon::double_flame_shotgun, 99,   false, 0, 0,  0, 0, B, kind<FlameShell>,         14, {10, 10, 10, 10, 10, 10, -10, -10, -10, -10, -10, -10, -10, -10},
                                                                                                                          15, 12, 18, true, true, 0,   0,  0,  9, false, -1, 0, true},
    {weapon::auto_flame_shotgun,   104,  false, 0, 0,  0, 0, B, kind<FlameShell>,         6,  {},                          13, 10, 18, true, true, 0,   12, 8,  6},
    {weapon::heavy_slugger,        872,  false, 0, 0,  0, 0, B, kind<HeavySlug>,          1,  {},                          5,  11, 11, true, true, 0,   10, 2,  5},
    // 7 plus a draw below 2, cut down: 7 or 8 pellets, even odds.
    {weapon::ultra_shotgun,        319,  false, 1, 25, 2, 4, B, kind<UltraShell>,         7,  {},                          20, 14, 20, true, true, 0,   6,  4,  2, false, -1, 0, false, 2},
    {weapon::eraser,               635,  false, 0, 0,  0, 0, B, kind<Bullet2>,            17, {},                          2,  8,  16, true, true, 0,   0,  0,  6},
};
// clang-format on

constexpr SpawnerRow kSpawners[] = {
    {weapon::assault_slugger, -1, kind<SlugBurst>, 3, 3},
    {weapon::wave_gun, -1, kind<WaveBurst>, 7, 1},
};

constexpr SoundId kSndHyperSlugger = 1007;

// The slug traces its own path: it is given only a direction, off the aim
// by an amount no accuracy narrows.
void fire_hyper_slugger(Player& p) {
    World& w = p.world();
    auto* s = w.create<HyperSlug>(p.x, p.y);
    s->team = p.team;
    s->creator = p.id;
    s->direction = p.gunangle + w.rand.random_range(-5, 5);
    snd_play_gun(w, kSndHyperSlugger);
    p.wkick = 6;
}

} // namespace

bool fire_shell_block(Player& p, WeaponId id) {
    if (const GunRow* r = row_of(kGuns, id)) fire_gun(p, *r);
    else if (const SpawnerRow* s = row_of(kSpawners, id)) fire_spawner(p, *s);
    else if (id == weapon::hyper_slugger) fire_hyper_slugger(p);
    else return false;
    return true;
}

} // namespace hvx

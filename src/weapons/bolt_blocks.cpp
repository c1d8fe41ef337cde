// The bolt weapons: crossbows, disc guns, splinter guns and seeker guns.
// None throws a casing.
#include "player/player.h"
#include "projectiles/bolts.h"
#include "projectiles/bursts.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "weapons/fire_blocks.h"
#include "weapons/gun_block.h"
#include "weapons/weapon_names.h"

namespace hvx {
namespace {

// Every row in this file has a casing count of 0, so this value only fills the column.
constexpr Casings B = Casings::before;
// Played by seeker_sound for each shot, since the pistol's row has -1 in its sound column.
constexpr SoundId kSndSeekerPistol = 685;

// Hook in the last column of the golden disc gun's row. It changes the sprite alone: the
// projectile is the same Disc the plain gun fires, and the other differences (spread 2.5 instead
// of 5, speed 6 instead of 5) are in the row.
void gold_disc(Player& p, projectile& s, double) { s.sprite_index = sprite_of(p.world(), "sprGoldDisc"); }
// Each seeker sounds as it leaves; the second play restarts the first.
void seeker_sound(Player& p, projectile&, double) { snd_play_gun(p.world(), kSndSeekerPistol); }

// clang-format off
constexpr GunRow kGuns[] = {
    // id                          snd   big  n  ±h lo hi when shot              n  fixed                 spread lo  hi  creator angle  back push shake kick
    {weapon::crossbow,             146,  false, 0, 0, 0, 0, B, kind<Bolt>,       1, {},                   0,   24, 24, true,  true,  0,   40, 4,  4},
    {weapon::auto_crossbow,        146,  false, 0, 0, 0, 0, B, kind<Bolt>,       1, {},                   4,   24, 24, true,  true,  0,   40, 5,  4},
    {weapon::super_crossbow,       1051, false, 0, 0, 0, 0, B, kind<Bolt>,       5, {0, 5, -5, 10, -10},  0,   24, 24, true,  true,  1,   60, 14, 8},
    {weapon::disc_gun,             183,  false, 0, 0, 0, 0, B, kind<Disc>,       1, {},                   5,   5,  5,  true,  true,  0,   10, 6,  4},
    {weapon::toxic_bow,            146,  false, 0, 0, 0, 0, B, kind<ToxicBolt>,  1, {},                   0,   22, 22, true,  true,  0,   40, 5,  4},
    {weapon::golden_crossbow,      1,    false, 0, 0, 0, 0, B, kind<Bolt>,       1, {},                   0,   24, 24, true,  true,  0,   44, 6,  6},
    {weapon::splinter_pistol,      235,  false, 0, 0, 0, 0, B, kind<Splinter>,   4, {},                   4,   20, 24, false, true,  0,   0,  0,  3},
    {weapon::heavy_crossbow,       1001, false, 0, 0, 0, 0, B, kind<HeavyBolt>,  1, {},                   0,   18, 18, true,  true,  0,   0,  0,  6},
    {weapon::heavy_auto_crossbow,  1001, false, 0, 0, 0, 0, B, kind<HeavyBolt>,  1, {},                   0,   18, 18, true,  true,  0,   0,  0,  6},
    {weapon::ultra_crossbow,       1033, false, 0, 0, 0, 0, B, kind<UltraBolt>,  1, {},                   0,   24, 24, true,  true,  0,   40, 4,  4},
    {weapon::super_disc_gun,       39,   false, 0, 0, 0, 0, B, kind<Disc>,       5, {0, 5, -5, 10, -10},  0,   5,  5,  true,  true,  1,   60, 14, 4},
    {weapon::seeker_pistol,        -1,   false, 0, 0, 0, 0, B, kind<Seeker>,     2, {},                   15,  7,  7,  false, false, 0,   0,  0,  4, false, -1, 0, false, 0, 0.2, seeker_sound},
    {weapon::seeker_shotgun,       686,  false, 0, 0, 0, 0, B, kind<Seeker>,     6, {},                   30,  7,  7,  false, false, 0,   0,  0,  4},
    {weapon::golden_disc_gun,      183,  false, 0, 0, 0, 0, B, kind<Disc>,       1, {},                   2.5, 6,  6,  true,  true,  0,   10, 6,  4, false, -1, 0, false, 0, 0.2, gold_disc},
};

// The splinter gun's two volleys, a wide one and a narrow one.
constexpr GunRow kSplinterWide =
    {weapon::splinter_gun,         235,  false, 0, 0, 0, 0, B, kind<Splinter>,   3, {},                   10,  20, 24, false, true,  0,   0,  0,  0};
// Carries the recoil for both volleys, while the wide row carries the sound: push, shake and kick
// are 0 there and 15, 3 and 3 here, and the sound is 235 there and -1 here. One trigger pull gives
// 3 + 2 = 5 splinters.
constexpr GunRow kSplinterNarrow =
    {weapon::splinter_gun,         -1,   false, 0, 0, 0, 0, B, kind<Splinter>,   2, {},                   5,   20, 24, false, true,  0,   15, 3,  3};
// clang-format on

constexpr SpawnerRow kSuperSplinter = {weapon::super_splinter_gun, 878, kind<SplinterBurst>, 6, 1};

} // namespace

// Returns true when the id belongs to this block and its weapon has been fired, and false, with
// the player and world untouched, for any other id.
bool fire_bolt_block(Player& p, WeaponId id) {
    if (const GunRow* r = row_of(kGuns, id)) {
        // The table is searched first, so a weapon with its own branch below must not also have a
        // row in kGuns: the row would win and the branch would never run.
        fire_gun(p, *r);
    } else if (id == weapon::splinter_gun || id == weapon::golden_splinter_gun) {
        // The golden gun shares both rows, whose id stays splinter_gun. The two calls make one
        // shot and belong together.
        fire_gun(p, kSplinterWide);
        fire_gun(p, kSplinterNarrow);
    } else if (id == weapon::super_splinter_gun) {
        // Must run before the recoil lines, because the kick is assigned below and the last value
        // written is the one that stays.
        fire_spawner(p, kSuperSplinter);
        // Its own recoil overrides the first volley's kick.
        view_push(p.world(), p.gunangle + 180, 10);
        view_shake(p.world(), 2);
        p.wkick = 5;
    } else {
        // Reached only when neither the table nor a branch knew the id.
        return false;
    }
    return true;
}

} // namespace hvx

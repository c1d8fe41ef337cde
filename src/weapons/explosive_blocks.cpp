// The explosive weapons: grenade, rocket and nuke launchers, the flame and
// blood weapons, the PARTY GUN and the stream weapons. None throws a
// casing or pushes its firer.
#include "player/player.h"
#include "projectiles/bursts.h"
#include "projectiles/flames.h"
#include "projectiles/grenades.h"
#include "projectiles/rockets.h"
#include "render/sound_holders.h"
#include "weapons/fire_blocks.h"
#include "weapons/gun_block.h"
#include "weapons/weapon_names.h"

namespace hvx {
namespace {

constexpr Casings B = Casings::before;

// The cast is unchecked, so a row may name this hook only if its shot derives from GrenadeShot, as
// the Grenade, UltraGrenade and HeavyGrenade rows here do.
void loose(Player&, projectile& s, double) { static_cast<GrenadeShot&>(s).sticky = 0; }
// Runs as a row's setup hook, after fire_gun has given the shot its motion, angle, team and
// creator, so the flag and the sprite set here are not overwritten by those steps.
void sticky(Player& p, projectile& s, double) {
    static_cast<GrenadeShot&>(s).sticky = 1;
    s.sprite_index = sprite_of(p.world(), "sprStickyGrenade");
}
// Clears the sticky flag just as loose does. A row holds a single setup pointer, so the flag and
// the golden sprite have to be set in one hook.
void gold_grenade(Player& p, projectile& s, double) {
    static_cast<GrenadeShot&>(s).sticky = 0;
    s.sprite_index = sprite_of(p.world(), "sprGoldGrenade");
}
// Three rows share this hook, and a hook is not told which row called it, so it tests the weapon
// in the firer's hand instead. For the bazooka and the gatling bazooka the test fails and the
// rocket keeps the sprite it was created with.
void gold_rocket(Player& p, projectile& s, double) {
    if (p.wep == weapon::golden_bazooka) s.sprite_index = sprite_of(p.world(), "sprGoldRocket");
}
// Needs no test of the weapon, unlike gold_rocket, because the golden nuke launcher's row is the
// one that names it.
void gold_nuke(Player& p, projectile& s, double) { s.sprite_index = sprite_of(p.world(), "sprGoldNuke"); }
// Sets just the drawn angle. The motion that fire_gun added along the aim is left alone, so the
// shot still flies where it was pointed.
void upright(Player&, projectile& s, double) { s.image_angle = 0; }
// Given no motion: it traces its own path along this direction.
void aimed_only(Player&, projectile& s, double dir) { s.direction = dir; }

// clang-format off
constexpr GunRow kGuns[] = {
    // id                            snd   big    n  ±h lo hi when shot                  n  fixed                   spread lo  hi  creator angle  back push shake kick
    {weapon::grenade_launcher,       149,  false, 0, 0, 0, 0, B, kind<Grenade>,        1, {},                     3,  10, 10, true,  true,  0,   10, 2, 5,  false, -1, 0, false, 0, 0.2, loose},
    {weapon::bazooka,                152,  false, 0, 0, 0, 0, B, kind<Rocket>,         1, {},                     2,  2,  2,  true,  true,  0,   30, 4, 10, false, -1, 0, false, 0, 0.2, gold_rocket},
    {weapon::gatling_bazooka,        152,  false, 0, 0, 0, 0, B, kind<Rocket>,         1, {},                     2,  2,  2,  true,  true,  0,   30, 4, 10, false, -1, 0, false, 0, 0.2, gold_rocket},
    {weapon::golden_bazooka,         152,  false, 0, 0, 0, 0, B, kind<Rocket>,         1, {},                     2,  2,  2,  true,  true,  0,   30, 4, 10, false, -1, 0, false, 0, 0.2, gold_rocket},
    {weapon::sticky_launcher,        149,  false, 0, 0, 0, 0, B, kind<Grenade>,        1, {},                     3,  11, 11, true,  true,  0,   10, 2, 5,  false, -1, 0, false, 0, 0.2, sticky},
    {weapon::blood_launcher,         245,  false, 0, 0, 0, 0, B, kind<BloodGrenade>,   1, {},                     6,  10, 10, true,  true,  0,   5,  3, 4},
    {weapon::golden_grenade_launcher, 51,  false, 0, 0, 0, 0, B, kind<Grenade>,        1, {},                     0,  12, 12, true,  true,  0,   12, 4, 7,  false, -1, 0, false, 0, 0.2, gold_grenade},
    {weapon::nuke_launcher,          269,  false, 0, 0, 0, 0, B, kind<Nuke>,           1, {},                     2,  2,  2,  true,  true,  0,   40, 8, 10},
    {weapon::flare_gun,              476,  false, 0, 0, 0, 0, B, kind<Flare>,          1, {},                     7,  9,  9,  true,  true,  0,   10, 5, 5},
    {weapon::hyper_launcher,         1059, false, 0, 0, 0, 0, B, kind<HyperGrenade>,   1, {},                     2,  0,  0,  true,  true,  0,   20, 4, 8,  false, -1, 0, false, 0, 0.2, aimed_only},
    {weapon::toxic_launcher,         780,  false, 0, 0, 0, 0, B, kind<ToxicGrenade>,   1, {},                     3,  10, 10, true,  true,  0,   0,  0, 4},
    // Thrown at angle 0: the ball is drawn upright.
    {weapon::flame_cannon,           877,  true,  0, 0, 0, 0, B, kind<FlameBall>,      1, {},                     5,  3,  3,  true,  false, 0,   10, 2, 5,  false, -1, 0, false, 0, 0.2, upright},
    {weapon::cluster_launcher,       138,  false, 0, 0, 0, 0, B, kind<ClusterNade>,    1, {},                     5,  8,  8,  true,  true,  0,   10, 2, 5},
    {weapon::grenade_shotgun,        1055, false, 0, 0, 0, 0, B, kind<SmallGrenade>,   6, {},                     15, 10, 15, true,  true,  0,   0,  0, 8},
    {weapon::party_gun,              980,  true,  0, 0, 0, 0, B, kind<ConfettiBall>,   1, {},                     15, 8,  8,  false, true,  0,   3,  3, 2},
    {weapon::auto_grenade_shotgun,   1055, false, 0, 0, 0, 0, B, kind<SmallGrenade>,   6, {},                     7,  8,  11, true,  true,  0,   0,  0, 4,  false, -1, 3},
    {weapon::ultra_grenade_launcher, 1036, false, 0, 0, 0, 0, B, kind<UltraGrenade>,   1, {},                     3,  16, 16, true,  true,  0,   10, 2, 5,  false, -1, 0, false, 0, 0.2, loose},
    {weapon::blood_cannon,           865,  false, 0, 0, 0, 0, B, kind<BloodBall>,      1, {},                     5,  5,  5,  true,  true,  0,   10, 2, 5},
    // The fan is not scaled by accuracy; only the spread about each arm is.
    {weapon::super_bazooka,          58,   false, 0, 0, 0, 0, B, kind<Rocket>,         5, {-20, -10, 0, 10, 20},  2,  2,  2,  true,  true,  0,   30, 4, 16, false, -1, 0, true},
    {weapon::golden_nuke_launcher,   269,  false, 0, 0, 0, 0, B, kind<Nuke>,           1, {},                     1,  4,  4,  true,  true,  0,   40, 8, 10, false, -1, 0, false, 0, 0.2, gold_nuke},
    {weapon::heavy_grenade_launcher, 1005, false, 0, 0, 0, 0, B, kind<HeavyGrenade>,   1, {},                     3,  10, 10, true,  true,  0,   10, 2, 5,  false, -1, 0, false, 0, 0.2, loose},
};
// clang-format on

constexpr SpawnerRow kSpawners[] = {
    {weapon::jackhammer, -1, kind<SawBurst>, 12, 1},
    {weapon::flamethrower, -1, kind<FlameBurst>, 12, 1},
    {weapon::dragon, -1, kind<DragonBurst>, 7, 1},
};

// Handed to the burst object to keep, since fire_projectile_burst plays nothing itself.
constexpr SoundId kSndGrenadeRifle = 59;

// One holder plays the stream's sound for as long as its spawners last.
template <class Holder> void sound_holder(Player& p) {
    // The check covers the whole world, not one player: while a holder of this type exists,
    // further calls create nothing, even for another firer. A new holder starts at the position of
    // the player whose shot created it.
    if (!p.world().exists<Holder>()) p.world().create<Holder>(p.x, p.y);
}

} // namespace

// Tries the gun table, then the grenade rifle, then the spawner table, and stops at the first
// match. An id found in none of them returns false before anything is created or played, so a
// caller can safely offer the same id to another block.
bool fire_explosive_block(Player& p, WeaponId id) {
    // A match hands the whole shot to fire_gun: the row supplies sound, spread, speed and recoil,
    // and its setup hook adds what the shared fields cannot express.
    if (const GunRow* r = row_of(kGuns, id)) {
        fire_gun(p, *r);
        return true;
    }
    // The grenade rifle fits neither table: it fires a burst of three SmallGrenade shots through
    // the generic spawner, which needs the projectile type and sound passed in rather than a
    // SpawnerRow.
    if (id == weapon::grenade_rifle) {
        fire_projectile_burst(p, SmallGrenade::static_type(), kSndGrenadeRifle);
        return true;
    }
    // This is the last lookup, so no match here means the id belongs to another family. The test
    // for null must stay ahead of the sound holders and of the dereference below.
    const SpawnerRow* s = row_of(kSpawners, id);
    if (!s) return false;
    // The holder must come before fire_spawner: these rows have no delay, so the spawner's first
    // tick runs inside that call, and the sound object is then already in place. Their rows carry
    // sound -1, so fire_spawner adds no sound of its own.
    if (id == weapon::flamethrower) sound_holder<FlameSound>(p);
    if (id == weapon::dragon) sound_holder<DragonSound>(p);
    // The jackhammer arrives here without a holder. Its row gives the spawner 12 ticks at period
    // 1, the same as the flamethrower, while the dragon gets 7.
    fire_spawner(p, *s);
    return true;
}

} // namespace hvx

// The melee weapons: wrenches, shovels, screwdrivers, hammers, swords and
// the GUITAR. They cost nothing; each swing comes from the other side.
#include "player/player.h"
#include "projectiles/arcs.h"
#include "weapons/fire_blocks.h"
#include "weapons/gun_block.h"
#include "weapons/weapon_names.h"

namespace hvx {
namespace {


// clang-format off
constexpr MeleeRow kSwings[] = {
    {.id = weapon::wrench, .snd = 95, .snd_brain = -1, .arc = kind<Slash>, .reach = 12, .speed = 2, .dmg = 8,
     .lunge = 6, .fwd = 12, .shake = 1, .kick = -4},
    {.id = weapon::shovel, .snd = 185, .snd_brain = -1, .arc = kind<Slash>, .reach = 20, .speed = 3, .dmg = 16,
     .lunge = 6, .fwd = 24, .shake = 1, .kick = -4, .sprite = "sprHeavySlash", .three = true, .side_reach = 15,
     .side_speed = 2, .longarms = 3, .with_creator = false},
    {.id = weapon::screwdriver, .snd = 247, .snd_brain = -1, .arc = kind<Shank>, .reach = 10, .speed = 3, .dmg = 0,
     .lunge = 4, .fwd = 12, .shake = 1, .kick = -8, .stab = 5},
    {.id = weapon::golden_wrench, .snd = 36, .snd_brain = -1, .arc = kind<Slash>, .reach = 12, .speed = 2, .dmg = 8,
     .lunge = 6, .fwd = 16, .shake = 2, .kick = -6},
    {.id = weapon::chicken_sword, .snd = 734, .snd_brain = -1, .arc = kind<Slash>, .reach = 12, .speed = 2, .dmg = 6,
     .lunge = 4, .fwd = 8, .shake = 1, .kick = -6, .dusts = 2},
    {.id = weapon::blood_hammer, .snd = 126, .snd_brain = -1, .arc = kind<BloodSlash>, .reach = 12, .speed = 2,
     .dmg = 14, .lunge = 6, .fwd = 12, .shake = 1, .kick = -4},
    {.id = weapon::lightning_hammer, .snd = 26, .snd_brain = -1, .arc = kind<LightningSlash>, .reach = 12,
     .speed = 2, .dmg = 0, .lunge = 7, .fwd = 24, .shake = 1, .kick = -4},
    {.id = weapon::sledgehammer, .snd = 151, .snd_brain = -1, .arc = kind<Slash>, .reach = 12, .speed = 2, .dmg = 22,
     .lunge = 6, .fwd = 12, .shake = 1, .kick = -4, .sprite = "sprHeavySlash"},
    {.id = weapon::ultra_shovel, .snd = 19, .snd_brain = -1, .arc = kind<UltraSlash>, .reach = 12, .speed = 3,
     .dmg = 30, .lunge = 6, .fwd = 24, .shake = 1, .kick = -4, .three = true, .side_reach = 15, .side_speed = 2},
    {.id = weapon::golden_screwdriver, .snd = 247, .snd_brain = -1, .arc = kind<Shank>, .reach = 10, .speed = 3,
     .dmg = 0, .lunge = 4, .fwd = 12, .shake = 1, .kick = -8, .stab = 5},
    {.id = weapon::guitar, .snd = 835, .snd_brain = -1, .arc = kind<Slash>, .reach = 12, .speed = 2, .dmg = 26,
     .lunge = 6, .fwd = 12, .shake = 1, .kick = -4, .sprite = "sprHeavySlash",
     .setup = [](Player&, projectile& a) { static_cast<Slash&>(a).guitar = 1; }},
    {.id = weapon::black_sword, .snd = 836, .snd_brain = -1, .arc = kind<Slash>, .reach = 12, .speed = 2, .dmg = 11,
     .lunge = 6, .fwd = 12, .shake = 1, .kick = -4, .sprite = "sprSlash"},
    // The energy blades are energy weapons, but swing the same way.
    {.id = weapon::energy_sword, .snd = 181, .snd_brain = 184, .arc = kind<EnergySlash>, .reach = 12, .speed = 2,
     .dmg = 0, .lunge = 7, .fwd = 24, .shake = 1, .kick = -4},
    {.id = weapon::energy_hammer, .snd = 18, .snd_brain = 1042, .arc = kind<EnergyHammerSlash>, .reach = 0,
     .speed = 1, .dmg = 0, .lunge = 7, .fwd = 32, .shake = 2, .kick = -3},
    {.id = weapon::energy_screwdriver, .snd = 70, .snd_brain = 1048, .arc = kind<EnergyShank>, .reach = 10,
     .speed = 3, .dmg = 0, .lunge = 5, .fwd = 12, .shake = 2, .kick = -8, .stab = 5},
};
// clang-format on

constexpr SoundId kSndBlackSwordBleeding = 837;

} // namespace

// Finds the row and swings it, with one exception for the black sword. The energy blades are
// matched here by id, although their ammunition type is energy, because their shape is a swing
// rather than a gun.
bool fire_melee_block(Player& p, WeaponId id) {
    const MeleeRow* r = row_of(kSwings, id);
    // Returns before anything is played or created, so an id from another family has no effect
    // here.
    if (!r) return false;
    if (id == weapon::black_sword && p.bleed != 0) {
        // Living on at no health, the sword cuts twice as wide and deep.
        MeleeRow bleeding = *r;
        // Changes a local copy, because the table is constant and shared by every swing. Reach,
        // speed, lunge, recoil and sprite stay those of the normal sword. The row has no LASER
        // BRAIN sound, so this one plays with or without that mutation.
        bleeding.snd = kSndBlackSwordBleeding;
        // Replaces the row's 11. It must stay above 0, as swing takes 0 to mean the arc's own
        // damage.
        bleeding.dmg = 30;
        // Doubles the arc in both directions. The sword's row has no hook of its own, so nothing
        // is lost by setting one; a row that had one would need both actions here. swing calls the
        // hook last, after the sprite is set. The lambda captures nothing, which is what lets it
        // convert to the plain function pointer the row holds.
        bleeding.setup = [](Player&, projectile& a) { a.image_xscale = a.image_yscale = 2; };
        // The copy lives on the stack, which is enough because swing reads the row only during the
        // call and stores no pointer to it.
        swing(p, bleeding);
        return true;
    }
    // Every other case uses the table row unchanged, including the black sword while bleed is 0.
    swing(p, *r);
    return true;
}

} // namespace hvx

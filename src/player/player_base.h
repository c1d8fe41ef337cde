#pragma once
// Every field of a player, standing or downed. A downed co-op player is the
// same instance changed into a Revive; a type change keeps the fields of the
// nearest common ancestor, so they all live here.
#include "player/crowns.h"
#include "player/hitme.h"
#include "player/races.h"
#include "player/skills.h"
#include "player/ultras.h"
#include "weapons/weapon_table.h"

#include <array>

namespace hvx {

class PlayerBase : public hitme {
    HVX_OBJECT(PlayerBase, hitme)
public:
    // Who and what.
    double is_me = 1; // the local player; `index` is its slot in `global._KeyCont`
    double p = 0;     // `index` again, for the collision handlers
    double race = 1, bskin = 0, crown = 1, ultra = 0, level = 1;
    double can_pick = 1, can_die = 1, canwalk = 1, cantoxic = 1;
    // Weapons: the primary and the secondary, each with its state.
    double wep = 0, bwep = 0, curse = 0, bcurse = 0;
    double reload = 0, breload = 0, can_shoot = 1, bcan_shoot = 0, clicked = 0;
    double wkick = 0, bwkick = 0, wepflip = 1, bwepflip = 1, wepangle = 0, bwepangle = 0;
    double accuracy = 1, fingers = 0, infammo = 0, show_empty_cooldown = 0;
    std::array<double, 6> ammo{999, 0, 0, 0, 0, 0}; // by AmmoType; melee counts 999
    // Aim, facing and motion.
    double gunangle = 0, angle = 0, right = 1, wepright = 1, bwepright = 1, back = 1;
    double maxspeed = 4, roll = 0, footstep = 0, footextra = 0;
    // Health as the HUD shows it, and its highlights.
    double lsthealth = 0, last_hp = 0, drawempty = 0, drawlowhp = 0, wave = 0;
    // Character and mutation state.
    double spirit = 0, can_spirit = 0, spirit_y = 0, spirit_index = 0;
    double bleed = 0, headloses = 0;
    double rogue_ammo = 1, rogue_ammo_max = 3;
    double hammerhead = 0, hammerheads = 0;
    double froggas = 0, horrortime = 0, horrornorad = 0;
    // Sprites beyond the damageable set, and the voices.
    double spr_gosit = -1, spr_sit = -1;
    double snd_lowa = -1, snd_lowh = -1, snd_crwn = -1, snd_chst = -1, snd_wrld = -1, snd_hvrx = -1,
           snd_valt = -1, snd_spch = -1, snd_cptn = -1, snd_cnfm = -1;
    // The tables the player reads from itself; the spawn builds them.
    CharacterTable races;
    WeaponTable weapons;
    CrownTable crowns;
    UltraTable ultras;
    MutationTable mutations;

    // The weapon's row, or nullptr for none (0) or an id without one.
    const WeaponRow* row_of(double w) const { return w > 0 ? weapon_row(w) : nullptr; }
    // The six sprites and the voices named after `race` and `bskin` (the B
    // set where its idle sprite exists); a name that names nothing leaves -1.
    void assets_by_name();
    // The player's collision mask: VIZ OZI's is the big one.
    double own_mask() const;
};

} // namespace hvx

/*
 * Puts weapons on the ground, rebuilds the player's weapon table and sets the swing side; pickup,
 * death and revive rely on the table rows looked up here.
 */
#include "player/player_drops.h"
#include "weapons/weapon_names.h"

#include "player/player.h"
#include "run/game_cont.h"
#include "weapons/wep_pickup.h"

#include <vector>

namespace hvx {

WepPickup* drop_weapon(Player& p, double x, double y, double wep, double curse) {
    auto* pick = p.world().create<WepPickup>(x, y);
    pick->wep = wep;
    pick->curse = curse;
    pick->ammo = 0;
    // A weapon without a row keeps the pickup's own default name, type and sprite.
    if (const WeaponRow* row = p.row_of(wep)) {
        pick->name = std::string(row->wep_name);
        pick->type = row->wep_type;
        pick->sprite_index = row->wep_sprt;
    }
    return pick;
}

void refresh_weapon_table(Player& p) {
    World& w = p.world();
    // Races of all players are collected, since one player's race can affect the shared table.
    std::vector<CharacterId> races;
    w.with<Player>([&](Player& o) { races.push_back(o.race); });
    const GameCont* gc = game_cont(w);
    p.weapons = scrWeapons(races, skill_get(gc ? &gc->skills : nullptr, mutation::back_muscle));
}

void swing_angle_for(Player& p) {
    const WeaponRow* row = p.row_of(p.wep);
    const bool swings = (row && row->wep_type == ammo_type::melee) || p.wep == weapon::energy_sword ||
                        p.wep == weapon::energy_hammer || p.wep == weapon::energy_screwdriver;
    // An existing swing side is kept; only 0 is replaced, by a coin flip.
    if (!swings) p.wepangle = 0;
    else if (p.wepangle == 0) p.wepangle = p.world().rand.irandom(1) == 0 ? 120 : -120;
}

} // namespace hvx

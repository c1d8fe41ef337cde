#pragma once
// Weapon helpers the player's pickup, death and revive share.
namespace hvx {

class Player;
class WepPickup;

// A weapon put down at (x, y) with its curse and no ammunition bonus, its
// name, type and sprite from the player's weapon table.
WepPickup* drop_weapon(Player& p, double x, double y, double wep, double curse);
// The weapon table rebuilt for the run as it stands (FISH players, BACK MUSCLE).
void refresh_weapon_table(Player& p);
// A freshly taken primary's swing: melee and the energy blades swing from a
// side, anything else points straight.
void swing_angle_for(Player& p);

} // namespace hvx

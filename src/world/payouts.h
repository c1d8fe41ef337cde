#pragma once
// What pickups and chests give a player, with the texts they show, the
// CROWN OF HATRED's price of a chest, and weapon pickups from the table.
#include "engine/instance.h"
#include "weapons/weapon_ids.h"

#include <string>

namespace hvx {

class Player;
class WepPickup;

// The ammunition type of a weapon; melee for an id the table lacks.
AmmoType weapon_ammo_type(WeaponId wep);
// The player's store of a type is full: at or above its maximum, or with
// `exactly` only when it is the maximum itself.
bool ammo_full(const Player& p, AmmoType t, bool exactly);
double typ_ammo_of(const Player& p, AmmoType t);
// A random type from BULLETS to ENERGY (the runtime's own source).
AmmoType random_ammo_type(World& w);

// Adds `amount` of a type, capped at the player's maximum, and shows
// "+amount TYPE", or "MAX TYPE" once the store is full, at (x, y).
void gain_ammo(Player& p, AmmoType t, double amount, double x, double y);
// Adds `amount` without a text (the co-op shares).
void add_ammo(Player& p, AmmoType t, double amount);
// Heals `num`, capped at the maximum, showing "+num HP" or "MAX HP".
void gain_health(Player& p, double num, double x, double y);

// Under CROWN OF HATRED the opener pays for a chest: 1 hp, the hurt look
// and sound, the chest as cause of death (unless told not to) and 16 rads
// flung from the opener. The hurt sound is placed by the opener unless
// `hurt_placed` is false.
void hatred_penalty(Player& opener, const Instance& chest, bool mark_cause = true, bool hurt_placed = true);

// A pickup of `wep` at (x, y), dressed from the weapon table.
WepPickup* weapon_pickup(World& w, double x, double y, WeaponId wep, double ammo, double curse);
// A pickup whose weapon the weapon choice picks for `source` with a tier
// bonus; 50 ammunition.
WepPickup* chosen_weapon(World& w, double x, double y, Instance& source, double bonus, double curse);
// A golden weapon; 50 ammunition, no curse.
WepPickup* golden_weapon(World& w, double x, double y, double bonus);

} // namespace hvx

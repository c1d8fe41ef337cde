#pragma once
// The robot's tastes: which mutation, ultra and crown it takes from the
// level-up screen, and which weapons it would rather carry. Fixed tables,
// so a run goes the same way for a seed and the choices favour lasting.
#include "player/ids.h"

#include <span>

namespace hvx {

class Player;
struct WeaponRow;

// Mutations, most wanted first; one missing from the list ranks below all of these.
std::span<const MutationId> bot_mutation_order();
// Lower is better: the mutation's place in the order.
int bot_mutation_rank(MutationId m);
// The ultra slot (1-3) the character's robot prefers.
double bot_ultra_slot(CharacterId race);
// Lower is better.
int bot_crown_rank(CrownId c);

// How much it wants the weapon in hand: its drop tier, less for a swing and
// for what blasts the one who fires it close, more when there is ammunition for it.
double bot_weapon_score(const Player& p, double wep);

// A swing (the empty hand too): it never runs dry, and it has to walk up to what it hits.
bool bot_is_melee(double wep);
// It fires now: ammunition for a shot (a swing always), and the rads an
// ultra weapon needs. An empty hand does not.
bool bot_has_ammo(const Player& p, double wep);

} // namespace hvx

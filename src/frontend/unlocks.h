#pragma once
// Unlocks: the banner in the corner of the screen, the check the players
// and the win run at level starts, deaths and the sit, and the grants that
// other objects make when their own condition is met. Each grant shows its
// banner and, for characters and skins, leaves a hidden card for the end
// of the run; the unlock arrays reach the save at its next write unless a
// grant stores its key at once.
#include "engine/world.h"
#include "player/ids.h"
#include "weapons/weapon_ids.h"

#include <string>

namespace hvx {

class Instance;
class Player;

// Shows the coloured text for 90 frames; a second call replaces the text
// and starts the 90 frames again. Nothing without the controller.
void show_unlock_popup(World& world, std::string text);

// The check run as `caller` (a player at its level start, at its death or
// on the seat; the controller in the win): the characters the run has
// earned, the golden weapon in the local player's hands, the second skins
// the caller's character has earned, and the skins earned over all runs.
void scrUnlock(Instance& caller);

// A hidden card for the character (or its second skin) unlocked.
void unlock_card(World& world, CharacterId race, double skin);

// ---- Grants made by other objects.

// The rad-hoarding horror dies with no health left: HORROR.
void unlock_horror_defeated(World& world);
// The win at the seat, or a player touching the second seat boss's death:
// ROGUE, its key stored and the save written at once.
void unlock_rogue_for_win(World& world);
// The first seat boss dies while a generator is left: ROGUE's key alone,
// stored at once (the win follows).
void store_rogue_key(World& world);
// The scrap boss dies on the first of April: VIZ OZI, granted every time.
void unlock_viz_ozi(World& world);

// The bosses whose death unlocks a second skin for the first player's character.
enum class SkinBoss { techno_mancer, ball_mum, hyper_crystal, captain };
// The boss died (the last of its kind, killed): the skin when the first
// player plays that boss's character.
void unlock_boss_skin(World& world, SkinBoss boss);
// ROBOT eats its primary weapon: the second skin when the weapon's name
// begins "HYPER".
void unlock_robot_skin(Player& robot, WeaponId eaten);
// The sit: the worn crown won with the local player's character.
void unlock_sit_crown(World& world);

} // namespace hvx

#pragma once
// The character table: names and texts by CharacterId and the start weapon.
// Every caller builds its own copy with scrRaces; the rows are constant.
#include "player/ids.h"
#include "weapons/weapon_ids.h"

#include <span>
#include <string_view>

namespace hvx {

struct CharacterRow {
    std::string_view race_name; // also a localisation key
    std::string_view race_pass; // colour codes and "#" breaks kept
    std::string_view race_acti;
    std::string_view race_butt; // what HALVORAX BUTT adds to the ability
    std::string_view race_lock;
    WeaponId race_swep; // 0 for the random pick
    std::string_view skin_lock;
};

// Rows by CharacterId 0-15.
std::span<const CharacterRow> race_rows();

inline constexpr int race_count = 16;

struct CharacterTable {
    // Highest id of the ordinary roster; per-character loops run 1 to racemax.
    double racemax = 12;

    // nullptr for an id that names no character.
    const CharacterRow* row(CharacterId id) const;
};

CharacterTable scrRaces();

} // namespace hvx

#pragma once
// The ultra mutation table: two per character (HORROR three), and the two
// co-op ultras in row 0. Built per caller with scrUltras; rows are constant.
#include "player/ids.h"

#include <optional>
#include <span>
#include <string_view>

namespace hvx {

class World;

struct UltraRow {
    CharacterId race; // 0 holds the co-op ultras
    UltraSlot slot;
    std::string_view ultr_name;
    std::string_view ultr_text; // colour codes and "#" breaks kept
    double ultr_msnd;           // SoundId of the pick
    // Frame of the icon sheet, 3 x (race - 1) + (slot - 1); row 0 uses the
    // co-op sheet, frames 0 and 1.
    double ultr_indx;
};

// Every row, by character then slot.
std::span<const UltraRow> ultra_rows();

struct UltraTable {
    // nullptr where the character has no such slot (slot 0 is never filled).
    const UltraRow* row(CharacterId race, UltraSlot slot) const;
};

UltraTable scrUltras();

// Whether the first Player in instance order holds ultra n; pass its ultra,
// or nothing when no Player exists.
bool ultra_get(std::optional<UltraSlot> first_player_ultra, UltraSlot n);
bool ultra_get(World& world, UltraSlot n);

} // namespace hvx

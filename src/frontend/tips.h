#pragma once
// The loading tip shown under the generation screen's progress figure.
#include "engine/world.h"

#include <string>

namespace hvx {

enum class TipKind { general, area, character, weapon, mutation, crown };

struct TipPick {
    TipKind kind = TipKind::general;
    std::string text; // a localisation key; empty when the pick had no line
};

// One pick on the runtime's own random source: the kind from 16 weighted
// slots (general 7, area 4, character 2, weapon, mutation and crown 1 each;
// always general with no player), then a line of that kind.
TipPick scr_tip_pick(World& world);

// Picks again until a line comes out; the generator keeps it in `tip`.
std::string scrTips(World& world);

} // namespace hvx

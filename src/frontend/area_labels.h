#pragma once
// The short label of a point of a run ("3-2", "HQ2", "5-1 L1"), used by the
// route map, the pause and game-over screens, the run history, the result
// post and the statistics screen.
#include "engine/world.h"

#include <string>

namespace hvx {

// While the credits or the ending scene run the label is the ending's;
// loops are marked " L" (" H" in a hard-mode run).
std::string area_get_name(World& world, double area, double subarea, double loops);
// The hard-mode statistics' twin: loops always " H", the ending's label
// only while the credits run.
std::string area_get_name_hard(World& world, double area, double subarea, double loops);

} // namespace hvx

#pragma once
// The options kept in the main save: one table, read with the same checks
// by the start-time load and by the options screen's re-apply.
#include "core/option_keys.h"
#include "core/progress.h"
#include "engine/world.h"

#include <array>

namespace hvx {

enum class OptionCheck {
    none,
    at_most_one,   // above 1 reads as 1 (the volume sliders)
    above_one_off, // above 1 reads as 0 (the particles switch, where 1 means off)
    index,         // a whole number from lo to hi, else the default (it selects art)
};

struct OptionRow {
    OptionKey key;
    double ProgressFields::*field;
    OptionCheck check = OptionCheck::none;
    double lo = 0, hi = 0;
    // Read at start only; the options screen sets the field itself.
    bool start_only = false;
};

extern const std::array<OptionRow, 22> kOptionRows;

// Copies the options from the main save into `self`, each checked as its
// row says, and the language code; `at_start` also reads the start-only rows.
void read_option_fields(World& world, ProgressFields& self, bool at_start);

// Only phone builds hand the hardware volume keys to the game; this says
// whether one is asked to, and the VOLUME CONTROLS option whether it may.
bool volume_keys_platform(World& world);
bool volume_control_option(World& world);

} // namespace hvx

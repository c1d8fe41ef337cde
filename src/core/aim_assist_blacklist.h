#pragma once
// Weapons for which aim assist does nothing (weapon ids).
#include <array>

namespace hvx {

inline constexpr std::array<int, 22> kAimAssistBlacklist = {
    2,  // TRIPLE MACHINEGUN
    8,  // DOUBLE SHOTGUN
    12, // SUPER CROSSBOW
    25, // SUPER SLUGGER
    32, // SENTRY GUN
    35, // PLASMA CANNON
    36, // ENERGY HAMMER
    37, // JACKHAMMER
    48, // ION CANNON
    49, // QUADRUPLE MACHINEGUN
    51, // DRAGON
    60, // SUPER FLAK CANNON
    63, // SUPER SPLINTER GUN
    65, // SMART GUN
    68, // LIGHTNING CANNON
    76, // DOUBLE FLAME SHOTGUN
    110, // INCINERATOR
    111, // SUPER PLASMA CANNON
    113, // SEEKER SHOTGUN
    119, // SUPER BAZOOKA
    122, // GOLDEN NUKE LAUNCHER
    125, // GUN GUN
};

} // namespace hvx

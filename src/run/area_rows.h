#pragma once
// The rules that differ per area, one constant row each.
#include "core/areas.h"

#include <array>
#include <span>
#include <string_view>

namespace hvx {

// Where the walker's ammo chest and floor go around its end.
enum class WalkerEndOrder { EndChestFloor, ChestFloorEnd, FloorChestEnd };

// One end-and-branch roll of the floor walker: it ends when a stream-0 draw
// from 0 to `a` + walkers exceeds `b`, then starts a new walker 1 in `branch`.
// `gate` > 0: the pair runs only 1 in `gate`.
struct WalkerRoll {
    double a = 0, b = 0;
    WalkerEndOrder order = WalkerEndOrder::EndChestFloor;
    double branch = 0;
    double gate = 0;
    constexpr bool used() const { return a > 0; }
};

// The camera controller's ambient effects.
enum class AreaWeather { none, snow, night_wind, wind, drip, rain, sparkle, cheese_drip };

// The transition spiral shown on the way out of an area: plain rings; the
// vault's own rings spinning faster; the police rings born at the room's
// centre; or stars instead of rings.
enum class SpiralLook { rings = 1, proto = 2, police = 3, stars = 4 };

struct AreaRow {
    AreaId id = -1;
    std::array<double, 3> background{}; // the room's colour behind the floors
    std::span<const double> turns;      // the walker's turns; empty: the common list
    std::array<WalkerRoll, 2> rolls{};  // in this order
    bool hq_walker = false;             // the headquarters' own chest and walker rule instead of rolls
    double material = 1, material_b = 1; // footstep material of floors, plain and b style
    double floor_goal = 110;             // floor cells a level lays
    double floor_goal_sub3 = 0;          // on sub-level 3 when set
    bool chests = true;                  // chests are populated
    bool bandits_on_chests = false;      // a bandit waits on every chest
    bool police_free = false;            // no police on any of its levels
    bool flooded = false;                // enemies wear bubbles and sound wet
    bool winter_bandits = false;         // bandits always wear their winter look
    double friction_b = 0;               // a player's friction on b-style floor (ice, webs); 0: the usual
    // Sound and camera. Empty names: no alternative song; no ambience of its
    // own (the last one goes on); no boss song (the current song restarts).
    std::array<double, 3> shadow{}; // the shadows' tint (RGB)
    std::string_view song, song_alt, song_race12, amb, boss_song;
    AreaWeather weather = AreaWeather::none;
    SpiralLook spiral = SpiralLook::rings;
};

// The row of an area; areas without one (none in play) get a plain row.
const AreaRow& area_row(AreaId a);

// Police never come to these levels.
bool police_free_level(AreaId a, double subarea);

} // namespace hvx

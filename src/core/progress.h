#pragma once
// What the start-time loader fills on its caller: the options, the unlocks
// and the per-character statistics. The controller holds one set; the
// statistics screen makes its own copy.
#include "engine/value.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

namespace hvx {

constexpr int kCharacterMax = 15; // CharacterId 1-15 (0 is the random pick)
constexpr int kCrownMax = 13;     // CrownId 1-13 (0 and 1 count as always won)
constexpr int kAchievementCount = 44;

using CharArray = std::array<double, kCharacterMax + 1>;
using CrownArray = std::array<double, kCrownMax + 1>;

// The entry of a per-character or per-crown array (or a row of a table of
// them) for an id kept in a double; nullptr unless the id is a whole number
// inside the array.
template <class T, std::size_t N> T* progress_slot(std::array<T, N>& a, double id) {
    if (!(id >= 0 && id < static_cast<double>(N)) || id != std::floor(id)) return nullptr;
    return &a[static_cast<std::size_t>(id)];
}
template <class T, std::size_t N> const T* progress_slot(const std::array<T, N>& a, double id) {
    return progress_slot(const_cast<std::array<T, N>&>(a), id);
}
// The entry of a table by character and crown (`crowngot[race][crown]`).
template <class T, std::size_t M, std::size_t N>
T* progress_slot(std::array<std::array<T, M>, N>& a, double row, double column) {
    std::array<T, M>* r = progress_slot(a, row);
    return r ? progress_slot(*r, column) : nullptr;
}

struct ProgressFields {
    // ---- "configs.ini".
    double opt_scaling = 1, opt_keyboard = 1, opt_online = 1, opt_achievs = 1, opt_console = 0, opt_updates = 1;
    double opt_healthcol = 252 + 256 * 56, opt_cursorcol = 16777215, opt_outlines = 1;

    // ---- Options from the main save.
    double opt_hud = 1, opt_simplify = 0, opt_gamepad = 0, opt_musvol = 1, opt_sfxvol = 1, opt_ambvol = 1,
           opt_sndvol = 1, opt_prtcls = 0, opt_bloom = 1, opt_walls = 1, opt_crosshair = 0, opt_timer = 1,
           opt_bossintro = 1, opt_shake = 1, opt_assist = 1, opt_resolution = 1, opt_activecam = 1,
           opt_controls_scale = 0.5, opt_pausebutton = 0, opt_sideart = 1, opt_firemode = 0, opt_assistpos = 1;
    std::string opt_language = "null";
    double protowep = 56, hardgot = 0, tot_time = 0;

    // ---- The caller's own copy of the decoded save file.
    Value saveData = Value::object();

    // ---- Tables (the character and crown tables fill these).
    CharArray race_swep{};
    double racemax = 12, crownmax = kCrownMax;

    // ---- Unlocks.
    CharArray cgot{}, cskin{}, cskingot{}, cwep{};
    std::array<CrownArray, kCharacterMax + 1> crowngot{};
    std::array<double, kAchievementCount> chiev_have{};
    // Loadout: crowns won by character and crown, second skin by character.
    std::array<CrownArray, kCharacterMax + 1> race_crown{};
    CharArray race_skin{};

    // ---- Statistics per character.
    CharArray ctot_kill{}, ctot_dead{}, ctot_loop{}, ctot_time{}, ctot_wins{}, ctot_uniq{}, ctot_runs{},
        ctot_days{}, ctot_hard{}, ctot_strk{};
    CharArray cbst_kill{}, cbst_diff{}, cbst_loop{}, cbst_time{}, cbst_area{}, cbst_suba{}, cbst_race{},
        cbst_strk{}, cbst_fast{};
    CharArray hbst_kill{}, hbst_area{}, hbst_suba{}, hbst_loop{}, hbst_race{};
    CharArray dbst_kill{}, dbst_area{}, dbst_suba{}, dbst_loop{}, dbst_race{};
    double tot_kill_daily = 0, tot_kill_weekly = 0;
};

// The 29 statistics: array name and save section (the name without "_").
struct StatDef {
    const char* name;
    const char* section;
    CharArray ProgressFields::*member;
};

} // namespace hvx

#pragma once
// The weapon table: every weapon's columns by WeaponId and the ammunition
// figures by AmmoType. Each holder builds its own copy with scrWeapons; the
// weapon columns are constant, the ammunition figures are those of the
// moment the copy was built.
#include "core/game.h"
#include "weapons/weapon_ids.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hvx {

struct WeaponRow {
    WeaponId id;
    std::string_view wep_name; // exact: other rules classify weapons by it
    AmmoType wep_type;
    double wep_cost; // ammunition per shot
    double wep_load; // reload frames
    bool wep_auto;   // holding fire keeps firing
    double wep_area; // drop tier; -1 never random
    double wep_rads; // rads per shot; 0 for most
    double wep_swap; // SoundId played on taking it in hand
    double wep_sprt; // sprite number
    double wep_lout; // loadout sprite number; 0 for none
    std::string_view wep_text; // flavour line; empty for some
};

// Constant rows: ids 0-125, then 255.
std::span<const WeaponRow> weapon_rows();

// nullptr for an id without a row (126-254, anything else): such an id has no
// name or sprite and can be neither picked up nor fired.
const WeaponRow* weapon_row(WeaponId id);
bool weapon_exists(WeaponId id);

inline constexpr double weapon_maxwep = 125;

class WeaponTable {
public:
    // Highest id that random choice and the developer weapon cycle cover.
    double maxwep = weapon_maxwep;

    const WeaponRow* row(WeaponId id) const { return weapon_row(id); }
    std::optional<std::string_view> wep_name(WeaponId id) const;
    std::optional<double> wep_sprt(WeaponId id) const;
    // The sparse columns read 0 for every id without a value of its own.
    double wep_rads(WeaponId id) const;
    double wep_lout(WeaponId id) const;
    // Ids 0-127 and 255 have a swap sound (126 and 127 nothing else).
    std::optional<double> wep_swap(WeaponId id) const;

    // Ammunition per ammo pickup, the most a player may hold, the type's
    // name; nothing for a number that is no AmmoType.
    std::optional<double> typ_ammo(AmmoType t) const;
    std::optional<double> typ_amax(AmmoType t) const;
    std::optional<std::string_view> typ_name(AmmoType t) const;

private:
    friend WeaponTable scrWeapons(std::span<const CharacterId>, bool);
    // Without FISH players or BACK MUSCLE; a copy not yet built holds them
    // too, not zero maxima.
    static constexpr std::array<double, ammo_type::count> base_ammo_{0, 32, 8, 7, 6, 10};
    static constexpr std::array<double, ammo_type::count> base_amax_{1000, 255, 55, 55, 55, 55};
    std::array<double, ammo_type::count> typ_ammo_ = base_ammo_;
    std::array<double, ammo_type::count> typ_amax_ = base_amax_;
};

// Builds a copy for the run as it stands: the characters of every existing
// Player (each FISH raises the pickup amounts) and whether BACK MUSCLE is
// taken (higher maxima).
WeaponTable scrWeapons(std::span<const CharacterId> player_races, bool back_muscle);

// The persistent controller's copy, built at its creation; weapon choice
// for chests and drops reads it.
struct ControllerWeapons {
    WeaponTable table;
};
inline WeaponTable& uber_weapons(World& w) { return game(w).part<ControllerWeapons>().table; }

// The developer listing for the clipboard: "NAME: tier#" for ids 0 to maxwep - 1.
std::string scrGetWeapons(const WeaponTable& t);

} // namespace hvx

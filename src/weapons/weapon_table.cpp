/*
 * Looks up weapon and ammunition figures by number. Weapon queries go through `weapon_row` to
 * constant rows shared by all table copies; ammunition queries go through `ammo_index`, amounts
 * and maxima coming from the copy's own arrays, which `scrWeapons` fills. A number without an
 * entry yields a null pointer, an empty optional or 0, so no array is read out of range.
 */
#include "weapons/weapon_table.h"

namespace hvx {

namespace {

constexpr int kLastOrdinary = 125;
constexpr int kGoldenFrog = 255;

// Added to the pickup amounts once per FISH, in `AmmoType` order.
constexpr std::array<double, ammo_type::count> kFishAmmo{0, 8, 2, 2, 2, 3};
constexpr std::array<std::string_view, ammo_type::count> kTypeName{"MELEE",  "BULLETS",    "SHELLS",
                                                                   "BOLTS",  "EXPLOSIVES", "ENERGY"};
// Ids past the last row that still have a swap sound of their own.
constexpr double kRowlessSwapSound = 299;

std::optional<int> ammo_index(AmmoType t) { return id_index(t, 0, ammo_type::count - 1); }

} // namespace

// Uses the id as a position, so rows 0-125 must stay in id order without gaps and 255 must stay
// last: 125 reads `rows[125]`, 126 gives nullptr, 255 reads the final row.
const WeaponRow* weapon_row(WeaponId id) {
    const auto i = id_index(id, 0, kGoldenFrog);
    if (!i) return nullptr;
    const auto rows = weapon_rows();
    if (*i <= kLastOrdinary) return &rows[*i];
    if (*i == kGoldenFrog) return &rows.back();
    return nullptr;
}

bool weapon_exists(WeaponId id) { return weapon_row(id) != nullptr; }

std::optional<std::string_view> WeaponTable::wep_name(WeaponId id) const {
    const WeaponRow* r = weapon_row(id);
    return r ? std::optional(r->wep_name) : std::nullopt;
}

std::optional<double> WeaponTable::wep_sprt(WeaponId id) const {
    const WeaponRow* r = weapon_row(id);
    return r ? std::optional(r->wep_sprt) : std::nullopt;
}

double WeaponTable::wep_rads(WeaponId id) const {
    const WeaponRow* r = weapon_row(id);
    return r ? r->wep_rads : 0;
}

double WeaponTable::wep_lout(WeaponId id) const {
    const WeaponRow* r = weapon_row(id);
    return r ? r->wep_lout : 0;
}

std::optional<double> WeaponTable::wep_swap(WeaponId id) const {
    if (const WeaponRow* r = weapon_row(id)) return r->wep_swap;
    if (id == 126 || id == 127) return kRowlessSwapSound;
    return std::nullopt;
}

std::optional<double> WeaponTable::typ_ammo(AmmoType t) const {
    const auto i = ammo_index(t);
    return i ? std::optional(typ_ammo_[*i]) : std::nullopt;
}

std::optional<double> WeaponTable::typ_amax(AmmoType t) const {
    const auto i = ammo_index(t);
    return i ? std::optional(typ_amax_[*i]) : std::nullopt;
}

std::optional<std::string_view> WeaponTable::typ_name(AmmoType t) const {
    const auto i = ammo_index(t);
    return i ? std::optional(kTypeName[*i]) : std::nullopt;
}

WeaponTable scrWeapons(std::span<const CharacterId> player_races, bool back_muscle) {
    WeaponTable t;
    t.typ_ammo_ = WeaponTable::base_ammo_;
    for (CharacterId race : player_races) {
        if (race != character::fish) continue;
        // Repeated races add up: two FISH make a bullet pickup 32 + 8 + 8 = 48.
        for (int i = 0; i < ammo_type::count; ++i) t.typ_ammo_[i] += kFishAmmo[i];
    }
    const double b = back_muscle ? 1 : 0;
    t.typ_amax_[0] = 1000;
    t.typ_amax_[1] = 255 + 300 * b;
    // BACK MUSCLE lifts these from 55 to 99 and bullets from 255 to 555; the melee figure stays at
    // 1000.
    for (int i = 2; i < ammo_type::count; ++i) t.typ_amax_[i] = 55 + 44 * b;
    return t;
}

std::string scrGetWeapons(const WeaponTable& t) {
    std::string out;
    for (int id = 0; id < t.maxwep; ++id) {
        const WeaponRow* r = t.row(id);
        if (!r) continue;
        out += r->wep_name;
        out += ": ";
        // The cast keeps `to_string` from writing decimals: tier 3 gives "3", not "3.000000".
        out += std::to_string(static_cast<int>(r->wep_area));
        out += '#';
    }
    return out;
}

} // namespace hvx

#pragma once
// Area identifiers. The run keeps them in double fields, so they are plain
// numbers here too: 0-7 the regular areas, 100-107 the side areas.
namespace hvx {

using AreaId = double;

namespace area {
inline constexpr AreaId night = 0; // the night area that opens a loop
inline constexpr AreaId desert = 1;
inline constexpr AreaId sewers = 2;
inline constexpr AreaId scrapyard = 3;
inline constexpr AreaId caves = 4;
inline constexpr AreaId frozen_city = 5;
inline constexpr AreaId labs = 6;
inline constexpr AreaId palace = 7; // 7-3 is the seat hall
inline constexpr AreaId vault = 100;
inline constexpr AreaId oasis = 101;
inline constexpr AreaId pizza_sewers = 102;
inline constexpr AreaId zezez = 103;
inline constexpr AreaId cursed_caves = 104;
inline constexpr AreaId jungle = 105;
inline constexpr AreaId headquarters = 106; // 106-3 is the captain's office
inline constexpr AreaId crib = 107;
} // namespace area

// A whole number in 0-7 or 100-107.
constexpr bool is_area_id(double a) {
    const bool regular = a >= 0 && a <= 7, side = a >= 100 && a <= 107;
    return (regular || side) && static_cast<double>(static_cast<int>(a)) == a;
}

// The seat hall at the end of the palace and the police captain's office.
constexpr bool is_final_room(AreaId a, double subarea) {
    return subarea == 3 && (a == area::palace || a == area::headquarters);
}

} // namespace hvx

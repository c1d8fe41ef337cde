/*
 * Holds the per-area rules in one constant table that the compiler builds, and looks rows up by
 * id. The table is filled in three stages: the row() calls set the walker and floor values, a pass
 * over the rows adds the flags that depend on the id, and a last pass copies in shadow, music and
 * weather from a second list matched by id. Callers get references into the table, so nothing is
 * computed or copied while a level runs.
 */
#include "run/area_rows.h"

namespace hvx {

namespace {
using O = WalkerEndOrder;

// A turn is drawn uniformly from its list, so repeats are the weights. Here straight on has 1
// chance in 6, left and right 2 in 6 each, and back 1 in 6.
constexpr double kTurn0[] = {0, 90, -90, 90, -90, 180};
constexpr double kTurn2[] = {0, 0, 0, 0, 0, 0, 0, 0, 90, -90, 90, -90, 180};
constexpr double kTurn3[] = {0, 0, 0, 0, 90, -90};
constexpr double kTurn4[] = {0, 0, 0, 0, 90, -90, 180};
constexpr double kTurn6[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, -90, 180};
constexpr double kTurn7[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, -90, 180};
// The doubled 180 turns a walker back on 2 of 14 draws, and turning back is what leaves a weapon
// chest in scrMakeFloor().
constexpr double kTurn100[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 90, -90, 180, 180};
constexpr double kTurn101[] = {0, 0, 0, 90, -90, 90, -90, 180};
constexpr double kTurn103[] = {0, 0, 0, 90, -90, 180};
constexpr double kTurn105[] = {0, 0, 0, 0, 0, 90, -90, 90, -90, 180};

// Keeps only a span on the turn list, so the list must have static storage. Fields without a
// parameter start at AreaRow's defaults and are set by the passes below.
constexpr AreaRow row(AreaId id, std::array<double, 3> bg, std::span<const double> turns,
                      std::array<WalkerRoll, 2> rolls, double material, double material_b, double goal) {
    AreaRow r;
    r.id = id;
    r.background = bg;
    r.turns = turns;
    r.rolls = rolls;
    r.material = material;
    r.material_b = material_b;
    r.floor_goal = goal;
    return r;
}

// The lambda runs at compile time, which lets the rows be patched in loops and still end up
// constant.
constexpr auto kRows = [] {
    // The size must follow the number of rows: one too many does not compile, one too few leaves a
    // row with id -1. A row with {} for its rolls has none in use, so a vault walker neither ends
    // early nor branches and walks until the floor count passes its goal.
    std::array<AreaRow, 16> t{
        row(area::night, {106, 122, 175}, kTurn0, {{{19, 22, O::EndChestFloor, 4}}}, 1, 1, 60),
        row(area::desert, {175, 143, 106}, {}, {{{19, 20, O::EndChestFloor, 8}}}, 1, 4, 110),
        row(area::sewers, {76, 89, 70}, kTurn2, {{{14, 15, O::ChestFloorEnd, 15}}}, 2, 3, 110),
        row(area::scrapyard, {138, 150, 158}, kTurn3, {{{39, 40, O::ChestFloorEnd, 25}}}, 2, 2, 110),
        row(area::caves, {129, 82, 188}, kTurn4, {{{9, 10, O::ChestFloorEnd, 4}}}, 2, 5, 110),
        row(area::frozen_city, {180, 189, 197}, {}, {{{14, 15, O::FloorChestEnd, 15}}}, 1, 3, 110),
        row(area::labs, {9, 28, 32}, kTurn6, {{{21, 22, O::FloorChestEnd, 20}}}, 2, 3, 110),
        row(area::palace, {97, 29, 36}, kTurn7,
            {{{8, 9, O::ChestFloorEnd, 16}, {9, 10, O::ChestFloorEnd, 5}}}, 2, 2, 130),
        row(area::vault, {67, 53, 35}, kTurn100, {}, 2, 2, 40),
        row(area::oasis, {81, 209, 200}, kTurn101,
            {{{19, 20, O::EndChestFloor, 8}, {19, 20, O::ChestFloorEnd, 14}}}, 1, 4, 130),
        row(area::pizza_sewers, {160, 75, 99}, kTurn2, {{{9, 10, O::ChestFloorEnd, 5}}}, 2, 3, 70),
        row(area::zezez, {238, 240, 242}, kTurn103, {{{31, 32, O::FloorChestEnd, 20}}}, 1, 1, 130),
        row(area::cursed_caves, {255, 156, 35}, {}, {{{9, 10, O::ChestFloorEnd, 4, 4}}}, 2, 5, 110),
        row(area::jungle, {42, 144, 12}, kTurn105, {{{19, 20, O::ChestFloorEnd, 14}}}, 4, 4, 110),
        row(area::headquarters, {245, 250, 251}, kTurn0, {}, 2, 3, 110),
        row(area::crib, {238, 240, 242}, {}, {{{31, 32, O::FloorChestEnd, 20}}}, 1, 1, 20),
    };
    for (AreaRow& r : t) {
        r.chests = r.id != area::night;
        // Relies on the numeric order of the ids: the areas from frozen_city up to, but not
        // including, vault get no chest bandits. Night, headquarters and crib lie inside the
        // accepted ranges and are taken out by name.
        r.bandits_on_chests = r.id != area::night && (r.id < area::frozen_city || r.id >= area::vault) &&
                              r.id != area::headquarters && r.id != area::crib;
        // Only whole areas are marked here; the palace is police-free on one sub-level alone,
        // which police_free_level() adds.
        r.police_free = r.id == area::vault || r.id == area::night || r.id == area::crib;
        r.flooded = r.id == area::oasis;
        r.winter_bandits = r.id == area::frozen_city;
        // The comma puts both assignments under the one if.
        if (r.id == area::headquarters) r.hq_walker = true, r.floor_goal_sub3 = 48;
        if (r.id == area::palace) r.floor_goal_sub3 = 420;
        if (r.id == area::frozen_city) r.friction_b = 0.1;                        // ice
        if (r.id == area::caves || r.id == area::cursed_caves) r.friction_b = 2; // webs
        if (r.id == area::vault) r.spiral = SpiralLook::proto;
        if (r.id == area::headquarters) r.spiral = SpiralLook::police;
        if (r.id == area::zezez || r.id == area::crib) r.spiral = SpiralLook::stars;
    }
    // Kept apart from the rows and joined by id, so the two lists may be in different orders.
    struct Look {
        AreaId id;
        std::array<double, 3> shadow;
        std::string_view song, song_alt, amb, boss_song;
        AreaWeather weather;
    };
    using W = AreaWeather;
    // An area left out of this list would keep black shadows, empty names and no weather.
    constexpr Look kLooks[] = {
        {area::night, {0, 0, 0}, "musArea0", "", "ambArea0", "musBossArea0", W::night_wind},
        {area::desert, {0, 0, 0}, "musArea1", "musArea1Alt", "ambArea1", "musBossArea1", W::wind},
        {area::sewers, {8, 13, 1}, "musArea2", "", "ambArea2", "musBossArea2", W::drip},
        {area::scrapyard, {0, 0, 0}, "musArea3", "musArea3Alt", "ambArea3", "musBossArea3", W::rain},
        {area::caves, {6, 2, 12}, "musArea4", "", "ambArea4", "musBossArea4", W::sparkle},
        {area::frozen_city, {14, 19, 68}, "musArea5", "musArea5Alt", "ambArea5", "musBossArea5", W::snow},
        {area::labs, {0, 0, 0}, "musArea6", "", "ambArea6", "musBossArea6", W::none},
        {area::palace, {13, 1, 1}, "musArea7", "musArea7Alt", "ambArea7", "musBossArea7", W::none},
        {area::vault, {0, 0, 0}, "musArea100", "", "ambArea100", "", W::none},
        {area::oasis, {1, 43, 67}, "musArea101", "", "ambArea101", "", W::none},
        {area::pizza_sewers, {9, 0, 18}, "musArea102", "", "ambArea102", "", W::cheese_drip},
        {area::zezez, {18, 0, 20}, "musArea103", "", "ambArea103", "", W::sparkle},
        {area::cursed_caves, {66, 0, 0}, "musArea104", "", "ambArea104", "musBossArea104", W::none},
        {area::jungle, {20, 0, 1}, "musArea105", "", "ambArea105", "", W::none},
        {area::headquarters, {0, 36, 140}, "musArea106", "", "ambArea106", "musBossArea106", W::none},
        {area::crib, {18, 0, 20}, "musArea107", "", "", "", W::none},
    };
    for (AreaRow& r : t)
        for (const Look& l : kLooks) {
            if (l.id != r.id) continue;
            r.shadow = l.shadow;
            // The views point at string literals, which last as long as the program, so copying
            // the view is enough.
            r.song = l.song, r.song_alt = l.song_alt, r.amb = l.amb, r.boss_song = l.boss_song;
            r.weather = l.weather;
            if (r.id == area::headquarters) r.song_race12 = "musArea106Race12";
        }
    return t;
}();
} // namespace

// A linear search over 16 rows. The fallback is static because a reference to it is returned; it
// has no turns of its own, no rolls in use and a floor goal of 110.
const AreaRow& area_row(AreaId a) {
    static constexpr AreaRow kPlain{};
    for (const AreaRow& r : kRows)
        if (r.id == a) return r;
    return kPlain;
}

// Use this rather than the row's flag when the sub-level matters: palace 3 is police-free, while
// palace 1 and 2 follow their row, which says no.
bool police_free_level(AreaId a, double subarea) {
    return area_row(a).police_free || (a == area::palace && subarea == 3);
}

} // namespace hvx

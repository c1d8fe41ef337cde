/*
 * Pins down the weapon table: its fixed rows, the sparse columns beside them and the ammunition
 * figures that depend on who is playing. Row tests read weapon_rows and weapon_row directly, while
 * the others ask a WeaponTable built by scrWeapons, which answers by id and carries its own
 * ammunition figures. Small helpers turn the rows into sets of ids, so a test can compare a whole
 * class of weapons at once and a failure shows which id is extra or missing. Ids are kept as
 * doubles because lookups take any number, fractions and NaN included.
 */
#include <gtest/gtest.h>

#include "player/ids.h"
#include "weapons/weapon_names.h"
#include "weapons/weapon_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace hvx;

namespace {

// NaN is false in every ordered comparison, so a check written as "below 0 or above 255" would let
// it through.
const double kNan = std::nan("");
constexpr double kInf = HUGE_VAL;

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::set<double> ids_where(bool (*pred)(const WeaponRow&)) {
    std::set<double> out;
    for (const WeaponRow& r : weapon_rows())
        if (pred(r)) out.insert(r.id);
    return out;
}

// With prefix set the name has to begin with the part, otherwise it may stand anywhere: HEAVY
// GRENADE LAUNCHER contains "GRENADE" but does not start with it. The match is case-sensitive.
std::set<double> ids_named(std::string_view part, bool prefix) {
    std::set<double> out;
    for (const WeaponRow& r : weapon_rows()) {
        const auto at = r.wep_name.find(part);
        if (prefix ? at == 0 : at != std::string_view::npos) out.insert(r.id);
    }
    return out;
}

// Both ends are included: range(40, 45) holds six ids. If a is above b the set is empty.
std::set<double> range(int a, int b) {
    std::set<double> out;
    for (int i = a; i <= b; ++i) out.insert(i);
    return out;
}

// The union of the sets. An id named twice counts once, so overlapping lists do no harm.
std::set<double> join(std::initializer_list<std::set<double>> sets) {
    std::set<double> out;
    for (const auto& s : sets) out.insert(s.begin(), s.end());
    return out;
}

// ---- Rows

TEST(WeaponTable, HoldsIdsZeroTo125AndGoldenFrogPistol) {
    const auto rows = weapon_rows();
    // 126 rows for ids 0 to 125 and one more for 255. Position and id agree up to 125, but id 255
    // sits at position 126, so a row must be looked up by id and not by index.
    ASSERT_EQ(rows.size(), 127u);
    for (int i = 0; i <= 125; ++i) EXPECT_EQ(rows[i].id, i);
    EXPECT_EQ(rows[126].id, 255);
    const WeaponTable t = scrWeapons({}, false);
    // The highest id of the unbroken run, not of the table: 255 lies beyond it.
    EXPECT_EQ(t.maxwep, 125);
    // Compares addresses: the built table hands out the shared rows and does not copy them.
    for (const WeaponRow& r : rows) EXPECT_EQ(t.row(r.id), &r);
}

// One expected row, with the fields in the order of the lists below. For ULTRA REVOLVER that
// reads: bullets, 2 a shot, reload 4, automatic, tier 21, 4 rads, swap sound 299, sprite 118 and
// no loadout sprite, which is written as 0.
struct Spot {
    WeaponId id;
    std::string_view name;
    AmmoType type;
    double cost, load;
    bool automatic;
    double area, rads, swap, sprite, loadout;
};

// Across every ammunition type, the golden weapons, the ULTRA ones and the
// special rows.
const Spot kSpots[] = {
    {0, "", 0, 1, 1, false, -1, 0, 299, 385, 0},
    {1, "REVOLVER", 1, 1, 6, false, -1, 0, 299, 3, 137},
    {3, "WRENCH", 0, 0, 22, false, 1, 0, 295, 4, 0},
    {5, "SHOTGUN", 2, 1, 17, false, 0, 0, 300, 6, 0},
    {6, "CROSSBOW", 3, 1, 26, false, 1, 0, 154, 7, 0},
    {7, "GRENADE LAUNCHER", 4, 1, 20, false, 1, 0, 294, 8, 0},
    {19, "LASER PISTOL", 5, 1, 9, false, 2, 0, 293, 25, 0},
    {32, "SENTRY GUN", 1, 24, 60, true, -1, 0, 297, 39, 0},
    {37, "JACKHAMMER", 4, 1, 12, true, 5, 0, 298, 48, 0},
    {40, "GOLDEN WRENCH", 0, 0, 18, false, 18, 0, 295, 56, 144},
    {45, "GOLDEN LASER PISTOL", 5, 1, 8, false, 18, 0, 293, 59, 146},
    {51, "DRAGON", 4, 1, 7, true, 13, 0, 487, 68, 0},
    {56, "RUSTY REVOLVER", 1, 1, 7, false, -1, 0, 299, 26, 1195},
    {61, "SAWED-OFF SHOTGUN", 2, 2, 28, false, 6, 0, 300, 85, 0},
    {82, "PARTY GUN", 4, 0, 20, false, -1, 0, 486, 133, 0},
    {86, "ULTRA REVOLVER", 1, 2, 4, true, 21, 4, 299, 118, 0},
    {92, "ULTRA SHOVEL", 0, 0, 15, false, 21, 16, 295, 123, 0},
    {94, "ULTRA CROSSBOW", 3, 1, 11, false, 21, 12, 154, 120, 0},
    {100, "GOLDEN SPLINTER GUN", 3, 1, 19, false, 20, 0, 154, 113, 150},
    {108, "DOG SPIN ATTACK", 1, 15, 120, false, -1, 0, 294, 385, 385},
    {109, "DOG MISSILE", 4, 1, 1, false, -1, 0, 294, 385, 385},
    {111, "SUPER PLASMA CANNON", 5, 24, 260, false, 16, 0, 293, 110, 0},
    {115, "GUITAR", 0, 0, 21, false, -1, 0, 833, 43, 0},
    {122, "GOLDEN NUKE LAUNCHER", 4, 3, 40, false, 12, 0, 294, 129, 154},
    {123, "GOLDEN DISC GUN", 3, 1, 8, true, 12, 0, 154, 128, 155},
    {125, "GUN GUN", 5, 40, 90, false, 19, 0, 293, 134, 0},
    {255, "GOLDEN FROG PISTOL", 1, 1, 6, false, -1, 0, 299, 117, 148},
};

TEST(WeaponTable, SpotRowsAsListed) {
    const WeaponTable t = scrWeapons({}, false);
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.id);
        const WeaponRow* r = t.row(s.id);
        // Stops here for a missing row, since the checks below read through the pointer.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->wep_name, s.name);
        // The lookup may come back empty, and an empty result does not equal even the empty name
        // of id 0.
        EXPECT_EQ(t.wep_name(s.id), s.name);
        EXPECT_EQ(r->wep_type, s.type);
        EXPECT_EQ(r->wep_cost, s.cost);
        EXPECT_EQ(r->wep_load, s.load);
        EXPECT_EQ(r->wep_auto, s.automatic);
        EXPECT_EQ(r->wep_area, s.area);
        EXPECT_EQ(t.wep_rads(s.id), s.rads);
        EXPECT_EQ(t.wep_swap(s.id), s.swap);
        EXPECT_EQ(t.wep_sprt(s.id), s.sprite);
        EXPECT_EQ(t.wep_lout(s.id), s.loadout);
    }
    EXPECT_EQ(weapon::golden_frog_pistol, 255);
    EXPECT_EQ(weapon::sawed_off_shotgun, 61);
    EXPECT_EQ(weapon::none, 0);
}

TEST(WeaponTable, IdsWithoutARowNameNothing) {
    const WeaponTable t = scrWeapons({}, false);
    // The gap between 125 and 255 at both edges, ids outside the table, and numbers that are no
    // ids. 1.5 must not be cut down to REVOLVER.
    for (double id : {126.0, 127.0, 128.0, 200.0, 254.0, 256.0, -1.0, 1.5, 1000.0, kNan, -kInf}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(weapon_exists(id));
        EXPECT_EQ(t.row(id), nullptr);
        EXPECT_FALSE(t.wep_name(id));
        // The columns report absence in two ways: name, sprite and swap sound come back empty,
        // while rads and loadout give 0, the same as for a weapon that has none.
        EXPECT_FALSE(t.wep_sprt(id));
        EXPECT_EQ(t.wep_rads(id), 0);
        EXPECT_EQ(t.wep_lout(id), 0);
    }
    // 126 and 127 have a swap sound and nothing else.
    EXPECT_EQ(t.wep_swap(126), 299);
    EXPECT_EQ(t.wep_swap(127), 299);
    for (double id : {128.0, 254.0, 256.0, -1.0, kNan}) EXPECT_FALSE(t.wep_swap(id)) << id;
    for (double id : {0.0, 1.0, 125.0, 255.0}) EXPECT_TRUE(weapon_exists(id)) << id;
}

// ---- Shape

TEST(WeaponTable, ShapeOfTheTable) {
    std::map<double, int> by_type;
    for (const WeaponRow& r : weapon_rows()) ++by_type[r.wep_type];
    // The six counts add up to 127, so each row has one of the types 0 to 5. Moving a weapon to
    // another type changes two of them.
    EXPECT_EQ(by_type, (std::map<double, int>{{0, 13}, {1, 28}, {2, 20}, {3, 17}, {4, 26}, {5, 23}}));

    EXPECT_EQ(ids_where([](const WeaponRow& r) { return r.wep_auto; }).size(), 40u);
    EXPECT_EQ(ids_where([](const WeaponRow& r) { return r.wep_area == -1; }),
              (std::set<double>{0, 1, 32, 39, 46, 48, 56, 81, 82, 108, 109, 115, 120, 121, 255}));

    std::map<double, std::set<double>> tiers;
    for (const WeaponRow& r : weapon_rows()) tiers[r.wep_area].insert(r.id);
    // Asks with count because operator[] would create the missing tier as an empty set.
    EXPECT_EQ(tiers.count(17), 0u);
    EXPECT_EQ(tiers.rbegin()->first, 21);
    // Tier 18 is the first golden set. GOLDEN REVOLVER, id 39, is not in it but among the -1 rows
    // above.
    EXPECT_EQ(tiers[18], range(40, 45));
    EXPECT_EQ(tiers[19], (std::set<double>{125}));
    EXPECT_EQ(tiers[20], range(98, 103));
    // The tier and the name prefix have to mark the same six weapons, so a new ULTRA weapon needs
    // both.
    EXPECT_EQ(tiers[21], ids_named("ULTRA", true));
    for (double id : {122.0, 123.0}) EXPECT_EQ(weapon_row(id)->wep_area, 12);
}

TEST(WeaponTable, NamesThatOtherRulesClassifyBy) {
    // Sixteen ids. Both searches must give this set, so a rule may look for GOLD at the start or
    // anywhere in the name. A weapon with GOLD in the middle of its name would break that.
    const std::set<double> golden = join({range(39, 45), range(98, 103), {122, 123, 255}});
    EXPECT_EQ(ids_named("GOLD", true), golden);
    EXPECT_EQ(ids_named("GOLD", false), golden);
    EXPECT_EQ(ids_named("ULTRA", true), (std::set<double>{86, 87, 92, 93, 94, 95}));
    EXPECT_EQ(ids_named("PLASMA", true), (std::set<double>{34, 35, 70, 96}));
    EXPECT_EQ(ids_named("GRENADE", false), (std::set<double>{7, 44, 79, 80, 85, 95, 124}));
    EXPECT_EQ(ids_named("HYPER", true), (std::set<double>{26, 54, 118}));
    for (const WeaponRow& r : weapon_rows()) {
        if (r.id == 0) continue;
        EXPECT_FALSE(r.wep_name.empty()) << r.id;
        // Counts lower-case letters alone, so spaces, digits and hyphens, as in SAWED-OFF SHOTGUN,
        // are allowed.
        EXPECT_EQ(std::count_if(r.wep_name.begin(), r.wep_name.end(), [](char c) { return c >= 'a' && c <= 'z'; }),
                  0)
            << r.wep_name;
    }
    EXPECT_EQ(weapon_row(0)->wep_name, "");
}

TEST(WeaponTable, CostsAndReloads) {
    // Only MELEE weapons and PARTY GUN fire for nothing; the empty hand costs 1.
    for (const WeaponRow& r : weapon_rows()) {
        // Row 0 has the melee type yet costs 1, which is why the check below leaves it out by id.
        // PARTY GUN is of the explosives type and needs naming.
        const bool free = r.wep_type == ammo_type::melee || r.id == weapon::party_gun;
        EXPECT_EQ(r.wep_cost == 0, free && r.id != 0) << r.id;
    }
    EXPECT_EQ(weapon_row(0)->wep_cost, 1);
    EXPECT_EQ(weapon_row(0)->wep_load, 1);
    const std::set<double> one_frame = ids_where([](const WeaponRow& r) { return r.wep_load == 1; });
    EXPECT_EQ(one_frame, (std::set<double>{0, 9, 83, 109}));
    // max_element returns the first of equal values, so a later weapon that tied with this reload
    // of 260 would go unnoticed.
    const auto longest = std::max_element(weapon_rows().begin(), weapon_rows().end(),
                                          [](const WeaponRow& a, const WeaponRow& b) { return a.wep_load < b.wep_load; });
    EXPECT_EQ(longest->id, weapon::super_plasma_cannon);
}

TEST(WeaponTable, SparseColumns) {
    const WeaponTable t = scrWeapons({}, false);
    std::set<double> rads, louts;
    // Walks the whole span of ids, gaps included; those answer 0 and drop out, so a stray value on
    // an id without a row would show up in the sets.
    for (int id = 0; id <= 255; ++id) {
        if (t.wep_rads(id) != 0) rads.insert(id);
        if (t.wep_lout(id) != 0) louts.insert(id);
    }
    EXPECT_EQ(rads, (std::set<double>{86, 87, 92, 93, 94, 95}));
    // 7 + 6 + 6 + 3 = 22 ids: the golden weapons, a few starting weapons and the two DOG attacks.
    EXPECT_EQ(louts, join({{1, 39, 46, 56, 81, 108, 255}, range(40, 45), range(98, 103), {122, 123, 109}}));
    EXPECT_EQ(louts.size(), 22u);
}

TEST(WeaponTable, OnlyTheBlankSpriteIsShared) {
    std::map<double, std::set<double>> by_sprite;
    for (const WeaponRow& r : weapon_rows()) by_sprite[r.wep_sprt].insert(r.id);
    // Read from the row of the empty hand, 385 here, so renumbering the sprites does not break
    // this test.
    const double blank = weapon_row(0)->wep_sprt;
    EXPECT_EQ(by_sprite[blank], (std::set<double>{0, 108, 109}));
    for (const auto& [sprite, ids] : by_sprite) {
        if (sprite != blank) {
            EXPECT_EQ(ids.size(), 1u) << "sprite " << sprite;
        }
    }
    // The two DOG attacks use the blank sprite for the loadout as well. That is a real value and
    // not 0, so they count among the loadout ids.
    EXPECT_EQ(weapon_row(108)->wep_lout, blank);
    EXPECT_EQ(weapon_row(109)->wep_lout, blank);
}

TEST(WeaponTable, SwapSoundsByKind) {
    const WeaponTable t = scrWeapons({}, false);
    std::map<double, int> count;
    for (int id = 0; id <= 255; ++id)
        if (auto s = t.wep_swap(id)) ++count[*s];
    // The counts add up to 129: the 127 rows plus ids 126 and 127, which have a sound without a
    // row.
    EXPECT_EQ(count, (std::map<double, int>{{299, 14}, {297, 16}, {300, 18}, {154, 17}, {294, 23}, {293, 22},
                                            {295, 8}, {301, 4}, {486, 4}, {298, 1}, {487, 1}, {833, 1}}));
    // Counts alone would not notice two weapons that had traded sounds, so one id from nearly
    // every group is checked by itself.
    const std::pair<double, double> spots[] = {{16, 299}, {110, 297}, {118, 300}, {113, 154}, {124, 294},
                                               {125, 293}, {92, 295}, {121, 301}, {82, 486}, {37, 298}, {51, 487}};
    for (auto [id, sound] : spots) EXPECT_EQ(t.wep_swap(id), sound) << id;
}

TEST(WeaponTable, FlavourLines) {
    // The rows without a line. The check works both ways: a text added to one of these fails, and
    // so does a text lost elsewhere.
    const std::set<double> empty{0, 4, 5, 6, 14, 16, 17, 20, 21, 23, 32, 108, 109};
    for (const WeaponRow& r : weapon_rows()) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.wep_text.empty(), empty.count(r.id) == 1);
        EXPECT_LE(r.wep_text.size(), 34u);
        // Only the colour codes w, y, b, g and s.
        for (std::size_t at = r.wep_text.find('@'); at != std::string_view::npos; at = r.wep_text.find('@', at + 1)) {
            // An @ at the very end has no code after it; stopping here keeps the next check from
            // reading past the text.
            ASSERT_LT(at + 1, r.wep_text.size());
            EXPECT_NE(std::string_view("wybgs").find(r.wep_text[at + 1]), std::string_view::npos);
        }
    }
}

// ---- Ammunition figures

struct AmmoCase {
    const char* what;
    std::vector<CharacterId> players;
    bool back_muscle;
    std::array<double, 6> ammo, amax;
    bool built = true; // false: a copy scrWeapons has not built
};

// Each FISH adds a quarter of the base, taken up to a whole number: for bullets 32 / 4 = 8, so 40
// and then 48 with two; for energy 10 / 4 = 2.5 counts as 3, so 13 and then 16. BACK MUSCLE
// changes the maximum alone, 255 to 555 and 55 to 99, and leaves melee at 1000.
const AmmoCase kAmmoCases[] = {
    {"no player", {}, false, {0, 32, 8, 7, 6, 10}, {1000, 255, 55, 55, 55, 55}},
    {"one other character", {character::crystal}, false, {0, 32, 8, 7, 6, 10}, {1000, 255, 55, 55, 55, 55}},
    {"one FISH", {character::fish}, false, {0, 40, 10, 9, 8, 13}, {1000, 255, 55, 55, 55, 55}},
    {"FISH beside another", {character::robot, character::fish}, false, {0, 40, 10, 9, 8, 13},
     {1000, 255, 55, 55, 55, 55}},
    {"two FISH", {character::fish, character::fish}, false, {0, 48, 12, 11, 10, 16}, {1000, 255, 55, 55, 55, 55}},
    {"BACK MUSCLE", {character::eyes}, true, {0, 32, 8, 7, 6, 10}, {1000, 555, 99, 99, 99, 99}},
    {"FISH with BACK MUSCLE", {character::fish}, true, {0, 40, 10, 9, 8, 13}, {1000, 555, 99, 99, 99, 99}},
    {"not built yet", {}, false, {0, 32, 8, 7, 6, 10}, {1000, 255, 55, 55, 55, 55}, false},
};

TEST(WeaponTable, AmmunitionFiguresOfTheMoment) {
    for (const AmmoCase& c : kAmmoCases) {
        SCOPED_TRACE(c.what);
        // A WeaponTable that was merely constructed has to answer like one built for no players,
        // so reading it early gives usable figures.
        const WeaponTable t = c.built ? scrWeapons(c.players, c.back_muscle) : WeaponTable{};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(t.typ_ammo(i), c.ammo[i]) << "type " << i;
            EXPECT_EQ(t.typ_amax(i), c.amax[i]) << "type " << i;
        }
    }
}

// The figures live in each table and not in shared state. The tables are read after the last
// build, so a build that wrote to a common place would change what before and mine report.
TEST(WeaponTable, CopiesKeepTheirOwnFigures) {
    const std::vector<CharacterId> fish{character::fish};
    const WeaponTable before = scrWeapons({}, false);
    WeaponTable mine = scrWeapons(fish, false);
    // One FISH gives 40 bullets. Adding to the earlier result instead of starting from the base
    // would give 48 or more.
    mine = scrWeapons(fish, false); // building again does not add up
    const WeaponTable after = scrWeapons(fish, true);
    EXPECT_EQ(before.typ_ammo(ammo_type::bullets), 32);
    EXPECT_EQ(before.typ_amax(ammo_type::bullets), 255);
    EXPECT_EQ(mine.typ_ammo(ammo_type::bullets), 40);
    EXPECT_EQ(mine.typ_amax(ammo_type::shells), 55);
    EXPECT_EQ(after.typ_amax(ammo_type::shells), 99);
}

TEST(WeaponTable, AmmunitionTypeNames) {
    const WeaponTable t = scrWeapons({}, false);
    const std::string_view names[] = {"MELEE", "BULLETS", "SHELLS", "BOLTS", "EXPLOSIVES", "ENERGY"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.typ_name(i), names[i]);
    // One below, one above, a fraction and NaN: each gives an empty result instead of being
    // rounded to a neighbouring type.
    for (double bad : {-1.0, 6.0, 2.5, kNan}) {
        EXPECT_FALSE(t.typ_name(bad)) << bad;
        EXPECT_FALSE(t.typ_ammo(bad)) << bad;
        EXPECT_FALSE(t.typ_amax(bad)) << bad;
    }
}

TEST(WeaponTable, DeveloperListingByTier) {
    const std::string text = scrGetWeapons(scrWeapons({}, false));
    // rfind from position 0 can match only at the start, so this is a prefix test. The listing
    // opens with a colon because id 0 has an empty name; each entry is name, colon, tier and #.
    EXPECT_EQ(text.rfind(": -1#REVOLVER: -1#TRIPLE MACHINEGUN: 4#WRENCH: 1#", 0), 0u) << text.substr(0, 80);
    EXPECT_TRUE(text.ends_with("#HEAVY GRENADE LAUNCHER: 8#")) << "stops before maxwep";
    // 125 entries are ids 0 to 124. The last is HEAVY GRENADE LAUNCHER, and GUN GUN, id 125, is
    // left out.
    EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 125);
}

} // namespace

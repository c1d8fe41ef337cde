/*
 * Compares the character, mutation, ultra and crown tables with sample texts and numbers listed
 * here. The row lookups take doubles as ids, so negative, fractional, NaN and too large ones are
 * tried as well and must find nothing. Mutation and crown tables hold text that can differ from
 * copy to copy: one mutation's text follows the characters of the run, and three crown tips are
 * drawn at random, so separate tests check that a copy keeps its own. The list of held mutations
 * is run too, together with the patience pick that its add and remove calls update.
 */
#include <gtest/gtest.h>

#include "core/startup_harness.h"
#include "engine/random.h"
#include "player/crowns.h"
#include "player/races.h"
#include "player/skills.h"
#include "player/ultras.h"
#include "weapons/weapon_table.h"

#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

using namespace hvx;

namespace {

// Ordered comparisons with NaN are false, so a range check written as id < 0 or id >= size lets it
// through. That is why it stands among the bad ids.
const double kNan = std::nan("");
constexpr double kInf = HUGE_VAL;

// ---- Characters

struct RaceCase {
    CharacterId id;
    std::string_view name, pass, acti, butt, lock;
    WeaponId swep;
    std::string_view skin_lock;
};

const RaceCase kRaceCases[] = {
    {0, "RANDOM", "", "", "", "", 0, ""},
    {1, "FISH", "@wGETS MORE @yAMMO", "@wCAN ROLL", "WATER BOOST", "UNLOCKED FROM THE START", 1,
     "Loop with every character"},
    {4, "MELTING", "@wLESS @rHP@w, MORE @gRADS", "@wEXPLODE CORPSES", "BIGGER CORPSE EXPLOSIONS", "DIE", 1,
     "Beat the Halvorax without#Rhino Skin and Strong Spirit"},
    {6, "Z.U.", "@wHIGHER @wRATE OF FIRE", "@wPOP POP", "BRRRAP", "REACH 3-?", 39,
     "Unlock Golden Weapon#for every character"},
    {11, "HORROR", "@wEXTRA @gMUTATION CHOICE", "@gRAD@w BEAM", "GAIN @rHP@s WHEN USING#@gBEAM@s FOR A LONG TIME",
     "DEFEAT WILD HORROR", 1, "Defeat 4-1 Boss"},
    {12, "ROGUE", "@wBLAST @wARMOR", "@bPORTAL @wSTRIKE", "BIGGER PORTAL STRIKES", "DEFEAT THE HALVORAX", 81,
     "Defeat ???"},
    {13, "VIZ OZI", "BIG", "DOG", "FASTER ROCKETS", "BEAT THE VIZ OZI", 108, "EMBRACE ETERNITY"},
    {15, "FROG", "CAN'T STAND STILL", "TOXIC GASES", "TOXIC SPREADS FASTER", "SECRET CHARACTER", 255, "NO SKIN"},
};

TEST(CharacterTable, RowsAsListed) {
    const CharacterTable t = scrRaces();
    ASSERT_EQ(race_rows().size(), 16u);
    // There are 16 rows but racemax is 12: the ids 13 to 15 have rows without being counted in it.
    EXPECT_EQ(t.racemax, 12);
    for (const RaceCase& c : kRaceCases) {
        SCOPED_TRACE(c.id);
        const CharacterRow* r = t.row(c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->race_name, c.name);
        EXPECT_EQ(r->race_pass, c.pass);
        EXPECT_EQ(r->race_acti, c.acti);
        EXPECT_EQ(r->race_butt, c.butt);
        EXPECT_EQ(r->race_lock, c.lock);
        EXPECT_EQ(r->race_swep, c.swep);
        EXPECT_EQ(r->skin_lock, c.skin_lock);
    }
    // The two secret characters share their unlock texts.
    EXPECT_EQ(t.row(14)->race_lock, t.row(15)->race_lock);
    EXPECT_EQ(t.row(14)->skin_lock, t.row(15)->skin_lock);
}

TEST(CharacterTable, IdsOutsideTheTableHaveNoRow) {
    const CharacterTable t = scrRaces();
    // 1.5 must not be cut down to row 1, and 16 is the first id past the end.
    for (double id : {-1.0, 16.0, 255.0, 1.5, kNan, kInf}) EXPECT_EQ(t.row(id), nullptr) << id;
}

TEST(CharacterTable, StartWeaponsAreTheNamedWeapons) {
    const CharacterTable t = scrRaces();
    const std::pair<CharacterId, std::string_view> starts[] = {
        {1, "REVOLVER"},       {6, "GOLDEN REVOLVER"}, {9, "CHICKEN SWORD"},     {12, "ROGUE RIFLE"},
        {13, "DOG SPIN ATTACK"}, {14, "RUSTY REVOLVER"}, {15, "GOLDEN FROG PISTOL"}};
    // Goes through the weapon table by name, so a shift in the weapon ids shows up here even when
    // the ids in the character rows still match.
    for (auto [race, name] : starts) EXPECT_EQ(weapon_row(t.row(race)->race_swep)->wep_name, name) << race;
    for (int race = 1; race < 16; ++race) EXPECT_TRUE(weapon_exists(t.row(race)->race_swep)) << race;
}

// ---- Mutations

struct SkillCase {
    MutationId id;
    std::string_view name, text;
    double msnd;
    std::string_view tips;
};

// Row 5 is left out because its text depends on the run; the ButtText tests cover it.
const SkillCase kSkillCases[] = {
    {0, "", "", 505, ""},
    {1, "RHINO SKIN", "+4 @rMAX HP", 515, "thick skin"},
    {2, "EXTRA FEET", "MORE @wSPEED#@sWALK NORMALY ON ALL TERRAIN", 509, "run forever"},
    {10, "BACK MUSCLE", "HIGHER @yAMMO@s MAX", 508, "great strength"},
    {14, "BOILING VEINS", "@wNO DAMAGE@s FROM EXPLOSIONS AND FIRE#WHEN UNDER 4 @rHP", 521, "temperature is rising"},
    {22, "STRESS", "HIGHER RATE OF FIRE#AS @rHP@s GETS LOWER", 615, "shaking"},
    {24, "SHARP TEETHS", "DAMAGE TAKEN IS DEALT TO#ALL ENEMIES ON SCREEN", 610, ""},
    {27, "STRONG SPIRIT", "PREVENT DEATH ONCE#RECHARGE AT FULL @rHP@s IN NEXT LEVEL", 613, "NOT TODAY"},
    {28, "OPEN MIND", "EXTRA CHEST SPAWN", 977, "DID YOU WAIT FOR IT?"},
    {29, "HEAVY HEART", "MORE WEAPON DROPS", 770, ""},
};

TEST(MutationTable, RowsAsListed) {
    World w;
    const MutationTable t = scrSkills({w});
    ASSERT_EQ(skill_rows().size(), 30u);
    // Row 29 exists above maxskill, so code that counts to maxskill does not reach it.
    EXPECT_EQ(t.maxskill, 28);
    for (const SkillCase& c : kSkillCases) {
        SCOPED_TRACE(c.id);
        const auto r = t.row(c.id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->skill_name, c.name);
        EXPECT_EQ(r->skill_text, c.text);
        EXPECT_EQ(r->skill_msnd, c.msnd);
        EXPECT_EQ(r->skill_tips, c.tips);
    }
    for (double id : {-1.0, 30.0, 2.5, kNan}) EXPECT_FALSE(t.row(id)) << id;
}

// One call of scrSkills and the text row 5 should then hold. run, networked and races are handed
// over in this order after the world.
struct ButtCase {
    const char* what;
    bool run, networked;
    std::vector<CharacterId> races;
    std::string text;
    bool filled = true; // false: a copy scrSkills has not filled
};

void expect_butt_texts(World& w, std::span<const ButtCase> cases) {
    for (const ButtCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A table made by default construction, without scrSkills, must still answer for this row
        // with the general text.
        const MutationTable t = c.filled ? scrSkills({w, c.run, c.networked, c.races}) : MutationTable{};
        EXPECT_EQ(t.row(mutation::halvorax_butt)->skill_text, c.text);
        EXPECT_EQ(t.row(mutation::halvorax_butt)->skill_name, "HALVORAX BUTT");
    }
}

TEST(MutationTable, ButtTextNamesThePlayersAbilities) {
    // Without a run the characters are ignored, and a run without players gets the general text
    // too. Local play names the last player's ability alone, while networked play joins NAME -
    // TEXT for each player with #. An id with no row, 99, gives an empty text rather than a
    // failure.
    const ButtCase cases[] = {
        {"no run", false, false, {character::fish}, "UPGRADES YOUR @wSPECIAL ABILITY"},
        {"no player", true, false, {}, "UPGRADES YOUR @wSPECIAL ABILITY"},
        {"one player", true, false, {character::plant}, "SNARE FINISHES ENEMIES#IN UNDER 33% @rHP"},
        {"local players: the last one", true, false, {character::fish, character::eyes},
         "STRONGER TELEKINESIS"},
        {"networked co-op", true, true, {character::fish, character::crystal},
         "FISH - WATER BOOST#CRYSTAL - TELEPORTATION"},
        {"broken character id", true, false, {99}, ""},
        {"not filled yet", false, false, {}, "UPGRADES YOUR @wSPECIAL ABILITY", false},
    };
    World w; // no language table: the texts stand as they are
    expect_butt_texts(w, cases);
}

TEST(MutationTable, ButtTextComesFromTheWorldsLanguageTable) {
    // The name and the ability are looked up separately and joined afterwards: ROGUE and BIGGER
    // PORTAL STRIKES each gain ru:, and the dash between them stays. No entry exists for the whole
    // line.
    const ButtCase cases[] = {
        {"one player", true, false, {character::fish}, "ru:WATER BOOST"},
        {"networked", true, true, {character::rogue}, "ru:ROGUE - ru:BIGGER PORTAL STRIKES"},
        {"no run: the fixed text", false, false, {character::fish}, "UPGRADES YOUR @wSPECIAL ABILITY"},
    };
    test::TempDir dir;
    test::GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    gw.uc()->AllLocales["xx"] = Value::object({{"WATER BOOST", "ru:WATER BOOST"},
                                               {"ROGUE", "ru:ROGUE"},
                                               {"BIGGER PORTAL STRIKES", "ru:BIGGER PORTAL STRIKES"}});
    gw.g().locale_code = "xx";
    expect_butt_texts(gw.world, cases);
}

TEST(MutationTable, EachCopyKeepsItsOwnButtText) {
    World w;
    const MutationTable before = scrSkills({w});
    const MutationTable after = scrSkills({w, true, false, {character::rebel}});
    const MutationTable copy = after;
    // Read after the later tables were built: with one shared text, the first table would now show
    // the REBEL line.
    EXPECT_EQ(before.row(5)->skill_text, "UPGRADES YOUR @wSPECIAL ABILITY");
    EXPECT_EQ(after.row(5)->skill_text, "HIGHER ALLY RATE OF FIRE");
    EXPECT_EQ(copy.row(5)->skill_text, "HIGHER ALLY RATE OF FIRE");
}

// A null list stands for no run and answers false instead of being followed.
TEST(SkillList, NoRunHoldsNothing) { EXPECT_FALSE(skill_get(nullptr, mutation::back_muscle)); }

TEST(SkillList, KeepsOrderWithoutRepeats) {
    SkillList skills;
    double patienceskill = 0;
    // The second 7 is dropped and the first keeps its place, which gives 7, 3, 25. The last two
    // arguments are add or remove, and whether the patience screen is up.
    for (MutationId id : {7.0, 3.0, 7.0, 25.0}) skill_set(skills, patienceskill, id, true, false);
    EXPECT_EQ(skills.ids(), (std::vector<MutationId>{7, 3, 25}));
    EXPECT_TRUE(skill_get(&skills, 3));
    EXPECT_FALSE(skill_get(&skills, 4));

    skill_set(skills, patienceskill, 4, false, false); // not held: nothing changes
    EXPECT_EQ(skills.ids(), (std::vector<MutationId>{7, 3, 25}));
    skill_set(skills, patienceskill, 7, false, false);
    EXPECT_EQ(skills.ids(), (std::vector<MutationId>{3, 25}));
    EXPECT_EQ(patienceskill, 0);
}

TEST(SkillList, RefusesIdsThatNameNoMutation) {
    SkillList skills;
    for (double id : {-1.0, 30.0, 1.5, kNan}) EXPECT_FALSE(skills.add(id)) << id;
    EXPECT_TRUE(skills.empty());
}

TEST(SkillList, PatiencePickIsRecordedAndCleared) {
    SkillList skills;
    double patienceskill = 0;
    skill_set(skills, patienceskill, mutation::patience, true, false);
    // Adding with the screen flag up records the id; the earlier add of patience, with the flag
    // down, left the record at 0.
    skill_set(skills, patienceskill, mutation::eagle_eyes, true, true);
    EXPECT_EQ(patienceskill, mutation::eagle_eyes);

    // Taking a held mutation again while the screen is up changes nothing.
    skill_set(skills, patienceskill, mutation::patience, true, true);
    EXPECT_EQ(patienceskill, mutation::eagle_eyes);

    // Losing patience itself does not clear the record. Losing the recorded mutation does, as the
    // next call shows.
    skill_set(skills, patienceskill, mutation::patience, false, false);
    EXPECT_EQ(patienceskill, mutation::eagle_eyes);
    skill_set(skills, patienceskill, mutation::eagle_eyes, false, false);
    EXPECT_EQ(patienceskill, 0);
    EXPECT_TRUE(skills.empty());
}

// ---- Ultras

struct UltraCase {
    CharacterId race;
    UltraSlot slot;
    std::string_view name, text;
    double msnd, indx;
};

const UltraCase kUltraCases[] = {
    {0, 1, "GUN BOND", "SHARED @yAMMO@s PICKUPS", 236, 0},
    {0, 2, "BLOOD BOND", "SHARED @rHP@s PICKUPS", 807, 1},
    {1, 2, "GUN WARRANT", "INFINITE AMMO THE FIRST 7 SECONDS#AFTER EXITING A @pPORTAL", 555, 1},
    {9, 1, "HARDER TO KILL", "KILLS EXTEND BLEED TIME", 98, 24},
    {11, 3, "MELTDOWN", "DOUBLE @gRAD@s CAPACITY", 560, 32},
    {12, 1, "SUPER PORTAL STRIKE", "DOUBLE PORTAL STRIKE PICKUPS#AND CAPACITY", 569, 33},
    {13, 2, "ULTRA MISSILES", "@wROCKETS SHOOT BULLETS", 214, 37},
    {14, 2, "DAMNATION", "FAST RECHARGE AFTER#USING BLOOD GAMBLE", 572, 40},
    {15, 2, "INTIMACY", "CONTINUOUSLY SPREAD TOXIC GAS", 557, 43},
};

TEST(UltraTable, RowsAsListed) {
    const UltraTable t = scrUltras();
    ASSERT_EQ(ultra_rows().size(), 33u);
    for (const UltraCase& c : kUltraCases) {
        SCOPED_TRACE(testing::Message() << c.race << "/" << c.slot);
        const UltraRow* r = t.row(c.race, c.slot);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ultr_name, c.name);
        EXPECT_EQ(r->ultr_text, c.text);
        EXPECT_EQ(r->ultr_msnd, c.msnd);
        EXPECT_EQ(r->ultr_indx, c.indx);
    }
}

TEST(UltraTable, EveryRowIsFoundUnderItsOwnSlotWithItsIconFrame) {
    const UltraTable t = scrUltras();
    for (const UltraRow& r : ultra_rows()) {
        // Compares addresses, so the lookup must hand out the table's own row. It also catches two
        // rows with the same race and slot, since the lookup could return just one of them.
        EXPECT_EQ(t.row(r.race, r.slot), &r) << r.ultr_name;
        if (r.race >= 1) {
            // Three frames are kept per character whether or not it has a third ultra: race 9 slot
            // 1 gives 3 * 8 + 0 = 24, race 11 slot 3 gives 3 * 10 + 2 = 32. Race 0 would come out
            // negative and is skipped.
            EXPECT_EQ(r.ultr_indx, 3 * (r.race - 1) + (r.slot - 1)) << r.ultr_name;
        }
    }
    const std::pair<double, double> none[] = {{1, 0}, {1, 3}, {11, 4}, {12, 3}, {16, 1}, {-1, 1}, {2, 1.5}, {kNan, 1}};
    for (auto [race, slot] : none) EXPECT_EQ(t.row(race, slot), nullptr) << race << "/" << slot;
}

TEST(UltraTable, UltraGetTestsTheFirstPlayer) {
    EXPECT_FALSE(ultra_get(std::nullopt, 1));
    // The first argument is the ultra held, empty when there is no player: holding 2 answers yes
    // to 2 and no to 1.
    EXPECT_TRUE(ultra_get(2, 2));
    EXPECT_FALSE(ultra_get(2, 1));
    EXPECT_FALSE(ultra_get(0, 1)); // no ultra taken yet
}

// ---- Crowns

struct CrownCase {
    CrownId id;
    std::string_view name, text, tips;
    double sond;
};

// Crowns 2, 7 and 10 are left out because their tips are drawn at random; a later test covers
// them.
const CrownCase kCrownCases[] = {
    {0, "RANDOM", "???", "", 623},
    {1, "NO CROWN", "A BARE HEAD#IS A FAIR HEAD", "", 622},
    {3, "CROWN OF LIFE", "NO @rHP DROPS@s#@rBIG HP CHESTS@s MORE COMMON", "heart matters", 616},
    {9, "CROWN OF LOVE", "@yAMMO@s CHESTS ONLY", "you really like these @wweapons@s", 617},
    {11, "CROWN OF CURSES", "A LOT MORE @pCURSED CHESTS@s", "why", 630},
    {13, "CROWN OF PROTECTINON", "@wWEAPONS@s CONTAIN @rHP@s#INSTEAD OF @yAMMO@s", "safety first", 620},
};

TEST(CrownTable, RowsAsListed) {
    RuntimeRandom rand;
    const CrownTable t = scrCrowns(rand);
    ASSERT_EQ(crown_rows().size(), 14u);
    EXPECT_EQ(t.crownmax, 13);
    for (const CrownCase& c : kCrownCases) {
        SCOPED_TRACE(c.id);
        const auto r = t.row(c.id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->crown_name, c.name);
        EXPECT_EQ(r->crown_text, c.text);
        EXPECT_EQ(r->crown_tips, c.tips);
        EXPECT_EQ(r->crown_sond, c.sond);
    }
    for (double id : {-1.0, 14.0, 0.5, kNan}) EXPECT_FALSE(t.row(id)) << id;
}

TEST(CrownTable, ThreeTipsAreDrawnInOrderOnTheRuntimeSource) {
    // The order of the rows matters: the mirror draws once per row, so it must follow the order 2,
    // 7, 10 in which scrCrowns draws.
    const std::pair<CrownId, std::array<std::string_view, 2>> drawn[] = {
        {2, {"boom", "health is important"}},
        {7, {"get ready", "bring it"}},
        {10, {"the future brings death", "it's all the same"}},
    };
    std::set<std::string_view> seen;
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        RuntimeRandom rand, mirror;
        rand.set_seed(seed);
        mirror.set_seed(seed);
        const CrownTable t = scrCrowns(rand);
        for (const auto& [id, tips] : drawn) {
            const std::string_view tip = t.row(id)->crown_tips;
            EXPECT_EQ(tip, tips[mirror.pick_index(2)]) << seed << " crown " << id;
            seen.insert(tip);
        }
        // If scrCrowns had drawn more or fewer numbers than the mirror, the two sources would be
        // out of step here.
        EXPECT_EQ(rand.next_u32(), mirror.next_u32()) << "exactly three draws";
    }
    EXPECT_EQ(seen.size(), 6u); // each of the two texts turns up
}

TEST(CrownTable, EachCopyKeepsItsDrawnTips) {
    RuntimeRandom rand;
    rand.set_seed(7);
    std::vector<CrownTable> copies;
    std::vector<std::string_view> tips;
    for (int i = 0; i < 8; ++i) {
        copies.push_back(scrCrowns(rand));
        tips.push_back(copies.back().row(2)->crown_tips);
    }
    // Checked after later draws and after the vector has grown and moved its tables, so a choice
    // kept in shared state or lost on a copy would fail.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(copies[i].row(2)->crown_tips, tips[i]);
}

} // namespace

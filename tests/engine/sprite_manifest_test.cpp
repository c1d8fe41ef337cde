// The shipped sprite manifest: well formed, and holding the names, numbers
// and sizes the game's rules depend on.
#include "support/build_paths.h"
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/types.h"
#include "engine/world.h"
#include "run/level_sprites.h"
#include "weapons/weapon_table.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace hvx {

// Adds nothing to Instance, so in the mask test at the end the two objects differ only in the mask
// they are given.
class ManifestMaskProbe : public Instance {
    HVX_OBJECT(ManifestMaskProbe, Instance)
};
HVX_REGISTER(ManifestMaskProbe)

namespace {

const std::string kManifest = std::string(::hvx::source_assets_dir()) + "/sprites.txt";

// Reads the text in binary mode, so line ends arrive unchanged. A file that cannot be opened gives
// an empty string; the one caller has by then made sure that the manifest loaded.
std::string read_manifest() {
    std::ifstream in(kManifest, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The manifest is loaded once and shared by all tests of this fixture through static members, so a
// test must not change the table: the next one would see it.
class SpriteManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table_ = std::make_unique<SpriteTable>();
        // Listens only while the manifest loads and keeps errors alone. The text is copied,
        // because the view belongs to the caller of the sink.
        const int token = add_log_sink([](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
        loaded_ = table_->load_manifest(kManifest);
        // Without this, errors logged by later tests would still be added to the list.
        remove_log_sink(token);
    }
    static void TearDownTestSuite() { table_.reset(); }
    static const SpriteInfo& info(const std::string& name) {
        const SpriteInfo* s = table_->get(table_->find(name));
        // A reference cannot say "not found", so a missing sprite throws; GoogleTest reports that
        // as a failure of the running test and carries on with the others.
        if (!s) throw std::runtime_error("no sprite " + name);
        return *s;
    }

    static inline std::unique_ptr<SpriteTable> table_;
    static inline std::vector<std::string> errors_;
    static inline bool loaded_ = false;
};

TEST_F(SpriteManifest, LoadsWithoutErrorsAndEveryLineHasUniqueNameAndNumber) {
    ASSERT_TRUE(loaded_);
    // The message is built only when the check fails, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    // The loader quietly moves a taken number and replaces a repeated name,
    // so duplicates are looked for in the text itself.
    std::istringstream in(read_manifest());
    std::string line;
    std::set<std::string> names;
    std::set<int> numbers;
    std::size_t entries = 0;
    while (std::getline(in, line)) {
        // Cuts off comments, both whole lines and those behind an entry. What is left of a comment
        // line has no first word and is skipped below.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string name, number, category;
        // An entry has twelve fields: the name, a number or a dash, nine integers and the
        // category.
        int fields[9];
        if (!(ls >> name)) continue;
        ++entries;
        ASSERT_TRUE(ls >> number) << line;
        for (int& f : fields) ASSERT_TRUE(ls >> f) << line;
        ASSERT_TRUE(ls >> category) << "no category: " << line;
        std::string extra;
        // Reading one more word has to fail, otherwise the line has a field too many.
        EXPECT_FALSE(ls >> extra) << "trailing field: " << line;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        // A dash means the entry asks for no fixed number, so it may occur any number of times.
        if (number != "-") {
            EXPECT_TRUE(numbers.insert(std::stoi(number)).second) << "duplicate number " << number;
        }
    }
    // A repeated name would leave the table smaller than the text, as would an entry the loader
    // dropped.
    EXPECT_EQ(table_->size(), entries);
}

TEST_F(SpriteManifest, CategoriesAreTheKnownSet) {
    // A misspelt category shows up here by sprite name. A new category has to be added to this
    // list as well.
    const std::set<std::string> known = {"player", "enemy",  "boss",   "shot",      "effect", "wall",
                                         "walltop", "floor", "decal",  "pickup",    "chest",  "prop",
                                         "corpse", "weapon", "interface", "icon",   "portrait", "mask",
                                         "cursor", "solid", "ring", "shadow", "backing"};
    table_->for_each([&](const SpriteInfo& s) { EXPECT_TRUE(known.count(s.category)) << s.name << " " << s.category; });
}

TEST_F(SpriteManifest, TerrainSizesFramesAndOrigins) {
    // Two blocks of eight areas, 0 to 7 and 100 to 107, which have to offer the same set of
    // pieces.
    const int areas[] = {0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103, 104, 105, 106, 107};
    for (int a : areas) {
        const std::string n = std::to_string(a);
        for (const char* role : {"Bot", "Top", "Trans"}) {
            const SpriteInfo& w = info("sprWall" + n + role);
            EXPECT_EQ(w.width, 16) << w.name;
            EXPECT_EQ(w.height, 16) << w.name;
            EXPECT_EQ(w.xorigin, 0) << w.name;
            EXPECT_EQ(w.yorigin, 0) << w.name;
            EXPECT_EQ(w.frames, 8) << w.name; // frames 0-7 are chosen
        }
        EXPECT_EQ(info("sprWall" + n + "Out").frames, 9); // outindex 0-8
        EXPECT_EQ(info("sprWall" + n + "Out").width, 24); // trimmed by 4 px per side
        // The box edges are inclusive: 0 to 15 covers all 16 pixels, so neighbouring walls leave
        // no gap.
        const SpriteInfo& bot = info("sprWall" + n + "Bot");
        EXPECT_EQ(bot.bbox_left, 0);
        EXPECT_EQ(bot.bbox_top, 0);
        EXPECT_EQ(bot.bbox_right, 15);
        EXPECT_EQ(bot.bbox_bottom, 15);

        std::vector<std::string> floors = {"sprFloor" + n};
        // Area 0 has no B floor, and asking info for it would throw.
        if (a != 0) floors.push_back("sprFloor" + n + "B");
        for (const auto& f : floors) {
            const SpriteInfo& s = info(f);
            EXPECT_EQ(s.width, 32) << f;
            EXPECT_EQ(s.height, 32) << f;
            EXPECT_EQ(s.xorigin, 0) << f;
            EXPECT_EQ(s.yorigin, 0) << f;
            EXPECT_EQ(s.frames, 8) << f; // two sets of four
        }
        const SpriteInfo& explo = info("sprFloor" + n + "Explo");
        EXPECT_EQ(explo.width, 16);
        EXPECT_EQ(explo.height, 16);
        // Frame 0 counts too, so choosing frames up to 4 takes at least five.
        EXPECT_GE(explo.frames, 5); // frames 1-4 are chosen
        EXPECT_GE(info("sprDebris" + n).frames, 4);
    }
}

TEST_F(SpriteManifest, WeaponPicturesExistUnderTheirNumbers) {
    const auto rows = weapon_rows();
    // Pins the size of the weapon table, so that the checks below cover all its rows and an added
    // weapon is noticed here.
    ASSERT_EQ(rows.size(), 127u);
    std::set<int> seen;
    int loadouts = 0;
    for (const WeaponRow& w : rows) {
        const int n = static_cast<int>(w.wep_sprt);
        const SpriteInfo* s = table_->get(n);
        // ASSERT, because the next line reads through the pointer.
        ASSERT_NE(s, nullptr) << "sprite " << n << " of " << w.wep_name;
        EXPECT_EQ(s->category, "weapon") << n;
        // Only the blank is shared (no weapon and the two dog attacks).
        if (n != 385) {
            // insert reports false if an earlier weapon already had this number, and the message
            // then names the second one.
            EXPECT_TRUE(seen.insert(n).second) << "sprite " << n << " shared by " << w.wep_name;
        }
        // Zero means the weapon has no loadout picture. The others are counted, and the total is
        // compared after the loop.
        if (w.wep_lout != 0) {
            ++loadouts;
            EXPECT_NE(table_->get(static_cast<int>(w.wep_lout)), nullptr) << "loadout of " << w.wep_name;
        }
    }
    EXPECT_EQ(loadouts, 22);
    EXPECT_EQ(table_->find("sprShotgun"), 6); // the gator carries the SHOTGUN's own picture
}

TEST_F(SpriteManifest, SpritesTheRulesNameByNumber) {
    EXPECT_EQ(table_->find("sprShadow"), 157);
    // Only the existence of these numbers is checked, not which sprite they hold.
    for (int n : {202, 223, 1325, 1658}) EXPECT_NE(table_->get(n), nullptr) << n;
    // Sprite export walks up from 0 while sprites exist.
    EXPECT_NE(table_->get(0), nullptr);
}

TEST_F(SpriteManifest, ComposedNamesThatMustExist) {
    // The names are put together from parts, for instance 3 and "Walk" into sprMutant3Walk, so a
    // text search for the full name would not find these uses. They are collected first and looked
    // up in one loop at the end.
    std::vector<std::string> names;
    for (int id = 1; id <= 15; ++id)
        for (const char* role : {"Idle", "Walk", "Hurt", "Dead", "GoSit", "Sit"})
            names.push_back("sprMutant" + std::to_string(id) + role);
    // The B versions stop at 12; the next test demands that 13 to 15 have none.
    for (int id = 1; id <= 12; ++id)
        for (const char* role : {"BIdle", "BWalk", "BHurt", "BDead", "BGoSit", "BSit"})
            names.push_back("sprMutant" + std::to_string(id) + role);
    for (int c = 1; c <= 13; ++c) {
        names.push_back("sprCrown" + std::to_string(c) + "Idle");
        names.push_back("sprCrown" + std::to_string(c) + "Walk");
    }
    // Leaves out 100, 106 and 107, whose absence the next test checks.
    for (int a : {0, 1, 2, 3, 4, 5, 6, 7, 101, 102, 103, 104, 105}) names.push_back("sprDetail" + std::to_string(a));
    for (const char* n : {"sprFloor2B", "sprFloor102B", "sprFloor2BBloom", "sprFloor102BBloom", "sprMutant9HeadIdle",
                          "sprMutant9BHeadIdle", "sprMutant9HeadlessSit", "mskPlayer", "mskScrapBoss", "mskWepPickup",
                          "mskPlasma", "mskNone", "mskBandit"})
        names.push_back(n);
    // EXPECT goes on after a miss, so one run lists all the missing names.
    for (const auto& n : names) EXPECT_GE(table_->find(n), 0) << n;
}

// An unknown name has to give -1 and not some substitute. The list also tries the numbers just
// outside the valid ranges, such as mutants 0 and 16 and crown 14.
TEST_F(SpriteManifest, ComposedNamesThatMustNotExist) {
    // No second skin for VIZ OZI, SKELETON and FROG; no second-style floor in
    // area 0; no floor details in the vault, the headquarters and the crib.
    for (const char* n : {"sprMutant13BIdle", "sprMutant14BIdle", "sprMutant15BIdle", "sprMutant0Idle",
                          "sprMutant16Idle", "sprFloor0B", "sprDetail100", "sprDetail106", "sprDetail107",
                          "sprCrown14Idle", "sprFloor8", "sprWall"})
        EXPECT_EQ(table_->find(n), -1) << n;
}

TEST_F(SpriteManifest, FramesTheRulesSelect) {
    // The count is a minimum, so sprites may have more frames. Frames are numbered from 0: the 17
    // of sprExpBar allow frames 0 to 16.
    struct Case {
        const char* name;
        int min_frames;
    } cases[] = {
        {"sprMutant1Dead", 6},        {"sprMutant1Hurt", 3},     {"sprExpBar", 17},
        {"sprBulletIcon", 8},         {"sprEnergyIconBG", 3},    {"sprHealthFill", 3},
        {"sprSkillIconHUD", 30},      {"sprUltraIconHUD", 45},   {"sprUltraIconCoop", 2},
        {"sprBigNames", 17},          {"sprBossIntro", 10},      {"sprBossNameSplat", 4},
        {"sprMenuButton", 6},         {"sprPlayButtons", 4},     {"sprCrosshair", 9},
        {"sprSideArt", 9},            {"sprLoadoutCrown", 14},   {"sprLoadoutCharIcon", 16},
        {"sprLogo", 8},               {"sprStrongSpirit", 9},    {"sprScrapBossDead", 6},
        {"sprNothing2Part", 5},       {"sprNothingDeath", 7},    {"sprDeskIdleTurn", 6},
        {"sprDeskDebris", 4},         {"sprSodaCan", 3},         {"sprSweat", 3},
        {"sprROVUBullet", 2},         {"sprRogueAmmoHUD", 8},    {"sprDailySplat", 4},
        {"sprMutant11Hurt", 2},       {"sprPlayerIndicator", 4}, {"sprCreditsTeam", 6},
    };
    for (const auto& c : cases) EXPECT_GE(info(c.name).frames, c.min_frames) << c.name;
}

// The level tools and tests build levels on these sprites; the game builds
// them on the manifest. A box that differs builds a different level (a
// missing marker once let inner wall blocks touch and wall a player in).
TEST_F(SpriteManifest, TheLevelToolsSpritesAreTheShippedOnes) {
    // A second table, filled by code and not from the manifest file, and compared with the shipped
    // one name by name.
    SpriteTable tools;
    add_generation_sprites(tools);
    // Stand-ins the game does without: population dresses the bones, and
    // these areas have no floor details.
    const std::set<std::string> absent = {"sprBones", "sprDetail100", "sprDetail106", "sprDetail107"};
    int compared = 0;
    tools.for_each([&](const SpriteInfo& t) {
        // Leaves the lambda for this sprite only; the walk goes on with the next.
        if (absent.count(t.name)) return;
        const int n = table_->find(t.name);
        // Inside a lambda ASSERT ends just this call. That is enough to keep a missing name from
        // being looked up and read below, and the remaining sprites are still compared.
        ASSERT_GE(n, 0) << t.name << " is not in the manifest";
        const SpriteInfo& s = *table_->get(n);
        // Puts size, origin and box edges into one list, so a mismatch prints both sets of
        // numbers. Frame counts and categories are not compared.
        const auto box = [](const SpriteInfo& i) {
            return std::vector<double>{double(i.width), double(i.height), i.xorigin, i.yorigin, double(i.bbox_left),
                                       double(i.bbox_top), double(i.bbox_right), double(i.bbox_bottom)};
        };
        EXPECT_EQ(box(s), box(t)) << t.name;
        ++compared;
    });
    // Keeps the test from passing with little or nothing compared, as it would if the tools' table
    // were empty.
    EXPECT_GT(compared, 100);
}

TEST_F(SpriteManifest, EmptyMaskTouchesNothing) {
    // The world gets a plain pointer, while the fixture goes on owning the table and keeps it
    // alive longer than the world.
    World world(table_.get());
    // Both objects stand on the same point, so two ordinary masks would overlap there and only the
    // empty one can explain a miss.
    Instance* a = world.create<ManifestMaskProbe>(100, 100);
    Instance* b = world.create<ManifestMaskProbe>(100, 100);
    a->mask_index = table_->find("mskNone");
    b->mask_index = table_->find("mskPlayer");
    EXPECT_FALSE(world.has_mask(*a));
    EXPECT_TRUE(world.has_mask(*b));
    // Tests the object with the real mask, at its own position, against the one with the empty
    // mask.
    EXPECT_FALSE(world.overlaps(*b, b->x, b->y, *a));
}

} // namespace
} // namespace hvx

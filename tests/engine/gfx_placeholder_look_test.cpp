// The placeholder art read the way a player reads it: one kind keeps one
// look through its states, neighbouring kinds and teams differ, and the
// HUD's weapon cuts and gauges carry their shapes and amounts.
#include "support/build_paths.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/placeholder.h"
#include "engine/sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace hvx::test {

namespace {

// The table is loaded on the first call and then shared by the tests below, so the manifest is
// read once and the load runs inside a test rather than before main.
const SpriteTable& shipped() {
    static const SpriteTable table = [] {
        SpriteTable t;
        t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        return t;
    }();
    return table;
}

// A null entry records a failure naming the sprite and gives an empty list, but the test runs on.
// Callers that index a frame directly therefore need a name that is in the manifest.
std::vector<Image> art(const std::string& name) {
    const SpriteInfo* s = shipped().get(shipped().find(name));
    EXPECT_NE(s, nullptr) << name;
    return s ? make_placeholder(*s) : std::vector<Image>{};
}

// The most common colour over every frame, leaving out the black rim and
// pixels with little colour of their own (eyes, glints, white text).
int dominant(const std::vector<Image>& frames) {
    std::map<int, int> count;
    for (const Image& f : frames)
        for (Pixel p : f.px) {
            // Pixels less than half opaque don't count.
            if (pixel_a(p) < 128) continue;
            // Alpha is dropped, so one colour at several opacities counts as one entry.
            const int c = static_cast<int>(p & 0xFFFFFF);
            // Black has value 0 and white has saturation 0, so each falls to one of the two limits
            // of 40 on the 0 to 255 scale.
            if (colour_get_saturation(c) < 40 || colour_get_value(c) < 40) continue;
            ++count[c];
        }
    // With no qualifying pixel the result stays -1. On a tie the lowest colour number wins,
    // because the map runs in ascending order and a later colour needs a strictly larger count.
    int best = -1, n = 0;
    for (const auto& [c, k] : count)
        if (k > n) best = c, n = k;
    return best;
}

// Hue is a circle of 255 steps, so the shorter way round counts. Hues 250 and 5 are 245 apart
// directly but 255 - 245 = 10 across the wrap.
double hue_gap(int a, int b) {
    const double d = std::fabs(colour_get_hue(a) - colour_get_hue(b));
    return std::min(d, 255 - d);
}

// Counts pixels with any opacity in columns x0 to x1 - 1 and rows y0 to y1 - 1. The far edges are
// clipped to the image, so a caller may pass more than its size, but x0 and y0 must not be
// negative.
int lit(const Image& f, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < std::min(y1, f.h); ++y)
        for (int x = x0; x < std::min(x1, f.w); ++x) n += pixel_a(f.at(x, y)) > 0;
    return n;
}

} // namespace

TEST(PlaceholderLook, KindsKeepOneColourThroughTheirStates) {
    const std::vector<std::vector<std::string>> kinds = {
        {"sprBanditIdle", "sprBanditWalk", "sprBanditHurt", "sprBanditDead", "sprWinterBanditIdle"},
        {"sprMaggotIdle", "sprMaggotHurt"},
        {"sprBanditBossIdle", "sprBanditBossWalk", "sprBanditBossHurt", "sprBanditBossFire", "sprBanditBossDash",
         "sprBanditBossDashFire"},
        {"sprMutant1Idle", "sprMutant1Walk", "sprMutant1Hurt", "sprMutant1Sit", "sprMutant1GoSit", "sprMutant1Dead",
         "sprFishMenu"},
        {"sprRadChestIdle", "sprRadChestHurt"},
        {"sprRad"},
        {"sprEnemyBullet1"},
    };
    for (const auto& kind : kinds) {
        // The kind's reference colour comes from all frames of its first name.
        const int first = dominant(art(kind[0]));
        // Stops here if no coloured pixel was found, since -1 as a reference would make the hue
        // comparisons below meaningless.
        ASSERT_GE(first, 0) << kind[0];
        for (const std::string& name : kind) {
            const auto frames = art(name);
            // Each frame is judged alone, so one frame of the wrong colour can't be outvoted by
            // the rest of its strip. A gap of 6 out of 255 is about 8 degrees of hue.
            for (std::size_t f = 0; f < frames.size(); ++f)
                EXPECT_LE(hue_gap(dominant({frames[f]}), first), 6) << name << " frame " << f << " against " << kind[0];
        }
    }
}

TEST(PlaceholderLook, NeighbouringKindsAndTeamsDiffer) {
    // A gap of 20 is about 28 degrees on the colour wheel, and 40 is about 56.
    EXPECT_GE(hue_gap(dominant(art("sprBanditIdle")), dominant(art("sprScorpionIdle"))), 20);
    EXPECT_GE(hue_gap(dominant(art("sprRad")), dominant(art("sprHPPickup"))), 40);
    EXPECT_GE(hue_gap(dominant(art("sprAmmoPickup")), dominant(art("sprHPPickup"))), 20);
    // Teams: the player's warm, the enemies' pink or violet, the police's blue.
    auto hue = [](const char* n) { return colour_get_hue(dominant(art(n))); };
    // Hue 45 is about 64 degrees, so this admits reds, oranges and yellows.
    for (const char* n : {"sprBullet1", "sprBullet2", "sprHeavyBullet"}) EXPECT_LT(hue(n), 45) << n;
    // 185 to 240 is roughly 261 to 339 degrees, from violet to pink.
    for (const char* n : {"sprEnemyBullet1", "sprEBullet3", "sprScorpionBullet"}) {
        EXPECT_GT(hue(n), 185) << n;
        EXPECT_LT(hue(n), 240) << n;
    }
    // 140 to 170 is roughly 198 to 240 degrees, and its upper end stays below the 185 where the
    // enemy band starts, so the two can't overlap.
    for (const char* n : {"sprPopoSlug", "sprROVUBullet"}) {
        EXPECT_GT(hue(n), 140) << n;
        EXPECT_LT(hue(n), 170) << n;
    }
}

TEST(PlaceholderLook, StatesChangeThePoseNotTheKind) {
    const auto idle = art("sprBanditIdle"), hurt = art("sprBanditHurt"), dead = art("sprBanditDead");
    const int body = dominant(idle);
    // Only the first hurt frame has to be lighter; the dead colour below is taken over all its
    // frames.
    EXPECT_GT(colour_get_value(dominant({hurt[0]})), colour_get_value(body)) << "hurt flashes lighter";
    EXPECT_LT(colour_get_value(dominant(dead)), colour_get_value(body)) << "dead is darker";
    // Dead lies flat: nothing in the top half of its box.
    const Image& d = dead.back();
    EXPECT_EQ(lit(d, 0, 0, d.w, 11), 0);
    // The same rows must hold something when idle. Without this, the check above would also pass
    // for a kind that never reaches them.
    EXPECT_GT(lit(idle[0], 0, 0, d.w, 11), 0);
    // A firing frame shows the muzzle side: more at the right than when idle.
    const auto fire = art("sprScorpionFire"), still = art("sprScorpionIdle");
    // The region is columns 24 to 31 over the first 32 rows.
    EXPECT_GT(lit(fire[0], 24, 0, 32, 32), lit(still[0], 24, 0, 32, 32));
}

TEST(PlaceholderLook, CategoriesHaveTheirMarks) {
    // Looks for the exact colour in the first frame only, so a yellow merely close to c_yellow
    // doesn't count, while a faint pixel of the right colour does.
    auto has_yellow = [](const std::vector<Image>& frames) {
        for (Pixel p : frames[0].px)
            if (pixel_a(p) && (p & 0xFFFFFF) == static_cast<Pixel>(c_yellow)) return true;
        return false;
    };
    for (const char* n : {"sprBarrelIdle", "sprToxicBarrelIdle", "sprSmallGeneratorIdle", "sprNothingGeneratorIdle",
                          "sprCarIdle"})
        EXPECT_TRUE(has_yellow(art(n))) << n << " is marked explosive";
    for (const char* n : {"sprCactusIdle", "sprOasisBarrelIdle", "sprBonePileIdle"})
        EXPECT_FALSE(has_yellow(art(n))) << n;
    // A boss wears a spiked rim above its body; an enemy does not.
    EXPECT_TRUE(has_yellow(art("sprBanditBossIdle")));
    EXPECT_FALSE(has_yellow(art("sprBanditIdle")));
    // The fifteen characters: no two share both colour and silhouette.
    std::vector<std::vector<Pixel>> seen;
    for (int n = 1; n <= 15; ++n) {
        const auto f = art("sprMutant" + std::to_string(n) + "Idle");
        // Whole pixel arrays are compared, so a single differing pixel is enough to tell two
        // characters apart.
        for (const auto& s : seen) EXPECT_NE(s, f[0].px) << n;
        seen.push_back(f[0].px);
    }
}

TEST(PlaceholderLook, WeaponCutsAreSilhouettesByFamily) {
    // The HUD draws frame 1's part (4, 0, 16 x 14) of a gun, (4, 4, 32 x 14) of a melee weapon, in black.
    auto cut = [](const char* name) {
        const auto frames = art(name);
        // at() throws when there is no second frame, which fails the test instead of reading past
        // the list.
        const Image& f = frames.at(1);
        // The width tells the families apart: a melee cut reaches column 4 + 32 - 1 = 35, so it
        // needs a frame at least 36 wide. A gun's cut ends at column 19.
        const bool melee = f.w >= 36;
        const int x0 = 4, y0 = melee ? 4 : 0, w = melee ? 32 : 16, h = 14;
        // The mask keeps only whether a pixel is filled. Drawn in black, two weapons that differ
        // in colour alone would look the same.
        std::vector<bool> mask;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) mask.push_back(pixel_a(f.at(x, y)) > 0);
        return mask;
    };
    const char* weapons[] = {"sprRevolver",     "sprMachinegun", "sprShotgun",  "sprCrossbow",
                             "sprGrenadeLauncher", "sprLaserPistol", "sprWrench", "sprAssaultRifle"};
    std::vector<std::vector<bool>> masks;
    for (const char* n : weapons) {
        const auto m = cut(n);
        int on = 0;
        for (bool b : m) on += b;
        EXPECT_GT(on, 12) << n << " shows in its cut";
        // A gun's cut has 16 x 14 = 224 pixels, so its limit is 149; a melee cut has 448, so its
        // limit is 298.
        EXPECT_LT(on, static_cast<int>(m.size()) * 2 / 3) << n << " is a shape, not a box";
        // Masks of different lengths are unequal anyway, so this comparison matters between
        // weapons of the same family.
        for (const auto& other : masks) EXPECT_NE(other, m) << n;
        masks.push_back(m);
    }
}

TEST(PlaceholderLook, GaugesShowTheirFill) {
    for (const char* n : {"sprBulletIcon", "sprShotIcon", "sprBoltIcon", "sprExploIcon", "sprEnergyIcon"}) {
        const auto frames = art(n);
        // A gauge needs at least a full and an empty frame.
        ASSERT_GE(frames.size(), 2u);
        // Starts above any count an icon can reach, so frame 0 passes and sets the mark for the
        // next.
        int last = 1 << 30;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const int now = lit(frames[f], 0, 0, frames[f].w, frames[f].h);
            EXPECT_LT(now, last) << n << " frame " << f << " holds less than the one before";
            last = now;
        }
        // After the loop, last holds the final frame's count, which has to be nothing at all.
        EXPECT_EQ(last, 0) << n << " empty";
    }
    EXPECT_NE(dominant(art("sprBulletIcon")), dominant(art("sprEnergyIcon")));
    // The type in hand: frame 2 of the backing stands out.
    const auto bg = art("sprBulletIconBG");
    // One corner pixel stands for the whole backing. The mask strips alpha, because the colour
    // helpers take a plain colour.
    EXPECT_GT(colour_get_value(static_cast<int>(bg[2].at(0, 0) & 0xFFFFFF)),
              colour_get_value(static_cast<int>(bg[0].at(0, 0) & 0xFFFFFF)) + 100);
}

TEST(PlaceholderLook, KindsComeFromNames) {
    // State words, the Winter prefix and the B variant drop out, while a number stays whole:
    // Mutant10 must not become Mutant1.
    const std::pair<const char*, const char*> cases[] = {
        {"sprWinterBanditHurt", "Bandit"}, {"sprScrapBossSleepHurt", "ScrapBoss"}, {"sprMutant10BWinterIdle", "Mutant10"},
        {"sprMutant1GoSit", "Mutant1"},    {"sprROVUChest", "ROVUChest"},          {"sprHPPickup", "HPPickup"},
        {"sprCrown10Walk", "Crown10"},     {"sprFishMenuSelected", "Fish"},        {"sprGold", "Gold"},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(placeholder_kind(name), kind) << name;
}

} // namespace hvx::test

namespace hvx::test {

// By hand: HVX_SCREENSHOT_DIR=DIR halvorax_tests --gtest_also_run_disabled_tests
// --gtest_filter=PlaceholderLook.DISABLED_WriteContactSheet writes every
// sprite of a category (HVX_SHEET_CATEGORY, default enemy), three times up, four frames each.
TEST(PlaceholderLook, DISABLED_WriteContactSheet) {
    const char* dir = std::getenv("HVX_SCREENSHOT_DIR");
    const char* cat = std::getenv("HVX_SHEET_CATEGORY");
    const std::string want = cat ? cat : "enemy";
    constexpr int kScale = 3, kCols = 960;
    // Starts with one empty row so that rows.back() is valid from the first sprite on.
    std::vector<std::vector<Image>> rows(1);
    int x = 0;
    shipped().for_each([&](const SpriteInfo& s) {
        if (s.category != want) return;
        const auto frames = make_placeholder(s);
        const std::size_t n = std::min<std::size_t>(frames.size(), 4);
        // Moves to a new row if the sprite's frames don't fit together. Four frames 32 wide need 4
        // x (96 + 2) = 392 of the 960 columns.
        if (x + static_cast<int>(n) * (s.width * kScale + 2) > kCols) rows.emplace_back(), x = 0;
        for (std::size_t f = 0; f < n; ++f) {
            // Frames too wide to share one row break between frames instead.
            if (x + frames[f].w * kScale > kCols) rows.emplace_back(), x = 0;
            rows.back().push_back(frames[f]);
            x += frames[f].w * kScale + 2;
        }
        // A 6 x 1 image serves as the gap between two sprites.
        rows.back().push_back(Image(6, 1)), x += 6 * kScale + 2;
    });
    int h = 0;
    for (const auto& r : rows) {
        int rh = 0;
        for (const Image& i : r) rh = std::max(rh, i.h * kScale + 2);
        h += rh;
    }
    // When no sprite matches the category h is 0, and the minimum of 1 still gives an image that
    // can be saved.
    Image sheet(kCols, std::max(1, h), make_pixel(make_colour_rgb(60, 70, 60), 255));
    int y = 0;
    for (const auto& r : rows) {
        int rx = 0, rh = 0;
        for (const Image& i : r) {
            for (int yy = 0; yy < i.h * kScale; ++yy)
                for (int xx = 0; xx < i.w * kScale; ++xx) {
                    const Pixel p = i.at(xx / kScale, yy / kScale);
                    // The column check cuts off a frame wider than the sheet. Setting the alpha
                    // bits makes half-transparent pixels solid on the sheet.
                    if (pixel_a(p) && rx + xx < kCols && y + yy < sheet.h) sheet.at(rx + xx, y + yy) = p | 0xFF000000u;
                }
            rx += i.w * kScale + 2;
            rh = std::max(rh, i.h * kScale + 2);
        }
        y += rh;
    }
    ASSERT_TRUE(save_png(sheet, std::string(dir ? dir : ".") + "/sheet-" + want + ".png"));
}

} // namespace hvx::test

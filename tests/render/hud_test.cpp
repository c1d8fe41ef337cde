// The HUD through the renderer's draw log: health, weapons, level, gauges,
// warnings and prompts of a real player in a real level.
#include "render/drawn_game.h"

#include "coop/coop_kinds.h"
#include "player/touch_controls.h"
#include "enemies/police.h"
#include "render/hud.h"
#include "render/snd.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/decor.h"
#include "world/props.h"

#include "engine/gmath.h"
#include "world/venus_cars.h"
#include "world/jungle_flower.h"

#include <cmath>

namespace hvx::test {
namespace {

constexpr int kRed = make_colour_rgb(255, 0, 0);
constexpr int kDarkGrey = make_colour_rgb(64, 64, 64);
// add_player sets wave to 1, the lit half, so a case that wants the dark half must set this value
// itself.
constexpr double kBlinkOff = -1; // sin(-1) < 0: blinking things hide

struct At {
    double x, y;
};

void expect_at(const DrawCall& c, At at) {
    EXPECT_DOUBLE_EQ(c.x, at.x) << c.sprite << c.text;
    EXPECT_DOUBLE_EQ(c.y, at.y) << c.sprite << c.text;
}

// The parts of a weapon's sprite drawn at the cut's columns x - 1 to x + 1.
std::vector<DrawCall> cut_parts(const DrawLog& log, std::string_view sprite, double x) {
    // A cut is found by its 14 px part height and its column. The rim copies sit a pixel to either
    // side, hence the tolerance of 1. Only the overlay pass is searched, so the gun drawn in the
    // world is not counted.
    std::vector<DrawCall> out;
    for (const DrawCall& c : sprites_named(log, sprite))
        if (c.x >= x - 1 && c.x <= x + 1 && c.part_h == 14) out.push_back(c);
    return out;
}

// The ammunition warning's line, if one was drawn.
const DrawCall* warning(const DrawLog& log) {
    // The warning has a fixed place at (54, 34), and the black shadow copies are skipped. The
    // result points into the log, so it is good only until the next frame() clears it.
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::text && c.pass == DrawPass::overlay && c.x == 54 && c.y == 34 &&
            c.colour != c_black)
            return &c;
    return nullptr;
}

// setup changes the player or the run before the single frame, and check reads the log and the
// player after it. A counter seen in check has therefore already had that frame's step and
// drawing.
struct Case {
    const char* name;
    std::function<void(DrawnGame&, Player&)> setup;
    std::function<void(const DrawLog&, const Player&)> check;
};

TEST(Hud, EachStateOfThePlayerAndTheRunDrawsAsItShould) {
    const Case cases[] = {
        {"full health", [](DrawnGame&, Player&) {},
         [](const DrawLog& log, const Player&) {
             ASSERT_EQ(sprites_named(log, "sprHealthBar").size(), 1u);
             EXPECT_EQ(sprites_named(log, "sprHealthBar")[0].frame, 2);
             expect_at(sprites_named(log, "sprHealthBar")[0], {20, 4});
             const auto fills = sprites_named(log, "sprHealthFill");
             // Fills come in drawing order: trail, health, then the flash if there is one. The
             // cases below index them by that order, so changing the drawing order breaks them.
             ASSERT_EQ(fills.size(), 2u) << "the trail and the health, no flash";
             for (const DrawCall& f : fills) {
                 expect_at(f, {22, 7});
                 EXPECT_DOUBLE_EQ(f.w, 84);
                 EXPECT_EQ(f.colour, 252 + 256 * 56) << "the health colour";
             }
             EXPECT_EQ(fills[0].frame, 2);
             EXPECT_EQ(fills[1].frame, 1);
             const DrawCall* figure = text_of(log, "8/8");
             ASSERT_NE(figure, nullptr);
             expect_at(*figure, {67, 7});
             EXPECT_EQ(figure->halign, HAlign::Centre);
             EXPECT_FALSE(drew_text(log, "LOW HP"));
         }},
        {"hurt, on the blink's lit half",
         [](DrawnGame&, Player& p) {
             // With 8 as the maximum and 84 px as the full bar, lsthealth 6 gives a trail of 63 px
             // and hp 3 gives 31.5 px. The hurt sprite on its first image is what brings the
             // flash.
             p.hp = 3, p.lsthealth = 6, p.drawlowhp = 30;
             p.sprite_index = p.spr_hurt, p.image_index = 0;
         },
         [](const DrawLog& log, const Player& p) {
             const auto fills = sprites_named(log, "sprHealthFill");
             ASSERT_EQ(fills.size(), 3u);
             EXPECT_DOUBLE_EQ(fills[0].w, 63) << "the trail at the health shown before";
             EXPECT_DOUBLE_EQ(fills[1].w, 31.5);
             EXPECT_EQ(fills[2].frame, 0) << "the flash";
             EXPECT_EQ(fills[2].colour, c_white);
             EXPECT_TRUE(drew_text(log, "3/8"));
             const DrawCall* low = text_of(log, "LOW HP");
             ASSERT_NE(low, nullptr);
             EXPECT_EQ(low->colour, kRed);
             expect_at(*low, {110, 7});
             // One frame with the warning visible takes one off the count of 30.
             EXPECT_EQ(p.drawlowhp, 29);
         }},
        {"hurt, on the blink's dark half",
         [](DrawnGame&, Player& p) {
             p.hp = 3, p.lsthealth = 6, p.drawlowhp = 30, p.wave = kBlinkOff;
             p.sprite_index = p.spr_hurt, p.image_index = 0;
         },
         [](const DrawLog& log, const Player& p) {
             // Only wave differs from the case before, so these results come from the blink alone.
             EXPECT_FALSE(drew_text(log, "3/8")) << "the figure blinks while the bar flashes";
             EXPECT_FALSE(drew_text(log, "LOW HP"));
             EXPECT_EQ(p.drawlowhp, 30) << "counted only while shown";
         }},
        {"healing", [](DrawnGame&, Player& p) { p.hp = 6, p.lsthealth = 4, p.wave = kBlinkOff; },
         [](const DrawLog& log, const Player&) {
             // No hurt sprite is set here: the flash comes from hp 6 standing above lsthealth 4.
             // Its width follows the new health, 84 * 6 / 8 = 63.
             const auto fills = sprites_named(log, "sprHealthFill");
             ASSERT_EQ(fills.size(), 3u);
             EXPECT_EQ(fills[2].frame, 0);
             EXPECT_DOUBLE_EQ(fills[2].w, 63);
             EXPECT_FALSE(drew_text(log, "6/8"));
         }},
        {"a beheaded CHICKEN bleeding",
         [](DrawnGame&, Player& p) {
             p.race = character::chicken, p.hp = 0, p.bleed = 75, p.wave = kBlinkOff;
         },
         [](const DrawLog& log, const Player& p) {
             // At 0 hp the bleed bar takes the place of the health fills. 75 of 150 frames is half
             // of 84 px, and the tolerance of 1 leaves room for the bleeding done during the frame
             // itself.
             EXPECT_TRUE(sprites_named(log, "sprHealthFill").empty());
             const auto bleed = sprites_named(log, "sprBleedHUD");
             ASSERT_EQ(bleed.size(), 1u);
             EXPECT_NEAR(bleed[0].w, 42, 1) << "half of its 150 frames left";
             EXPECT_EQ(bleed[0].colour, make_colour_rgb(128, 128, 128));
             // wave is on the dark half here too, yet the figure is drawn, since no flash is
             // running.
             EXPECT_TRUE(drew_text(log, "0/8")) << "steady";
         }},
        {"ROGUE", [](DrawnGame&, Player& p) { p.race = character::rogue, p.rogue_ammo = 2; },
         [](const DrawLog& log, const Player&) {
             ASSERT_EQ(sprites_named(log, "sprRogueAmmoHUD").size(), 1u);
             EXPECT_EQ(sprites_named(log, "sprRogueAmmoHUD")[0].frame, 2);
             expect_at(sprites_named(log, "sprRogueAmmoHUD")[0], {106, 11});
         }},
        {"ROGUE with ultra 1",
         [](DrawnGame&, Player& p) { p.race = character::rogue, p.rogue_ammo = 3, p.ultra = 1; },
         [](const DrawLog& log, const Player&) {
             EXPECT_TRUE(sprites_named(log, "sprRogueAmmoHUD").empty());
             ASSERT_EQ(sprites_named(log, "sprRogueAmmoHUDUltra").size(), 1u);
             expect_at(sprites_named(log, "sprRogueAmmoHUDUltra")[0], {110, 11});
         }},
        {"ROGUE with ultra 1 in co-op",
         [](DrawnGame& g, Player& p) {
             p.race = character::rogue, p.ultra = 1;
             // The controller's presence alone makes the game co-op for the HUD; the player still
             // has ultra 1.
             g.world().create<CoopController>(0, 0);
         },
         [](const DrawLog& log, const Player&) {
             EXPECT_EQ(sprites_named(log, "sprRogueAmmoHUD").size(), 1u) << "no character ultra in co-op";
             EXPECT_TRUE(sprites_named(log, "sprRogueAmmoHUDUltra").empty());
         }},
        {"level 1 with nothing pending", [](DrawnGame& g, Player&) { g.run->level = 1, g.run->rad = 0; },
         [](const DrawLog& log, const Player&) {
             // This sprite marks a pending mutation, so it must be missing here and present in the
             // next case, where skillpoints is 1.
             EXPECT_TRUE(sprites_named(log, "sprExpBarLevel").empty());
             ASSERT_EQ(sprites_named(log, "sprExpBar").size(), 1u);
             EXPECT_EQ(sprites_named(log, "sprExpBar")[0].frame, 0);
             const DrawCall* n = text_of(log, "1");
             ASSERT_NE(n, nullptr);
             expect_at(*n, {11, 16});
             EXPECT_EQ(n->valign, VAlign::Middle);
         }},
        {"level 9, half-way, a mutation pending",
         [](DrawnGame& g, Player&) { g.run->level = 9, g.run->rad = 270, g.run->skillpoints = 1; },
         [](const DrawLog& log, const Player&) {
             EXPECT_EQ(sprites_named(log, "sprExpBarLevel").size(), 1u);
             // A level needs 60 rads times its number, so level 9 needs 540. 270 is half of that,
             // which is frame 8 of the ring's 0 to 16.
             EXPECT_EQ(sprites_named(log, "sprExpBar")[0].frame, 8);
             EXPECT_TRUE(drew_text(log, "9"));
             EXPECT_TRUE(sprites_named(log, "sprUltraLevel").empty());
         }},
        {"level 10", [](DrawnGame& g, Player&) { g.run->level = 10, g.run->rad = 0; },
         [](const DrawLog& log, const Player&) {
             // From level 9 to 10 the figure gives way to a sprite at the same spot, so the number
             // itself must not be drawn.
             EXPECT_FALSE(drew_text(log, "10"));
             ASSERT_EQ(sprites_named(log, "sprUltraLevel").size(), 1u);
             expect_at(sprites_named(log, "sprUltraLevel")[0], {11, 16});
         }},
        {"rads held past the threshold",
         [](DrawnGame& g, Player&) { g.run->level = 10, g.run->rad = 900, g.run->ultrapoints = 1; },
         [](const DrawLog& log, const Player&) { EXPECT_EQ(sprites_named(log, "sprExpBar")[0].frame, 16); }},
        {"daily run", [](DrawnGame& g, Player&) { g.uc().daily_run = 1; },
         [](const DrawLog& log, const Player&) {
             ASSERT_EQ(sprites_named(log, "sprDailyIcon").size(), 1u);
             EXPECT_EQ(sprites_named(log, "sprDailyIcon")[0].frame, 0);
             expect_at(sprites_named(log, "sprDailyIcon")[0], {56, 32});
         }},
        {"weekly run", [](DrawnGame& g, Player&) { g.uc().daily_run = g.uc().weekly_run = 1; },
         [](const DrawLog& log, const Player&) {
             // A weekly run has both flags set, so the weekly one has to win over the daily icon's
             // frame 0.
             EXPECT_EQ(sprites_named(log, "sprDailyIcon")[0].frame, 1);
         }},
        {"continued run", [](DrawnGame& g, Player&) { g.uc().continued_run = 1; },
         [](const DrawLog& log, const Player&) {
             const DrawCall* c = text_of(log, "continued");
             ASSERT_NE(c, nullptr);
             expect_at(*c, {0, 45});
             EXPECT_DOUBLE_EQ(c->alpha, 0.1);
         }},
        {"HUD switched off", [](DrawnGame& g, Player&) { g.uc().opt_hud = 0; },
         [](const DrawLog& log, const Player&) {
             EXPECT_TRUE(sprites_named(log, "sprHealthBar").empty());
             EXPECT_TRUE(sprites_named(log, "sprBulletIconBG").empty());
         }},
        {"no health to measure against",
         [](DrawnGame&, Player& p) { p.max_hp = 0, p.hp = 3, p.lsthealth = 3; },
         [](const DrawLog& log, const Player&) {
             EXPECT_TRUE(sprites_named(log, "sprHealthFill").empty()) << "empty bars, no division by zero";
             EXPECT_TRUE(drew_text(log, "3/0"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own game, so flags such as opt_hud or a co-op controller cannot leak
        // into the next one.
        DrawnGame g;
        Player& p = g.add_player();
        // setup runs after add_player because add_player sets wep, ammo and wave, and would
        // otherwise overwrite what the case chose.
        c.setup(g, p);
        c.check(g.frame(), p);
    }
}

TEST(Hud, WeaponCutsRimsTintsAndAmounts) {
    const int cursed = make_colour_rgb(140, 68, 139), gold = make_colour_rgb(218, 208, 146),
              ultra = make_colour_rgb(68, 198, 22);
    // The curse outranks gold, and either gives a rim even in an odd area, while a plain weapon
    // has one only in the even area. The first case expects no rims, so its tint of 0 is never
    // compared.
    const struct {
        const char* name;
        double bwep, bcurse, area;
        int rims;       // rim parts drawn at the secondary's cut
        int rim_colour; // flat colour of the rim, or -1: the sprite's colours times this tint
        int tint;
    } cases[] = {
        {"plain, odd area: no rim", weapon::revolver, 0, 1, 0, -1, 0},
        {"plain, even area: dark rim", weapon::revolver, 0, 2, 4, -1, kDarkGrey},
        {"golden", weapon::golden_revolver, 0, 1, 4, gold, c_white},
        {"cursed golden: the curse wins", weapon::golden_revolver, 1, 1, 4, cursed, c_white},
        {"ultra", weapon::ultra_revolver, 0, 1, 4, ultra, c_white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnGame g;
        Player& p = g.add_player();
        g.run->area = c.area;
        // The primary is changed from the REVOLVER add_player gives, so the two slots do not hold
        // the same gun in the plain cases.
        p.wep = weapon::machinegun;
        p.bwep = c.bwep, p.bcurse = c.bcurse;
        p.breload = 100; // longer than any reload: the whole cut shaded
        const DrawLog& log = g.frame();
        // The sprite's name is taken from the weapon table, so the test follows the table instead
        // of repeating names.
        const std::string spr = g.sprites.get(static_cast<int>(weapon_row(c.bwep)->wep_sprt))->name;
        std::vector<DrawCall> rims, black, shade;
        // 68 is the secondary's column. Its parts are sorted by how they are drawn: flat black is
        // the cut itself, alpha 0.2 is the reload shade, and whatever remains is rim.
        for (const DrawCall& d : cut_parts(log, spr, 68)) {
            if (d.flat && d.flat_colour == c_black)
                black.push_back(d);
            else if (d.alpha == 0.2)
                shade.push_back(d);
            else
                rims.push_back(d);
        }
        ASSERT_EQ(black.size(), 1u);
        expect_at(black[0], {68, 16});
        EXPECT_EQ(black[0].part_w, 16);
        // A reload of 100 is longer than the weapon's own, so the shade stops at the cut's full 16
        // px instead of running past it.
        ASSERT_EQ(shade.size(), 1u);
        EXPECT_EQ(shade[0].part_w, 16);
        ASSERT_EQ(static_cast<int>(rims.size()), c.rims);
        for (const DrawCall& r : rims) {
            // Gold, curse and ultra rims are one flat colour under a white tint. A plain rim is
            // not flat: it keeps the sprite's colours, darkened by the tint.
            EXPECT_EQ(r.flat, c.rim_colour >= 0);
            if (c.rim_colour >= 0) EXPECT_EQ(r.flat_colour, c.rim_colour);
            EXPECT_EQ(r.colour, c.tint);
        }
    }
}

TEST(Hud, AmountsAreWhiteRedAtOnePickupAndDarkAtNothing) {
    // FISH's pickups hold 40 bullets.
    const struct {
        double wep, ammo;
        // Exactly one pickup's worth still counts as low: 40 is red and 41 is white. Nothing left
        // is dark grey, not red.
        int colour; // -1: no amount (melee)
    } cases[] = {
        {weapon::machinegun, 0, kDarkGrey},
        {weapon::machinegun, 40, kRed},
        {weapon::machinegun, 41, c_white},
        {weapon::wrench, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ammo);
        DrawnGame g;
        Player& p = g.add_player();
        // The 40 and 41 in the table only mean something while a bullet pickup holds 40, so a
        // change there stops the test here rather than in a puzzling colour mismatch.
        ASSERT_EQ(p.weapons.typ_ammo(ammo_type::bullets), 40);
        p.wep = c.wep;
        p.ammo[1] = c.ammo;
        const DrawLog& log = g.frame();
        const DrawCall* amount = text_of(log, number_text(c.ammo));
        const std::string spr = g.sprites.get(static_cast<int>(weapon_row(c.wep)->wep_sprt))->name;
        // 24 is the primary's column; the secondary's cut is at 68.
        const auto parts = cut_parts(log, spr, 24);
        ASSERT_FALSE(parts.empty());
        if (c.colour < 0) {
            EXPECT_EQ(parts[0].part_w, 32) << "a melee cut is twice as wide";
            // A search for the text "0" would not do, since another part of the HUD might draw
            // one. Instead nothing at all may be drawn at the amount's place.
            for (const DrawCall& t : log)
                if (t.kind == DrawCall::Kind::text) EXPECT_FALSE(t.x == 42 && t.y == 21) << t.text;
            continue;
        }
        EXPECT_EQ(parts[0].part_w, 16);
        EXPECT_EQ(parts.size(), 5u) << "a rim of four and the black cut, no shade at rest";
        ASSERT_NE(amount, nullptr);
        expect_at(*amount, {42, 21});
        EXPECT_EQ(amount->colour, c.colour);
    }
}

TEST(Hud, GaugesFollowThePrimaryAndFillByTheStore) {
    DrawnGame g;
    Player& p = g.add_player();
    p.wep = weapon::shotgun; // shells
    // Ammunition is indexed by type. Index 0 has no gauge, so its 999 must not show up in one; the
    // five gauges below read indexes 1 to 5 from left to right.
    p.ammo = {999, 300, 0, 28, 1, 55};
    const DrawLog& log = g.frame();
    // Fill frames run backwards, from 0 for a full store to 7 for an empty one. One round of 55
    // gives 6, so a nearly empty store still looks different from an empty one. Background frame 2
    // marks the type the primary uses.
    const struct {
        const char* bg;
        const char* fill;
        double x;
        int bg_frame, fill_frame;
    } gauges[] = {
        {"sprBulletIconBG", "sprBulletIcon", 2, 0, 0},  // above the store: full, not wrapped to empty
        {"sprShotIconBG", "sprShotIcon", 12, 2, 7},     // the primary's type; none left
        {"sprBoltIconBG", "sprBoltIcon", 22, 0, 3},     // 28 of 55
        {"sprExploIconBG", "sprExploIcon", 32, 0, 6},   // 1 of 55
        {"sprEnergyIconBG", "sprEnergyIcon", 42, 0, 0}, // full
    };
    for (const auto& c : gauges) {
        SCOPED_TRACE(c.bg);
        const auto bg = sprites_named(log, c.bg), fill = sprites_named(log, c.fill);
        ASSERT_EQ(bg.size(), 1u);
        ASSERT_EQ(fill.size(), 1u);
        expect_at(bg[0], {c.x, 32});
        EXPECT_EQ(bg[0].frame, c.bg_frame);
        EXPECT_EQ(fill[0].frame, c.fill_frame);
    }
}

TEST(Hud, MeasuresAreKeptToWhatTheyCanShow) {
    // The width is 84 * part / whole, kept between 0 and 84: 4 of 8 gives 42, and 9 of 8 stops at
    // 84. A whole of zero or less, or a part that is not a number, gives an empty bar.
    const struct {
        double part, whole, width;
    } bars[] = {{4, 8, 42}, {9, 8, 84}, {-1, 8, 0}, {3, 0, 0}, {3, -2, 0}, {NAN, 8, 0}};
    for (const auto& b : bars)
        EXPECT_DOUBLE_EQ(hud_bar_width(b.part, b.whole), b.width) << b.part << "/" << b.whole;
    // The shade is the given width times reload over load, kept between 0 and that width: 16 * 5 /
    // 10 = 8, and 30 of 10 stops at 16. With a load of 0 there is nothing to divide by, so a
    // running reload shades the whole cut and a finished one shades none.
    const struct {
        double reload, load, shade;
    } shades[] = {{0, 10, 0}, {5, 10, 8}, {30, 10, 16}, {-3, 10, 0}, {0, 0, 0}, {2, 0, 16}};
    for (const auto& s : shades)
        EXPECT_DOUBLE_EQ(hud_reload_shade(16, s.reload, s.load), s.shade) << s.reload << "/" << s.load;
    // Amounts outside the store are held at the ends, so 80 of 55 is full and -5 is empty. A store
    // of size 0 counts as empty whatever the amount.
    const struct {
        double ammo, amax;
        int frame;
    } gauges[] = {{55, 55, 0}, {0, 55, 7}, {80, 55, 0}, {-5, 55, 7}, {10, 0, 7}, {1, 55, 6}};
    for (const auto& c : gauges)
        EXPECT_EQ(hud_gauge_frame(c.ammo, c.amax), c.frame) << c.ammo << "/" << c.amax;
    // At level 1 the ring fills at 60 rads. 59 gives 16 * 59 / 60 = 15.7, cut down to 15, so frame
    // 16 appears only when the level is really full. More rads stay at 16, and a level of 0 or
    // below gives frame 0.
    const struct {
        double rad, level;
        int frame;
    } rings[] = {{0, 1, 0}, {59, 1, 15}, {60, 1, 16}, {600, 1, 16}, {-10, 1, 0}, {30, 0, 0}, {30, -1, 0}};
    for (const auto& c : rings)
        EXPECT_EQ(hud_ring_frame(c.rad, c.level), c.frame) << c.rad << " at " << c.level;
}

TEST(Hud, ASavedRecordDrawsWithoutTheFlashAndItsFigureSteady) {
    DrawnGame g(true);
    // Some of the record has the wrong shape: bwep is a word, race is a list and ammo has eight
    // entries. Reading it must still yield a HUD that draws. wep 1 uses ammo[1], so the amount
    // expected below is 20.
    HudPlayer saved = hud_player(*value_parse(
        R"({"hp":5,"max_hp":8,"lsthealth":3,"wep":1,"bwep":"junk","ammo":[999,20,0,0,0,0,7,7],"wave":-1,"race":[1]})"));
    // Level 3 needs 3 * 60 = 180 rads, so 90 is half-way and the ring shows frame 8.
    HudRun run = hud_run(*value_parse(R"({"area":2,"level":3,"rad":90,"skillpoints":0})"));
    // Drawn through overlay(), so the log holds this HUD alone and not that of the run's own
    // player.
    const DrawLog& log = g.overlay([&] { scrDrawHUD(g.world(), saved, run); });
    // In a live player hp 5 above lsthealth 3 would flash, and wave -1 would then hide the figure.
    // A saved record does neither, so exactly two fills and a readable 5/8 are expected.
    EXPECT_EQ(sprites_named(log, "sprHealthFill").size(), 2u) << "no flash although the trail is behind";
    EXPECT_TRUE(drew_text(log, "5/8"));
    EXPECT_TRUE(drew_text(log, "20"));
    EXPECT_TRUE(drew_text(log, "3"));
    EXPECT_EQ(sprites_named(log, "sprExpBar")[0].frame, 8);
}

// Shots as the weapons set them: ammunition down by the cost, the warning count at 10.
TEST(Hud, TheLowAmmoWarningCountsDownAndItsVoicePlaysOnTheCrossingShotOnly) {
    DrawnGame g;
    Player& p = g.add_player();
    p.wep = weapon::machinegun; // costs 1; one pickup of bullets is FISH's 40
    // This is the one low-ammunition voice the listening audio is set up to hear; with another
    // sound the count of plays below would stay at 0.
    p.snd_lowa = snd_named(g.world(), "sndMutant1LowA");
    p.ammo[1] = 44;
    std::vector<std::string> shown;
    // The eight shots leave 43, 42, 41, 40, 39, 38, 37 and 36, so the fourth is the first to reach
    // one pickup's worth. That gives three empty entries, then five warnings.
    for (int shot = 0; shot < 8; ++shot) {
        p.ammo[1] -= 1;
        // The count is set after every shot, the first three included, so it is the ammunition
        // left and not the count that keeps those three silent.
        p.drawempty = 10;
        p.wave = 1; // on the blink's lit half
        const DrawCall* w = warning(g.frame());
        // The text is copied at once, because w points into the log that the next shot's frame
        // clears.
        shown.push_back(w ? w->text : "");
        if (w) EXPECT_EQ(w->colour, kRed);
    }
    EXPECT_EQ(g.ears->plays("sndMutant1LowA"), 1) << "the shot from 41 to 40 crossed the line";
    const std::vector<std::string> want{
        "", "", "", "LOW BULLETS", "LOW BULLETS", "LOW BULLETS", "LOW BULLETS", "LOW BULLETS"};
    EXPECT_EQ(shown, want);
    // Without more shots the warning runs out after its count.
    int frames = 0;
    // The last shot set 10 and its own frame already took one off, leaving 9 to run down. wave is
    // put back to 1 before each frame to keep the blink on its lit half.
    while (p.drawempty > 0 && frames < 20)
        p.wave = 1, g.frame(), ++frames;
    EXPECT_EQ(frames, 9);
    // The ammunition is still low at 36, so it is the spent count that ends the warning.
    EXPECT_EQ(warning(g.frame()), nullptr);
}

TEST(Hud, TheWarningSaysLowNotEnoughOrEmpty) {
    // The strongest wording wins. 2 bullets are also below one pickup, but the triple gun needs
    // more than that for a shot, so it says NOT ENOUGH; 0 would fit both of those and says EMPTY.
    // A melee weapon gets no warning even with the count running.
    const struct {
        double wep, ammo;
        const char* text;
    } cases[] = {
        {weapon::machinegun, 32, "LOW BULLETS"},
        {weapon::triple_machinegun, 2, "NOT ENOUGH BULLETS"},
        {weapon::machinegun, 0, "EMPTY"},
        {weapon::wrench, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ammo);
        DrawnGame g;
        Player& p = g.add_player();
        p.wep = c.wep, p.ammo[1] = c.ammo, p.drawempty = 5;
        const DrawCall* w = warning(g.frame());
        if (!c.text) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->text, c.text);
        EXPECT_EQ(w->colour, kRed);
        EXPECT_EQ(p.drawempty, 4);
    }
}

TEST(Hud, PromptsOverThingsToTakeFollowTheInputMode) {
    enum class Mode { keyboard, gamepad, touch };
    for (const Mode mode : {Mode::keyboard, Mode::gamepad, Mode::touch}) {
        SCOPED_TRACE(static_cast<int>(mode));
        DrawnGame g;
        // Touch has no switch of its own here: it is the mode with both the keyboard and the
        // gamepad turned off.
        g.uc().opt_keyboard = mode == Mode::keyboard;
        g.uc().opt_gamepad = mode == Mode::gamepad;
        Player& p = g.add_player();
        World& w = g.world();
        ButtonAct* act = w.first<ButtonAct>();
        ASSERT_NE(act, nullptr) << "level finishing makes the act button";
        // The button is moved to a known screen point, so the icon and the label 36 px below it
        // can be checked by position.
        act->x = 280, act->y = 200;
        // The offsets are fractions on purpose: 0.4 must round down to the player's x and 3.6 up
        // to 4 px below.
        auto* pickup = w.create<WepPickup>(p.x + 0.4, p.y + 3.6);
        pickup->sprite_index = g.sprites.find("sprShotgun");
        pickup->mask_index = g.sprites.find("mskWepPickup");
        // Type 2 is shells, which is why the prompt carries the shot gauge checked below.
        pickup->type = 2;
        pickup->name = "SHOTGUN";
        w.create<WepPickup>(p.x + 200.5, p.y)->name = "FAR AWAY"; // too far: no prompt
        const DrawLog& log = g.frame();
        EXPECT_EQ(pickup->x, p.x) << "rounded to whole pixels";
        EXPECT_EQ(pickup->y, p.y + 4);
        // Prompts are drawn in the overlay, which uses screen coordinates, so the view's corner is
        // taken off the world position.
        const double sx = pickup->x - w.view_x, sy = pickup->y - w.view_y;
        const auto mark = sprites_named(log, "sprEPickup");
        ASSERT_EQ(mark.size(), 1u);
        expect_at(mark[0], {sx, sy - 7});
        EXPECT_EQ(mark[0].frame, mode == Mode::gamepad ? 1 : 0);
        const DrawCall* name = text_of(log, "SHOTGUN");
        ASSERT_NE(name, nullptr);
        expect_at(*name, {sx, sy - 31});
        EXPECT_FALSE(drew_text(log, "FAR AWAY"));
        const auto gauge = sprites_named(log, "sprShotIconBG");
        ASSERT_EQ(gauge.size(), 2u) << "the HUD's and the prompt's";
        // The HUD's own gauge is drawn first, so index 1 is the prompt's.
        expect_at(gauge[1], {sx + 7, sy - 21});
        EXPECT_EQ(gauge[1].frame, 2);
        // Only the overlay is searched, so the gun lying in the world is not counted; what is left
        // is the copy on the act button.
        const auto on_button = sprites_named(log, "sprShotgun");
        EXPECT_EQ(drew_text(log, "PICK UP"), mode == Mode::touch);
        EXPECT_EQ(act->active, mode == Mode::touch ? 1 : 0);
        if (mode == Mode::touch) {
            ASSERT_EQ(on_button.size(), 1u);
            expect_at(on_button[0], {280, 200});
            EXPECT_EQ(on_button[0].xscale, 2);
            expect_at(*text_of(log, "PICK UP"), {280, 236});
        }
    }
}

TEST(Hud, TheCarTheFlowerAndTheVanUseTheActButtonInEveryMode) {
    // Keyboard play is included because a gun's prompt leaves the button inactive there, while
    // these three must activate it.
    for (const bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard);
        DrawnGame g;
        g.uc().opt_keyboard = keyboard;
        Player& p = g.add_player();
        World& w = g.world();
        ButtonAct* act = w.first<ButtonAct>();
        ASSERT_NE(act, nullptr);
        act->x = 280, act->y = 200, act->alpha = 0.2;
        w.create<CarVenusFixed>(p.x, p.y);
        const DrawLog& car = g.frame();
        EXPECT_TRUE(drew_text(car, "CAR"));
        EXPECT_EQ(act->active, 1);
        // The car goes before the flower arrives, and the flower before the van, so that just one
        // thing at a time stands at the player to claim the button.
        for (Instance* c : w.snapshot(CarVenusFixed::static_type()))
            c->instance_destroy(false);

        auto* flower = w.create<JungleFlower>(p.x, p.y);
        const DrawLog& fed = g.frame();
        EXPECT_TRUE(drew_text(fed, "FEED"));
        flower->instance_destroy(false);

        auto* van = w.create<Van>(p.x, p.y);
        van->sprite_index = van->drawspr = g.sprites.find("sprVanOpen");
        // Given the player's mask at the player's own position, the van is sure to overlap the
        // player.
        van->mask_index = g.sprites.find("mskPlayer");
        van->name = "POLICE VAN";
        van->can_hq = van->drive = van->drivespeed = van->meleedamage = 0; // parked, shut
        // The whole text is compared, so the name POLICE VAN would not count as VAN. The open
        // sprite is already set, which leaves can_hq as the one thing holding the prompt back.
        EXPECT_FALSE(drew_text(g.frame(), "VAN")) << "closed to boarders until can_hq";
        van->can_hq = 1;
        act->alpha = 0.2; // it fades by 0.1 in its end step before the HUD draws
        const DrawLog& open = g.frame();
        EXPECT_TRUE(drew_text(open, "VAN"));
        EXPECT_TRUE(drew_text(open, "POLICE VAN"));
        // Traced through the frame: 0.2 less the fade of 0.1 plus 0.4 is 0.5. Drawing before the
        // fade would end at the same sum.
        EXPECT_NEAR(act->alpha, 0.5, 1e-9) << "raised by 0.4 a frame while below 1.1";
        // can_hq is still 1, so the sprite alone has to take the prompt away.
        van->drawspr = g.sprites.find("sprVanStart");
        EXPECT_FALSE(drew_text(g.frame(), "VAN")) << "not while it drives";
    }
}

} // namespace
} // namespace hvx::test

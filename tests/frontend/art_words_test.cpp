// Art that holds words shows them: the title's name, a mutation's card and
// a character's portrait carry text in the game's font once the game runs.
#include "support/rendered_game.h"
#include "engine/gfx/placeholder.h"
#include "frontend/art_words.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// White pixels (the words' colour) in a box of a frame.
int white_in(const Image& f, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += f.at(x, y) == make_pixel(c_white, 255);
    return n;
}

} // namespace

TEST(ArtWords, TitleCardsAndPortraitsCarryTheirWords) {
    RenderedGame g;
    struct Case {
        const char* sprite;
        int frame;
        int x0, y0, x1, y1; // where the words go
    };
    const Case cases[] = {
        {"sprLogo", 0, 20, 10, 140, 54},      // HALVORAX
        {"sprSkillIcon", 1, 1, 19, 31, 31},   // a mutation's card, its name below the glyph
        {"sprSkillIconHUD", 3, 0, 2, 16, 14}, // the run's row of icons: an abbreviation
        {"sprCrownIcon", 1, 1, 19, 31, 31},
        {"sprBigPortrait", 1, 0, 82, 96, 96}, // FISH on the name plate
        {"sprTextUnlocked", 0, 0, 0, 96, 16},
        {"sprBossName", 0, 0, 0, 160, 32},
    };
    for (const Case& c : cases) {
        const int spr = g.renderer.sprite_find(c.sprite);
        const Image* f = g.renderer.sprite_frame(spr, c.frame);
        ASSERT_NE(f, nullptr) << c.sprite;
        EXPECT_GT(white_in(*f, c.x0, c.y0, c.x1, c.y1), 10) << c.sprite << " shows its words";
        // Without words the same art has no such pixels there: they are the font's.
        const SpriteInfo* info = g.gw.sprites.get(spr);
        const Image bare = make_placeholder(*info)[static_cast<std::size_t>(c.frame)];
        EXPECT_LT(white_in(bare, c.x0, c.y0, c.x1, c.y1), white_in(*f, c.x0, c.y0, c.x1, c.y1)) << c.sprite;
    }
    EXPECT_EQ(art_words("sprLogo", 3), "HALVORAX");
    EXPECT_EQ(art_words("sprBigPortrait", 1), "FISH");
    EXPECT_EQ(art_words("sprBossName", 99), "");
    EXPECT_EQ(art_words("sprBanditIdle", 0), "");
}

TEST(ArtWords, DistinctIconsDiffer) {
    RenderedGame g;
    const int spr = g.renderer.sprite_find("sprSkillIcon");
    const Image a = *g.renderer.sprite_frame(spr, 0), b = *g.renderer.sprite_frame(spr, 1);
    EXPECT_NE(a.px, b.px);
    const int hud = g.renderer.sprite_find("sprSkillIconHUD");
    EXPECT_NE(g.renderer.sprite_frame(hud, 0)->px, g.renderer.sprite_frame(hud, 1)->px);
}

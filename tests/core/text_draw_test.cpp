// Coded text drawn through the real renderer: shadows, colours, shaking,
// upper-casing and the caller's alignment.
#include "core/game.h"
#include "core/text.h"
#include "core/text_colours.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx_fixture.h"

#include <set>

namespace hvx::test {

namespace {

// Connects a World to the fixture's renderer and sprite table, so the text functions draw on real
// surfaces whose pixels the tests then read back.
class TextDraw : public GfxTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines below already use r.
        GfxTest::SetUp();
        // The parse cache the tests inspect lives in this Game object.
        world.globals = std::make_unique<Game>();
        world.renderer = r.get();
        world.sprites = &table;
        r->draw_set_font(font_find("fntL"));
        r->draw_set_colour(c_white);
    }
    struct Ink {
        // The box starts inside out, so the first matching pixel sets all four edges; on a surface
        // without ink rr and b stay -1.
        int l = 1 << 30, t = 1 << 30, rr = -1, b = -1;
    };
    // Box of the pixels that are neither the backdrop nor black.
    Ink ink(int s) const {
        Ink k;
        const Image& img = *r->surface_image(s);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (img.at(x, y) != kBlue && img.at(x, y) != kBlack)
                    k.l = std::min(k.l, x), k.rr = std::max(k.rr, x), k.t = std::min(k.t, y), k.b = std::max(k.b, y);
        return k;
    }
    // Counts exact matches only, so a pixel blended between two colours is not included.
    int count(int s, Pixel p) const {
        const Image& img = *r->surface_image(s);
        return static_cast<int>(std::count(img.px.begin(), img.px.end(), p));
    }
    World world;
};

} // namespace

TEST_F(TextDraw, ColourCodesDrawOverABlackShadowAndTheLastColourStays) {
    const int s = canvas(120, 40, kBlue);
    draw_text_hvx(world, 10, 10, "@rAB@wCD@s");
    EXPECT_GT(count(s, rgba(252, 56, 0)), 0);
    EXPECT_GT(count(s, kWhite), 0);
    EXPECT_GT(count(s, kBlack), 0) << "the shadow";
    // Nothing is drawn after the closing code, yet its grey is left as the renderer's current
    // colour.
    EXPECT_EQ(r->draw_get_colour(), text_colour(125, 131, 141));
    EXPECT_EQ(game(world).draw_text_hvx_chache.size(), 1u);
}

TEST_F(TextDraw, PlainTextIsUpperCasedAndNotCached) {
    const int a = canvas(120, 40, kBlue);
    // Without a code the text takes the plain path: it must match the upper-case shadow text pixel
    // for pixel, break included, and add nothing to the cache.
    draw_text_hvx(world, 10, 10, "abc#de");
    const int b = canvas(120, 40, kBlue);
    draw_text_shadow(world, 10, 10, "ABC#DE");
    EXPECT_EQ(r->surface_image(a)->px, r->surface_image(b)->px);
    EXPECT_EQ(game(world).draw_text_hvx_chache.size(), 0u);
}

TEST_F(TextDraw, CallersAlignmentIsKeptAndUsed) {
    r->draw_set_halign(HAlign::Right);
    r->draw_set_valign(VAlign::Middle);
    const int s = canvas(200, 60, kBlue);
    draw_text_hvx(world, 150, 30, "@wABC#D");
    EXPECT_EQ(r->draw_get_halign(), HAlign::Right);
    EXPECT_EQ(r->draw_get_valign(), VAlign::Middle);
    // The box leaves out the black shadow, so the limits apply to the letters themselves.
    const Ink k = ink(s);
    EXPECT_LT(k.rr, 150) << "lines end at x";
    EXPECT_GE(k.rr, 145);
    EXPECT_LT(k.t, 30);
    EXPECT_GT(k.b, 30) << "the block is centred on y";
}

TEST_F(TextDraw, ShakeMovesTheTextOnEveryDrawNotOnlyTheFirst) {
    // The fixed seed makes the sequence of shakes repeatable.
    world.rand.set_seed(7);
    std::set<std::pair<int, int>> places;
    // The same text is drawn twenty times, each on a fresh surface, so a change of place can only
    // come from the draw and not from leftover pixels.
    for (int i = 0; i < 20; ++i) {
        const int s = canvas(120, 40, kBlue);
        draw_text_hvx(world, 20, 10, "@qHELP");
        const Ink k = ink(s);
        places.insert({k.l, k.t});
        r->surface_free(s);
    }
    EXPECT_GT(places.size(), 1u);
    // The shake stays within two pixels of the given 20, 10 on each axis.
    for (const auto& [x, y] : places) {
        EXPECT_GE(x, 18);
        EXPECT_LE(x, 22);
        EXPECT_GE(y, 8);
        EXPECT_LE(y, 12);
    }
    // One entry after twenty draws shows that the parse is reused and the offset is chosen anew.
    EXPECT_EQ(game(world).draw_text_hvx_chache.size(), 1u);
}

TEST_F(TextDraw, ShadowCopiesFollowTheScale) {
    const int s = canvas(80, 40, kBlue);
    draw_text_shadow_scale(world, 10, 10, "I", 2, 2);
    const Ink white = ink(s);
    // The black copy two pixels right and down shows past the white text.
    const Image& img = *r->surface_image(s);
    // An offset that ignored the scale would reach only one pixel past the corner, leaving this
    // one blue. The next check, three pixels out, rules out a larger offset.
    EXPECT_EQ(img.at(white.rr + 2, white.b + 2), kBlack);
    EXPECT_EQ(img.at(white.rr + 3, white.b + 3), kBlue);
}
} // namespace hvx::test

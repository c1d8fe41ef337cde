/*
 * Tests text measuring and drawing against a real font, mostly by looking at pixels. A drawing
 * test makes a fresh canvas, draws on it, then passes the surface id to ink(), which scans the
 * image for the box that the glyphs cover. Boxes from different canvases are compared with each
 * other, so no glyph shapes are written into the expectations. Font, alignment and colour are
 * renderer state: a setting made for one draw still holds for the next, which is why the left/top
 * reference is drawn first.
 */
#include "engine/gfx/font_table.h"
#include "engine/gfx/text.h"
#include "engine/gfx_fixture.h"

namespace hvx::test {

class GfxText : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        r->draw_set_font(font_find("fntL"));
        f = r->font(font_find("fntL"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use f
        // without checking it.
        ASSERT_NE(f, nullptr);
    }
    // Bounding box of the pixels that differ from black.
    struct Ink {
        // The bounds start inside out, so the first differing pixel sets all four. If nothing was
        // drawn they stay so, and w() gives -1 - 2^30 + 1 = -2^30, not 0.
        int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
        // Both edges are inclusive: ink in columns 3 to 7 is 7 - 3 + 1 = 5 wide.
        int w() const { return r - l + 1; }
        int h() const { return b - t + 1; }
    };
    Ink ink(int s) const {
        Ink k;
        const Image& img = *r->surface_image(s);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (img.at(x, y) != kBlack) k.l = std::min(k.l, x), k.r = std::max(k.r, x), k.t = std::min(k.t, y),
                                            k.b = std::max(k.b, y);
        return k;
    }
    const BitmapFont* f = nullptr;
};

TEST_F(GfxText, FontTableHasTheGameNames) {
    for (const auto& e : kFonts) EXPECT_NE(r->font(e.number), nullptr) << e.name;
    EXPECT_EQ(font_find("fntL"), kStandardFont);
    EXPECT_EQ(font_find("fontSmall"), 3);
    EXPECT_EQ(font_find("fontNothing"), -1);
    // Small and big really differ in size.
    EXPECT_LT(r->font(font_find("fontSmall"))->line_height(), f->line_height());
    EXPECT_GT(r->font(font_find("fontBig"))->line_height(), f->line_height());
}

TEST_F(GfxText, MeasuresLinesBrokenByHashAndNewline) {
    const double adv = f->advance(U'A'), lh = f->line_height();
    EXPECT_EQ(r->string_width("AB"), 2 * adv);
    EXPECT_EQ(r->string_height("AB"), lh);
    // The widest line counts, not the sum: "ABC" gives 3 advances and "D" just 1.
    EXPECT_EQ(r->string_width("ABC#D"), 3 * adv);
    EXPECT_EQ(r->string_height("ABC#D"), 2 * lh);
    EXPECT_EQ(r->string_height("A\nB\nC"), 3 * lh);
    EXPECT_EQ(r->string_width("ПРИВІТ"), 6 * adv); // UTF-8, one glyph each
    // "AAA BBB" takes 7 advances and fits in 8; adding " CCC" would take 11, so it wraps. Two
    // lines with a separation of 12 give the height of 24 below.
    EXPECT_EQ(r->string_width_ext("AAA BBB CCC", -1, 8 * adv), 7 * adv);
    EXPECT_EQ(r->string_height_ext("AAA BBB CCC", 12, 8 * adv), 2 * 12);
}

TEST_F(GfxText, CyrillicAndLatinGlyphsAreThere) {
    // A character without a glyph yields the very glyph of '?', so comparing pointers tells a real
    // glyph from the fallback.
    const Glyph* unknown = f->glyph(U'?');
    for (char32_t c : std::u32string(U"ЖЩЯЇЄІҐÄÖÜÉ"))
        EXPECT_NE(f->glyph(c), unknown) << static_cast<unsigned>(c);
    EXPECT_EQ(f->glyph(0x4E00), unknown);
    EXPECT_EQ(utf8_upper("привіт, ґанок! straße éà"), "ПРИВІТ, ҐАНОК! STRAßE ÉÀ");
}

TEST_F(GfxText, AlignmentShiftsByTheMeasuredSize) {
    const char* text = "HI#WORLD";
    const int w = static_cast<int>(r->string_width(text)), h = static_cast<int>(r->string_height(text));
    const int left = canvas(80, 40);
    r->draw_text(40 - w / 2, 20 - h / 2, text);
    const Ink ref = ink(left);
    // Centred and middle at (40, 20) equals left/top at the shifted point,
    // line by line: "HI" is centred on its own width.
    const int centred = canvas(80, 40);
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_valign(VAlign::Middle);
    r->draw_text(40, 20, text);
    const Ink c = ink(centred);
    EXPECT_EQ(c.t, ref.t);
    EXPECT_EQ(c.b, ref.b);
    // The middle of the ink may miss 40 slightly, through blank columns around the glyphs and
    // halves lost to whole pixels.
    EXPECT_NEAR((c.l + c.r) / 2.0, 40, 1.5);
    // Right and bottom: everything ends before the point.
    const int right = canvas(80, 40);
    r->draw_set_halign(HAlign::Right);
    r->draw_set_valign(VAlign::Bottom);
    r->draw_text(70, 30, text);
    const Ink k = ink(right);
    EXPECT_LT(k.r, 70);
    // The measured width may include blank columns after the last glyph, so the ink may stop up to
    // two pixels short of the edge.
    EXPECT_GE(k.r, 70 - 2);
    EXPECT_LT(k.b, 30);
    EXPECT_GE(k.t, 30 - h);
    // Right-aligned texts end at x whatever their length.
    const int one = canvas(80, 40);
    // Both texts end in H, so the blank columns after the last glyph are equal and the right edges
    // can be compared exactly.
    r->draw_text(70, 30, "AH");
    const int two = canvas(80, 40);
    r->draw_text(70, 30, "WORLDH");
    EXPECT_EQ(ink(one).r, ink(two).r);
}

TEST_F(GfxText, ColourAndAlphaPersistAndTint) {
    const int s = canvas(20, 12);
    r->draw_set_colour(c_red);
    r->draw_set_alpha(1);
    r->draw_text(0, 0, "X");
    EXPECT_EQ(r->draw_get_colour(), c_red);
    EXPECT_EQ(r->draw_get_alpha(), 1);
    bool any = false;
    for (Pixel p : r->surface_image(s)->px) {
        if (p == kBlack) continue;
        EXPECT_EQ(p, kRed);
        any = true;
    }
    // Without this, a draw that left the canvas black would pass the loop above.
    EXPECT_TRUE(any);
}

TEST_F(GfxText, ScaleAndRotation) {
    const int a = canvas(60, 60);
    r->draw_text(10, 10, "AB");
    const Ink plain = ink(a);
    const int b = canvas(60, 60);
    r->draw_text_transformed(10, 10, "AB", 2, 2, 0);
    const Ink big = ink(b);
    EXPECT_EQ(big.w(), 2 * plain.w());
    EXPECT_EQ(big.h(), 2 * plain.h());
    // A quarter turn stands the text up: it runs upwards from (10, 50).
    const int c = canvas(60, 60);
    r->draw_text_transformed(10, 50, "AB", 1, 1, 90);
    const Ink up = ink(c);
    EXPECT_EQ(up.w(), plain.h());
    EXPECT_EQ(up.h(), plain.w());
    // The turn is about the anchor: what ran right now runs up, and what ran down now runs right.
    // The ink therefore lies above y = 50 and from x = 10 on.
    EXPECT_LT(up.b, 50);
    EXPECT_GE(up.l, 10);
}

TEST_F(GfxText, MissingFontDrawsNothing) {
    SpriteTable t;
    Renderer bare(t, "/nonexistent");
    EXPECT_EQ(bare.font(kStandardFont), nullptr);
    EXPECT_EQ(bare.string_width("ABC"), 0);
    const int s = bare.surface_create(4, 4);
    bare.surface_set_target(s);
    bare.draw_text(0, 0, "ABC"); // no crash, nothing drawn
    EXPECT_EQ(bare.surface_image(s)->at(0, 0), kClear);
}

} // namespace hvx::test

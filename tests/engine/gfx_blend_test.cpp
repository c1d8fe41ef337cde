/*
 * Works each hand-computed blend case through the renderer by two routes onto one 2 x 1 surface:
 * pixel 0 gets a rectangle, pixel 1 a sprite, and both must equal the same expected pixel. A
 * separate test checks the rounding of div255 over all products of two bytes.
 */
#include "engine/gfx_fixture.h"

namespace hvx::test {

struct BlendCase {
    const char* name;
    BlendMode mode;
    Pixel dst;
    int src_colour;
    // Opacity from 0 to 1. As a byte 0.5 is 127.5, rounded up to 128, which is why normal_on_clear
    // expects an alpha of 128.
    double src_alpha;
    Pixel expect;
};

// Each case by hand from the formulas beside BlendMode.
const BlendCase kBlendCases[] = {
    {"normal_half", BlendMode::Normal, rgba(100, 100, 100), make_colour_rgb(200, 0, 50), 0.5, rgba(150, 50, 75)},
    {"normal_opaque", BlendMode::Normal, rgba(1, 2, 3), make_colour_rgb(9, 8, 7), 1, rgba(9, 8, 7)},
    {"normal_on_clear", BlendMode::Normal, rgba(0, 0, 0, 0), make_colour_rgb(255, 0, 0), 0.5, rgba(128, 0, 0, 128)},
    {"add_saturates", BlendMode::Add, rgba(200, 10, 0), make_colour_rgb(100, 100, 100), 1, rgba(255, 110, 100)},
    {"add_scaled_by_alpha", BlendMode::Add, rgba(10, 10, 10, 0), make_colour_rgb(200, 100, 0), 0.5,
     rgba(110, 60, 10, 128)},
    {"subtract_floors_at_zero", BlendMode::Subtract, rgba(200, 10, 50), make_colour_rgb(100, 100, 20), 1,
     rgba(100, 0, 30)},
    {"mask_white_blacks_out", BlendMode::InvMultiply, rgba(200, 100, 50), c_white, 1, rgba(0, 0, 0)},
    {"mask_grey_halves", BlendMode::InvMultiply, rgba(200, 100, 50), make_colour_rgb(128, 128, 128), 1,
     rgba(100, 50, 25)},
    {"mask_black_leaves", BlendMode::InvMultiply, rgba(200, 100, 50), c_black, 1, rgba(200, 100, 50)},
    {"alpha_only_keeps_colour", BlendMode::AlphaOnly, rgba(10, 20, 30, 0), c_white, 0.5, rgba(10, 20, 30, 128)},
    {"alpha_only_over_alpha", BlendMode::AlphaOnly, rgba(10, 20, 30, 128), c_black, 1, rgba(10, 20, 30, 255)},
};

class GfxBlend : public GfxTest, public ::testing::WithParamInterface<BlendCase> {};

// Primitives (spans) and sprites (the texel blitter) must agree.
TEST_P(GfxBlend, RectangleAndSpriteGiveTheFormula) {
    const BlendCase& c = GetParam();
    const int s = canvas(2, 1, c.dst);
    r->draw_set_blend_mode(c.mode);
    r->draw_set_colour(c.src_colour);
    r->draw_set_alpha(c.src_alpha);
    // Both corners are inclusive, so equal corners still paint one pixel.
    r->draw_rectangle(0, 0, 0, 0, false);
    // The texel holds the source colour itself, so the white tint below leaves it unchanged.
    set_sprite(2, 1, 1, {make_pixel(c.src_colour, 255)});
    r->draw_sprite_ext(2, 0, 1, 0, 1, 1, 0, c_white, c.src_alpha);
    EXPECT_EQ(at(s, 0, 0), c.expect) << c.name;
    EXPECT_EQ(at(s, 1, 0), c.expect) << c.name;
}

// The case name becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, GfxBlend, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GfxDiv255, RoundsEveryProductExactly) {
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const int x = a * b;
            // Integer form of x / 255 rounded to nearest: 127 gives 509 / 510 = 0, 128 gives 511 /
            // 510 = 1.
            ASSERT_EQ(div255(x), (2 * x + 255) / 510) << x;
        }
}

} // namespace hvx::test

/*
 * Pins down which pixels the renderer's shapes cover and how their colours mix. Most tests make a
 * small canvas, draw on it and then read single pixels or compare the whole result as text. Ring
 * geometry is checked first as bare points and then as drawn pixels, since the point count
 * explains when a ring shows nothing. The colour helpers at the end need no renderer.
 */
#include "engine/gfx_fixture.h"
#include "engine/gmath.h"

#include <cmath>

namespace hvx::test {

class GfxPrims : public GfxTest {
protected:
    // Which pixels differ from the fill, as a picture of '#' and '.'.
    std::string picture(int s, Pixel bg = kBlack) const {
        const Image& img = *r->surface_image(s);
        std::string out;
        for (int y = 0; y < img.h; ++y) {
            // The whole pixel is compared, alpha included, so bg must be the exact fill the canvas
            // was made with.
            for (int x = 0; x < img.w; ++x) out += img.at(x, y) == bg ? '.' : '#';
            out += '\n';
        }
        return out;
    }
};

TEST_F(GfxPrims, RectanglesIncludeBothCorners) {
    const int s = canvas(5, 4);
    r->draw_rectangle(1, 1, 3, 2, false);
    EXPECT_EQ(picture(s), ".....\n.###.\n.###.\n.....\n");
    const int t = canvas(5, 4);
    // The corners are given in reverse order and still outline columns and rows 0 to 3.
    r->draw_rectangle(3, 3, 0, 0, true);
    EXPECT_EQ(picture(t), "####.\n#..#.\n#..#.\n####.\n");
}

TEST_F(GfxPrims, LinesCoverTheirPixels) {
    const int s = canvas(6, 3);
    r->draw_line(0, 1, 5, 1);
    // The end point is left out: a line from 0 to 5 fills columns 0 to 4.
    EXPECT_EQ(picture(s), "......\n#####.\n......\n");
    const int t = canvas(3, 5);
    // Width 3 centred on column 1 fills columns 0 to 2, and the end row 4 again stays empty.
    r->draw_line_width(1, 0, 1, 4, 3);
    EXPECT_EQ(picture(t), "###\n###\n###\n###\n...\n");
}

TEST_F(GfxPrims, CirclesByDistance) {
    const int s = canvas(7, 7);
    r->draw_circle(3, 3, 2, false);
    // The disc holds pixels no further than 2 from the centre: (1, 1) is 1.41 away and in, (2, 1)
    // is 2.24 away and out.
    EXPECT_EQ(picture(s), ".......\n...#...\n..###..\n.#####.\n..###..\n...#...\n.......\n");
    const int t = canvas(7, 7);
    r->draw_circle(3, 3, 2, true);
    // The outline takes distances that round to the radius, so (2, 1) at 2.24 is in here and (1,
    // 1) at 1.41 is out.
    EXPECT_EQ(picture(t), ".......\n..###..\n.#...#.\n.#...#.\n.#...#.\n..###..\n.......\n");
}

TEST_F(GfxPrims, SharedTriangleEdgesAreFilledOnce) {
    // A fan of triangles around a centre, added at low opacity: a pixel
    // covered twice would come out brighter than the rest.
    const int s = canvas(16, 16, rgba(0, 0, 0));
    r->draw_set_blend_mode(BlendMode::Add);
    r->draw_set_alpha(0.25);
    r->draw_primitive_begin(Prim::TriangleFan);
    r->draw_vertex(8, 8);
    // Nine rim points close eight triangles, as the last repeats the first. The sine is subtracted
    // because y grows downwards.
    for (int k = 0; k <= 8; ++k) r->draw_vertex(8 + 7 * std::cos(k * kPi / 4), 8 - 7 * std::sin(k * kPi / 4));
    r->draw_primitive_end();
    int covered = 0;
    for (Pixel p : r->surface_image(s)->px) {
        // One layer adds 0.25 x 255, rounded to 64; a second would give about 128.
        EXPECT_TRUE(pixel_r(p) == 0 || pixel_r(p) == 64) << pixel_r(p);
        covered += pixel_r(p) == 64;
    }
    // An octagon of radius 7 has an area near 139, so this fails if little or nothing was drawn.
    EXPECT_GT(covered, 100);
}

TEST_F(GfxPrims, VertexColoursBlendAcrossATriangle) {
    const int s = canvas(20, 20, kBlack);
    r->draw_primitive_begin(Prim::TriangleList);
    r->draw_vertex_colour(0, 0, c_red, 1);
    r->draw_vertex_colour(20, 0, c_lime, 1);
    r->draw_vertex_colour(0, 20, c_blue, 0);
    r->draw_primitive_end();
    const Pixel near_red = at(s, 0, 0), near_green = at(s, 18, 0), mid_left = at(s, 0, 10);
    EXPECT_GT(pixel_r(near_red), 230);
    EXPECT_GT(pixel_g(near_green), 200);
    // Half way to the transparent blue corner: half opacity, half blue.
    EXPECT_NEAR(pixel_b(mid_left), 64, 8);
    EXPECT_NEAR(pixel_r(mid_left), 55, 8);
}

TEST_F(GfxPrims, RingStripsStepBy15Degrees) {
    const auto full = Renderer::ring_strip(0, 0, 10, 2, 1);
    // A full turn is 24 steps, so 25 pairs of an inner and an outer point, the last pair repeating
    // the first.
    ASSERT_EQ(full.size(), 50u);
    EXPECT_DOUBLE_EQ(full[48].x, full[0].x);
    EXPECT_DOUBLE_EQ(full[49].y, full[1].y);
    EXPECT_DOUBLE_EQ(full[0].x, 10);
    EXPECT_DOUBLE_EQ(full[1].x, 12);
    EXPECT_DOUBLE_EQ(full[12].y, -10); // 90 degrees: straight up
    // 0.03 x 24 = 0.72 steps truncates to none and leaves one pair; 0.05 x 24 = 1.2 gives one step
    // and two pairs.
    EXPECT_EQ(Renderer::ring_strip(0, 0, 10, 2, 0.03).size(), 2u);
    EXPECT_EQ(Renderer::ring_strip(0, 0, 10, 2, 0.05).size(), 4u);
    const auto half = Renderer::ring_strip(0, 0, 10, 2, 0.5);
    ASSERT_EQ(half.size(), 26u);
    // Index 24 is the inner point of step 12, at 180 degrees.
    EXPECT_DOUBLE_EQ(half[24].x, -10);
    EXPECT_DOUBLE_EQ(half[24].y, 0);
}

TEST_F(GfxPrims, HalfRingCoversTheTopOnly) {
    const int s = canvas(32, 32, kBlack);
    r->draw_circle_part(16, 16, 8, 3, 0.5);
    // The ring spans radii 8 to 11, so a pixel 9 away lies inside it.
    EXPECT_EQ(at(s, 16, 16 - 9), kWhite);  // top
    EXPECT_EQ(at(s, 16 + 9, 15), kWhite);  // right, just above the axis
    EXPECT_EQ(at(s, 16 - 10, 15), kWhite); // left
    EXPECT_EQ(at(s, 16, 16 + 9), kBlack);  // bottom: not drawn
    EXPECT_EQ(at(s, 16, 16), kBlack);      // the hole
    const int t = canvas(32, 32, kBlack);
    r->draw_circle_width(16, 16, 8, 3);
    EXPECT_EQ(at(t, 16, 16 + 9), kWhite);
    EXPECT_EQ(at(t, 16, 16), kBlack);
    r->draw_circle_part(16, 16, 8, 3, 0.03);
    const int u = canvas(32, 32, kBlack);
    r->draw_circle_part(16, 16, 8, 3, 0.03);
    // A share this small yields a single pair of points, too few for a triangle.
    EXPECT_EQ(picture(u).find('#'), std::string::npos);
}

TEST_F(GfxPrims, GradientRectangleDarkensSubtractively) {
    // A white-to-grey gradient laid with the mask mode: the top row goes
    // black, the bottom row is roughly halved.
    const int s = canvas(2, 5, rgba(200, 200, 200));
    // The canvas is multiplied by one minus the source. At the bottom row's centre, 0.9 of the way
    // down, the source is about 141, leaving 200 x 114 / 255, about 90.
    r->draw_set_blend_mode(BlendMode::InvMultiply);
    r->draw_rectangle_colour(0, 0, 1, 4, c_white, c_white, c_gray, c_gray, false);
    EXPECT_LT(pixel_r(at(s, 0, 0)), 20);
    EXPECT_NEAR(pixel_r(at(s, 1, 4)), 90, 8);
    EXPECT_LT(pixel_r(at(s, 0, 1)), pixel_r(at(s, 0, 3)));
}

TEST(GfxColour, HelpersMatchTheStoredForm) {
    // Red sits in the lowest byte and blue in the highest of the three.
    EXPECT_EQ(make_colour_rgb(1, 2, 3), 1 | 2 << 8 | 3 << 16);
    EXPECT_EQ(colour_get_blue(make_colour_rgb(1, 2, 3)), 3);
    EXPECT_EQ(merge_colour(c_black, c_white), make_colour_rgb(128, 128, 128));
    EXPECT_EQ(merge_colour(make_colour_rgb(0, 100, 200), make_colour_rgb(100, 0, 0), 0.25),
              make_colour_rgb(25, 75, 150));
    EXPECT_EQ(merge_colour(c_red, c_blue, 7), c_blue); // amount clamps
    EXPECT_EQ(make_colour_hsv(0, 255, 255), c_red);
    EXPECT_EQ(make_colour_hsv(85, 255, 255), c_lime);
    EXPECT_EQ(make_colour_hsv(170, 255, 255), c_blue);
    EXPECT_EQ(make_colour_hsv(255, 255, 255), c_red);
    EXPECT_EQ(make_colour_hsv(123, 0, 128), make_colour_rgb(128, 128, 128));
    // Only the low 24 bits count, so 2^24 + 5 becomes 5.
    EXPECT_EQ(colour_from(16777216.0 + 5), 5);
    EXPECT_NEAR(colour_get_hue(c_lime), 85, 0.01);
}

} // namespace hvx::test

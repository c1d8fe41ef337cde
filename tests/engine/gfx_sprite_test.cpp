/*
 * Checks how sprite frames land on a canvas, pixel by pixel: placement by origin, mirroring,
 * turning, scaling, tint, fog and partial draws. Sprite 0 is refilled before each test with six
 * different pixels, so a flip, turn or shift shows up when the canvas is compared row by row. The
 * later tests cover frame choice, lookups, and the lifetime of sprites and surfaces made at run
 * time, whose numbers must not be reused. Draws go to the current target, so the canvas made last
 * receives them.
 */
#include "engine/gfx_fixture.h"

namespace hvx::test {

namespace {
// sprA as a 3 x 2 image with six different pixels:
//   a b c
//   d e f
const Pixel A = rgba(10, 0, 0), B = rgba(20, 0, 0), C = rgba(30, 0, 0), D = rgba(40, 0, 0), E = rgba(50, 0, 0),
            F = rgba(60, 0, 0);
// Marks canvas pixels that a draw left untouched, as canvas() fills with black unless told
// otherwise.
const Pixel K = kBlack;
} // namespace

class GfxSprite : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        set_sprite(0, 3, 2, {A, B, C, D, E, F});
    }
    // The canvas as rows, for whole-picture comparisons.
    std::vector<std::vector<Pixel>> rows(int s) const {
        const Image& img = *r->surface_image(s);
        std::vector<std::vector<Pixel>> out(img.h);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) out[y].push_back(img.at(x, y));
        return out;
    }
    using Rows = std::vector<std::vector<Pixel>>;
};

TEST_F(GfxSprite, PlainDrawHonoursOrigin) {
    const int s = canvas(4, 3);
    r->draw_sprite(0, 0, 1, 1);
    EXPECT_EQ(rows(s), (Rows{{K, K, K, K}, {K, A, B, C}, {K, D, E, F}}));
    // Origin (1, 1) at (2, 2) is the same picture.
    const int t = canvas(4, 3);
    // Refills the same sprite number with the same pixels, changing only its origin.
    set_sprite(0, 3, 2, {A, B, C, D, E, F}, 1, 1);
    r->draw_sprite(0, 0, 2, 2);
    EXPECT_EQ(rows(t), rows(s));
}

TEST_F(GfxSprite, NegativeScalesMirror) {
    const int s = canvas(3, 2);
    // The mirror axis is the origin's left edge, so drawing at x = 3 fills columns 2 down to 0.
    r->draw_sprite_ext(0, 0, 3, 0, -1, 1, 0, c_white, 1);
    EXPECT_EQ(rows(s), (Rows{{C, B, A}, {F, E, D}}));
    const int t = canvas(3, 2);
    r->draw_sprite_ext(0, 0, 0, 2, 1, -1, 0, c_white, 1);
    EXPECT_EQ(rows(t), (Rows{{D, E, F}, {A, B, C}}));
}

TEST_F(GfxSprite, QuarterTurnsAreExact) {
    // Counter-clockwise on screen: the top row becomes the left column, read upwards.
    const int s = canvas(2, 3);
    // The frame's width of 3 now runs upwards from y = 3, so A ends at the bottom left and C at
    // the top left.
    r->draw_sprite_ext(0, 0, 0, 3, 1, 1, 90, c_white, 1);
    EXPECT_EQ(rows(s), (Rows{{C, F}, {B, E}, {A, D}}));
    const int t = canvas(2, 3);
    // Turned the other way, the width runs down and the height runs left, hence the start at x =
    // 2.
    r->draw_sprite_ext(0, 0, 2, 0, 1, 1, -90, c_white, 1);
    EXPECT_EQ(rows(t), (Rows{{D, A}, {E, B}, {F, C}}));
    const int u = canvas(3, 2);
    r->draw_sprite_ext(0, 0, 3, 2, 1, 1, 180, c_white, 1);
    EXPECT_EQ(rows(u), (Rows{{F, E, D}, {C, B, A}}));
    // 450 degrees is 90.
    const int v = canvas(2, 3);
    r->draw_sprite_ext(0, 0, 0, 3, 1, 1, 450, c_white, 1);
    EXPECT_EQ(rows(v), rows(s));
}

TEST_F(GfxSprite, ScaleRepeatsTexels) {
    set_sprite(2, 2, 1, {kRed, kBlue});
    const int s = canvas(4, 2);
    r->draw_sprite_ext(2, 0, 0, 0, 2, 2, 0, c_white, 1);
    EXPECT_EQ(rows(s), (Rows{{kRed, kRed, kBlue, kBlue}, {kRed, kRed, kBlue, kBlue}}));
    const int t = canvas(4, 1);
    // The last two arguments are a size in pixels, not scales: 2 x 1 texels become 4 x 1.
    r->draw_sprite_stretched(2, 0, 0, 0, 4, 1);
    EXPECT_EQ(rows(t), (Rows{{kRed, kRed, kBlue, kBlue}}));
}

TEST_F(GfxSprite, StretchedBetweenPointsMatchesStretchedToASize) {
    set_sprite(2, 2, 1, {kRed, kBlue});
    const int s = canvas(6, 3);
    // The corners go clockwise from the top left: (1, 0), (5, 0), (5, 2), (1, 2). That is the 4 x
    // 2 box at (1, 0) used in the stretched call below.
    r->draw_sprite_pos(2, 0, 1, 0, 5, 0, 5, 2, 1, 2, 1);
    const int t = canvas(6, 3);
    r->draw_sprite_stretched(2, 0, 1, 0, 4, 2);
    EXPECT_EQ(rows(s), rows(t));
    // Each texel is two columns wide, so red fills columns 1 and 2 and blue 3 and 4.
    EXPECT_EQ(at(s, 2, 1), kRed);
    EXPECT_EQ(at(s, 3, 0), kBlue);
    // Under fog it is a silhouette like every other sprite drawing.
    r->draw_set_fog(true, c_lime);
    // Canvas t is still the target here, so the silhouette is read from t and not from s.
    r->draw_sprite_pos(2, 0, 1, 0, 5, 0, 5, 2, 1, 2, 1);
    EXPECT_EQ(at(t, 2, 1), kGreen);
    EXPECT_EQ(at(t, 4, 0), kGreen);
}

TEST_F(GfxSprite, AlphaTintAndTransparentTexels) {
    set_sprite(2, 3, 1, {kWhite, rgba(100, 100, 100), kClear});
    const int s = canvas(3, 1, rgba(0, 0, 0));
    r->draw_sprite_ext(2, 0, 0, 0, 1, 1, 0, make_colour_rgb(255, 128, 0), 0.5);
    // white x tint (255, 128, 0) at alpha 128 over black; grey x tint; the clear texel leaves black.
    EXPECT_EQ(at(s, 0, 0), rgba(128, 64, 0));
    // Grey 100 keeps red 100 and gets green 100 x 128 / 255 = 50 from the tint; opacity 128 then
    // halves them to 50 and 25.
    EXPECT_EQ(at(s, 1, 0), rgba(50, 25, 0));
    EXPECT_EQ(at(s, 2, 0), kBlack);
}

TEST_F(GfxSprite, FogDrawsAFlatSilhouette) {
    set_sprite(2, 3, 1, {kRed, rgba(0, 0, 255, 128), kClear});
    const int s = canvas(3, 1, kBlack);
    r->draw_set_fog(true, c_lime);
    r->draw_sprite(2, 0, 0, 0);
    // Fog stays on until it is switched off, so it is cleared once the sprite is drawn.
    r->draw_set_fog(false, c_black);
    EXPECT_EQ(at(s, 0, 0), kGreen);
    // Fog replaces the texel's colour but keeps its alpha: lime at 128 over black gives green 128.
    EXPECT_EQ(at(s, 1, 0), rgba(0, 128, 0));
    EXPECT_EQ(at(s, 2, 0), kBlack);
}

TEST_F(GfxSprite, PartOfAFrame) {
    const int s = canvas(3, 2);
    // The arguments are the part's left, top, width and height, then the position, so columns 1
    // and 2 land at x = 1.
    r->draw_sprite_part(0, 0, 1, 0, 2, 2, 1, 0);
    EXPECT_EQ(rows(s), (Rows{{K, B, C}, {K, E, F}}));
    // A part reaching past the frame is clipped, not shifted.
    const int t = canvas(3, 2);
    // The part covers source columns -1 to 1 and rows 1 to 5, of which only D and E exist. Column
    // -1 still takes up x = 0, so D lands at x = 1.
    r->draw_sprite_part(0, 0, -1, 1, 3, 5, 0, 0);
    EXPECT_EQ(rows(t), (Rows{{K, D, E}, {K, K, K}}));
}

TEST_F(GfxSprite, FractionalFramesTruncateAndWrap) {
    std::vector<Image> frames;
    for (Pixel p : {kRed, kGreen, kBlue}) frames.push_back(Image(1, 1, p));
    ASSERT_TRUE(r->sprite_set_frames(1, std::move(frames), 0, 0));
    // The fraction is cut towards zero before wrapping, so -0.5 is frame 0, while -1 wraps to the
    // last frame. 4.5 becomes 4, and 4 modulo 3 is frame 1.
    const struct {
        double sub;
        Pixel expect;
    } cases[] = {{0, kRed}, {1.9, kGreen}, {2.999, kBlue}, {3, kRed}, {4.5, kGreen}, {-0.5, kRed}, {-1, kBlue}};
    for (const auto& c : cases) {
        const int s = canvas(1, 1);
        r->draw_sprite(1, c.sub, 0, 0);
        EXPECT_EQ(at(s, 0, 0), c.expect) << c.sub;
    }
}

TEST_F(GfxSprite, QueriesAndLookup) {
    EXPECT_EQ(r->sprite_find("sprB"), 1);
    EXPECT_EQ(r->sprite_find("sprNothing"), -1);
    EXPECT_EQ(r->sprite_get_name(1), "sprB");
    EXPECT_EQ(r->sprite_get_number(1), 3);
    EXPECT_EQ(r->sprite_get_width(2), 2);
    EXPECT_EQ(r->sprite_get_height(2), 2);
    EXPECT_EQ(r->sprite_get_xoffset(2), 1);
    EXPECT_EQ(r->sprite_get_yoffset(2), 1);
    // Box edges are inclusive: a frame 3 wide and 2 high ends at 2 and 1.
    EXPECT_EQ(r->sprite_get_bbox_right(0), 2);
    EXPECT_EQ(r->sprite_get_bbox_bottom(0), 1);
    EXPECT_FALSE(r->sprite_exists(3));
    // A number out of range answers 0 frames rather than failing.
    EXPECT_EQ(r->sprite_get_number(-1), 0);
    // Drawing a missing sprite is a no-op.
    const int s = canvas(1, 1);
    r->draw_sprite(42, 0, 0, 0);
    r->draw_sprite(-1, 0, 0, 0);
    EXPECT_EQ(at(s, 0, 0), kBlack);
}

TEST_F(GfxSprite, FrameCopyBecomesASpriteAndCanBeDeleted) {
    const int s = canvas(3, 2);
    r->draw_sprite(0, 0, 0, 0);
    const int copy = r->sprite_create_from_frame(0, 0);
    // Run-time sprites are numbered above the manifest's highest, so the two can't collide.
    ASSERT_GT(copy, table.max_number());
    EXPECT_EQ(r->sprite_get_width(copy), 3);
    // Clearing first makes sure the picture below comes from the copy and not from the earlier
    // draw.
    r->draw_clear(c_black);
    r->draw_sprite(copy, 0, 0, 0);
    EXPECT_EQ(rows(s), (Rows{{A, B, C}, {D, E, F}}));
    EXPECT_TRUE(r->sprite_delete(copy));
    EXPECT_FALSE(r->sprite_exists(copy));
    // Manifest sprites stay; numbers are not handed out again.
    EXPECT_FALSE(r->sprite_delete(0));
    // The copy is already deleted, yet the next sprite still gets a higher number, so an old
    // number can't come to mean a new sprite.
    EXPECT_GT(r->sprite_create_from_surface(s, 0, 0, 1, 1, 0, 0), copy);
    // The start (5, 5) lies outside the 3 x 2 surface, so there is nothing to copy.
    EXPECT_EQ(r->sprite_create_from_surface(s, 5, 5, 1, 1, 0, 0), -1);
}

TEST_F(GfxSprite, SurfacesStackAndCanBeLost) {
    const int outer = canvas(2, 1);
    const int inner = r->surface_create(1, 1);
    ASSERT_TRUE(r->surface_set_target(inner));
    r->draw_clear(c_red);
    // Resetting returns to the target set before, which is why the next draw lands on outer.
    ASSERT_TRUE(r->surface_reset_target());
    r->draw_surface(inner, 1, 0);
    EXPECT_EQ(at(outer, 0, 0), kBlack);
    EXPECT_EQ(at(outer, 1, 0), kRed);
    // Both surfaces go at once, and their old ids are refused as targets from then on.
    r->lose_surfaces();
    EXPECT_FALSE(r->surface_exists(inner));
    EXPECT_FALSE(r->surface_exists(outer));
    EXPECT_FALSE(r->surface_set_target(inner));
    // Made again, a surface gets a fresh id.
    EXPECT_GT(r->surface_create(4, 4), inner);
    EXPECT_EQ(r->surface_create(0, 4), -1);
}

} // namespace hvx::test

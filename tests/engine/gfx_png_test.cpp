#include "engine/gfx_fixture.h"

#include <fstream>

namespace hvx::test {

class GfxPng : public GfxTest {
protected:
    TempDir dir;
};

TEST_F(GfxPng, SurfaceRoundTripsThroughPng) {
    const int s = r->surface_create(5, 3);
    Image& img = *r->surface_image(s);
    for (std::size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = make_pixel(make_colour_rgb(int(i * 17), int(255 - i * 9), int(i * 3)), int(i * 16));
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(r->surface_save(s, path));
    auto back = load_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 5);
    EXPECT_EQ(back->h, 3);
    EXPECT_EQ(back->px, img.px);
}

TEST_F(GfxPng, ReplacedSpriteKeepsItsNumber) {
    // A 2-frame strip: red frame then blue frame, 3 x 2 each.
    Image strip(6, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) strip.at(x, y) = x < 3 ? kRed : kBlue;
    const std::string path = dir.file("sprA_strip.png");
    ASSERT_TRUE(save_png(strip, path));
    const int n = r->sprite_find("sprA");
    ASSERT_TRUE(r->sprite_replace(n, path, 2, 1, 0));
    EXPECT_EQ(r->sprite_find("sprA"), n);
    EXPECT_EQ(r->sprite_get_number(n), 2);
    EXPECT_EQ(r->sprite_get_width(n), 3);
    EXPECT_EQ(r->sprite_get_xoffset(n), 1);
    EXPECT_EQ(r->sprite_frame(n, 1)->at(2, 1), kBlue);
    EXPECT_EQ(r->sprite_frame(n, 0)->at(0, 0), kRed);
}

TEST_F(GfxPng, BrokenFilesChangeNothing) {
    const std::string bad = dir.file("broken.png");
    {
        std::ofstream out(bad, std::ios::binary);
        out << "\x89PNG\r\n\x1a\nthis is not really a png";
    }
    const int n = r->sprite_find("sprA");
    const std::uint64_t before = image_digest(*r->sprite_frame(n, 0));
    EXPECT_FALSE(r->sprite_replace(n, bad, 1, 0, 0));
    EXPECT_FALSE(r->sprite_replace(n, dir.file("missing.png"), 1, 0, 0));
    EXPECT_EQ(image_digest(*r->sprite_frame(n, 0)), before);
    EXPECT_EQ(r->sprite_add(bad, 1, 0, 0), -1);
    // More frames than pixels across is refused too.
    Image tiny(2, 1, kRed);
    ASSERT_TRUE(save_png(tiny, dir.file("tiny.png")));
    EXPECT_FALSE(r->sprite_replace(n, dir.file("tiny.png"), 3, 0, 0));
    EXPECT_EQ(r->sprite_get_number(n), 1);
}

TEST_F(GfxPng, SavingOverAGoodFileNeverLeavesItHalfWritten) {
    const std::string path = dir.file("keep.png");
    ASSERT_TRUE(save_png(Image(2, 2, kGreen), path));
    EXPECT_FALSE(save_png(Image(), path)); // nothing to write: the old file stays
    auto back = load_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1, 1), kGreen);
    EXPECT_FALSE(save_png(Image(1, 1), dir.file("no/such/folder/x.png")));
}

TEST_F(GfxPng, StripLoadsAsANewSprite) {
    Image strip(8, 4, kWhite);
    strip.at(4, 0) = kRed;
    ASSERT_TRUE(save_png(strip, dir.file("icon.png")));
    const int n = r->sprite_add(dir.file("icon.png"), 2, 2, 3);
    ASSERT_GE(n, 0);
    EXPECT_EQ(r->sprite_get_number(n), 2);
    EXPECT_EQ(r->sprite_get_width(n), 4);
    EXPECT_EQ(r->sprite_get_yoffset(n), 3);
    EXPECT_EQ(r->sprite_frame(n, 1)->at(0, 0), kRed);
    EXPECT_EQ(r->sprite_get_bbox_right(n), 3);
    EXPECT_TRUE(r->sprite_delete(n));
}

} // namespace hvx::test

/*
 * Checks the way images travel between memory and PNG files: surfaces and plain images are saved
 * into a temporary folder, then read back directly or cut into the frames of a sprite. Failure
 * matters as much as success here, so damaged, missing or unsuitable files must leave an existing
 * sprite or file as it was. The last test feeds hand-built headers to the loader under a memory
 * cap, to show that a claimed size is refused before memory is taken for it.
 */
#include "core/log_capture.h"
#include "engine/gfx_fixture.h"
#include "support/memory_cap.h"

#include <cstring>
#include <fstream>

namespace hvx::test {

class GfxPng : public GfxTest {
protected:
    TempDir dir;
};

TEST_F(GfxPng, SurfaceRoundTripsThroughPng) {
    const int s = r->surface_create(5, 3);
    Image& img = *r->surface_image(s);
    // Gives the 15 pixels different colours, with alpha running from 0 to 14 x 16 = 224. The first
    // pixel is fully transparent yet green, so the round trip must also keep colour that can't be
    // seen.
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
    // Two frames from a strip 6 wide makes each 3 wide; the last two arguments are the origin (1,
    // 0).
    ASSERT_TRUE(r->sprite_replace(n, path, 2, 1, 0));
    EXPECT_EQ(r->sprite_find("sprA"), n);
    EXPECT_EQ(r->sprite_get_number(n), 2);
    EXPECT_EQ(r->sprite_get_width(n), 3);
    EXPECT_EQ(r->sprite_get_xoffset(n), 1);
    // Column 2 of frame 1 is column 3 + 2 = 5 of the strip, its last.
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
    // The digest is taken before the failed calls, to compare the pixels afterwards.
    const std::uint64_t before = image_digest(*r->sprite_frame(n, 0));
    EXPECT_FALSE(r->sprite_replace(n, bad, 1, 0, 0));
    EXPECT_FALSE(r->sprite_replace(n, dir.file("missing.png"), 1, 0, 0));
    EXPECT_EQ(image_digest(*r->sprite_frame(n, 0)), before);
    EXPECT_EQ(r->sprite_add(bad, 1, 0, 0), -1);
    // More frames than pixels across is refused too.
    Image tiny(2, 1, kRed);
    ASSERT_TRUE(save_png(tiny, dir.file("tiny.png")));
    // Three frames from 2 columns would leave each frame no width.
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
    // A missing parent folder makes the save fail; it is not created.
    EXPECT_FALSE(save_png(Image(1, 1), dir.file("no/such/folder/x.png")));
}

TEST_F(GfxPng, StripLoadsAsANewSprite) {
    Image strip(8, 4, kWhite);
    // With two frames 4 wide, strip column 4 is the first column of frame 1.
    strip.at(4, 0) = kRed;
    ASSERT_TRUE(save_png(strip, dir.file("icon.png")));
    const int n = r->sprite_add(dir.file("icon.png"), 2, 2, 3);
    ASSERT_GE(n, 0);
    EXPECT_EQ(r->sprite_get_number(n), 2);
    EXPECT_EQ(r->sprite_get_width(n), 4);
    EXPECT_EQ(r->sprite_get_yoffset(n), 3);
    EXPECT_EQ(r->sprite_frame(n, 1)->at(0, 0), kRed);
    // The box edge is inclusive, so a frame filled across its 4 columns ends at 3.
    EXPECT_EQ(r->sprite_get_bbox_right(n), 3);
    EXPECT_TRUE(r->sprite_delete(n));
}

namespace {
// PNG stores its integers with the high byte first; BMP, served by le32, stores the low byte
// first.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string le32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// Only lengthens: a string already longer than n is left whole.
std::string padded(std::string s, std::size_t n) {
    s.resize(std::max(s.size(), n), '\0');
    return s;
}
// A PNG signature and a header chunk claiming a size (no pixels follow).
std::string png_claiming(std::uint32_t w, std::uint32_t h) {
    // The header chunk carries 13 bytes of data, the last five being depth 8, colour type 6 (RGBA)
    // and three zeros from the padding. With its checksum it ends at 8 + 4 + 4 + 13 + 4 = 33,
    // which is why a case below cuts at 33 to append another chunk.
    return padded(std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + "\x08\x06", 60);
}
} // namespace

TEST_F(GfxPng, ImagesAreJudgedByTheirHeaderBeforeAnyDecoding) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Lengths are passed to std::string where the bytes contain a zero, which would otherwise end
    // the literal early.
    const Case cases[] = {
        // Other formats that the image library would decode at the size they claim.
        {"an 83-byte XCF of 80000 x 70000", padded(std::string("gimp xcf file\0", 14) + be32(80000) + be32(70000), 83),
         "not a PNG file"},
        {"a 100-byte BMP of 60000 x 60000",
         padded("BM" + le32(100) + le32(0) + le32(54) + le32(40) + le32(60000) + le32(60000) + std::string("\x01\x00\x18\x00", 4), 100),
         "not a PNG file"},
        {"an SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"></svg>", "not a PNG file"},
        {"a PNG header past the side limit", png_claiming(100000, 100000), "unusable size 100000x100000"},
        {"a PNG header within the sides but past the pixel bound", png_claiming(8192, 8192), "unusable size 8192x8192"},
        // The decoder would read on past the end, a byte at a time, as far as the chunk claims.
        {"a PNG with a chunk longer than the file",
         png_claiming(4, 1).substr(0, 33) + be32(0x7fffffff) + "tEXt" + std::string(20, 'x'), "cut short or damaged"},
        {"a PNG without its closing chunk", png_claiming(4, 1), "cut short or damaged"},
        {"a PNG whose first chunk is not its header",
         padded(std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IDAT", 60), "no PNG header"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("bomb.png");
        // The temporary stream closes at the end of this statement, before the load.
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The cap is 256 MiB, which 8192 x 8192 pixels at four bytes each would use up alone.
        // Besides returning nothing, the load must log exactly one error, and it must contain the
        // expected reason.
        EXPECT_TRUE(passes_with_memory_cap(std::size_t(256) << 20, [&] {
            LogCapture log;
            return !load_png(path) && log.errors.size() == 1 && log.errors[0].find(c.reason) != std::string::npos;
        })) << c.what;
    }
}

} // namespace hvx::test

// The text finder on a stamped picture: it finds text by the shape of its
// lit pixels whatever their colours, and not once one pixel is off.
#include "support/screen_text.h"

#include "engine/gfx/colour.h"
#include "engine/gfx/font_table.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// A background with a new colour at every pixel, the text stamped at (x, y)
// over its black shadow one pixel down and right, `second` from column `split` on.
Image stamped(const TextMask& m, int x, int y, Pixel first, Pixel second, int split) {
    Image pic(60, 30);
    for (int j = 0; j < pic.h; ++j)
        for (int i = 0; i < pic.w; ++i) pic.at(i, j) = make_pixel(make_colour_rgb(40 + i, 60 + j, 90 + (i + j) % 7), 255);
    for (const int d : {1, 0})
        for (int j = 0; j < m.h; ++j)
            for (int i = 0; i < m.w; ++i)
                if (m.lit[static_cast<std::size_t>(j) * m.w + i])
                    pic.at(x + i + d, y + j + d) = d ? make_pixel(c_black, 255) : i < split ? first : second;
    return pic;
}

TEST(ScreenText, FindsTheLettersWhateverTheirColoursButNotWithAPixelOff) {
    const TextMask m = text_mask("0/44", kStandardFont);
    ASSERT_FALSE(m.empty());
    const Pixel white = make_pixel(c_white, 255), yellow = make_pixel(c_yellow, 255);
    for (const int split : {m.w, 3}) {
        SCOPED_TRACE(split);
        Image pic = stamped(m, 12, 9, white, yellow, split);
        auto hits = find_text(pic, "0/44");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].x, 12);
        EXPECT_EQ(hits[0].y, 9);
        EXPECT_EQ(hits[0].font, kStandardFont);
        EXPECT_TRUE(find_text(pic, "0/45").empty());
        // One unlit pixel inside the letters' box in a letter's colour.
        int gap = 0;
        while (m.lit[static_cast<std::size_t>(gap)]) ++gap;
        pic.at(12 + gap, 9) = white;
        EXPECT_TRUE(find_text(pic, "0/44").empty()) << "an extra lit pixel";
    }
}

} // namespace
} // namespace hvx::test

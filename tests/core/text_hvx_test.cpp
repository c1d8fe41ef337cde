// Coded text: parsing, measuring and laying out with a fixed font (every
// glyph 8 px wide, every line 10 px high), and the bounded parse cache.
#include "core/text.h"
#include "core/text_colours.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hvx;

namespace {

using K = TextItem::Kind;

// Width: the longest line; height: 10 per line ("#" and newline break).
TextMeasure fixed_font(double glyph_w, const SpriteTable* sprites = nullptr) {
    // Builds measuring functions whose results can be worked out by hand. The glyph width is
    // captured by value, so the functions stay usable after this call returns.
    TextMeasure m;
    m.width = [glyph_w](std::string_view s) {
        double best = 0, cur = 0;
        // This steps through bytes, so a Cyrillic letter would count as two glyphs; the Cyrillic
        // test therefore compares runs and not widths.
        for (char c : s) {
            if (c == '#' || c == '\n') cur = 0;
            else cur += glyph_w;
            best = std::max(best, cur);
        }
        return best;
    };
    m.height = [](std::string_view s) {
        // The 1 is the first line, so even an empty string measures 10 high.
        return 10.0 * (1 + std::count_if(s.begin(), s.end(), [](char c) { return c == '#' || c == '\n'; }));
    };
    m.sprites = sprites;
    return m;
}

constexpr int kGrey = text_colour(125, 131, 141);

// The drawn runs and colours in order, as "text@x,y" and "colour".
std::vector<std::string> drawn(const TextEntry& e, double x, double y, HAlign h, VAlign v) {
    std::vector<std::string> out;
    for (const auto& op : layout_text_hvx(e, x, y, h, v, 8)) {
        if (op.kind == TextOp::Kind::colour)
            out.push_back(op.item->colour == kTextWhite ? "white" : op.item->colour == kGrey ? "grey" : "other");
        else if (op.kind == TextOp::Kind::text)
            out.push_back(op.item->text + "@" + std::to_string(static_cast<int>(op.x)) + "," +
                          std::to_string(static_cast<int>(op.y)));
        else
            out.push_back("sprite@" + std::to_string(static_cast<int>(op.x)) + "," +
                          std::to_string(static_cast<int>(op.y)));
    }
    return out;
}

// Leaves out sprites and empty runs, so a code with no text after it does not show up.
std::vector<std::string> runs(const TextEntry& e) {
    std::vector<std::string> out;
    for (const auto& it : e.items)
        if (it.kind == K::run && !it.text.empty()) out.push_back(it.text);
    return out;
}

class TextHvx : public ::testing::Test {
protected:
    // The visible edges differ from the full size, 2 to 11 within 16 pixels, so a test can tell
    // which of the two was used.
    void SetUp() override {
        SpriteInfo icon;
        icon.name = "sprIcon";
        icon.width = 16;
        icon.height = 14;
        icon.bbox_left = 2;
        icon.bbox_right = 11;
        icon.xorigin = 8;
        icon.yorigin = 6;
        sprites.add(icon);
    }
    TextEntry parse(std::string_view text) { return parse_text_hvx(text, fixed_font(8, &sprites), report); }

    SpriteTable sprites;
    std::vector<std::string> reports;
    // Collects the parser's complaints, so a test can check that good text raises none.
    std::function<void(const std::string&)> report = [this](const std::string& s) { reports.push_back(s); };
};

} // namespace

TEST_F(TextHvx, RightAlignedUnlockTextEndsBothLinesAtX) {
    const auto e = parse("@wVIZ OZI UNLOCKED@s#FOR BEATING VIZ OZI");
    ASSERT_EQ(e.lines.size(), 2u);
    EXPECT_EQ(e.lines[0].width, 16 * 8);
    EXPECT_EQ(e.lines[1].width, 19 * 8);
    // Each line is aligned by its own width: 320 - 16 * 8 = 192 and 320 - 19 * 8 = 168.
    EXPECT_EQ(drawn(e, 320, 0, HAlign::Right, VAlign::Top),
              (std::vector<std::string>{"white", "VIZ OZI UNLOCKED@192,0", "grey", "FOR BEATING VIZ OZI@168,10"}));
}

TEST_F(TextHvx, NamesReadInTextOrderOnBothLines) {
    const auto e = parse("@wCROWN OF LUCK@sUNLOCKED#FOR @wFISH");
    // The first line has 13 + 8 glyphs, 168 pixels, so it starts at 300 - 168 = 132 and its second
    // run at 132 + 104 = 236. The second line is 64 wide and starts at 236, with FISH 32 further
    // on.
    EXPECT_EQ(drawn(e, 300, 0, HAlign::Right, VAlign::Top),
              (std::vector<std::string>{"white", "CROWN OF LUCK@132,0", "grey", "UNLOCKED@236,0", "FOR @236,10",
                                        "white", "FISH@268,10"}));
}

TEST_F(TextHvx, LowerCaseIsUpperCasedAndColoursFollowTheCodes) {
    const auto e = parse("trusty old @wrevolver@s");
    // The closing code has no text after it and so adds no run; it appears only as a colour in the
    // layout.
    EXPECT_EQ(runs(e), (std::vector<std::string>{"TRUSTY OLD ", "REVOLVER"}));
    EXPECT_EQ(runs(parse("@wпривіт")), (std::vector<std::string>{"ПРИВІТ"}));
    const auto ops = drawn(e, 0, 0, HAlign::Left, VAlign::Top);
    EXPECT_EQ(ops.front(), "TRUSTY OLD @0,0") << "the first words keep the caller's colour";
    EXPECT_EQ(ops.back(), "grey") << "the text leaves the colour grey";
}

TEST_F(TextHvx, CodeEdgeCases) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
        std::size_t lines;
    };
    // Each case gives the text, the runs that should remain and the number of lines. Lines are
    // breaks plus one, so two breaks with no letters still make three lines.
    const Case cases[] = {
        {"@zAB", {"AB"}, 1},          // unknown letter: white, not drawn
        {"@(sprNope)X", {"X"}, 1},    // no such sprite: nothing for the name
        {"@(sprIcon", {}, 1},         // ends before ")"
        {"AB@", {"AB@"}, 1},          // a last "@" is a character
        {"@", {"@"}, 1},
        {"@wAB#", {"AB"}, 2},         // a trailing break breaks once
        {"@wAB\n", {"AB"}, 2},
        {"@wA#B", {"A", "B"}, 2},
        {"@w##", {}, 3},
        {"@wA@q", {"A"}, 1},
    };
    for (const auto& c : cases) {
        const auto e = parse(c.text);
        EXPECT_EQ(runs(e), c.runs) << c.text;
        EXPECT_EQ(e.lines.size(), c.lines) << c.text;
        // Breaks must end up in the line structure and not inside a run, where the font would
        // break the line a second time.
        for (const auto& it : e.items)
            if (it.kind == K::run) {
                EXPECT_EQ(it.text.find_first_of("#\n"), std::string::npos) << c.text;
            }
    }
}

TEST_F(TextHvx, TrailingBreakAddsOneBlankLineOfHeight) {
    const auto e = parse("@wAB#");
    ASSERT_EQ(e.lines.size(), 2u);
    EXPECT_EQ(e.lines[0].height, 10);
    // The empty line after the last break is counted but has no height, whereas a blank line that
    // is itself ended by a break gets the full 10.
    EXPECT_EQ(e.lines[1].height, 0);
    EXPECT_EQ(parse("@w#").lines[0].height, 10) << "a blank line is as high as a blank";
}

TEST_F(TextHvx, InlineSpriteSizeSpeedAndPlace) {
    const auto e = parse("@(sprIcon:0.5)AB");
    const auto it = std::find_if(e.items.begin(), e.items.end(), [](const TextItem& i) { return i.kind == K::sprite; });
    ASSERT_NE(it, e.items.end());
    // 11 - 2 + 1 = 10, not the full sprite width of 16.
    EXPECT_EQ(it->width, 10) << "visible width: right minus left edge plus 1";
    EXPECT_EQ(it->speed, 0.5);
    EXPECT_EQ(e.lines[0].width, 16) << "sprites do not count in the line width";
    // The taller of text and sprite sets the height, here 14 over 10.
    EXPECT_EQ(e.lines[0].height, 14) << "but they do in its height";
    EXPECT_EQ(drawn(e, 0, 0, HAlign::Left, VAlign::Top),
              (std::vector<std::string>{"sprite@10,5", "AB@4,0"}));
    EXPECT_TRUE(reports.empty());

    // An unreadable speed falls back to 0 and is reported once; the sprite itself is kept.
    const auto bad = parse("@(sprIcon:fast)A");
    const auto b = std::find_if(bad.items.begin(), bad.items.end(), [](const TextItem& i) { return i.kind == K::sprite; });
    ASSERT_NE(b, bad.items.end());
    EXPECT_EQ(b->speed, 0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TextHvx, CentredAndMiddleCentresEachLineAndTheBlock) {
    const auto e = parse("@wAB#CDEF");
    // AB is 16 wide and starts at 100 - 8 = 92, CDEF is 32 wide and starts at 84. The block is 20
    // high, so its top is at 90.
    EXPECT_EQ(drawn(e, 100, 100, HAlign::Centre, VAlign::Middle),
              (std::vector<std::string>{"white", "AB@92,90", "CDEF@84,100"}));
    // Bottom puts the whole block above y: 100 - 20 = 80.
    EXPECT_EQ(drawn(e, 100, 100, HAlign::Left, VAlign::Bottom),
              (std::vector<std::string>{"white", "AB@100,80", "CDEF@100,90"}));
}

TEST_F(TextHvx, ShakeCodesAreCounted) {
    // The second code counts although no text follows it.
    EXPECT_EQ(parse("@qHELP@q").shakes, 2);
    EXPECT_EQ(parse("@wHELP").shakes, 0);
}

TEST(TextCache, KeepsTheFirstMeasureAndDropsTheLeastRecentlyUsed) {
    TextCache cache(3);
    int parses = 0;
    // Makes the callback that the cache runs when it lacks a text, and counts the runs to tell a
    // hit from a miss.
    auto in_font = [&](double w, const char* text) {
        return [&parses, w, text] {
            ++parses;
            return parse_text_hvx(text, fixed_font(w));
        };
    };
    EXPECT_EQ(cache.get("@wAB", in_font(8, "@wAB")).lines[0].width, 16);
    // The key is the text alone, so another font does not cause a new parse: two glyphs stay at
    // 16, not 32.
    EXPECT_EQ(cache.get("@wAB", in_font(16, "@wAB")).lines[0].width, 16) << "measured in the first font";
    EXPECT_EQ(parses, 1);

    cache.get("@wB", in_font(8, "@wB"));
    cache.get("@wC", in_font(8, "@wC"));
    cache.get("@wAB", in_font(8, "@wAB")); // used again: now the most recent
    // The cache already holds three texts, so this one pushes out the text unused for longest,
    // @wB, because @wAB was just read again.
    cache.get("@wD", in_font(8, "@wD"));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_TRUE(cache.contains("@wAB"));
    EXPECT_FALSE(cache.contains("@wB"));
    EXPECT_TRUE(cache.contains("@wD"));

    // Texts carrying a changing number stay within the bound.
    TextCache big;
    // Each number makes a new key, so without the limit the cache would grow to 10000 entries.
    for (int i = 0; i < 10000; ++i) {
        const std::string t = "@wKILLS " + std::to_string(i);
        big.get(t, [&] { return parse_text_hvx(t, fixed_font(8)); });
    }
    EXPECT_EQ(big.size(), TextCache::kDefaultCapacity);
}

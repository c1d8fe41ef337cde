// The line reader behind the manifests and fonts, and the messages those
// formats give for a bad line.
#include "core/log_capture.h"
#include "engine/audio/sound_table.h"
#include "engine/data/lines.h"
#include "engine/gfx/font.h"
#include "engine/sprites.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

// Every line the reader gives, as "number: field|field".
std::vector<std::string> read_all(LineReader& in) {
    std::vector<std::string> out;
    while (in.next()) {
        std::string s = std::to_string(in.number()) + ":";
        for (std::string_view f : in.fields()) s += " " + std::string(f);
        out.push_back(s);
    }
    return out;
}

TEST(LineReader, SkipsCommentsAndBlankLinesAndCountsEveryLine) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fields at blanks and tabs", "a  b\tc\n", {"1: a b c"}},
        {"comment lines and comments after fields", "# head\nname 1 # note\n#\n", {"2: name 1"}},
        {"blank and empty lines", "\n   \n\t\nx\n\n", {"4: x"}},
        {"Windows line ends", "a 1\r\nb 2\r\n", {"1: a 1", "2: b 2"}},
        {"no end after the last line", "a\nb", {"1: a", "2: b"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        LineReader in(c.text, "t");
        EXPECT_EQ(read_all(in), c.lines) << c.what;
    }
}

TEST(LineReader, WithCommentsOffHashesAreDataAndOnlyEmptyLinesAreSkipped) {
    LineReader in("# a comment\nhead 1\n\n#..#\r\n  \nU+0041 4 # kept\n", "font");
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.where(), "font:2");
    // The switch works between two calls of next, so a format can read its header with comments on
    // and then take rows that start with a hash as data.
    in.set_comments(false);
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.text(), "#..#");
    EXPECT_EQ(in.number(), 4);
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.text(), "  ");
    EXPECT_EQ(in.size(), 0u);
    ASSERT_TRUE(in.next());
    // The hash is now an ordinary field, so the four are U+0041, 4, # and kept.
    EXPECT_EQ(in.size(), 4u);
    EXPECT_EQ(in[3], "kept");
    EXPECT_EQ(in[9], ""); // past the last field
    EXPECT_FALSE(in.next());
}

TEST(LineReader, NumbersAreWholeFields) {
    int i = 0;
    double d = 0;
    // The value is looked at only after a successful parse. Text left over after the number makes
    // the whole field fail, so "12x" is not read as 12.
    EXPECT_TRUE(parse_whole("-12", i) && i == -12);
    EXPECT_FALSE(parse_whole("12x", i));
    EXPECT_FALSE(parse_whole("", i));
    EXPECT_FALSE(parse_whole("1.5", i));
    EXPECT_TRUE(parse_number("8.5", d) && d == 8.5);
    // Common C parsers accept "nan", but here a number has to be finite enough to compare, so it
    // is refused.
    EXPECT_FALSE(parse_number("nan", d));
    EXPECT_FALSE(parse_number("8.5.1", d));
}

// Each format reports a bad line by its origin and number, and keeps the good ones.
TEST(LineFormats, BadLinesAreReportedWithTheirLineNumbers) {
    // A font keeps all or nothing.
    auto font = [](std::string_view text) {
        BitmapFont f;
        return f.parse(text, "fnt") && f.glyph(U'A') ? 1 : 0;
    };
    struct Case {
        const char* what;
        // Each format brings its own loader, so one loop can run them all; the result is the
        // number of entries that survived.
        std::function<int(std::string_view)> load; // what was kept
        const char* text;
        std::vector<std::string> messages;
        int kept;
    };
    const Case cases[] = {
        {"sprites",
         [](std::string_view text) {
             SpriteTable t;
             t.load_manifest_text(text, "spr");
             return static_cast<int>(t.size());
         },
         "# name number frames w h xo yo l t r b category\n"
         "sprA 0 1 16 16 8 8 0 0 15 15 enemy # a comment\n"
         "sprB 1 1 16 16 8\n"
         "sprC x 1 16 16 8 8 0 0 15 15\n"
         "sprD 2 0 16 16 8 8 0 0 15 15\n"
         "sprE - 1 8 8 4.5 4.5 0 0 7 7\n",
         {"spr:3: malformed sprite line", "spr:4: bad sprite number", "spr:5: sprite needs frames and size"},
         2},
        {"sprites that ask for too many pixels",
         [](std::string_view text) {
             // The cost is frames x width x height. One frame of 4096 x 4096 is 16777216 pixels
             // and passes, while two in one sprite are refused. sprA to sprD add up to 67108864,
             // after which even the 256 pixels of sprF are too many. Refused sprites use up none
             // of this room, or the first two lines would leave none for the others.
             SpriteTable t;
             t.load_manifest_text(text, "spr");
             return static_cast<int>(t.size());
         },
         "sprNoWep 385 100000 8192 8192 0 0 0 0 15 15 weapon\n"
         "sprWide 1 2 4096 4096 0 0 0 0 15 15 prop\n"
         // Each of these fits alone; after the fourth the manifest has no room left.
         "sprA - 1 4096 4096 0 0 0 0 15 15 prop\nsprB - 1 4096 4096 0 0 0 0 15 15 prop\n"
         "sprC - 1 4096 4096 0 0 0 0 15 15 prop\nsprD - 1 4096 4096 0 0 0 0 15 15 prop\n"
         "sprE - 1 4096 4096 0 0 0 0 15 15 prop\nsprF - 1 16 16 0 0 0 0 15 15 prop\n",
         {"spr:1: sprite sprNoWep is too large (100000 x 8192 x 8192 pixels)",
          "spr:2: sprite sprWide is too large (2 x 4096 x 4096 pixels)",
          "spr:7: sprite sprE is too large (1 x 4096 x 4096 pixels)",
          "spr:8: sprite sprF is too large (1 x 16 x 16 pixels)"},
         4},
        {"sounds",
         [](std::string_view text) {
             SoundTable t;
             t.load_manifest_text(text, "snd");
             return static_cast<int>(t.size());
         },
         "sndA 0 shot\n\nsndB 1\nsndC one hit\n",
         {"snd:3: malformed sound line", "snd:4: bad sound number one"},
         1},
        {"fonts",
         font,
         "# a font\nhvxfont 1 fntT 2 2 2\nU+0041 2\n#.\n.##\n",
         {"fnt:5: unexpected glyph row"},
         0},
        {"a font header",
         font,
         "\nhvxfont one fntT 2 2 2\n",
         {"fnt:2: not a font header"},
         0},
        {"a good font",
         font,
         "# a font\nhvxfont 1 fntT 2 2 2\nU+0041 2\n#.\n.#\n",
         {},
         1},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps messages from running over into the next one.
        LogCapture log;
        EXPECT_EQ(c.load(c.text), c.kept) << c.what;
        // The whole list is compared in order, so an extra message about a good line fails the
        // test as much as a missing one.
        EXPECT_EQ(log.errors, c.messages) << c.what;
    }
}

} // namespace
} // namespace hvx::test

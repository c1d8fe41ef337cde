/*
 * Checks the text and byte codecs that stored data passes through: zlib, base64, INI and JSON.
 * Each test first proves a round trip, then feeds in damaged or malformed input and expects an
 * empty result or false. The file-based tests work in a TempDir, and a QuietLog is in place where
 * refusals are expected to log errors.
 */
#include "data_temp_dir.h"
#include "engine/data/codec.h"
#include "engine/data/ini.h"
#include "engine/data/json_file.h"
#include "engine/log.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::testing;

TEST(DataZlib, RoundTripAndRefusals) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "{\"kills\":" + std::to_string(i) + "}";
    const auto packed = zlib_compress(as_bytes(text));
    ASSERT_LT(packed.size(), text.size());
    auto back = zlib_decompress(packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(as_text(*back), text);

    QuietLog q;
    const std::vector<std::uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
    EXPECT_FALSE(zlib_decompress(cut)) << "truncated";
    // A zlib stream ends with a four-byte checksum, so losing a single byte leaves all the
    // compressed data but no complete checksum.
    const std::vector<std::uint8_t> head(packed.begin(), packed.end() - 1);
    EXPECT_FALSE(zlib_decompress(head)) << "checksum missing";
    auto trailing = packed;
    trailing.push_back(0);
    EXPECT_FALSE(zlib_decompress(trailing)) << "bytes after the stream";
    auto flipped = packed;
    flipped[packed.size() / 2] ^= 0xFF;
    EXPECT_FALSE(zlib_decompress(flipped)) << "corrupt";
    EXPECT_FALSE(zlib_decompress(as_bytes(std::string_view("not zlib at all"))));
    // The cap counts unpacked bytes and is inclusive: exactly text.size() passes on the next line,
    // one less is refused here.
    EXPECT_FALSE(zlib_decompress(packed, text.size() - 1)) << "over the inflate cap";
    EXPECT_TRUE(zlib_decompress(packed, text.size()));
    // Empty input still packs to a valid stream, so the result holds an empty value and is not a
    // failure.
    EXPECT_TRUE(zlib_decompress(zlib_compress({})));
}

TEST(DataBase64, KnownVectorsAndRefusals) {
    // The lengths from 0 to 6 cover each padding form: one byte left over gives two signs, two
    // bytes give one, three give none. In the last pair 0xFF 0xFE splits into the six-bit groups
    // 63, 63 and 56, which are '/', '/' and '4' in the standard alphabet.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(base64_encode(std::string_view(plain)), coded);
        auto d = base64_decode(coded);
        ASSERT_TRUE(d) << coded;
        EXPECT_EQ(as_text(*d), plain);
    }
    QuietLog q;
    // Decoding is strict: no line breaks or blanks, no length that is not a multiple of four, no
    // padding before the end, no group with fewer than two letters, and nothing outside the
    // alphabet.
    for (const char* bad : {"Zg=", "Zm9v\n", "Zm9v Yg==", "Z===", "Zg==Zm9v", "Zm=v", "Zm9*", "====", "éé=="})
        EXPECT_FALSE(base64_decode(bad)) << bad;
}

TEST(DataIni, RoundTripQuotedAndUnquoted) {
    TempDir t;
    spit(t / "configs.ini", "; written by hand\n[Options]\nConsole=1\nName=\"Seeker\"\nbare = plain text\n"
                            "[Visual]\nscale=0.5\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(t / "configs.ini"));
    EXPECT_EQ(ini.get_number("Options", "Console"), 1);
    EXPECT_EQ(ini.get_number("options", "console"), 1) << "case does not matter";
    EXPECT_EQ(ini.get_text("Options", "Name"), "Seeker");
    EXPECT_EQ(ini.get_text("Options", "bare"), "plain text");
    EXPECT_EQ(ini.get_number("Visual", "scale"), 0.5);
    // The third argument is the fallback, returned both for a missing key and for a value that is
    // not a number.
    EXPECT_EQ(ini.get_number("Visual", "missing", 7), 7);
    EXPECT_EQ(ini.get_number("Options", "Name", 3), 3) << "a text is not a number";

    ini.set_number("Options", "Console", 0);
    // 3e9 does not fit a signed 32-bit integer and must still be written as plain digits, without
    // an exponent.
    ini.set_number("Visual", "big", 3e9);
    ini.set_number("Visual", "third", 1.0 / 3);
    ini.set_text("New", "digits", "123");
    // An INI value has to stay on one line, so the line break comes back as a blank. The blank
    // before the semicolon in the next text is dropped as well, since inih takes a semicolon after
    // a blank as the start of a comment.
    ini.set_text("New", "multi", "a\nb");
    ini.set_text("New", "semi", "x ; y;z");
    ASSERT_TRUE(ini.save(t / "out.ini"));
    const std::string text = hvx::testing::slurp(t / "out.ini");
    EXPECT_NE(text.find("Console=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("big=3000000000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=\"Seeker\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("digits=\"123\"\n"), std::string::npos) << text;

    IniFile again;
    ASSERT_TRUE(again.load(t / "out.ini"));
    // Writing the loaded file again gives the same text, so the changes made to awkward texts
    // happen once and do not pile up with every save.
    EXPECT_EQ(again.to_text(), text);
    EXPECT_EQ(again.get_number("Visual", "third"), 1.0 / 3);
    EXPECT_EQ(again.get_text("New", "multi"), "a b");
    EXPECT_EQ(again.get_text("New", "digits"), "123");
    EXPECT_EQ(again.get_text("New", "semi"), "x; y;z");

    QuietLog q;
    // A text too long for inih's line buffer is cut when written, so the file
    // reads back as written instead of spilling into a made-up key.
    IniFile longer;
    std::string nick;
    // Each of these letters takes two bytes in UTF-8, so the name is 300 bytes long and a cut at
    // an odd byte would split a letter.
    for (int i = 0; i < 150; ++i) nick += "й";
    longer.set_text("Options", "nick", nick + "=injected");
    ASSERT_TRUE(longer.save(t / "long.ini"));
    IniFile long_back;
    ASSERT_TRUE(long_back.load(t / "long.ini"));
    EXPECT_EQ(long_back.to_text(), longer.to_text());
    // Searching backwards from position 0 can only match at the start, so a result of 0 means that
    // the loaded text is a prefix of nick.
    EXPECT_EQ(nick.rfind(long_back.get_text("Options", "nick"), 0), 0u) << "a prefix, cut between letters";
    spit(t / "hand.ini", "[a]\nk=\"" + std::string(220, 'x') + "=1\"\n");
    EXPECT_FALSE(long_back.load(t / "hand.ini")) << "an over-long line is refused, not split";

    spit(t / "bad.ini", "[Options]\nthis line has no equals sign\n");
    IniFile bad;
    EXPECT_FALSE(bad.load(t / "bad.ini"));
    EXPECT_FALSE(bad.load(t / "missing.ini"));
}

TEST(DataJson, FilesKeepOrderAndWholeNumbers) {
    TempDir t;
    Value v = Value::object();
    // Members are written in the order they were added, not by name, and 1.0 is written as 1.
    v["zeta"] = 1.0;
    v["alpha"] = 2.5;
    v["list"] = Value::array({3.0, "x"});
    ASSERT_TRUE(json_write_file(t / "a.json", v));
    EXPECT_EQ(hvx::testing::slurp(t / "a.json"), R"({"zeta":1,"alpha":2.5,"list":[3,"x"]})");
    auto back = json_read_file(t / "a.json");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->begin().key(), "zeta");

    EXPECT_FALSE(json_read_file(t / "missing.json"));
    spit(t / "bad.json", "{\"a\":");
    QuietLog q;
    EXPECT_FALSE(json_read_file(t / "bad.json"));
}

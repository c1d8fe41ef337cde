// The encoded record file: its exact layout, the round trip, and files that
// are missing or do not decode.
#include "core/game.h"
#include "core/log_capture.h"
#include "core/records_file.h"
#include "core/startup_harness.h"
#include "engine/data/codec.h"

#include <gtest/gtest.h>

using namespace hvx;
using hvx::test::read_file;
using hvx::test::TempDir;
using hvx::test::write_file;

namespace {

// Gives the world its globals and returns the same world, so the call can stand inside an argument
// list.
World& game_world(World& w) {
    w.globals = std::make_unique<Game>();
    return w;
}

} // namespace

TEST(RecordsFile, LayoutIsZlibOfZeroTerminatedBase64Json) {
    TempDir dir;
    const std::string path = dir.file("dailyruns.dat");
    ASSERT_TRUE(struct_secure_save(path, Value{{"a", 1}}));
    const std::string raw = read_file(path);
    // The layout is undone by hand rather than with struct_secure_load, since a matching mistake
    // in save and load would cancel out.
    const auto inflated = zlib_decompress(as_bytes(raw));
    ASSERT_TRUE(inflated);
    // The JSON is written without spaces: the 7 bytes of {"a":1} become 12 base64 characters, and
    // the closing zero makes 13 bytes before compression.
    EXPECT_EQ(as_text(*inflated), base64_encode(std::string_view(R"({"a":1})")) + std::string(1, '\0'));

    World w;
    const auto back = struct_secure_load(game_world(w), path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (Value{{"a", 1}}));
}

TEST(RecordsFile, RoundTripsArraysNestedRecordsAndPlainValues) {
    TempDir dir;
    World w;
    game_world(w);
    const Value values[] = {
        Value::array({1, 2.5, "x"}),
        Value{{"z", Value{{"inner", Value::array()}}}, {"a", "ПРИВЕТ"}}, // member order kept
        Value(42),
        Value("text"),
    };
    for (const auto& v : values) {
        // The same name is used for each value, so later saves also have to replace an existing
        // file completely.
        const std::string path = dir.file("r.dat");
        ASSERT_TRUE(struct_secure_save(path, v));
        const auto back = struct_secure_load(w, path);
        ASSERT_TRUE(back);
        // Comparing the dumped text also checks member order, such as z before a.
        EXPECT_EQ(value_dump(*back), value_dump(v));
    }
}

TEST(RecordsFile, MissingFileIsUndefinedAndSilent) {
    TempDir dir;
    World w;
    test::LogCapture log;
    EXPECT_FALSE(struct_secure_load(game_world(w), dir.file("none.dat")));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(game(w).console_log.empty());
}

TEST(RecordsFile, UndecodableFilesAreReportedAndKept) {
    TempDir dir;
    World w;
    game_world(w);
    auto zipped = [](const std::string& text) { return as_text(zlib_compress(as_bytes(text))); };
    // Each case gets one stage further before it fails: the first does not inflate, the second
    // inflates but is not base64, and the third decodes to JSON that does not parse.
    const std::string cases[] = {
        "plain text, no stream",
        zipped("not*base64!" + std::string(1, '\0')),
        zipped(base64_encode(std::string_view("{broken")) + std::string(1, '\0')),
    };
    for (const auto& content : cases) {
        const std::string path = dir.file("bad.dat");
        write_file(path, content);
        // A new capture per round, so an error from an earlier case cannot satisfy the checks.
        test::LogCapture log;
        EXPECT_FALSE(struct_secure_load(w, path));
        EXPECT_FALSE(log.errors.empty());
        // rfind with position 0 tests whether the message starts with this text. The last error
        // has to name the file; others may come before it.
        EXPECT_EQ(log.errors.back().rfind("Failed to load " + path + " ", 0), 0u) << log.errors.back();
        EXPECT_EQ(read_file(path), content) << "the file is left as it was";
    }
}

TEST(RecordsFile, FailedWriteIsReported) {
    TempDir dir;
    test::LogCapture log;
    // The folder "missing" does not exist, so the file cannot be created and the save returns
    // false.
    EXPECT_FALSE(struct_secure_save(dir.file("missing/r.dat"), Value{{"a", 2}}));
    EXPECT_FALSE(log.errors.empty());
}

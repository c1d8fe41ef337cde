/*
 * Checks that unpacking an archive either takes effect as a whole or changes nothing. Each test
 * builds its archives with make_zip, or damages the bytes of a good one, then runs zip_extract and
 * compares both the result code and the folders on disk. The refusal tests look at the target
 * afterwards as well, because a correct code alone would not show a file that was left behind.
 */
#include "data_temp_dir.h"
#include "engine/data/files.h"
#include "engine/data/zip.h"
#include "engine/log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include "support/make_zip.h"

namespace fs = std::filesystem;
using namespace hvx;
using namespace hvx::testing;
using hvx::test::make_zip;
using hvx::test::ZipEntry;

namespace {
// Every file under dir with its content, for before/after comparisons.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    // Keys are paths relative to dir and folders are entered as "<dir>", so a stray empty folder
    // changes the result too.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? slurp(e.path().string()) : "<dir>";
    return out;
}
} // namespace

TEST(DataZip, GoodArchiveExtractsAndMerges) {
    TempDir t;
    make_zip(t / "pack.zip", {{"pack-master/", ""},
                              {"pack-master/meta.json", "{\"name\":\"P\"}"},
                              {"pack-master/usersprites/sprPlayer.png", "png"}});
    // Neither data nor _install exists yet; the extraction has to create both.
    const std::string target = t / "data/_install";
    ASSERT_EQ(zip_extract(t / "pack.zip", target), ZipResult::Ok);
    EXPECT_EQ(slurp(target + "/pack-master/meta.json"), "{\"name\":\"P\"}");
    EXPECT_EQ(slurp(target + "/pack-master/usersprites/sprPlayer.png"), "png");

    // A second archive into the same folder keeps what it does not replace.
    make_zip(t / "more.zip", {{"pack-master/meta.json", "new"}, {"extra.txt", "e"}});
    ASSERT_EQ(zip_extract(t / "more.zip", target), ZipResult::Ok);
    // Only meta.json is in both archives, so it alone is replaced, while the sprite from the first
    // one stays.
    EXPECT_EQ(slurp(target + "/pack-master/meta.json"), "new");
    EXPECT_EQ(slurp(target + "/pack-master/usersprites/sprPlayer.png"), "png");
    EXPECT_EQ(slurp(target + "/extra.txt"), "e");
    // The pattern picks names that begin with a dot in the folder that holds the target.
    EXPECT_EQ(dir_list(t / "data", ".*"), std::vector<std::string>{}) << "no staging folder left";
}

TEST(DataZip, UnsafeArchivesLeaveTheTargetAsItWas) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        ZipResult expect;
    };
    // In most cases a good entry comes before the bad one, so an extraction that wrote files as it
    // went would leave ok.txt behind. The true in the last case makes the entry a link, with its
    // content as the link's target.
    const std::vector<Case> cases = {
        {"parent entry", {{"ok.txt", "fine"}, {"../evil.txt", "evil"}}, ZipResult::UnsafeEntry},
        {"deep parent entry", {{"a/../../evil.txt", "evil"}}, ZipResult::UnsafeEntry},
        {"absolute entry", {{"ok.txt", "fine"}, {"/tmp/hvx-evil.txt", "evil"}}, ZipResult::UnsafeEntry},
        {"link entry", {{"ok.txt", "fine"}, {"escape", "../../", true}}, ZipResult::LinkEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir t;
        const std::string target = t / "data/_install";
        // The target starts with a file of its own, so the comparison also catches an extraction
        // that cleans up by deleting too much.
        spit(target + "/existing/keep.txt", "keep");
        const auto before = snapshot(target);
        make_zip(t / "bad.zip", c.entries);
        QuietLog q;
        EXPECT_EQ(zip_extract(t / "bad.zip", target), c.expect);
        EXPECT_EQ(snapshot(target), before);
        // From data/_install both "../evil.txt" and "a/../../evil.txt" lead to data/evil.txt; the
        // next two checks cover one level higher and the absolute path.
        EXPECT_FALSE(fs::exists(t / "data/evil.txt"));
        EXPECT_FALSE(fs::exists(t / "evil.txt"));
        EXPECT_FALSE(fs::exists("/tmp/hvx-evil.txt"));
        EXPECT_EQ(dir_list(t / "data", ".*"), std::vector<std::string>{});
    }
}

TEST(DataZip, BrokenAndOversizedArchivesAreRefused) {
    TempDir t;
    const std::string target = t / "out";
    std::string big(100000, 'a');
    make_zip(t / "good.zip", {{"a.txt", big}, {"b.txt", "b"}, {"c.txt", "c"}});
    QuietLog q;

    ZipLimits few;
    few.max_entries = 2;
    // Three entries against a limit of 2.
    EXPECT_EQ(zip_extract(t / "good.zip", target, few), ZipResult::TooManyEntries);
    ZipLimits small;
    small.max_total = 50000;
    // The limit is on the total: the entries hold 100000 + 1 + 1 bytes against 50000.
    EXPECT_EQ(zip_extract(t / "good.zip", target, small), ZipResult::TooLarge);
    // A refused archive does not even leave an empty target folder.
    EXPECT_FALSE(fs::exists(target));

    const std::string whole = slurp(t / "good.zip");
    // A zip file keeps its directory of entries at the end, so the first half has lost it.
    spit(t / "cut.zip", whole.substr(0, whole.size() / 2));
    EXPECT_NE(zip_extract(t / "cut.zip", target), ZipResult::Ok);
    spit(t / "junk.zip", "this is not an archive");
    EXPECT_EQ(zip_extract(t / "junk.zip", target), ZipResult::CannotOpen);
    EXPECT_EQ(zip_extract(t / "missing.zip", target), ZipResult::CannotOpen);
    EXPECT_FALSE(fs::exists(target));
    // The same archive passes under the default limits, which shows that the refusals above came
    // from the limits and that they left nothing in the way.
    EXPECT_EQ(zip_extract(t / "good.zip", target), ZipResult::Ok);
}

TEST(DataZip, CorruptEntryDataIsRefusedWhole) {
    TempDir t;
    std::string content;
    for (int i = 0; i < 5000; ++i) content += std::to_string(i * 7919 % 1000);
    make_zip(t / "a.zip", {{"first.txt", "fine"}, {"second.txt", content}});
    std::string bytes = slurp(t / "a.zip");
    // Damage the middle of the second entry's compressed data.
    const std::size_t at = bytes.find("second.txt") + 40;
    ASSERT_LT(at, bytes.size());
    // XOR with a value other than zero changes every one of the 16 bytes, so the damage cannot
    // cancel out. It shows up as a broken stream or as a wrong checksum, hence the test for
    // anything but Ok.
    for (std::size_t i = at; i < at + 16; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    spit(t / "b.zip", bytes);
    QuietLog q;
    EXPECT_NE(zip_extract(t / "b.zip", t / "out"), ZipResult::Ok);
    EXPECT_FALSE(fs::exists(t / "out")) << "not even the good first entry lands";
}

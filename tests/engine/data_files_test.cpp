/*
 * Checks the file helpers and the path rules that keep data inside its folder. Every test that
 * touches the disk builds its own tree in a TempDir and looks at the outcome with slurp and the
 * standard filesystem calls as well as with the helpers under test. Some tests change state of the
 * whole process, such as the file-size limit, a signal handler or an environment variable, and put
 * it back before they end.
 */
#include "data_temp_dir.h"
#include "engine/data/files.h"
#include "engine/data/paths.h"
#include "engine/log.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace hvx;
using namespace hvx::testing;

namespace {
// Lists the temporary files that a write puts beside its target; an empty list means that each was
// renamed or removed.
std::vector<std::string> leftovers(const std::string& dir) { return dir_list(dir, "*.tmp-*"); }
} // namespace

TEST(DataFiles, TextRoundTripAndLines) {
    TempDir t;
    const std::string p = t / "a.txt";
    EXPECT_FALSE(file_read_text(p)); // missing
    ASSERT_TRUE(file_write_text(p, "one\r\ntwo\n\nthree"));
    EXPECT_EQ(*file_read_text(p), "one\r\ntwo\n\nthree");
    // Reading lines strips both kinds of line end but keeps the blank line as an empty entry, and
    // the last line needs no end. Reading the text changes nothing.
    EXPECT_EQ(*file_read_lines(p), (std::vector<std::string>{"one", "two", "", "three"}));
    ASSERT_TRUE(file_write_text(p, "replaced"));
    EXPECT_EQ(*file_read_text(p), "replaced");
    EXPECT_TRUE(leftovers(t.path()).empty());
    QuietLog q;
    // The file now holds the 8 bytes of "replaced", twice the cap of 4.
    EXPECT_FALSE(file_read_text(p, 4)) << "a file over the size cap is refused";
}

TEST(DataFiles, MoveCopyDeleteAndTests) {
    TempDir t;
    ASSERT_TRUE(file_write_text(t / "a", "A"));
    EXPECT_TRUE(file_exists(t / "a"));
    ASSERT_TRUE(dir_create(t / "x/y/z"));
    EXPECT_TRUE(dir_exists(t / "x/y/z"));
    EXPECT_FALSE(file_exists(t / "x")) << "a folder is not a file";
    ASSERT_TRUE(file_copy(t / "a", t / "x/b"));
    ASSERT_TRUE(file_move(t / "a", t / "x/y/c"));
    EXPECT_FALSE(file_exists(t / "a"));
    EXPECT_EQ(slurp(t / "x/b"), "A");
    EXPECT_EQ(slurp(t / "x/y/c"), "A");
    EXPECT_TRUE(file_delete(t / "x/b"));
    EXPECT_TRUE(file_delete(t / "x/b")) << "deleting a missing file leaves it missing";
    QuietLog q;
    EXPECT_FALSE(file_move(t / "nothing", t / "other"));
    // Unlike dir_create, which makes missing parents, a write needs its folder to exist already.
    EXPECT_FALSE(file_write_text(t / "no/such/folder/f", "x")) << "a failed write is reported";
}

TEST(DataFiles, ListingIsSortedAndFiltered) {
    TempDir t;
    for (const char* n : {"b.png", "a.png", "C.png", "c.txt"}) spit(t / n, "x");
    dir_create(t / "d.png");
    // Names sort by byte value, so the capital C (0x43) comes before a (0x61).
    EXPECT_EQ(dir_list(t.path(), "*.png", ListKind::Files), (std::vector<std::string>{"C.png", "a.png", "b.png"}));
    EXPECT_EQ(dir_list(t.path(), "*.png", ListKind::Folders), (std::vector<std::string>{"d.png"}));
    EXPECT_EQ(dir_list(t.path(), "*", ListKind::Both).size(), 5u);
    // A missing folder gives an empty list, so a caller cannot tell it from an empty one.
    EXPECT_TRUE(dir_list(t / "missing").empty());
}

// A write cut off by the file-size limit stands for any failure before the
// rename (a full disk, a crash): the old file must stay whole. Works as root,
// where a read-only folder would not stop the write.
TEST(DataFiles, InterruptedWriteKeepsTheOldFile) {
    TempDir t;
    const std::string p = t / "save.json";
    ASSERT_TRUE(file_write_text(p, "old and good"));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write crosses the limit. Ignored, it lets the
    // write fail with an error that file_write_text can report.
    auto prev = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again without special rights. The 4096
    // bytes written below cross it after 1024.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok;
    {
        QuietLog q;
        ok = file_write_text(p, std::string(4096, 'n'));
    }
    // The limit is lifted before the checks, because it applies to every file the process writes,
    // test output included.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, prev);
    EXPECT_FALSE(ok);
    EXPECT_EQ(slurp(p), "old and good");
    EXPECT_TRUE(leftovers(t.path()).empty()) << "the temporary file is removed";
}

TEST(DataPaths, SafeJoinKeepsPathsInside) {
    TempDir t;
    const std::string base = t / "packs";
    dir_create(base);
    struct Case {
        const char* rel;
        bool ok;
    };
    // A path that resolves to the base itself, such as "a/..", "." or "", is refused like one that
    // climbs out. Backslashes and line breaks are refused too, although Linux allows them in
    // names.
    const Case cases[] = {
        {"pack/meta.json", true}, {"a b/c", true},       {"", false},        {"/etc/passwd", false},
        {"../x", false},          {"a/../../x", false},  {"a/..", false},    {"..\\x", false},
        {"C:\\x", false},         {"a\nb", false},       {".", false},
    };
    for (const Case& c : cases) {
        auto r = safe_join(base, c.rel);
        EXPECT_EQ(r.has_value(), c.ok) << c.rel;
    }
    // The join works on paths that do not exist yet: nothing has created the pack folder.
    EXPECT_EQ(*safe_join(base, "pack/meta.json"), base + "/pack/meta.json");

    // A link that already exists inside may not lead out.
    dir_create(t / "outside");
    fs::create_directory_symlink(t / "outside", base + "/link");
    // The text "link/file" looks harmless; only resolving the link on disk shows that it leads to
    // the outside folder.
    EXPECT_FALSE(safe_join(base, "link/file"));
    EXPECT_FALSE(path_is_inside(base, base));
    // The outer folder comes first. A folder does not count as inside itself, and a slash at the
    // end makes no difference.
    EXPECT_FALSE(path_is_inside(base + "/", base));
    EXPECT_TRUE(path_is_inside(base + "/", base + "/pack/"));
    EXPECT_TRUE(safe_join(base + "/", "pack/meta.json"));
}

TEST(DataPaths, DataFolderFromOptionsAndEnvironment) {
    LaunchOptions o;
    o.data_dir = "/some/where";
    EXPECT_EQ(resolve_data_dir(o), "/some/where");
    o.data_dir.clear();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards xdg
    // only tells whether the variable was set.
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(resolve_data_dir(o), "/xdg/halvorax");
    // A relative XDG_DATA_HOME is ignored, and the folder falls back to the one under HOME.
    setenv("XDG_DATA_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        EXPECT_EQ(resolve_data_dir(o), std::string(home) + "/.local/share/halvorax");
    }
    if (xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

    DataFolders f("/d/");
    EXPECT_EQ(f.download(), "/d/_download");
    EXPECT_EQ(f.install(), "/d/_install");
    EXPECT_EQ(f.replaced_sprites(), "/d/replacedsprites");
}

TEST(DataFiles, RecursiveDeleteStaysInsideAndFollowsNoLink) {
    TempDir t;
    const std::string root = t / "data";
    spit(root + "/_install/pack/usersprites/a.png", "png");
    spit(t / "precious/keep.txt", "keep");
    fs::create_directory_symlink(t / "precious", root + "/_install/pack/escape");
    fs::create_directory_symlink(t / "precious", root + "/linkdir");

    // The second argument is the folder that the deletion must stay strictly inside.
    EXPECT_TRUE(dir_delete_recursive(root + "/_install", root));
    EXPECT_FALSE(fs::exists(root + "/_install"));
    EXPECT_EQ(slurp(t / "precious/keep.txt"), "keep") << "a link inside is removed, not followed";

    EXPECT_TRUE(dir_delete_recursive(root + "/linkdir", root));
    // symlink_status looks at the link itself. A plain exists would follow it and also report
    // false for a link left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root + "/linkdir")));
    EXPECT_EQ(slurp(t / "precious/keep.txt"), "keep");

    EXPECT_TRUE(dir_delete_recursive(root + "/missing", root));
    QuietLog q;
    EXPECT_FALSE(dir_delete_recursive(t / "precious", root)) << "outside the data folder";
    EXPECT_FALSE(dir_delete_recursive(root, root)) << "the data folder itself";
    // This path begins with the root's text but names its sibling, so comparing prefixes would not
    // be enough.
    EXPECT_FALSE(dir_delete_recursive(root + "/../precious", root));
    EXPECT_TRUE(fs::exists(t / "precious/keep.txt"));
    EXPECT_TRUE(fs::exists(root));
}

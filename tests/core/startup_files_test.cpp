// The files gate: atomic writes, keeping bad files aside, deleting working
// folders only inside the data folder, and the per-install device id.
#include "engine/os/system.h"
#include "core/files_gate.h"
#include "engine/data/files.h"
#include "engine/data/paths.h"
#include "core/game.h"
#include "core/startup_harness.h"
#include "modding/resource_packs.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace hvx;
namespace fs = std::filesystem;

// The tests that touch the disk work in fresh temporary folders of their own and share no state,
// so their order does not matter. Two of them go through a larger entry point: a whole GameWorld
// started and stepped one frame, and the resource pack clean-up on a World given nothing but its
// globals. The last test touches only the process environment and puts it back.
TEST(StartupFiles, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    test::TempDir dir;
    const std::string p = dir.file("a.txt");
    ASSERT_TRUE(file_write_text(p, "first"));
    ASSERT_TRUE(file_write_text(p, "second"));
    EXPECT_EQ(file_read_text(p), "second");
    // Listing the whole folder catches a leftover from either write, whatever its name.
    EXPECT_EQ(dir_list(dir.path().string()), (std::vector<std::string>{"a.txt"}));
    EXPECT_FALSE(file_write_text(dir.file("missing/b.txt"), "x"));
    EXPECT_FALSE(file_read_text(dir.file("nothing")).has_value());
}

TEST(StartupFiles, StartUpRemovesWhatCutShortWritesLeft) {
    test::TempDir dir;
    // Each ends in ".tmp-" and exactly six letters or digits; what comes before does not matter.
    const std::vector<std::string> stale = {"Halvorax.sav.tmp-Ab12Cd", "configs.ini.tmp-XXXXXX", "temp.tmp-000000"};
    // Near misses: three characters, seven, six with punctuation among them, and two names with no
    // hyphen part at all.
    const std::vector<std::string> kept = {"notes.tmp-abc", "keep.tmp-abcdefg", "odd.tmp-ab_cd!", "mine.tmp",
                                           "Halvorax.sav.tmp"};
    for (const auto& name : stale) test::write_file(dir.file(name), "half");
    for (const auto& name : kept) test::write_file(dir.file(name), "mine");
    // The name fits the stale pattern, so only being a folder keeps it.
    fs::create_directory(dir.file("folder.tmp-abcdef"));
    test::GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    ASSERT_NE(gw.uc(), nullptr);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    for (const auto& name : kept) EXPECT_EQ(test::read_file(dir.file(name)), "mine") << name;
    EXPECT_TRUE(fs::is_directory(dir.file("folder.tmp-abcdef")));
}

TEST(StartupFiles, MoveAsideNeverReplacesAnEarlierOne) {
    test::TempDir dir;
    const std::string p = dir.file("s.sav");
    for (int i = 1; i <= 3; ++i) {
        test::write_file(p, "v" + std::to_string(i));
        ASSERT_TRUE(files::move_aside(p, ".bad"));
    }
    // The oldest keeps the plain suffix and later ones count from 2, so no earlier copy is lost.
    EXPECT_EQ(test::read_file(dir.file("s.sav.bad")), "v1");
    EXPECT_EQ(test::read_file(dir.file("s.sav.bad.2")), "v2");
    EXPECT_EQ(test::read_file(dir.file("s.sav.bad.3")), "v3");
    EXPECT_FALSE(fs::exists(p));
}

TEST(StartupFiles, CleanupStaysInsideTheDataFolderAndFollowsNoLinks) {
    test::TempDir data, outside;
    test::write_file(outside.file("keep/precious.txt"), "mine");
    test::write_file(outside.file("also.txt"), "mine too");
    test::write_file(data.file("_download/pack/a.png"), "x");
    // A recursive delete that followed this link would take precious.txt with it.
    fs::create_directory_symlink(outside.file("keep"), data.file("_download/pack/link_out"));
    fs::create_symlink(outside.file("also.txt"), data.file("_download/file_link"));
    // The working folder itself a link to somewhere else: only the link goes.
    fs::create_directory_symlink(outside.path(), data.file("_install"));
    test::write_file(data.file("replacedsprites/s.png"), "x");

    World w;
    w.globals = std::make_unique<Game>(data.path().string());
    resourcepack_temp_cleanup(w);

    // symlink_status looks at the link itself; a plain exists() follows it and would miss a
    // dangling link left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(data.file("_download"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(data.file("_install"))));
    EXPECT_FALSE(fs::exists(data.file("replacedsprites")));
    EXPECT_EQ(test::read_file(outside.file("keep/precious.txt")), "mine");
    EXPECT_EQ(test::read_file(outside.file("also.txt")), "mine too");

    // Refused in turn: climbing out with "..", an absolute path, and an empty root, which would
    // make the name relative to the working directory.
    EXPECT_FALSE(files::remove_tree_inside(data.path().string(), "../x"));
    EXPECT_FALSE(files::remove_tree_inside(data.path().string(), "/tmp"));
    EXPECT_FALSE(files::remove_tree_inside("", "_download"));
}

TEST(StartupFiles, DeviceIdIsMadeOncePerInstall) {
    test::TempDir a, b;
    const std::string id = device_id(DataFolders(a.path().string()));
    EXPECT_EQ(id.size(), 32u);
    // A new DataFolders on the same path, so the id cannot come from the first object.
    EXPECT_EQ(device_id(DataFolders(a.path().string())), id);
    EXPECT_NE(device_id(DataFolders(b.path().string())), id);
    // A damaged id file gets a fresh id.
    test::write_file(a.file("device_id"), "../../etc\n");
    // The damaged text is 10 characters long, so a length of 32 shows it was not handed back.
    EXPECT_EQ(device_id(DataFolders(a.path().string())).size(), 32u);
}

TEST(StartupFiles, DefaultDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv and unsetenv calls below may invalidate the pointer getenv
    // returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/x/share", 1);
    EXPECT_EQ(resolve_data_dir(LaunchOptions{}), "/x/share/halvorax");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(resolve_data_dir(LaunchOptions{}), std::string(home) + "/.local/share/halvorax");
    }
    // Here `old` only tells whether the variable was set; if it was not, the unsetenv above
    // already restored that.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

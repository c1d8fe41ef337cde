// A game made without a data folder reads and writes no file: the level
// end that writes the run's snapshot leaves the working folder as it was.
#include "core/game.h"
#include "engine/log.h"
#include "player/play_fixture.h"
#include "run/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

namespace fs = std::filesystem;

// Runs the test from a folder of its own and goes back afterwards.
class InFolder {
public:
    explicit InFolder(const fs::path& p) : was_(fs::current_path()) { fs::current_path(p); }
    ~InFolder() { fs::current_path(was_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path was_;
};

TEST(GameFiles, AGameWithoutADataFolderWritesNothingWhereItRuns) {
    TempDir cwd;
    std::vector<std::string> lines;
    const int sink = add_log_sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    {
        InFolder here(cwd.path());
        PlayWorld pw(false);
        pw.spawn();
        for (int level = 0; level < 2; ++level) {
            pw.gc->level_end = 1;
            pw.w.room_restart();
            pw.step();
        }
        scrGameSave(pw.w);
        EXPECT_FALSE(scrGameLoad(pw.w));
        EXPECT_EQ(work_file(pw.w, kSnapshotFile), std::nullopt);
        EXPECT_EQ(data_file(pw.w, "Halvorax.sav"), std::nullopt);
    }
    remove_log_sink(sink);
    EXPECT_TRUE(fs::is_empty(cwd.path())) << fs::directory_iterator(cwd.path())->path();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "this game has no data folder: it reads and writes no file"), 1);
}

TEST(GameFiles, AGameWithADataFolderKeepsItsSnapshotThere) {
    TempDir cwd;
    InFolder here(cwd.path());
    PlayWorld pw;
    pw.spawn();
    pw.gc->level_end = 1;
    pw.w.room_restart();
    pw.step();
    EXPECT_EQ(work_file(pw.w, kSnapshotFile), pw.data.file(kSnapshotFile));
    EXPECT_TRUE(fs::exists(pw.data.file(kSnapshotFile)));
    EXPECT_TRUE(fs::is_empty(cwd.path()));
}

} // namespace
} // namespace hvx::test

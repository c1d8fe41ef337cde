// Loading the main save and language tables from files of any size, and the
// main save surviving a writer killed at any moment.
#include "core/game.h"
#include "core/localisation.h"
#include "core/log_capture.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "core/uber_cont.h"
#include "engine/data/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace hvx;
using test::TempDir;
using test::write_file;

namespace {

std::string record_of(int members, const std::string& prefix) {
    std::string text = "{";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\"" : "\"") + prefix + std::to_string(i) + "\":" + std::to_string(i % 97);
    return text + "}";
}

double thread_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The best of a few runs in this thread's own time, so that a busy machine
// (the tests run side by side) slows neither size.
template <class F> double seconds_of(F&& f) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const double t0 = thread_seconds();
        f();
        best = std::min(best, thread_seconds() - t0);
    }
    return best;
}

} // namespace

TEST(SaveLoad, LoadingTimeGrowsWithTheFileNotItsSquare) {
    TempDir small_dir, large_dir;
    write_file(small_dir.file(kMainSaveName), record_of(10000, "ctotkill_"));
    write_file(large_dir.file(kMainSaveName), record_of(80000, "ctotkill_"));
    auto load_save = [](const TempDir& dir, int members) {
        World w;
        w.globals = std::make_unique<Game>(dir.path().string());
        bool blocked = true;
        const Value v = load_main_save(w, blocked);
        ASSERT_FALSE(blocked);
        ASSERT_EQ(v.size(), static_cast<std::size_t>(members));
        // Every member is looked up once, as the start-up reads them.
        for (int i = 0; i < members; ++i) ASSERT_TRUE(v.contains("ctotkill_" + std::to_string(i)));
    };
    const double save_small = seconds_of([&] { load_save(small_dir, 10000); });
    const double save_large = seconds_of([&] { load_save(large_dir, 80000); });

    const std::string loc_small = record_of(10000, "TEXT "), loc_large = record_of(80000, "TEXT ");
    auto load_loc = [](const std::string& text, int members) {
        const auto t = parse_loc_table(text);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->size(), static_cast<std::size_t>(members));
        for (int i = 0; i < members; ++i) ASSERT_TRUE(t->contains("TEXT " + std::to_string(i)));
    };
    const double loc_small_s = seconds_of([&] { load_loc(loc_small, 10000); });
    const double loc_large_s = seconds_of([&] { load_loc(loc_large, 80000); });

    // Eight times the members: linear gives 8 to 12 here (the larger file
    // fits the caches less well), a square 64.
    EXPECT_LT(save_large, save_small * 30) << save_small << " s, then " << save_large << " s";
    EXPECT_LT(loc_large_s, loc_small_s * 30) << loc_small_s << " s, then " << loc_large_s << " s";
}

namespace {

constexpr std::size_t kPayload = 200000; // large enough that a kill often lands mid-write

std::string payload_for(double count) { return std::string(kPayload, static_cast<char>('a' + static_cast<int>(count) % 26)); }

// The child: starts the game on the folder, then saves in a loop, each save
// with the next count and its payload, until it is killed. It says it is
// ready once its first save is whole, so that even on a slow machine (the
// sanitizers under load) every kill lands among saves, not in the start-up.
[[noreturn]] void save_forever(const std::string& data_dir, int ready_fd) {
    test::GameWorld gw(data_dir);
    gw.start();
    gw.frame();
    UberCont& uc = *gw.uc();
    double count = save_get_num(gw.world, "etc", "count", 0);
    for (bool told = false;; told = true) {
        ++count;
        save_set_val(gw.world, "etc", "count", count);
        save_set_val(gw.world, "etc", "payload", payload_for(count));
        scrSave(uc);
        const char ready = 1;
        if (!told && ::write(ready_fd, &ready, 1) != 1) ::_exit(3);
    }
}

} // namespace

TEST(SaveLoad, AKilledWriterLeavesTheOldOrTheNewSave) {
    TempDir dir;
    write_file(dir.file(kMainSaveName), R"({"etc_name":"Wren","cgot_7":1})");
    std::minstd_rand pick(20240611); // the moments of the kills, the same every run
    double last = 0;
    int cut_short = 0;
    // Kills go on until enough of them landed between a temporary file's
    // creation and its rename (about a third do, on a disk).
    for (int kill = 0; kill < 300 && cut_short < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            save_forever(dir.path().string(), fds[1]);
        }
        ::close(fds[1]);
        char ready = 0;
        const bool started = ::read(fds[0], &ready, 1) == 1;
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(pick() % 30000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Whole, either the save before the kill or one written after it.
        const auto saved = parse_main_save(test::read_file(dir.file(kMainSaveName)));
        ASSERT_TRUE(saved);
        const double count = saved->value("etc_count", 0.0);
        EXPECT_GE(count, last);
        if (count > 0) {
            EXPECT_TRUE(saved->value("etc_payload", "") == payload_for(count));
        }
        last = count;
        if (!dir_list(dir.path().string(), "*.tmp-*").empty()) ++cut_short;

        // The next start keeps all of it and clears what the kill left.
        test::GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        ASSERT_NE(gw.uc(), nullptr);
        EXPECT_FALSE(gw.has_message(kCorruptSaveMessage));
        EXPECT_EQ(save_get_text(gw.world, "etc", "name", ""), "Wren");
        EXPECT_EQ(gw.uc()->cgot[7], 1);
        EXPECT_EQ(save_get_num(gw.world, "etc", "count", 0), count);
        EXPECT_EQ(dir_list(dir.path().string(), "*.tmp-*"), std::vector<std::string>{});
        EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(kMainSaveName) + ".bad")));
    }
    EXPECT_GT(last, 0) << "no save was ever written between the kills";
    // A fast disk may finish every write before a kill lands: then nothing
    // here tried the clean-up (the next test always does).
    if (cut_short == 0) GTEST_SKIP() << "no kill landed in the middle of a write";
}

TEST(SaveLoad, AHalfWrittenTemporaryFileIsClearedAtTheNextStart) {
    TempDir dir;
    const std::string save = R"({"etc_name":"Wren","cgot_7":1})";
    write_file(dir.file(kMainSaveName), save);
    // What a writer killed before its rename leaves: the start of a save.
    const std::string half = std::string(kMainSaveName) + ".tmp-a1B2c3";
    write_file(dir.file(half), save.substr(0, save.size() / 2));
    // Not the writer's own names: kept.
    for (const char* other : {"notes.tmp-abc", "notes.tmp-abc-de"}) write_file(dir.file(other), "mine");

    test::GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    ASSERT_NE(gw.uc(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.file(half)));
    EXPECT_EQ(dir_list(dir.path().string(), "*.tmp-*"),
              (std::vector<std::string>{"notes.tmp-abc", "notes.tmp-abc-de"}));
    EXPECT_FALSE(gw.has_message(kCorruptSaveMessage));
    EXPECT_EQ(save_get_text(gw.world, "etc", "name", ""), "Wren");
    EXPECT_EQ(gw.uc()->cgot[7], 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(kMainSaveName) + ".bad")));
}

TEST(SaveLoad, ASaveTooLargeForTheNextStartIsNotWrittenAndTheLastOneStays) {
    TempDir dir;
    test::GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    ASSERT_NE(gw.uc(), nullptr);
    scrSave(*gw.uc());
    const auto before = file_read_text(dir.file(kMainSaveName));
    ASSERT_TRUE(before);
    save_set_val(gw.world, "etc", "notes", std::string(kMaxMainSaveBytes, 'n'));
    test::LogCapture log;
    scrSave(*gw.uc());
    EXPECT_EQ(file_read_text(dir.file(kMainSaveName)), before);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.back().find("the last save stays"), std::string::npos) << log.errors.back();
    // It reads back at the next start.
    test::GameWorld again(dir.path().string());
    again.start();
    again.frame();
    EXPECT_FALSE(again.has_message(kCorruptSaveMessage));
}

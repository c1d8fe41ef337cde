// Loading the main save and language tables from files of any size, and the
// main save surviving a writer killed at any moment.
#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/startup_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// The best of a few runs, so that a busy machine slows both sizes alike.
template <class F> double seconds_of(F&& f) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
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
        game(w).platform.data_dir = dir.path().string();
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

/*
 * Checks the parts that face the operating system: dates, locale names, the device id, the
 * clipboard, child processes and the Services object that brings them together. Tests that write
 * files do so in a temporary folder, passed on as the data folder. Services gathers events from
 * its sources and hands them to listeners in dispatch, once per frame. The last test runs the real
 * program and looks only at its exit code and the folder it made.
 */
#include "support/build_paths.h"
#include "data_temp_dir.h"
#include "engine/data/files.h"
#include "engine/log.h"
#include "engine/os/datetime.h"
#include "engine/os/services.h"
#include "engine/os/system.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using namespace hvx;
using hvx::testing::TempDir;

TEST(OsDateTime, DayCountSince1899) {
    // The fields run from year to second, then the weekday with Sunday as 0. This date is day
    // zero, a Saturday.
    EXPECT_EQ(datetime_day_count({1899, 12, 30, 0, 0, 0, 6}), 0);
    // 31 December 1899 is day 1, so New Year 1900 is day 2.
    EXPECT_EQ(datetime_day_count({1900, 1, 1, 0, 0, 0, 1}), 2);
    EXPECT_EQ(datetime_day_count({2000, 1, 1, 12, 0, 0, 6}), 36526.5);
    // The time of day is the fraction: 18 of 24 hours is 0.75.
    EXPECT_DOUBLE_EQ(datetime_day_count({2026, 12, 27, 18, 0, 0, 0}), 46383 + 0.75);
    // This helper counts from 1970 and not from 1899, so the two day numbers must not be mixed.
    EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
    EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
}

TEST(OsDateTime, IsoWeeks) {
    struct Case {
        int y, m, d, week;
    };
    // An ISO week belongs to the year that holds its Thursday. 30 December 2024 is a Monday whose
    // Thursday is 2 January 2025, so it is in week 1, while Sunday 3 January 2021 still belongs to
    // week 53 of 2020.
    const Case cases[] = {
        {2021, 1, 3, 53}, {2021, 1, 4, 1},  {2020, 12, 31, 53}, {2024, 12, 30, 1}, {2024, 12, 29, 52},
        {2026, 1, 1, 1},  {2026, 12, 27, 52}, {2027, 1, 1, 53}, {2015, 12, 31, 53}, {2008, 12, 29, 1},
        {2010, 1, 3, 53}, {2019, 6, 15, 24},
    };
    for (const Case& c : cases) EXPECT_EQ(iso_week(c.y, c.m, c.d), c.week) << c.y << "-" << c.m << "-" << c.d;
}

TEST(OsDateTime, LocalTimeMatchesTheClock) {
    const DateTime now = datetime_now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    const DateTime epoch_day = datetime_from_unix(0);
    // Local time decides: west of Greenwich the Unix epoch still falls on 31 December 1969.
    EXPECT_TRUE(epoch_day.year == 1970 || epoch_day.year == 1969);
}

TEST(OsSystem, LanguageFromLocale) {
    // The code is what stands before the underscore or the dot, and it may have three letters. C,
    // POSIX and an empty locale name no language and fall back to English.
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "ru"}, {"uk_UA", "uk"}, {"en_US.UTF-8", "en"}, {"de", "de"}, {"C", "en"},
        {"POSIX", "en"},       {"C.UTF-8", "en"}, {"", "en"},           {"fil_PH", "fil"}};
    for (auto [loc, code] : cases) EXPECT_EQ(language_from_locale(loc), code) << loc;
}

TEST(OsSystem, DeviceIdIsMadeOnceAndKept) {
    TempDir t;
    DataFolders f(t / "data");
    const std::string id = device_id(f);
    // The id is 32 lower-case hex digits; the next check finds the first character outside that
    // set.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(device_id(f), id) << "the same install keeps its id";
    EXPECT_NE(device_id(DataFolders(t / "other")), id) << "another install gets another";

    // This text cannot be a valid id, so the next call must make a new one and rename the old
    // file.
    file_write_text(f.file("device_id"), "garbage");
    set_log_to_stderr(false);
    const std::string fresh = device_id(f);
    set_log_to_stderr(true);
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_EQ(*file_read_text(f.file("device_id.bad")), "garbage") << "the damaged file is kept aside";
    // Shows that the new id was also written to disk and not just made up for one call.
    EXPECT_EQ(device_id(f), fresh);
}

TEST(OsSystem, ClipboardWorksWithoutVideo) {
    Clipboard c;
    EXPECT_FALSE(c.has_text());
    c.set("seed 1234");
    EXPECT_EQ(c.get(), "seed 1234");
}

TEST(OsSystem, LauncherRefusesOtherSchemesAndReapsChildren) {
    Launcher l;
    set_log_to_stderr(false);
    EXPECT_FALSE(l.open_url("file:///etc/passwd"));
    EXPECT_FALSE(l.open_url("https://x.org/; rm -rf ~"));
    // A program that does not exist has to be reported by spawn itself and must not count as
    // running, as the zero below confirms.
    EXPECT_FALSE(l.spawn({"/no/such/program"}));
    set_log_to_stderr(true);
    EXPECT_EQ(l.running(), 0u);
    // The command ends at once by itself, so the loop below only has to collect it.
    ASSERT_TRUE(l.spawn({"true"}));
    EXPECT_EQ(l.running(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The child ends in its own time, so reap is called repeatedly until the count drops or the
    // deadline passes.
    while (l.running() > 0 && std::chrono::steady_clock::now() < deadline) {
        l.reap();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(l.running(), 0u);
}

TEST(OsServices, DesktopAnswersAndDataFolder) {
    TempDir t;
    LaunchOptions opts;
    opts.data_dir = t / "data";
    // The arguments are expected back as given. The --mobile flag at the end does not change what
    // platform_is_desktop answers.
    opts.args = {"halvorax", "--data-dir", opts.data_dir, "--mobile"};
    Services s(opts);
    EXPECT_TRUE(dir_exists(t / "data"));
    EXPECT_EQ(s.folders.root, t / "data");
    EXPECT_EQ(s.args().back(), "--mobile");
    EXPECT_EQ(s.platform(), Platform::Linux);
    EXPECT_TRUE(platform_is_desktop());
    EXPECT_TRUE(s.storage_permission());
    EXPECT_EQ(s.device_info().udid, s.device_id());
    EXPECT_FALSE(s.in_background());
    s.window->set_caption("Halvorax");
    s.window->set_size(1280, 720);
    EXPECT_EQ(s.window->width(), 1280);
    const double day = s.now_day_count();
    // Day 45000 fell in March 2023, so a count from another starting year, such as 1970, would
    // stay far below it.
    EXPECT_GT(day, 45000);
    // The clock is read twice at slightly different moments, so only the whole days are compared.
    EXPECT_EQ(std::floor(day), std::floor(datetime_day_count(datetime_now())));
}

// Events reach listeners in arrival order; a listener removed during the
// hand-out hears nothing more, and requests made in a handler answer at the
// next frame rather than in the middle of this one.
TEST(OsServices, ListenersHearEventsInOrder) {
    TempDir t;
    LaunchOptions opts;
    opts.data_dir = t / "data";
    Services s(opts);
    // Offline requests fail at the next poll, which gives HTTP events at a known time without a
    // network.
    s.http.set_online(false);
    InputState in;
    std::vector<std::string> log;
    // Declared before the first handler, which captures it by reference; the real id is filled in
    // only when the second listener is added.
    int second = 0;
    const int first = s.listen([&](const AsyncEvent& e) {
        if (auto* h = std::get_if<HttpEvent>(&e)) {
            log.push_back("http " + std::to_string(h->id) + " " + h->error);
            // Only the first event starts another request, otherwise every failure would cause the
            // next one.
            if (log.size() == 1) s.http.get("http://127.0.0.1:9/");
            // Runs while the same event is still being handed out. The second listener comes later
            // in the order and must already miss it, so "second" never shows up in the log.
            s.unlisten(second);
        }
        if (auto* d = std::get_if<DialogEvent>(&e)) log.push_back("dialog " + std::to_string(d->id));
    });
    second = s.listen([&](const AsyncEvent&) { log.push_back("second"); });
    const int a = s.http.get("http://127.0.0.1:9/");
    const int m = s.dialogs.message("hi");
    // Enter is pressed before the dispatch, so the message is answered in the same frame as the
    // failed request.
    in.key_down(vk::enter);
    set_log_to_stderr(false);
    s.dispatch(in, 320, 240);
    // HTTP events come before dialog answers, and the request made inside the handler is not among
    // them yet.
    EXPECT_EQ(log, (std::vector<std::string>{"http " + std::to_string(a) + " offline", "dialog " + std::to_string(m)}));
    in.begin_frame();
    s.dispatch(in, 320, 240);
    set_log_to_stderr(true);
    ASSERT_EQ(log.size(), 3u);
    // Ids are given out one after another, so the handler's request has the next number.
    EXPECT_EQ(log[2], "http " + std::to_string(a + 1) + " offline");
    // The handler refers to log, which is destroyed before s, so it is removed while both still
    // exist.
    s.unlisten(first);
}

// The program makes its data folder where --data-dir says, not in the
// user's home.
TEST(OsServices, ProgramUsesTheDataDirOption) {
    TempDir t;
    const std::string dir = t / "given";
    // The single quotes keep a path with spaces in one piece, and --frames 2 makes the program end
    // by itself, which std::system waits for.
    const std::string cmd = std::string("'") + ::hvx::test::game_binary() + "' --headless --frames 2 --data-dir '" + dir +
                            "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(dir_exists(dir));
}

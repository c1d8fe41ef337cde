// The real program run headless with --http-loopback against a server of
// the test's: the daily and weekly data arrive, DAILY on a day already
// played opens the run history, and with online features off nothing
// connects and both modes stay grey.
#include "core/records_file.h"
#include "engine/gfx/image.h"
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <string>

namespace hvx::test {
namespace {

// Both tests play this one input script, so a larger frame count only lets the same keys get
// further: at frame 120 the history stands on its first page, and by frame 140 the page has been
// turned.
const std::string kScript = std::string(fixtures_dir()) + "/../scenario/inputs/title-to-daily.txt";

// Seven daily runs, the newest made on day 7.
Value seven_days() {
    // Every field that tells the runs apart rises with d: day 7 is keyed 1007, has timestamp 45007
    // and 70 kills. Seven entries are enough to fill more than one page, which the page-turning
    // check needs.
    Value daily = Value::object();
    for (int d = 1; d <= 7; ++d)
        daily[std::to_string(1000 + d)] = Value{{"race", d},       {"skin", 0},
                                                {"ultra", 0},      {"skills", Value::array({1, 2})},
                                                {"wep", 1},        {"bwep", 0},
                                                {"crown", 1},      {"day", d},
                                                {"month", 3},      {"timestamp", 45000 + d},
                                                {"area", 1},       {"subarea", 2},
                                                {"loop", 0},       {"kills", d * 10},
                                                {"killed_by", 385}};
    return Value{{"daily", daily}, {"weekly", Value::object()}, {"kills", Value::array({280, 0})}};
}

// The server and data directory behind a test's runs. Both stay for the life of the object, so a
// second run() starts from whatever files the first one left.
struct Online {
    explicit Online(bool online) {
        // The routes and the DataBase address are set up with online features off as well, so a
        // count of zero connections can only come from the option, not from a server that could
        // not be found.
        server.route("/data/dailydata.json", json_route(R"({"seed": 4242, "time": 500})"));
        // Character 16 lies outside the 1 to 12 that the test accepts, so an unchanged value would
        // show.
        server.route("/data/weeklydata.json", json_route(R"({"seed": 5151, "char": 16})"));
        server.route("/data/hvxmobile.json", json_route(R"({"version": 2527})"));
        write_file(dir.file("configs.ini"), std::string("[Options]\nOnlineFeatures=") + (online ? "1" : "0") +
                                                "\n[Network]\nDataBase=" + server.url("/data") + "\n");
        // Today's daily, seed 4242, played already.
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0,"etc_seed":4242})");
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(struct_secure_save(dir.file("dailyruns.dat"), seven_days()));
    }
    ProgramRun run(int frames, const std::string& extra = "") {
        return run_script(dir, frames, kScript, "--http-loopback " + extra);
    }
    TestServer server;
    TempDir dir;
};

// Gives the fields of the first instance of the type, as a reference into world: the dump must
// outlive it, so never pass a temporary. When there is no such instance the static empty object is
// returned, which keeps the reference valid.
const Value& fields_of(const Value& world, const std::string& type) {
    static const Value none = Value::object();
    const auto found = of_type(world, type);
    return found.empty() ? none : (*found[0])["fields"];
}

// The bottom centre of a frame, where the page number stands.
std::vector<std::uint32_t> page_number_area(const Image& img) {
    // Collects 22 rows of 48 pixels, row by row, so two frames of equal size can be compared as
    // plain vectors. The image must be at least 30 pixels high and 48 wide, or the indices fall
    // outside it.
    std::vector<std::uint32_t> out;
    for (int y = img.h - 30; y < img.h - 8; ++y)
        for (int x = img.w / 2 - 24; x < img.w / 2 + 24; ++x)
            out.push_back(img.px[y * img.w + x]);
    return out;
}

TEST(OnlineScenario, DailyOnADayPlayedOpensTheHistory) {
    Online o(true);
    const ProgramRun first = o.run(120);
    ASSERT_EQ(first.exit_code, 0);
    const Value& uc = fields_of(first.world, "UberCont");
    EXPECT_EQ(uc["daily_seed"], 4242);
    EXPECT_EQ(uc["can_daily"], 1);
    // Only an upper bound: any time up to the served 500 passes.
    EXPECT_EQ(uc["daily_time"].get<double>() <= 500, true);
    ASSERT_TRUE(uc["weekly_data"].is_object());
    EXPECT_EQ(uc["weekly_data"]["seed"], 5151);
    const double ch = uc["weekly_data"]["char"].get<double>();
    EXPECT_TRUE(ch >= 1 && ch <= 12) << "char 16 replaced";
    EXPECT_EQ(uc["can_weekly"], 1);
    ASSERT_EQ(of_type(first.world, "DailyList").size(), 1u) << "DAILY opened the history";
    EXPECT_EQ(fields_of(first.world, "DailyList")["viewtype"], "daily");
    EXPECT_EQ(fields_of(first.world, "DailyList")["page"], 0);
    EXPECT_TRUE(of_type(first.world, "GameCont").empty()) << "no run started";

    const std::string one = o.dir.file("page1.png"), two = o.dir.file("page2.png");
    // The second shot falls on the run's last frame, so it shows the same page that the world dump
    // reports. Comparing pixels as well proves that the drawn number changed, not just the field.
    const ProgramRun second =
        o.run(140, "--screenshot-at 125 " + shell_quote(one) + " --screenshot-at 140 " + shell_quote(two));
    ASSERT_EQ(second.exit_code, 0);
    EXPECT_EQ(fields_of(second.world, "DailyList")["page"], 1) << "the right arrow key turned the page";
    const auto a = load_png(one), b = load_png(two);
    ASSERT_TRUE(a && b);
    EXPECT_NE(page_number_area(*a), page_number_area(*b)) << "1/2, then 2/2";
}

TEST(OnlineScenario, OnlineFeaturesOffConnectsToNothingAndGreysTheModes) {
    Online o(false);
    const ProgramRun r = o.run(110);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(o.server.connections(), 0);
    // The buttons in creation order, which is the modes' order.
    std::vector<double> available;
    for (const Value* b : of_type(r.world, "PlayButton"))
        available.push_back((*b)["fields"]["available"]);
    EXPECT_EQ(available, (std::vector<double>{1, 0, 0})) << "NORMAL, then DAILY and WEEKLY greyed";
    EXPECT_TRUE(of_type(r.world, "DailyList").empty());
}

} // namespace
} // namespace hvx::test

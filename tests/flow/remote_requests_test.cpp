// The controller hears its start-up requests' answers from a real server on
// this machine: what each sets, what is asked again, and what is refused.
#include "flow/net_game.h"

#include "engine/os/dialogs.h"
#include "flow/remote_requests.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace hvx::test {
namespace {

// These tests start a game against a server on this machine and step frames until the controller's
// fields or the server's request count show that an answer came in. They then compare those
// fields, the log and the number of requests with what the served body should lead to. The routes,
// and the log sink where one is used, are set up before NetGame, because its constructor already
// starts the game and runs a frame. Declaring the server first also keeps it alive longer than the
// game that refers to it.
const char* kDaily = "dailydata.json";
const char* kWeekly = "weeklydata.json";

// The expected seed tells two kinds of failure apart. A JSON object without a usable seed leaves 0
// and ends the asking after one request, while an answer that is no object, or none at all, leaves
// -1 and is asked for six times.
TEST(RemoteRequests, DailyAnswers) {
    struct Case {
        const char* name;
        TestRoute route;
        double seed, can;
        std::size_t requests;
        const char* logged; // "" when nothing is to be logged
        double time = -1;   // -1: not looked at
        bool console = false;
    };
    const TestRoute hang = make_route(TestRoute::Kind::hang);
    // A time is cut to a whole number and kept from going below zero: 2.5 gives 2 and -3 gives 0,
    // and neither spoils the seed beside it. With the console on, the seed is still taken but
    // can_daily stays 0.
    const Case cases[] = {
        {"good", json_route(R"({"seed": 4242, "time": 3600})"), 4242, 1, 1, "", 3600},
        {"console on", json_route(R"({"seed": 4242, "time": 3600})"), 4242, 0, 1, "", 3600, true},
        {"seed absent", json_route(R"({"time": 10})"), 0, 0, 1, "Daily data: no seed; no daily run", 10},
        {"seed as text", json_route(R"({"seed": "123"})"), 123, 1, 1, ""},
        {"seed not a number", json_route(R"({"seed": "abc"})"), 0, 0, 1,
         "the seed \"abc\" is not a whole number"},
        {"seed 0", json_route(R"({"seed": 0})"), 0, 0, 1, "the seed \"0\""},
        {"seed below 0", json_route(R"({"seed": -5})"), 0, 0, 1, "the seed \"-5\""},
        {"seed with a fraction", json_route(R"({"seed": 2.5})"), 0, 0, 1, "the seed \"2.5\""},
        {"seed too large", json_route(R"({"seed": 1e300})"), 0, 0, 1, "no daily run"},
        {"time with a fraction", json_route(R"({"seed": 9, "time": 2.5})"), 9, 1, 1, "", 2},
        {"time below 0", json_route(R"({"seed": 9, "time": -3})"), 9, 1, 1, "", 0},
        {"a list", json_route("[1]"), -1, 0, 6, "Daily data: the answer is not a JSON object; asking again"},
        {"a text", json_route("hello"), -1, 0, 6, "Daily data: the answer is not a JSON object"},
        {"404", json_route("not here", 404), -1, 0, 6,
         "Daily data: no answer (HTTP status 404); asking again"},
        {"cut mid-body", make_route(TestRoute::Kind::cut_short, 200, R"({"seed": 12)", 500), -1, 0, 6,
         "Daily data: no answer ("},
        {"2 MiB", make_route(TestRoute::Kind::huge, 200, "", std::size_t(2) << 20), -1, 0, 6,
         "answer too large"},
        {"no answer in time", hang, -1, 0, 6, "Daily data: no answer ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        server.route("/data/dailydata.json", c.route);
        LogLines log;
        NetSetup setup;
        // The hanging route uses up the whole limit on each of six requests. At 250 ms that is
        // about 1.5 s; at the default 3000 ms it would be 18 s, past the 8 s that wait() allows.
        setup.timeout_ms = 250;
        // NetGame writes this text after its [Network] lines, so the section has to be named again
        // for Console to count as an option.
        if (c.console) setup.configs = "[Options]\nConsole=1\n";
        NetGame net(server, setup);
        const double answers = static_cast<double>(c.requests);
        // The counter goes up for failed answers too, so it can serve as the signal for every row.
        // Waiting for "at least" keeps a surplus answer from hanging the test; the exact count is
        // compared below.
        ASSERT_TRUE(net.wait([&] { return net.uc().get_daily_times >= answers; }));
        // A request too many would only go out in later frames, so the counts are read after
        // these.
        net.idle(20);
        EXPECT_EQ(net.asked(kDaily), c.requests);
        EXPECT_EQ(net.uc().get_daily_times, answers) << "the last answer asks nothing more";
        EXPECT_EQ(net.uc().daily_seed, c.seed);
        EXPECT_EQ(net.uc().can_daily, c.can);
        if (c.time >= 0) {
            EXPECT_EQ(net.uc().daily_time, c.time);
        }
        if (*c.logged)
            EXPECT_TRUE(log.has(c.logged));
        else
            EXPECT_FALSE(log.has("Daily data"));
    }
}

// Every value read from the weekly file is a whole number of its set, or
// replaced by a draw from the file's seed; an absent one stays absent.
TEST(RemoteRequests, WeeklyAnswers) {
    using Check = std::function<bool(const Value&)>;
    // The value must be stored as a number, so a row whose body holds "7" as text also proves the
    // conversion.
    const auto is = [](double v) {
        return Check([v](const Value& x) { return x.is_number() && x.get<double>() == v; });
    };
    // Both ends count. A drawn value is checked only for lying in its set, not for being one
    // particular number.
    const auto in = [](double lo, double hi) {
        return Check([lo, hi](const Value& x) {
            return x.is_number() && x.get<double>() >= lo && x.get<double>() <= hi &&
                   x.get<double>() == std::floor(x.get<double>());
        });
    };
    // The gaps 37 to 46, 56 and 98 to 103 are not accepted as draws, nor is anything below 2 or
    // above 125.
    const Check weapon = [](const Value& x) {
        if (!x.is_number()) return false;
        const double v = x.get<double>();
        return v == std::floor(v) && ((v >= 2 && v <= 36) || (v >= 47 && v <= 55) || (v >= 57 && v <= 97) ||
                                      (v >= 104 && v <= 125));
    };
    struct Case {
        const char* body;
        const char* key;
        Check check; // empty: the key must be absent
    };
    // A legal value is kept even where a draw could not give it: char 15 stays although draws run
    // from 1 to 12, and crown 0 stays although they run from 2 to 13. One step further, char 16
    // and crown 14 are replaced. The week is not in the body at all; it comes from the date
    // NetGame fixes, which is day 65 of 2024 and so in the tenth week.
    const Case cases[] = {
        {R"({"seed": 5, "char": 16})", "char", in(1, 12)},
        {R"({"seed": 5, "char": 15})", "char", is(15)},
        {R"({"seed": 5, "char": -3})", "char", in(1, 12)},
        {R"({"seed": 5, "char": 7.5})", "char", in(1, 12)},
        {R"({"seed": 5, "char": "7"})", "char", is(7)},
        {R"({"seed": 5, "char": "abc"})", "char", in(1, 12)},
        {R"({"seed": 5, "bskin": 2})", "bskin", in(0, 1)},
        {R"({"seed": 5, "bskin": "1"})", "bskin", is(1)},
        {R"({"seed": 5, "wep": 126})", "wep", weapon},
        {R"({"seed": 5, "wep": 7})", "wep", is(7)},
        {R"({"seed": 5, "wep": -1})", "wep", weapon},
        {R"({"seed": 5, "startwep": 300})", "startwep", weapon},
        {R"({"seed": 5, "startwep": 0})", "startwep", is(0)},
        {R"({"seed": 5, "crown": 14})", "crown", in(2, 13)},
        {R"({"seed": 5, "crown": 0})", "crown", is(0)},
        {R"({"seed": 5, "crown": 2.5})", "crown", in(2, 13)},
        {R"({"seed": 5})", "crown", nullptr},
        {R"({"seed": "77"})", "seed", is(77)},
        {R"({"seed": 5})", "week", is(10)}, // 5 March 2024
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TestServer server;
        server.route("/data/weeklydata.json", json_route(c.body));
        // A good daily answer ends that request after one try, so only the weekly one is in play.
        server.route("/data/dailydata.json", json_route(R"({"seed": 1})"));
        NetGame net(server);
        ASSERT_TRUE(net.wait([&] { return net.uc().get_weekly_times >= 1; }));
        const Value& d = net.uc().weekly_data;
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(net.uc().can_weekly, 1);
        if (c.check) {
            ASSERT_TRUE(d.contains(c.key));
            EXPECT_TRUE(c.check(d[c.key])) << value_dump(d);
        } else {
            EXPECT_FALSE(d.contains(c.key));
        }
    }

    // No seed, or one the run start would refuse: no weekly run, not asked again.
    for (const char* body :
         {R"({"char": 3})", R"({"seed": 2.5})", R"({"seed": -1})", R"({"seed": "abc1"})"}) {
        SCOPED_TRACE(body);
        TestServer server;
        server.route("/data/weeklydata.json", json_route(body));
        LogLines log;
        NetGame net(server);
        ASSERT_TRUE(net.wait([&] { return net.uc().get_weekly_times >= 1; }));
        net.idle(20);
        // An object with an unusable seed still counts as an answer, yet nothing of it is kept,
        // not even a legal char.
        EXPECT_TRUE(net.uc().weekly_data.is_null());
        EXPECT_EQ(net.uc().can_weekly, 0);
        EXPECT_EQ(net.asked(kWeekly), 1u);
        EXPECT_TRUE(log.has("Failed to retrieve weeklydata"));
    }
}

// All five values beside the seed are out of range, so each has to be drawn. Had a draw come from
// the world's own generator, the seeds 1000 and 1001 would let the two games differ.
TEST(RemoteRequests, TwoPlayersOfOneWeeklyFileDrawTheSame) {
    TestServer server;
    TestRoute late =
        json_route(R"({"seed": 99, "char": 16, "bskin": 2, "wep": 126, "startwep": 126, "crown": 14})");
    // The game is already running when set_seed is called below, so the answer is held back to
    // arrive after it.
    late.delay = std::chrono::milliseconds(150);
    server.route("/data/weeklydata.json", late);
    std::optional<Value> first;
    for (int i = 0; i < 2; ++i) {
        NetGame net(server);
        net.world().rand.set_seed(
            static_cast<std::uint32_t>(1000 + i)); // the devices differ before the answer
        ASSERT_TRUE(net.wait([&] { return net.uc().get_weekly_times >= 1; }));
        if (!first)
            first = net.uc().weekly_data;
        else
            EXPECT_EQ(net.uc().weekly_data, *first);
    }
}

// Six requests of a kind at most, then nothing more.
TEST(RemoteRequests, RetriesStop) {
    struct Case {
        const char* name;
        TestRoute daily;
        std::size_t daily_requests;
    };
    const Case cases[] = {
        {"the daily file good", json_route(R"({"seed": 3})"), 1},
        {"the daily file missing too", json_route("not here", 404), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        server.route("/data/dailydata.json", c.daily);
        server.route("/data/weeklydata.json", json_route("<html>not here</html>", 404));
        NetGame net(server);
        // With a good daily file its counter stays at 1, so the wait lasts until the sixth weekly
        // answer. With both missing, six daily answers are enough, and the weekly count may still
        // be lower; that is why it is only bounded between 1 and 6 below.
        ASSERT_TRUE(net.wait([&] {
            return net.uc().get_daily_times >= static_cast<double>(c.daily_requests) &&
                   (net.uc().get_weekly_times >= 6 || net.uc().get_daily_times >= 5);
        }));
        net.idle(300);
        EXPECT_EQ(net.asked(kDaily), c.daily_requests);
        EXPECT_LE(net.asked(kWeekly), 6u);
        EXPECT_GE(net.asked(kWeekly), 1u);
        if (c.daily_requests == 1) {
            EXPECT_EQ(net.asked(kWeekly), 6u) << "the weekly file alone stops after six";
        }
        EXPECT_EQ(net.uc().can_weekly, 0);
    }
}

// Version 2527 is stored without a question and 2528 raises one, so the limit lies between them.
// update_info is filled in both cases, which makes it the thing to wait for.
TEST(RemoteRequests, UpdateQuestion) {
    {
        TestServer server;
        server.route("/data/hvxmobile.json", json_route(R"({"version": 2527, "versionName": "1.1"})"));
        NetGame net(server);
        ASSERT_TRUE(net.wait([&] { return !net.uc().update_info.is_null(); }));
        EXPECT_TRUE(net.host.questions.empty());
        EXPECT_EQ(net.uc().update_message, -1);
        EXPECT_EQ(net.uc().update_info["versionName"], "1.1");
    }
    for (const bool yes : {true, false}) {
        TestServer server;
        server.route("/data/hvxmobile.json", json_route(R"({"version": 2528, "versionName": "1.2"})"));
        NetGame net(server);
        ASSERT_TRUE(net.wait([&] { return !net.uc().update_info.is_null(); }));
        ASSERT_EQ(net.host.questions,
                  std::vector<std::string>{"Update 1.2 b2528 available.\n Open download page?"});
        ASSERT_GE(net.uc().update_message, 0);
        EXPECT_TRUE(net.services.dialogs.open()) << "asked in a dialog";
        DialogEvent answer;
        // Nobody clicks in a headless run, so the answer is built by hand with the id kept in
        // update_message and sent through the same world dispatch.
        answer.id = static_cast<int>(net.uc().update_message);
        answer.kind = DialogKind::Question;
        answer.status = yes;
        dispatch_to_world(net.world(), answer);
        EXPECT_EQ(net.host.opened,
                  yes ? std::vector<std::string>{server.url("/download")} : std::vector<std::string>{});
    }
    // Without a download page a yes opens nothing.
    TestServer server;
    // The version comes as text here and has no name beside it, and the question is still asked.
    server.route("/data/hvxmobile.json", json_route(R"({"version": "2600"})"));
    NetSetup no_page;
    // This lands below NetGame's own DownloadPage line in the same section, and the test relies on
    // the later line counting.
    no_page.configs = "DownloadPage=\n";
    NetGame net(server, no_page);
    ASSERT_TRUE(net.wait([&] { return !net.uc().update_info.is_null(); }));
    ASSERT_EQ(net.host.questions.size(), 1u);
    DialogEvent answer;
    answer.id = static_cast<int>(net.uc().update_message);
    answer.kind = DialogKind::Question;
    answer.status = true;
    dispatch_to_world(net.world(), answer);
    EXPECT_TRUE(net.host.opened.empty());
}

TEST(RemoteRequests, ExtraList) {
    struct Case {
        const char* body;
        bool taken;
    };
    // A list is taken whole or not at all: in the second row "approved" is a proper array, but the
    // bad "unlisted" leaves both fields at -1.
    const Case cases[] = {
        {R"({"unlisted": ["someone/pack", "other"], "approved": ["good/pack"]})", true},
        {R"({"unlisted": "someone/pack", "approved": []})", false},
        {R"({"unlisted": [1, 2]})", false},
        {"[1]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TestServer server;
        server.route("/data/hvxm_resourcepack_extra.json", json_route(c.body));
        LogLines log;
        NetGame net(server);
        // Read before the answer is handled, since a list that is taken sets this field to -1
        // while a refused one leaves the id in place.
        const double asked_id = net.uc().rp_bl_req;
        ASSERT_GE(asked_id, 0);
        // No counter of answers is used here, so the wait ends when the server has seen the
        // request; the 40 frames after it give the answer time to be handled.
        ASSERT_TRUE(net.wait([&] { return net.asked("hvxm_resourcepack_extra.json") >= 1; }));
        net.idle(40);
        EXPECT_EQ(net.asked("hvxm_resourcepack_extra.json"), 1u) << "never asked again";
        if (c.taken) {
            EXPECT_EQ(net.uc().rp_bl_req, -1);
            EXPECT_EQ(net.uc().rp_unlisted, (Value::array({"someone/pack", "other"})));
            EXPECT_EQ(net.uc().rp_approved, (Value::array({"good/pack"})));
        } else {
            EXPECT_EQ(net.uc().rp_bl_req, asked_id);
            EXPECT_EQ(net.uc().rp_unlisted, -1);
            EXPECT_EQ(net.uc().rp_approved, -1);
            EXPECT_TRUE(log.has("Resource-pack extra list: "));
        }
    }
}

// With online features off nothing connects, however long the game runs.
TEST(RemoteRequests, OfflineConnectsToNothing) {
    TestServer server;
    // The route would give a valid seed, so a request that slipped out would show in can_daily as
    // well as in the connection count.
    server.route("/data/dailydata.json", json_route(R"({"seed": 4242})"));
    NetSetup offline;
    offline.online = false;
    NetGame net(server, offline);
    net.idle(300);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(net.uc().daily_request, -1);
    EXPECT_EQ(net.uc().can_daily, 0);
}

} // namespace
} // namespace hvx::test

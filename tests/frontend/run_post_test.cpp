// A daily or weekly run's end, played on a game whose posts reach a real
// server on this machine: what is recorded, what is posted, and when not.
#include "flow/net_game.h"

#include "core/records_file.h"
#include "engine/data/files.h"
#include "engine/gfx/colour.h"
#include "engine/random.h"
#include "frontend/run_post.h"
#include "player/player.h"
#include "player/spawn.h"
#include "run/game_cont.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Plays runs from start to death against a TestServer in the same process and checks the requests
// it received and the history file the game wrote. Runs holds the server and the game: its
// constructor waits for the start-up data, start() begins a daily or weekly run, die() ends it
// with a chosen number of kills, and settle() leaves time for a post. The history is written
// before anything is concluded about posting, since some runs are recorded without being posted.
// The emoji ids in this configuration turn a name into the <:name:id> form; names without an id
// come out as :name:.
constexpr const char* kEmoji =
    "[Emoji]\nFISHA=111\nnone=100\nKills=200\nCrown1=301\nrhino_skin=401\npatience=425\nCRYSTALB=112\n";

// The server, a game on it with the update information, the daily and the
// weekly data in, and runs ended by the local player's death.
struct Runs {
    // The routes must exist before NetGame is built, as the game asks for them while starting. The
    // wait ends once the update information and both seeds are in; a run started earlier would
    // have no seed to play. The default name contains characters that the post has to clean.
    explicit Runs(const std::string& configs = kEmoji, const std::string& name = "a&b?c#d@e") {
        server.route("/data/hvxmobile.json", json_route(R"({"version": 2527})"));
        server.route("/data/dailydata.json", json_route(R"({"seed": 4242, "time": 100})"));
        server.route("/data/weeklydata.json", json_route(R"({"seed": 5151})"));
        NetSetup setup;
        setup.configs = configs;
        setup.save = R"({"game_tutorial": 0, "etc_name": ")" + name + R"("})";
        setup.sprites = true;
        net = std::make_unique<NetGame>(server, setup);
        EXPECT_TRUE(net->wait(
            [&] { return !uc().update_info.is_null() && uc().can_daily == 1 && uc().can_weekly == 1; }));
    }

    UberCont& uc() { return net->uc(); }
    World& w() { return net->world(); }
    std::string history_path() { return net->dir.file("dailyruns.dat"); }
    // Counts the requests that reached the server for one hook, so daily and weekly posts can be
    // told apart by their path.
    std::size_t posts(const std::string& hook) { return server.requests_to("/hook/" + hook).size(); }

    // A run as the run-mode buttons start it, its level built.
    GameCont& start(bool weekly) {
        // The previous run's state has to go first, so that a second start() on the same game
        // begins with a new GameCont.
        w().destroy_all(GameCont::static_type(), false);
        // daily_run is set for a weekly run as well; weekly_run is what tells the two apart. Both
        // are set before the run starts, because the seed is chosen from them.
        uc().daily_run = 1;
        uc().weekly_run = weekly ? 1 : 0;
        GameCont& gc = net->gw.start_run([&](GameCont&) {
            Player* p = scrSpawnPlayer(w(), 10016, 10016, 0, 1, 0);
            // Marks the player as the local one, which die() relies on to find it.
            p->is_me = 1;
            uc().playerinstances["0"] = Value{{"index", 0}, {"race", 1}, {"skin", 0}, {"hp", p->hp}};
        });
        EXPECT_TRUE(net->gw.finish_level());
        return gc;
    }
    // The local player dies; the frames until it is gone.
    void die(GameCont& gc, double kills) {
        Player* p = find_local_player(w());
        ASSERT_NE(p, nullptr);
        // The kills and the clock are fixed just before death so that the report is predictable: 3
        // minutes and 7 seconds become 03:07 in the post.
        gc.kills = kills;
        gc.timer = 0, gc.minutes = 3, gc.seconds = 7;
        // Only the hit points are changed; the game's own frames then carry out the death, and
        // with it the recording and the post.
        p->hp = 0;
        ASSERT_TRUE(net->wait([&] { return !w().exists<Player>(); }, 3000));
    }
    // Frames enough for a post to reach the server.
    void settle() { net->idle(60); }

    // Declared before net, so it is destroyed after it: the game shuts down while its server still
    // exists.
    TestServer server;
    std::unique_ptr<NetGame> net;
};

// The colour every post of a seed has: the hue drawn right after seeding.
int colour_of(std::uint32_t seed) {
    // A separate generator, so the expected colour does not depend on how many numbers the game
    // has drawn during the run.
    RuntimeRandom r;
    r.set_seed(seed);
    return make_colour_hsv(r.irandom(255), 200, 200);
}

TEST(RunPost, ADailyRunsEndPostsItsResult) {
    // Created before the game, so the lines logged during start-up are searched as well.
    LogLines log;
    Runs runs;
    GameCont& gc = runs.start(false);
    EXPECT_EQ(runs.net->gw.g().rng.seed(), 4242) << "the daily seed";
    Player& p = *find_local_player(runs.w());
    p.wep = 1;
    p.bwep = 7;
    gc.skills.add(mutation::rhino_skin);
    gc.skills.add(mutation::patience);
    gc.skills.add(mutation::bloodlust); // no id set: ":bloodlust:"
    runs.die(gc, 7);
    ASSERT_TRUE(runs.net->wait([&] { return runs.posts("daily") >= 1; }));
    // The wait above stops at the first post; these extra frames would let a duplicate arrive
    // before the count is compared with 1.
    runs.settle();
    const auto posts = runs.server.requests_to("/hook/daily");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].headers.at("content-type"), "application/json");
    const auto body = value_parse(posts[0].body);
    ASSERT_TRUE(body);
    // The name a&b?c#d@e appears as a_b_cde: & and ? turn into underscores, # and @ are dropped.
    // The colour is 0 here and gets its real value below, since it has to be computed from the
    // seed.
    const Value expected = *value_parse(R"({
        "username": "05.03.2024",
        "embeds": [{
            "title": "<:FISHA:111> a_b_cde, Linux \u2328",
            "description": " **1-1<:none:100> <:none:100> <:none:100> <:Kills:200> 7**\n\n**Weapons**:\nRevolver, Grenade Launcher\n**Muts**:\n<:rhino_skin:401> <:patience:425> :bloodlust: \n**Crown**: <:Crown1:301>\n**Time**: 03:07",
            "color": 0,
            "footer": {"text": "(v2527) Entry #1, player score: 7"}
        }]
    })");
    Value want = expected;
    want["embeds"][0]["color"] = colour_of(4242);
    EXPECT_EQ(*body, want) << posts[0].body;
    EXPECT_EQ(runs.posts("weekly"), 0u);

    // The history has the run; nothing logged names an address.
    const auto history = struct_secure_load(runs.w(), runs.history_path());
    ASSERT_TRUE(history);
    // Records are kept by kind of run and then by the seed written as text.
    EXPECT_EQ(value_number((*history)["daily"]["4242"]["kills"]), 7);
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find("/hook/"), std::string::npos) << line;
    }

    // A rerun of the seed with fewer kills: the file stays, the post says so.
    const auto bytes = file_read_text(runs.history_path());
    GameCont& again = runs.start(false);
    runs.die(again, 3);
    ASSERT_TRUE(runs.net->wait([&] { return runs.posts("daily") >= 2; }));
    const auto second = value_parse(runs.server.requests_to("/hook/daily")[1].body);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)["embeds"][0]["footer"]["text"], "(no score improvement)");
    EXPECT_EQ((*second)["embeds"][0]["color"], colour_of(4242)) << "one seed, one colour";
    EXPECT_EQ(file_read_text(runs.history_path()), bytes);
}

TEST(RunPost, WeeklyRunsArePostedOnlyPastDifficultyThree) {
    Runs runs;
    GameCont& easy = runs.start(true);
    EXPECT_EQ(runs.net->gw.g().rng.seed(), 5151) << "the weekly seed";
    // The limit is checked from both sides: 3 is recorded but not posted, 4 is posted. Both counts
    // are added so that a weekly result sent to the daily hook would be noticed too.
    easy.hard = 3;
    runs.die(easy, 4);
    runs.settle();
    EXPECT_EQ(runs.posts("weekly") + runs.posts("daily"), 0u);
    const auto history = struct_secure_load(runs.w(), runs.history_path());
    ASSERT_TRUE(history) << "recorded all the same";
    EXPECT_EQ(value_number((*history)["weekly"]["5151"]["kills"]), 4);

    GameCont& hard = runs.start(true);
    hard.hard = 4;
    // The same seed again, against the 4 kills recorded by the easy run, which counted as a record
    // although it was not posted.
    runs.die(hard, 14);
    ASSERT_TRUE(runs.net->wait([&] { return runs.posts("weekly") >= 1; }));
    const auto body = value_parse(runs.server.requests_to("/hook/weekly")[0].body);
    ASSERT_TRUE(body);
    // 5 March 2024 falls in calendar week 10.
    EXPECT_EQ((*body)["username"], "Week #10 05.03.2024");
    // The gain of 10 over the seed's record, over one entry.
    EXPECT_EQ((*body)["embeds"][0]["footer"]["text"], "(v2527) Entry #1, player score: 14");
    EXPECT_EQ(runs.posts("daily"), 0u);
}

TEST(RunPost, NothingIsPostedWithoutAWebhookOrForAContinuedRun) {
    {
        Runs runs(std::string(kEmoji) + "[Network]\nDailyWebhook=\n");
        GameCont& gc = runs.start(false);
        runs.die(gc, 5);
        runs.settle();
        // Counts every request whatever its path, so a post sent to some other address on this
        // server would be caught as well.
        EXPECT_EQ(runs.server.all_requests().size(), 4u) << "the four start-up requests only";
        EXPECT_TRUE(file_exists(runs.history_path())) << "recorded all the same";
    }
    Runs runs;
    GameCont& gc = runs.start(false);
    // A continued run is treated more strictly than one without a webhook: it is neither posted
    // nor written to the history.
    runs.uc().continued_run = 1;
    runs.die(gc, 5);
    runs.settle();
    EXPECT_EQ(runs.posts("daily"), 0u);
    EXPECT_FALSE(file_exists(runs.history_path()));
}

// A webhook that refuses the post: the failure is logged, its address is not.
TEST(RunPost, AFailedPostLogsNoAddress) {
    LogLines log;
    Runs runs(std::string(kEmoji) + "[Network]\nDailyWebhook=http://127.0.0.1:1/hook/secret-token\n");
    GameCont& gc = runs.start(false);
    runs.die(gc, 5);
    // The failure has to be in the log before the lines are searched; otherwise the loop could
    // pass simply because nothing had been written yet.
    ASSERT_TRUE(runs.net->wait([&] { return log.has("http: request"); }));
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    }
}

TEST(RunPost, TitlesAndEmoji) {
    EXPECT_EQ(post_nickname("a&b?c#d@e"), "a_b_cde");
    EXPECT_EQ(post_nickname("line\nbreak\r"), "linebreak");
    // Fifteen characters, not bytes, and a long name is cut after cleaning.
    Runs runs(
        kEmoji,
        "\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416@@");
    World& w = runs.w();
    GameCont& gc = runs.start(false);
    // Skin 1 of character 2 selects the B picture, where skin 0 would select A. The gamepad option
    // replaces the keyboard sign in the title with the controller sign.
    gc.bskin = 1;
    gc.race = 2;
    runs.uc().opt_gamepad = 1;
    // The name has sixteen two-byte letters and two signs that are dropped. Fifteen letters must
    // remain; a limit of 15 bytes would stop in the middle of the eighth.
    const Value post = run_report_post(w, *find_local_player(w), gc, runs.uc(), 0, 0);
    EXPECT_EQ(post["embeds"][0]["title"],
              "<:CRYSTALB:112> "
              "\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416"
              ", Linux \U0001F3AE");
    EXPECT_EQ(post["embeds"][0]["footer"]["text"], "(no score improvement)");

    struct Case {
        std::string got, want;
    };
    // Crown numbers and emoji numbers differ in places: 2 and 3 are exchanged, and so are 10 and
    // 12. Characters 13 and 14 show the same picture for skin 1 as for skin 0 or its A form, and
    // an ultra without a picture gives an empty text instead of ::.
    const Case cases[] = {
        {crown_emoji(w, 2), ":Crown3:"},
        {crown_emoji(w, 3), ":Crown2:"},
        {crown_emoji(w, 10), ":Crown12:"},
        {crown_emoji(w, 12), ":Crown10:"},
        {crown_emoji(w, 1), "<:Crown1:301>"},
        {character_emoji(w, 13, 0), ":dog:"},
        {character_emoji(w, 13, 1), ":dog:"},
        {character_emoji(w, 14, 1), ":SKELETONA:"},
        {character_emoji(w, 1, 0), "<:FISHA:111>"},
        {ultra_emoji(w, 11, 3), ":meltdown:"},
        {ultra_emoji(w, 14, 2), ":redemption:"},
        {ultra_emoji(w, 13, 1), ""},
        {mutation_emoji(w, 29), ":heavy_heart:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(RunPost, PastebinPostSendsItsForm) {
    TestServer server;
    NetSetup setup;
    setup.configs = "PasteBase=" + server.url("/paste") + "\n";
    NetGame net(server, setup);
    // A result of 0 or more means a request was started; -1 means that none was.
    EXPECT_GE(pastebin_post(net.world(), "my run", "kills = 7 & more"), 0);
    ASSERT_TRUE(net.wait([&] { return !server.requests_to("/paste/api/api_post.php").empty(); }));
    const TestRequest r = server.requests_to("/paste/api/api_post.php")[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.headers.at("content-type"), "application/x-www-form-urlencoded");
    // The & and = inside the text are sent as %26 and %3D. Left as they are, they would end the
    // field early and start a new one. Spaces become %20, not a plus sign.
    EXPECT_EQ(r.body, "api_option=paste&api_paste_private=1&api_paste_name=my%20run&api_paste_expire_date=N"
                      "&api_paste_format=text&api_dev_key=&api_paste_code=kills%20%3D%207%20%26%20more");
    EXPECT_EQ(vk_request(), -1);
    EXPECT_EQ(wall_post(), -1);
    EXPECT_EQ(wall_get(), -1);

    TestServer none;
    // A second game whose setup names no PasteBase, so there is no address to post to.
    NetGame unset(none);
    EXPECT_EQ(pastebin_post(unset.world(), "my run", "text"), -1) << "no paste service set";
}

// Online features off: nothing connects from start-up through a run's end.
TEST(RunPost, OfflineRunsConnectToNothing) {
    TestServer server;
    NetSetup setup;
    setup.online = false;
    setup.sprites = true;
    // Built without Runs, whose constructor waits for data from the server that an offline game
    // never gets.
    NetGame net(server, setup);
    World& w = net.world();
    // The update information and the daily seed are filled in by hand, so that missing data cannot
    // be the reason why nothing is sent.
    net.uc().update_info = Value::object(); // as if it had come
    net.uc().daily_run = 1;
    net.uc().daily_seed = 4242;
    GameCont& gc = net.gw.start_run([&](GameCont&) { scrSpawnPlayer(w, 10016, 10016, 0, 1, 0)->is_me = 1; });
    ASSERT_TRUE(net.gw.finish_level());
    gc.kills = 3;
    find_local_player(w)->hp = 0;
    ASSERT_TRUE(net.wait([&] { return !w.exists<Player>(); }, 3000));
    net.idle(300);
    // Counts connections rather than requests, so even one that is opened and never used fails the
    // test.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(file_exists(net.dir.file("dailyruns.dat"))) << "the run is recorded";
}

} // namespace
} // namespace hvx::test

// The pack screen on a booted game: the installed list and its switch, the
// catalogue and the download against a real HTTP server on 127.0.0.1.
#include "flow/net_game.h"
#include "frontend/back_button.h"
#include "modding/pack_install.h"
#include "modding/pack_manager.h"
#include "modding/resource_packs.h"
#include "support/make_zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace hvx::test {
namespace {

namespace fs = std::filesystem;

// An indented search answer of `n` results named o/pFIRST.., out of `total`.
std::string search_answer(int first, int n, int total) {
    // Numbers ending in 9 get the owner "ohidden", in the full name and the login alike, so that
    // one hidden-owner entry removes them. Stars fall by one per result, which keeps the answer in
    // descending order: number 9 becomes ohidden/p9 with 91 stars.
    std::string items;
    for (int i = first; i < first + n; ++i) {
        const std::string name = "p" + std::to_string(i);
        items += std::string(items.empty() ? "" : ",\n") + "    {\n      \"name\": \"" + name +
                 "\",\n      \"description\": \"about " + name + "\",\n      \"full_name\": \"o" +
                 (i % 10 == 9 ? "hidden" : "") + "/" + name + "\",\n      \"html_url\": \"https://code.example/o/" +
                 name + "\",\n      \"stargazers_count\": " + std::to_string(100 - i) +
                 ",\n      \"owner\": {\"login\": \"o" + (i % 10 == 9 ? "hidden" : "") +
                 "\"},\n      \"updated_at\": \"2026-01-0" + std::to_string(i % 9 + 1) + "\"\n    }";
    }
    // `total` is independent of `n`: 30 items out of 60 tell the screen that a second remote page
    // exists.
    return "{\n  \"total_count\": " + std::to_string(total) + ",\n  \"items\": [\n" + items + "\n  ]\n}";
}

// The same server also answers the hidden-pack list and the metadata, so the prefix test keeps
// just the searches. The "?" in it demands a query.
std::vector<TestRequest> searches(const TestServer& server) {
    std::vector<TestRequest> out;
    for (const auto& r : server.all_requests())
        if (r.path.rfind("/api/search/repositories?", 0) == 0) out.push_back(r);
    return out;
}

// A net game whose search, metadata and archive addresses all point at one local server. `server`
// is declared before `net`, so it is destroyed after the game that talks to it.
struct Catalogue {
    TestServer server;
    std::unique_ptr<NetGame> net;
    // The default list hides one pack by full name, "o/p3", and one owner, "ohidden". With
    // `search` false the search address is left empty, which makes opening the catalogue fail.
    explicit Catalogue(const std::string& hidden = R"(["o/p3", "ohidden"])", bool search = true) {
        server.answer("/data/hvxm_resourcepack_extra.json", "{\"unlisted\": " + hidden + "}");
        NetSetup s;
        s.configs = "PackSearch=" + (search ? server.url("/api") : std::string()) + "\nPackRaw=" +
                    server.url("/raw") + "\nPackArchive=" + server.url("/zip") + "\n";
        net = std::make_unique<NetGame>(server, s);
        // -1 is the state after the hidden-pack list has been handled. Opening the screen sooner
        // would show the "not loaded yet" message instead of searching.
        EXPECT_TRUE(net->wait([&] { return net->uc().rp_bl_req == -1; }));
    }
    World& w() { return net->world(); }
    ResourcepackManager* open() { return open_resourcepack_screen(w(), true); }
    // Idle follows failure as well as success, so callers still have to check `error`.
    bool settle(ResourcepackManager* m) {
        return net->wait([&] { return m->loading == pack_screen::idle; });
    }
};

// Of 30 results 4 are hidden, which leaves 26 rows, while `count` keeps the server's 30. Metadata
// is then fetched per pack: p0 has a good file and p1 a broken one, which must not disturb the
// list.
TEST(PackCatalogue, HiddenResultsAreSkippedAndMetadataFillsRows) {
    Catalogue c;
    c.server.answer("/api/search/repositories", search_answer(0, 30, 30));
    c.server.answer("/raw/o/p0/master/meta.json",
                    R"({"name": "@qA name that is forty characters long!!", "descriptionShort": "two\nlines"})");
    c.server.answer("/raw/o/p1/master/meta.json", "not json");
    ResourcepackManager* m = c.open();
    ASSERT_TRUE(c.settle(m));
    EXPECT_EQ(m->error, "");
    EXPECT_EQ(m->items.size(), 26u); // p3 by name, p9, p19, p29 by owner
    EXPECT_EQ(m->unlisted, 4);
    EXPECT_EQ(m->count, 30);
    const auto asked = searches(c.server);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].path.find("q=hvxm%20resourcepack&per_page=30&page=1&sort=stars&order=desc"),
              std::string::npos);
    // The search settles before the metadata is in, hence a second wait. State 1 means the
    // metadata was read, and -2 that it could not be parsed.
    ASSERT_TRUE(c.net->wait([&] { return m->items[0].state == 1 && m->items[1].state == -2; }));
    EXPECT_EQ(m->items[0].name, "A name that is forty character"); // cut to 32, then "@q" removed
    EXPECT_EQ(m->items[0].descriptionShort, "two lines");
    EXPECT_EQ(m->items[0].stars, 100);
    EXPECT_EQ(m->items[0].owner, "o");
}

// The first answer gives 30 - 4 = 26 rows. The second hides p39, p49 and p59 and gives 27, so the
// full list has 53 rows, and the total shrinks from 60 to 60 - 7 = 53.
TEST(PackCatalogue, EveryRemotePageIsFetchedOnce) {
    Catalogue c;
    const std::string first = "/api/search/repositories?q=hvxm%20resourcepack&per_page=30&page=";
    // The routes include the whole query, so each remote page has its own answer and asking for
    // the wrong page cannot pass unnoticed.
    c.server.answer(first + "1&sort=stars&order=desc", search_answer(0, 30, 60)); // 4 hidden
    c.server.answer(first + "2&sort=stars&order=desc", search_answer(30, 30, 60)); // 3 more
    ResourcepackManager* m = c.open();
    ASSERT_TRUE(c.settle(m));
    ASSERT_EQ(m->items.size(), 26u);
    // Setting `page` starts nothing by itself. The three idle frames let the screen see the change
    // and begin a fetch; without them settle() could return at once on the old idle state.
    for (double page = 1; page <= 8; ++page) {
        m->page = page;
        c.net->idle(3);
        ASSERT_TRUE(c.settle(m));
    }
    // Pages already fetched are not asked for again, even though the loop visits eight screen
    // pages.
    EXPECT_EQ(searches(c.server).size(), 2u);
    std::set<std::string> keys;
    // insert() reports false for a key already in the set, so a row added twice fails here and
    // prints its key.
    for (const auto& it : m->items) EXPECT_TRUE(keys.insert(it.key).second) << it.key;
    EXPECT_EQ(m->items.size(), 53u);
    EXPECT_EQ(m->shown_total(), 53);
}

// Each server failure gets a fresh Catalogue, so no earlier answer or message can leak into the
// next case. The failures that need no request follow at the end.
TEST(PackCatalogue, FailuresShowTheirMessage) {
    struct Case {
        const char* what;
        TestRoute route;
        const char* error;
    };
    // The rate limit has its own message; an answer without "items", one that is not JSON and one
    // cut off midway share the general failure text.
    const Case cases[] = {
        {"rate limit", json_route(R"({"message": "API rate limit exceeded for 127.0.0.1."})", 403),
         "YOU'VE BEEN RATE LIMITED.\nTRY AGAIN LATER"},
        {"no items", json_route(R"({"total_count": 3})"), "FETCH FAILED!"},
        {"not json", json_route("<html>"), "FETCH FAILED!"},
        {"refused", make_route(TestRoute::Kind::cut_short, 200, "{", 1000), "FETCH FAILED!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Catalogue c;
        c.server.route("/api/search/repositories", k.route);
        ResourcepackManager* m = c.open();
        ASSERT_TRUE(c.settle(m));
        EXPECT_EQ(m->error, k.error);
    }
    // No search address, no online features, no hidden-pack list yet.
    Catalogue none("[]", false);
    // These three opens fail inside open(), so the error is read without settle(). The address
    // stays empty throughout, yet the next two cases show other messages: the online switch and
    // the hidden-pack list are checked before the address.
    EXPECT_EQ(none.open()->error, "FETCH FAILED!");
    none.net->uc().opt_online = 0;
    EXPECT_EQ(none.open()->error, "DISABLE OFFLINE MODE TO#BROWSE RESOURCEPACKS");
    none.net->uc().opt_online = 1;
    none.net->uc().rp_bl_req = 5;
    EXPECT_EQ(none.open()->error, "EXTRA INFO IS NOT LOADED YET,#TRY AGAIN LATER");
}

// Nothing is expected to listen on port 1, so the connection itself fails, before any HTTP answer.
TEST(PackCatalogue, ARefusedConnectionFails) {
    TestServer server;
    NetSetup s;
    s.configs = "PackSearch=http://127.0.0.1:1/\n";
    NetGame net(server, s);
    // This server has no hidden-pack list to give, so its finished state and an empty list are set
    // by hand. Otherwise the screen would stop at the "not loaded yet" message and never try to
    // connect.
    net.uc().rp_bl_req = -1;
    net.uc().rp_unlisted = Value::array();
    ResourcepackManager* m = open_resourcepack_screen(net.world(), true);
    ASSERT_TRUE(net.wait([&] { return m->loading == pack_screen::idle; }));
    EXPECT_EQ(m->error, "FETCH FAILED!");
}

// Builds the archive on disk and returns its raw bytes for the server to send. Its single top
// folder, down-master, becomes the name of the installed pack's folder. The sprite entry is plain
// text, enough for a test that never draws it.
std::string pack_zip(const fs::path& dir, const std::string& meta = R"({"name": "Down"})") {
    const std::string path = (dir / "pack.zip").string();
    make_zip(path, {{"down-master/", ""}, {"down-master/meta.json", meta},
                    {"down-master/usersprites/sprBanditIdle.png", "png"}});
    // Binary mode matters: newline translation on some platforms would corrupt the archive.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The catalogue opened on one loaded pack, its detail view showing.
struct Download : Catalogue {
    ResourcepackManager* m = nullptr;
    // The routes are set before open(), which starts the search. The metadata must have arrived
    // (state 1) before the detail view is chosen. `archive` decides how the download itself goes:
    // complete, without a length, or hanging.
    Download(TestRoute archive) {
        server.answer("/api/search/repositories", search_answer(0, 1, 1));
        server.answer("/raw/o/p0/master/meta.json", R"({"name": "Down"})");
        server.route("/zip/o/p0/archive/refs/heads/master.zip", archive);
        m = open();
        EXPECT_TRUE(settle(m));
        EXPECT_TRUE(net->wait([&] { return !m->items.empty() && m->items[0].state == 1; }));
        m->selected = "o/p0";
        m->mode = pack_screen::detail;
    }
    // The detail view's main button, placed from the right edge of the screen. The installed list
    // has its enable switch at the same spot.
    void press_download() { m->press_at(w().gui_w - 64, 48); }
};

// Runs the same archive with and without a content length, since progress can be a percentage only
// when the total is known.
TEST(PackCatalogue, DownloadInstallsWithProgress) {
    for (const bool length : {true, false}) {
        SCOPED_TRACE(length ? "with a length" : "without");
        TempDir tmp;
        const std::string bytes = pack_zip(tmp.path());
        LogLines logs;
        Download d(make_route(length ? TestRoute::Kind::answer : TestRoute::Kind::no_length, 200, bytes));
        d.press_download();
        // The press changes the state at once, before any frame runs. The back button disappears
        // for the duration, so the screen cannot be left by it mid-download, and it returns at the
        // end.
        EXPECT_EQ(d.m->loading, pack_screen::downloading);
        EXPECT_FALSE(d.w().exists<BackButton>());
        ASSERT_TRUE(d.settle(d.m));
        EXPECT_EQ(d.m->error, "INSTALLED SUCCESSFULLY!") << testing::PrintToString(logs.lines);
        // A progress report came before the end: a percentage, or kilobytes without a length.
        const std::string tail = length ? "%" : " KB";
        // Checked first because the sizes are unsigned: with an empty status the subtraction below
        // would wrap round and substr() would throw.
        ASSERT_GE(d.m->status.size(), tail.size()) << d.m->status;
        EXPECT_EQ(d.m->status.substr(d.m->status.size() - tail.size()), tail) << d.m->status;
        EXPECT_TRUE(d.w().exists<BackButton>());
        EXPECT_EQ(d.m->restart, 1);
        const std::string pack = d.net->dir.file("resourcepacks/down-master");
        EXPECT_TRUE(fs::exists(pack + "/meta.json"));
        // The install adds this file to the pack's own. It records which repository the pack came
        // from.
        const std::string gh = read_file(pack + "/githubdata.json");
        EXPECT_NE(gh.find("\"repo\":\"o/p0\""), std::string::npos) << gh;
        // The temporary download must not remain in the data folder after a successful install.
        EXPECT_FALSE(fs::exists(d.net->dir.file("_download")));
        // Closing reloads: the new pack is listed, downloaded.
        d.m->instance_destroy();
        // One frame is needed after the destroy before the pack list is read again.
        d.net->idle(1);
        ASSERT_EQ(pack_globals(d.w()).Resourcepacks.size(), 1u);
        EXPECT_FALSE(pack_globals(d.w()).Resourcepacks[0].local);
    }
}

// The server accepts the request and never finishes it. The wait limit is raised to 20000 so that
// the screen's own timeout comes first; the back button must return after a failure too.
TEST(PackCatalogue, AStalledDownloadTimesOut) {
    Download d(make_route(TestRoute::Kind::hang));
    d.press_download();
    ASSERT_TRUE(d.net->wait([&] { return d.m->loading == pack_screen::idle; }, 20000));
    EXPECT_EQ(d.m->error, "TIMED OUT.");
    EXPECT_TRUE(d.w().exists<BackButton>());
}

// Seven packs need two pages: the next button goes from 0 to 1, then wraps to 0, while the
// previous button stops at 0.
TEST(PackScreen, InstalledListPagesAndTheSwitch) {
    TestServer server;
    NetSetup s;
    NetGame net(server, s);
    for (int i = 0; i < 7; ++i)
        write_file(net.dir.file("resourcepacks/pack" + std::to_string(i) + "/meta.json"), "{}");
    // The data folder exists only once the game is built, so the packs are written after the boot
    // and must be loaded by hand.
    load_resourcepacks(net.uc());
    ResourcepackManager* m = open_resourcepack_screen(net.world(), false);
    ASSERT_EQ(m->items.size(), 7u);
    const double cx = net.world().gui_w / 2, h = net.world().gui_h;
    m->press_at(cx + 48, h - 16);
    EXPECT_EQ(m->page, 1);
    m->press_at(cx + 48, h - 16);
    EXPECT_EQ(m->page, 0);
    m->press_at(cx - 48, h - 12); // no page before the first
    EXPECT_EQ(m->page, 0);

    // The selection is by key and the item is checked by index; they agree because the list is
    // ordered pack0 to pack6.
    m->selected = "pack2";
    m->mode = pack_screen::detail;
    // The switch writes a disable.d marker into the pack's folder and updates the row at once. The
    // loaded pack list follows when the screen closes.
    m->press_at(net.world().gui_w - 64, 48);
    EXPECT_TRUE(fs::exists(net.dir.file("resourcepacks/pack2/disable.d")));
    EXPECT_EQ(m->items[2].state, 0);
    EXPECT_EQ(pack_globals(net.world()).Resourcepacks[2].active, 1); // until the screen closes
    // The back button: the detail view returns to the list, then the screen closes.
    m->back();
    EXPECT_EQ(m->mode, pack_screen::installed);
    m->back();
    // Closing takes effect over a frame, after which the reload has seen the marker and made the
    // pack inactive.
    net.idle(1);
    EXPECT_FALSE(net.world().exists<ResourcepackManager>());
    EXPECT_EQ(pack_globals(net.world()).Resourcepacks[2].active, 0);
}

// With zero items there is no next page to go to and none to wrap to, so the press must leave
// `page` at 0.
TEST(PackScreen, NoInstalledPacksShowsNoPages) {
    TestServer server;
    NetGame net(server);
    ResourcepackManager* m = open_resourcepack_screen(net.world(), false);
    EXPECT_TRUE(m->items.empty());
    EXPECT_EQ(m->shown_total(), 0);
    m->press_at(net.world().gui_w / 2 + 48, net.world().gui_h - 16);
    EXPECT_EQ(m->page, 0);
}

} // namespace
} // namespace hvx::test

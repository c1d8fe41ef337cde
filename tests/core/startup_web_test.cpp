// The web-request gate and the controller's start-time requests.
#include "core/web_gate.h"
#include "core/startup_harness.h"

#include <gtest/gtest.h>

using namespace hvx;
using test::GameWorld;
using test::TempDir;
using test::write_file;

namespace {
// Stands in for the host's sender: it keeps each request and answers with the running count, so
// the first request gets id 1 and the next 2. The hook captures this object's address, so a
// Recorder is declared before its GameWorld and outlives it.
struct Recorder {
    std::vector<HttpRequest> sent;
    void attach(GameWorld& gw) {
        gw.host.on_http = [this](const HttpRequest& r) {
            sent.push_back(r);
            return static_cast<double>(sent.size());
        };
    }
};
} // namespace

TEST(StartupWeb, OfflineSendsNothingAndEveryIdIsMinusOne) {
    TempDir dir;
    // An address is configured, so only the switched-off option can explain the silence.
    write_file(dir.file("configs.ini"), "[Options]\nOnlineFeatures=0\n[Network]\nDataBase=http://127.0.0.1:9/data\n");
    Recorder rec;
    GameWorld gw(dir.path().string());
    // The hook goes in before the start, or the requests made during boot would be missed.
    rec.attach(gw);
    gw.start();
    gw.frame();
    UberCont& uc = *gw.uc();
    EXPECT_EQ(uc.daily_request, -1);
    EXPECT_EQ(uc.weekly_request, -1);
    EXPECT_EQ(uc.update_request, -1);
    EXPECT_EQ(uc.rp_bl_req, -1);
    // Direct calls pass the same gate as the controller's own requests, whatever their method.
    EXPECT_EQ(scrHttpGet(gw.world, "http://127.0.0.1:9/x"), -1);
    EXPECT_EQ(scrHttpPost(gw.world, "http://127.0.0.1:9/x", "body"), -1);
    EXPECT_EQ(scrHttpRequest(gw.world, "http://127.0.0.1:9/x", "PUT", {{"a", "b"}}, ""), -1);
    EXPECT_TRUE(rec.sent.empty());
}

TEST(StartupWeb, NoAddressBehavesAsOffline) {
    TempDir dir;
    Recorder rec;
    // There is no configs.ini here, so the address is missing while the online features keep their
    // default.
    GameWorld gw(dir.path().string());
    rec.attach(gw);
    gw.start();
    gw.frame();
    EXPECT_EQ(gw.uc()->daily_request, -1);
    EXPECT_EQ(gw.uc()->rp_bl_req, -1);
    // An empty address is refused before it reaches the hook.
    EXPECT_EQ(scrHttpPost(gw.world, "", "result"), -1);
    EXPECT_TRUE(rec.sent.empty());
}

TEST(StartupWeb, OnlineRequestsGoThroughTheHook) {
    TempDir dir;
    write_file(dir.file("configs.ini"), "[Network]\nDataBase=http://127.0.0.1:9/data\n");
    Recorder rec;
    GameWorld gw(dir.path().string());
    rec.attach(gw);
    gw.start();
    gw.frame();
    std::vector<std::string> urls;
    for (const auto& r : rec.sent) {
        EXPECT_EQ(r.method, "GET");
        urls.push_back(r.url);
    }
    // The order matters as well as the names, because the recorder numbers requests as they
    // arrive: daily is 1 and the last one is 4.
    EXPECT_EQ(urls, (std::vector<std::string>{"http://127.0.0.1:9/data/dailydata.json",
                                              "http://127.0.0.1:9/data/weeklydata.json",
                                              "http://127.0.0.1:9/data/hvxmobile.json",
                                              "http://127.0.0.1:9/data/hvxm_resourcepack_extra.json"}));
    EXPECT_EQ(gw.uc()->daily_request, 1);
    EXPECT_EQ(gw.uc()->rp_bl_req, 4);
    // The address setting survives the rewrite of the file.
    EXPECT_EQ(parsed_ini(test::read_file(dir.file("configs.ini"))).get_text("Network", "DataBase"),
              "http://127.0.0.1:9/data");

    // Four requests went out during boot, so this one gets id 5.
    EXPECT_EQ(scrHttpRequest(gw.world, "http://127.0.0.1:9/p", "POST", {{"Content-Type", "text/plain"}}, "x"), 5);
    EXPECT_EQ(rec.sent.back().headers.at("Content-Type"), "text/plain");
    EXPECT_EQ(rec.sent.back().body, "x");

    // A host that cannot send: -1.
    gw.host.on_http = nullptr;
    EXPECT_EQ(scrHttpGet(gw.world, "http://127.0.0.1:9/x"), -1);
}

TEST(StartupWeb, UpdateCheckOnlyWithItsOption) {
    TempDir dir;
    // Only the update check is switched off. The address ends in a slash here, unlike in the other
    // tests.
    write_file(dir.file("configs.ini"), "[Options]\nUpdateChecker=0\n[Network]\nDataBase=http://127.0.0.1:9/\n");
    Recorder rec;
    GameWorld gw(dir.path().string());
    rec.attach(gw);
    gw.start();
    gw.frame();
    EXPECT_EQ(gw.uc()->update_request, -1);
    // Three of the usual four requests are left.
    EXPECT_EQ(rec.sent.size(), 3u);
}

#pragma once
// A booted game whose web requests go through the program's own services (a
// real HttpClient that reaches this machine only) to a server the test runs.
#include "app/app.h"
#include "core/startup_harness.h"
#include "engine/log.h"
#include "engine/os/services.h"
#include "flow/services_host.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace hvx::test {

// The program's host with the browser left out: addresses opened are kept,
// and so are the questions asked (they still open as dialogs).
class LoopbackHost : public ServicesHost {
  public:
    using ServicesHost::ServicesHost;
    std::vector<std::string> opened, questions;
    bool open_url(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    double show_question(const std::string& text) override {
        questions.push_back(text);
        return ServicesHost::show_question(text);
    }
};

// Every line logged while it lives, at every level.
class LogLines {
  public:
    LogLines() {
        token_ = add_log_sink([this](LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogLines() { remove_log_sink(token_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    bool has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int token_ = 0;
};

struct NetSetup {
    bool online = true;                          // OnlineFeatures
    std::string save = R"({"game_tutorial":0})"; // Halvorax.sav
    std::string configs;                         // more lines for configs.ini (after [Network])
    long timeout_ms = 3000;                      // the remote data's time limit
    bool sprites = false;                        // the shipped sprite manifest
    std::function<void(Game&)> tune;
};

class NetGame {
  public:
    NetGame(TestServer& server, NetSetup setup = {})
        : server(server), services(options(dir)), host(services),
          gw(dir.path().string(), tuned(setup), std::nullopt, &host) {
        services.http.set_online(true);
        services.http.set_loopback_only(true);
        attach_services(gw.world, services);
        write_file(dir.file("Halvorax.sav"), setup.save);
        write_file(dir.file("configs.ini"),
                   "[Options]\nOnlineFeatures=" + std::string(setup.online ? "1" : "0") +
                       "\n[Network]\nDataBase=" + server.url("/data") + "\nDailyWebhook=" +
                       server.url("/hook/daily") + "\nWeeklyWebhook=" + server.url("/hook/weekly") +
                       "\nDownloadPage=" + server.url("/download") + "\n" + setup.configs);
        if (setup.sprites) gw.use_shipped_sprites();
        gw.start();
        gw.frame();
    }

    // Steps frames until the condition holds; false after `ms` of waiting.
    template <class F> bool wait(F&& cond, int ms = 8000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end) return false;
            gw.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames with a pause between them, so late answers could still come.
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            gw.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::size_t asked(const std::string& file) const { return server.requests_to("/data/" + file).size(); }

    UberCont& uc() { return *gw.uc(); }
    World& world() { return gw.world; }

    TestServer& server;
    TempDir dir;
    Services services;
    LoopbackHost host;
    GameWorld gw;

  private:
    static LaunchOptions options(const TempDir& d) {
        LaunchOptions o;
        o.headless = true;
        o.data_dir = d.path().string();
        return o;
    }
    static std::function<void(Game&)> tuned(const NetSetup& s) {
        return [timeout = s.timeout_ms, tune = s.tune](Game& g) {
            g.remote.data_timeout_ms = timeout;
            g.platform.fixed_day = 5, g.platform.fixed_month = 3, g.platform.fixed_year = 2024;
            if (tune) tune(g);
        };
    }
};

} // namespace hvx::test

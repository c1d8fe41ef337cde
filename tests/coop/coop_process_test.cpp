// Two real game programs side by side on this machine: one hosts, one
// joins, both play the first level from scripts, paced at 30 frames a
// second. Every datagram goes to 127.0.0.1.
#include "coop/coop_fixture.h"
#include "engine/data/files.h"
#include "engine/value.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <regex>
#include <thread>

namespace hvx::test {
namespace {

// The host's start button, then FISH pressed twice (select, then start).
constexpr const char* kHostStart = R"(4 mouse move 160 192
90 mouse down left
91 mouse up left
130 mouse move 36 216
131 mouse down left
132 mouse up left
150 mouse down left
151 mouse up left
)";
std::string host_script(const char* then) {
    return std::string(kHostStart) + then;
}
// Then a walk right.
constexpr const char* kHostWalk = R"(210 key down D
225 key up D
)";
// FISH pressed once, then a walk down while firing.
constexpr const char* kClientScript = R"(4 mouse move 36 216
125 mouse down left
126 mouse up left
205 mouse move 200 160
210 key down S
211 mouse down left
225 key up S
226 mouse up left
)";

// After the start, in the level the host leaves the pause the
// client's press brought (a press while paused is CONTINUE), then clears the
// level from its console: every enemy gone, one maggot beside the players
// shot, and its corpse opens the exit, which pulls both players in; on the
// way it takes enough rads for a level.
constexpr const char* kExitHost = R"(%PAUSE%
300 mouse move 190 120
300 key down BACKQUOTE
301 key up BACKQUOTE
302 text "killall"
303 key down ENTER
304 key up ENTER
305 text "rads 100"
306 key down ENTER
307 key up ENTER
308 text "spawn maggot"
309 key down ENTER
310 key up ENTER
311 key down BACKQUOTE
312 key up BACKQUOTE
320 mouse down left
321 mouse up left
330 mouse down left
331 mouse up left
340 mouse down left
341 mouse up left
350 mouse down left
351 mouse up left
)";
// CRYSTAL, then (where asked) a pause the client never leaves itself, the
// same rads as the host's (whichever portal closes first, its rads hold), and
// in 1-2 the second offer of the level-up screen they brought.
constexpr const char* kExitClientScript = R"(4 mouse move 56 216
125 mouse down left
126 mouse up left
%PAUSE%
300 key down BACKQUOTE
301 key up BACKQUOTE
305 text "rads 100"
306 key down ENTER
307 key up ENTER
311 key down BACKQUOTE
312 key up BACKQUOTE
630 mouse move 144 220
640 mouse down left
641 mouse up left
660 mouse down left
661 mouse up left
)";
constexpr const char* kConsoleOn = "[Options]\nConsole=1\n";

std::string with_pause(std::string s, const char* pause) {
    s.replace(s.find("%PAUSE%"), 7, pause);
    return s;
}

struct Program {
    TempDir dir;
    std::string args;
    std::future<RunResult> run;

    Program(const std::string& coop, int port, int seed, const char* script, long frames,
            const char* configs = nullptr) {
        write_file((dir.path() / "Halvorax.sav").string(), R"({"game_tutorial":0})");
        if (configs) write_file((dir.path() / "configs.ini").string(), configs);
        std::string in;
        if (script) {
            write_file((dir.path() / "in.txt").string(), script);
            in = " --input " + quote((dir.path() / "in.txt").string());
        }
        args = "--headless --realtime --frames " + std::to_string(frames) + " --seed " +
               std::to_string(seed) + " --data-dir " + quote(dir.path().string()) + " --coop-port " +
               std::to_string(port) + " --coop " + coop + in + " --dump-world " + quote(dump_file());
    }
    std::string dump_file() const { return (dir.path() / "w.json").string(); }
    void start() {
        run = std::async(std::launch::async, [a = args] { return run_game_process(a); });
    }
    RunResult finish() { return run.get(); }
    Value dump() const {
        auto text = file_read_text(dump_file());
        auto v = text ? value_parse(*text) : std::nullopt;
        return v ? *v : Value();
    }
};

// The last line's "coop slot S players N/4 errors E".
struct Summary {
    int slot = -9, players = 0, errors = -1;
};
Summary summary_of(const std::string& out) {
    static const std::regex re(R"(coop slot (-?\d+) players (\d)/4 errors (\d+))");
    Summary s;
    std::smatch m;
    if (std::regex_search(out, m, re)) s = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
    return s;
}

// The host first, the client a moment later, and both to their ends.
std::pair<RunResult, RunResult> play(Program& host, Program& client) {
    host.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.start();
    std::pair<RunResult, RunResult> out{host.finish(), client.finish()};
    EXPECT_EQ(out.first.exit_code, 0) << out.first.output;
    EXPECT_EQ(out.second.exit_code, 0) << out.second.output;
    return out;
}

std::vector<const Value*> of_type(const Value& dump, const std::string& type) {
    std::vector<const Value*> out;
    if (!dump.is_object() || !dump.contains("instances")) return out;
    for (const Value& i : dump["instances"])
        if (i["type"].get<std::string>() == type) out.push_back(&i);
    return out;
}
double field(const Value& inst, const char* name) {
    return inst["fields"][name].get<double>();
}

struct Place {
    double x = 0, y = 0;
};
std::map<int, Place> players(const Value& dump) {
    std::map<int, Place> out;
    for (const Value* p : of_type(dump, "Player"))
        out[static_cast<int>(field(*p, "index"))] = {(*p)["x"].get<double>(), (*p)["y"].get<double>()};
    return out;
}

// Both programs in the level with both players, each where its owner's
// script walked it, and one kill count.
void expect_one_game(const Value& host, const Value& client) {
    const auto hp = players(host), cp = players(client);
    ASSERT_EQ(hp.size(), 2u) << "host";
    ASSERT_EQ(cp.size(), 2u) << "client";
    // Walls stand where the level's seed puts them: a walk may end early.
    auto moved = [](const Place& p) { return std::hypot(p.x - 10016, p.y - 10016); };
    EXPECT_GT(moved(hp.at(0)), 4) << "the host's walk";
    EXPECT_GT(moved(cp.at(1)), 4) << "the client's walk";
    // The programs end a few frames apart, and a shot may still push a player.
    for (int i : {0, 1}) {
        EXPECT_NEAR(hp.at(i).x, cp.at(i).x, 8) << "player " << i;
        EXPECT_NEAR(hp.at(i).y, cp.at(i).y, 8) << "player " << i;
    }
    const auto hg = of_type(host, "GameCont"), cg = of_type(client, "GameCont");
    ASSERT_EQ(hg.size(), 1u);
    ASSERT_EQ(cg.size(), 1u);
    EXPECT_EQ(field(*hg[0], "area"), 1);
    EXPECT_EQ(field(*cg[0], "area"), 1);
    EXPECT_EQ(field(*hg[0], "kills"), field(*cg[0], "kills"));
    EXPECT_EQ(of_type(host, "Bandit").size(), of_type(client, "Bandit").size());
}

const Value* only(const Value& dump, const char* type) {
    const auto all = of_type(dump, type);
    return all.size() == 1 ? all[0] : nullptr;
}

// Both programs left 1-1 by its exit into 1-2, each once (one room end and
// one step of difficulty past the first level), with the client's CRYSTAL
// and the host's FISH, the client's level-up pick in both runs, and neither
// left paused.
void expect_one_level_change(const Value& host, const Value& client) {
    for (const auto& [name, dump] : {std::pair{"host", &host}, {"client", &client}}) {
        SCOPED_TRACE(name);
        const Value* gc = only(*dump, "GameCont");
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(field(*gc, "area"), 1);
        EXPECT_EQ(field(*gc, "subarea"), 2);
        EXPECT_EQ(field(*gc, "waypoints"), 2) << "one level change";
        EXPECT_EQ(field(*gc, "hard"), 2);
        EXPECT_EQ(field(*gc, "level"), 2);
        EXPECT_EQ(field(*gc, "skillpoints"), 0);
        EXPECT_EQ((*gc)["fields"]["skills"].size(), 1u) << value_dump((*gc)["fields"]["skills"]);
        std::map<int, double> race;
        for (const Value* p : of_type(*dump, "Player"))
            race[static_cast<int>(field(*p, "index"))] = field(*p, "race");
        EXPECT_EQ(race, (std::map<int, double>{{0, 1}, {1, 2}})) << "FISH and CRYSTAL";
        const Value* uc = only(*dump, "UberCont");
        ASSERT_NE(uc, nullptr);
        EXPECT_EQ(field(*uc, "paused"), 0);
        EXPECT_TRUE(of_type(*dump, "PauseButton").empty());
    }
    EXPECT_EQ(value_dump((*only(host, "GameCont"))["fields"]["skills"]),
              value_dump((*only(client, "GameCont"))["fields"]["skills"]));
    // Kills are not compared: the console's maggot lived on the host only,
    // so the client counts it only when the host's level change came first.
    EXPECT_EQ(of_type(host, "Bandit").size(), of_type(client, "Bandit").size()) << "one level 1-2";
}

TEST(CoopPrograms, BothLeaveByTheExitAndPlayOn) {
    const int port = free_coop_port();
    ASSERT_NE(port, 0);
    // The client pauses at 240; its press pauses the host as well, so the
    // host's press at 270 is CONTINUE, and its Unpause frees the client.
    const std::string hs = with_pause(host_script(kExitHost), "270 key down ESCAPE\n271 key up ESCAPE");
    const std::string cs = with_pause(kExitClientScript, "240 key down ESCAPE\n241 key up ESCAPE");
    Program host("host", port, 5, hs.c_str(), 720, kConsoleOn),
        client("join localhost", port, 6, cs.c_str(), 720, kConsoleOn);
    const auto [h, c] = play(host, client);
    ASSERT_TRUE(h.exit_code == 0 && c.exit_code == 0);
    EXPECT_EQ(summary_of(h.output).errors, 0) << h.output;
    EXPECT_EQ(summary_of(c.output).errors, 0) << c.output;
    expect_one_level_change(host.dump(), client.dump());
}

TEST(CoopPrograms, HostAndJoinPlayTheFirstLevel) {
    const int port = free_coop_port();
    ASSERT_NE(port, 0);
    Program host("host", port, 5, host_script(kHostWalk).c_str(), 280),
        client("join localhost", port, 6, kClientScript, 280);
    host.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.start();

    // A stranger on this machine knocks at the game port now and then.
    UdpSocket stranger;
    ASSERT_TRUE(stranger.open(0));
    const std::vector<std::uint8_t> ping = {2, '1', '2', 0};
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stranger.send_to("127.0.0.1", port, ping);
    }

    const RunResult h = host.finish(), c = client.finish();
    ASSERT_EQ(h.exit_code, 0) << h.output;
    ASSERT_EQ(c.exit_code, 0) << c.output;
    const Summary hs = summary_of(h.output), cs = summary_of(c.output);
    EXPECT_EQ(hs.slot, 0);
    EXPECT_EQ(hs.players, 2) << "the stranger never joins";
    EXPECT_EQ(cs.slot, 1);
    EXPECT_EQ(cs.errors, 0) << c.output;
    const std::string refusal =
        "CoopController exception: a datagram from 127.0.0.1:" + std::to_string(stranger.port()) +
        ", which has not joined";
    std::size_t refusals = 0;
    for (auto at = h.output.find(refusal); at != std::string::npos; at = h.output.find(refusal, at + 1))
        ++refusals;
    EXPECT_GE(refusals, 1u) << h.output;
    EXPECT_EQ(hs.errors, static_cast<int>(refusals)) << "one error for each refusal, no other";
    expect_one_game(host.dump(), client.dump());
}

// Between the client and the host: every datagram twice, each pair sent in
// swapped order, and every fourth of the kinds that repeat each frame lost.
class MessyRelay {
  public:
    MessyRelay(int listen_port, int host_port) : host_port_(host_port) {
        ok_ = socket_.open(listen_port);
        if (ok_) thread_ = std::thread([this] { run(); });
    }
    ~MessyRelay() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool ok() const { return ok_; }
    std::atomic<int> doubled{0}, swapped{0}, lost{0};

  private:
    struct Held {
        Datagram d;
        std::chrono::steady_clock::time_point at;
    };
    void run() {
        std::optional<Held> held;
        std::vector<Datagram> in;
        while (!stop_) {
            in.clear();
            socket_.receive(in, 0);
            for (Datagram& d : in) {
                const bool from_host = d.port == host_port_;
                if (!from_host) client_port_ = d.port;
                if (!d.data.empty() && repeating(d.data[0]) && ++repeats_ % 4 == 0) {
                    ++lost;
                    continue;
                }
                if (held) {
                    pass(d);
                    pass(held->d);
                    ++swapped;
                    held.reset();
                } else {
                    held = Held{std::move(d), std::chrono::steady_clock::now()};
                }
            }
            if (held && std::chrono::steady_clock::now() - held->at > std::chrono::milliseconds(40)) {
                pass(held->d);
                held.reset();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static bool repeating(std::uint8_t kind) { return kind == 3 || kind == 12 || kind == 13 || kind == 16; }
    void pass(const Datagram& d) {
        const int to = d.port == host_port_ ? client_port_ : host_port_;
        if (!to) return;
        for (int i = 0; i < 2; ++i)
            socket_.send_to("127.0.0.1", to, d.data);
        ++doubled;
    }

    UdpSocket socket_;
    int host_port_;
    int client_port_ = 0;
    int repeats_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port pair for the relay that keeps clear of the host's pair.
int free_relay_port(int host_port) {
    for (int tries = 0; tries < 10; ++tries) {
        const int p = free_coop_port();
        if (p != 0 && p != host_port && p != host_port + 1 && p + 1 != host_port) return p;
    }
    return 0;
}

// The host on its own port pair, the relay on another in front of it.
struct Relayed {
    int host_port = free_coop_port();
    int relay_port = free_relay_port(host_port);
    MessyRelay relay{relay_port, host_port};
    bool ok() const { return host_port != 0 && relay_port != 0 && relay.ok(); }
};

TEST(CoopPrograms, ThroughARelayThatDoublesReordersAndLoses) {
    Relayed r;
    ASSERT_TRUE(r.ok());
    // The client's game port is the relay's: it knows the host only through it.
    Program host("host", r.host_port, 5, host_script(kHostWalk).c_str(), 280),
        client("join 127.0.0.1", r.relay_port, 6, kClientScript, 280);
    const auto [h, c] = play(host, client);
    ASSERT_TRUE(h.exit_code == 0 && c.exit_code == 0);
    EXPECT_GT(r.relay.swapped, 10);
    EXPECT_GT(r.relay.lost, 10);
    EXPECT_EQ(summary_of(h.output).players, 2) << h.output;
    EXPECT_EQ(summary_of(c.output).slot, 1) << c.output;
    expect_one_game(host.dump(), client.dump());
}

// Every one-off message of the level's end comes twice, some out of order.
TEST(CoopPrograms, ThroughTheRelayBothLeaveByTheExitOnce) {
    Relayed r;
    ASSERT_TRUE(r.ok());
    // No pause here: a press travels in one input message, which the relay may lose.
    const std::string hs = with_pause(host_script(kExitHost), ""), cs = with_pause(kExitClientScript, "");
    Program host("host", r.host_port, 5, hs.c_str(), 720, kConsoleOn),
        client("join 127.0.0.1", r.relay_port, 6, cs.c_str(), 720, kConsoleOn);
    const auto [h, c] = play(host, client);
    ASSERT_TRUE(h.exit_code == 0 && c.exit_code == 0);
    EXPECT_GT(r.relay.swapped, 10);
    EXPECT_GT(r.relay.lost, 10);
    expect_one_level_change(host.dump(), client.dump());
}

TEST(CoopPrograms, AClientThatStopsIsDroppedAfterFifteenSeconds) {
    const int port = free_coop_port();
    ASSERT_NE(port, 0);
    // The client is gone after two seconds; the host waits out the limit.
    Program host("host", port, 5, nullptr, 30 * 19), client("join localhost", port, 6, nullptr, 60);
    host.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.start();
    const RunResult c = client.finish();
    ASSERT_EQ(c.exit_code, 0) << c.output;
    EXPECT_EQ(summary_of(c.output).slot, 1) << "it had joined";
    const RunResult h = host.finish();
    ASSERT_EQ(h.exit_code, 0) << h.output;
    EXPECT_EQ(summary_of(h.output).players, 1) << h.output;
}

} // namespace
} // namespace hvx::test

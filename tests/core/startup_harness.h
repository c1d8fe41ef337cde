#pragma once
// A real game world in a fresh temporary data folder, for start-up tests.
#include "support/build_paths.h"
#include "core/game.h"
#include "flow/game_setup.h"
#include "core/uber_cont.h"
#include "engine/data/ini.h"
#include "engine/log.h"
#include "engine/world.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/level_dump.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace hvx {
// configs.ini as the game reads it.
inline IniFile parsed_ini(const std::string& text) {
    IniFile ini;
    ini.parse(text);
    return ini;
}
} // namespace hvx

namespace hvx::test {


inline void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The program's outside world as tests see it: web requests go to
// `on_http` (none sent by default), messages are kept.
class TestHost : public OfflineHost {
public:
    std::function<double(const HttpRequest&)> on_http;
    std::vector<std::string> shown;
    bool online = false; // whether the device reports a network connection
    std::vector<std::string> opened; // addresses sent to the browser
    double http_request(const HttpRequest& r) override { return on_http ? on_http(r) : -1; }
    void show_message(const std::string& text) override { shown.push_back(text); }
    // Dialogs asked: their ids count from 1; a test answers one by handing
    // a DialogEvent with that id to World::dispatch_dialog.
    struct Asked {
        double id;
        std::string text, default_text;
        bool input;
    };
    std::vector<Asked> asked;
    bool volume_control = false;
    double show_question(const std::string& text) override {
        asked.push_back({static_cast<double>(asked.size() + 1), text, "", false});
        return asked.back().id;
    }
    double get_string(const std::string& caption, const std::string& default_text) override {
        asked.push_back({static_cast<double>(asked.size() + 1), caption, default_text, true});
        return asked.back().id;
    }
    std::vector<bool> volume_calls; // every call, in order
    void set_volume_control(bool on) override {
        volume_control = on;
        volume_calls.push_back(on);
    }
    bool keyboard = false; // the on-screen keyboard
    void show_keyboard(bool on) override { keyboard = on; }
    // The display resets asked for: (antialiasing, vertical sync).
    std::vector<std::pair<int, bool>> display_resets;
    void reset_display(int antialias, bool vsync) override { display_resets.emplace_back(antialias, vsync); }
    bool network_available() override { return online; }
    // Datagrams handed over, none of them sent.
    struct SentDatagram {
        std::string address;
        int port;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<SentDatagram> datagrams;
    bool udp_send(int, const std::string& address, int port, std::span<const std::uint8_t> bytes) override {
        datagrams.push_back({address, port, {bytes.begin(), bytes.end()}});
        return false;
    }
    bool open_url(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// The game as the program sets it up, not yet started. `tune` adjusts the
// game state before the first room (and after every program restart).
class GameWorld {
public:
    // `seed` is the command line's --seed. `outer` (when given) stands in
    // for the test host; it must outlive the world.
    explicit GameWorld(const std::string& data_dir, std::function<void(Game&)> tune = nullptr,
                       std::optional<std::uint32_t> seed = std::nullopt, Host* outer = nullptr) {
        set_log_to_stderr(false);
        LaunchOptions opts;
        opts.headless = true;
        opts.data_dir = data_dir;
        opts.seed = seed;
        world.rand.set_seed(seed.value_or(12345));
        setup_game(world, opts, outer ? *outer : host);
        auto make = world.make_globals;
        auto adjust = [tune](Game& g) {
            g.platform.system_language = "en";
            if (tune) tune(g);
        };
        world.make_globals = [make, adjust] {
            auto g = make();
            adjust(static_cast<Game&>(*g));
            return g;
        };
        adjust(game(world));
    }
    ~GameWorld() { set_log_to_stderr(true); }

    void start() { world.start(0); }
    // The shipped sprite manifest, so instances get their sprites and masks
    // (and pointer presses find them). Before start().
    void use_shipped_sprites() {
        sprites.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        world.sprites = &sprites;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        world.input.begin_frame();
        world.step_frame();
    }
    // Steps until the condition holds; the frames it took, or -1.
    template <class F> int until(F&& cond, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return i;
            frame();
        }
        return cond() ? limit : -1;
    }
    // One frame with input events applied first.
    void frame_with(const std::function<void(InputState&)>& events) {
        world.input.begin_frame();
        events(world.input);
        world.step_frame();
    }
    // A left click at an overlay position: press on one frame, release on the next.
    void click(double x, double y) {
        frame_with([&](InputState& in) {
            in.mouse_move(x, y);
            in.mouse_down(mb::left);
        });
        frame_with([](InputState& in) { in.mouse_up(mb::left); });
    }
    bool has_message(const std::string& text) {
        for (const auto& m : g().messages)
            if (m == text) return true;
        return false;
    }
    Game& g() { return game(world); }
    UberCont* uc() { return uber(world); }

    // Starts a run as the character select will once it exists: the run
    // record is made (its creation seeds the run from every seed source),
    // the runtime's random source takes the run seed, and the room restarts,
    // so the dispatcher starts the first level. No player is spawned yet.
    // `prepare` may set the run record first (its room end moves it on:
    // area 1 sub-level 3 leads to 2-1).
    GameCont& start_run(const std::function<void(GameCont&)>& prepare = nullptr) {
        GameCont* gc = world.create<GameCont>(0, 0);
        if (prepare) prepare(*gc);
        g().is_server = 1; // single play, as the run-mode press makes it
        world.rand.set_seed(static_cast<std::uint32_t>(g().rng.seed()));
        world.room_restart();
        frame();
        return *gc;
    }
    // Steps until the level generator is done; false when it never was.
    bool finish_level() {
        return until([&] { return !world.exists<GenCont>(); }, kMaxGenerationFrames) >= 0;
    }

    TestHost host;       // before the world: it must outlive it
    SpriteTable sprites; // the same
    World world;
};

} // namespace hvx::test

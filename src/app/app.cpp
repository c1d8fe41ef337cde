#include "app/app.h"

#include "core/game_setup.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "run/level_dump.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace hvx {

namespace {
bool parse_long(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

bool parse_command_line(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    out.args = args;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            dst = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !parse_long(v, n) || n < 0) {
                if (error.empty()) error = "--frames needs a whole number >= 0";
                return false;
            }
            out.frames = static_cast<long>(n);
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v) || !parse_long(v, n) || n < 0 || n > 4294967295LL) {
                if (error.empty()) error = "--seed needs a whole number from 0 to 4294967295";
                return false;
            }
            out.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--input") {
            if (!value(out.input_file)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.data_dir)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--wav") {
            if (!value(out.wav)) return false;
        } else if (a == "--assets") {
            if (!value(out.assets_dir)) return false;
        } else {
            // Later options (the level dump, game switches) are read by the game from args.
            continue;
        }
    }
    return true;
}

int run_game(const LaunchOptions& opts) {
    if (auto code = run_level_dump(opts.args, find_assets_dir(opts))) return *code;
    std::vector<ScriptEvent> script;
    if (!opts.input_file.empty()) {
        std::ifstream in(opts.input_file, std::ios::binary);
        if (!in) {
            log_error("cannot read input script " + opts.input_file);
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        auto parsed = parse_input_script(ss.str(), &err);
        if (!parsed) {
            log_error(opts.input_file + ": " + err);
            return 2;
        }
        script = std::move(*parsed);
    }

    SpriteTable sprites;
    const std::string assets = find_assets_dir(opts);
    sprites.load_manifest(assets + "/sprites.txt");

    World world(&sprites);
    if (opts.seed) world.rand.set_seed(*opts.seed);
    else world.rand.randomise();
    setup_game(world, opts);
    world.start(0);

    if (!opts.headless) log_info("no window support in this build yet: running headless");
    const long frames = opts.frames >= 0 ? opts.frames : 300;
    std::size_t next = 0;
    for (long f = 0; f < frames; ++f) {
        world.input.begin_frame();
        while (next < script.size() && script[next].frame <= f) apply_script_event(world.input, script[next++]);
        world.step_frame();
        if (game_wants_exit(world)) break;
    }
    return 0;
}

} // namespace hvx

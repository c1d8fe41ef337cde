/*
 * Turns the command line into launch options and then plays the game by them, in a desktop window
 * or headless. One option table feeds the parser, the help and the refusals, and rules that join
 * several options are checked once all arguments are read. The run builds its parts so that
 * whatever the world points at is made before it and outlives it. Both drivers are given the same
 * hooks, which start runs, feed the robot, move the sound on and save pictures. After the loop the
 * game is ended and the files asked for are written, a failure showing in the exit code.
 */
#include "app/app.h"

#include <filesystem>

#include "app/bot.h"
#include "app/coverage.h"
#include "app/desktop.h"
#include "app/dialog_painter.h"
#include "app/start_coop.h"
#include "app/start_run.h"
#include "coop/coop_globals.h"
#include "core/areas.h"
#include "engine/audio/audio.h"
#include "engine/data/files.h"
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "engine/os/services.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/game_setup.h"
#include "flow/services_host.h"
#include "run/level_dump.h"
#include "run/world_dump.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <thread>

namespace hvx {

namespace {
// The game's window requests, served by the desktop window.
class DesktopWindowControl final : public WindowControl {
public:
    explicit DesktopWindowControl(Window& w) : w_(w) {}
    void set_caption(std::string_view c) override { w_.set_caption(c); }
    std::string caption() const override { return w_.caption(); }
    void set_size(int w, int h) override { w_.set_size(w, h); }
    int width() const override { return size().first; }
    int height() const override { return size().second; }
    void set_position(int x, int y) override { w_.set_position(x, y); }
    int x() const override { return place().first; }
    int y() const override { return place().second; }
    void set_fullscreen(bool on) override { w_.set_fullscreen(on); }
    bool fullscreen() const override { return w_.fullscreen(); }
    // A window that is fully visible but lacks the input focus counts as in the background too,
    // not just a minimised or hidden one.
    bool in_background() const override {
        const Uint32 f = SDL_GetWindowFlags(w_.sdl_window());
        return (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) || !(f & SDL_WINDOW_INPUT_FOCUS);
    }
    // Text input is what brings up a touch device's keyboard. Where there
    // is no on-screen one, it stays on: the real keys must keep typing.
    void set_keyboard_shown(bool on) override {
        if (on) SDL_StartTextInput();
        else if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    }
    // With an on-screen keyboard this asks whether it is up for this window. Without one it can
    // only tell whether text input is on, and that stays on after set_keyboard_shown(false), which
    // then does nothing.
    bool keyboard_shown() const override {
        return SDL_HasScreenKeyboardSupport() ? SDL_IsScreenKeyboardShown(w_.sdl_window()) == SDL_TRUE
                                              : SDL_IsTextInputActive() == SDL_TRUE;
    }
    // Frames are scaled without smoothing, so there is no antialiasing to set.
    void reset_display(int, bool vsync) override {
        // The window is touched only when the setting really changes; a repeated reset with the
        // same vsync does nothing.
        if (vsync != w_.vsync()) w_.set_vsync(vsync);
    }

private:
    // Nothing is cached: width() and height() each ask the window again and keep one half of the
    // answer.
    std::pair<int, int> size() const {
        std::pair<int, int> p;
        w_.size(p.first, p.second);
        return p;
    }
    std::pair<int, int> place() const {
        std::pair<int, int> p;
        w_.position(p.first, p.second);
        return p;
    }
    // Not owned. The window must outlive this object, which run_game keeps only for the length of
    // the desktop loop.
    Window& w_;
};

// The whole string must be one decimal number: "", " 5", "+5" and "12x" fail, and so does a value
// too large for long long. "-5" parses and is left to the range check. After a failure out may
// still have changed, as "12x" stores 12, so read it only on true.
bool parse_long(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Every option once: the parser, the help and the refusals all read this.
// FrameFile: a whole number (the range) and then a text.
enum class Arg { None, Text, Whole, FrameFile };
struct Option {
    const char* name;
    Arg arg;
    const char* shown; // the value as the help shows it
    // FrameFile uses the range and the need text as well, for its frame number.
    long long lo, hi;  // Arg::Whole: the accepted range
    const char* need;  // Arg::Whole: what the refusal says it needs
    const char* help;
    // False refuses a value the range alone lets through.
    bool (*set)(LaunchOptions&, const std::string& text, long long n);
};

// The largest 32-bit unsigned value, so the cast in the --seed setter loses nothing.
constexpr long long kSeedMax = 4294967295LL;
// 2^40 frames, far enough below the limit of a 64-bit long that f + 1 in run_game cannot overflow.
constexpr long long kFramesMax = 1LL << 40;

// A flag's setter returns the true it has just assigned, so it never refuses. Most text setters
// store the value and then test it, so an empty argument is refused although the field has already
// been written.
const Option kOptions[] = {
    {"--help", Arg::None, "", 0, 0, "", "print these options and end",
     [](LaunchOptions& o, const std::string&, long long) { return o.help = true; }},
    {"--headless", Arg::None, "", 0, 0, "", "run with no window and no audio device",
     [](LaunchOptions& o, const std::string&, long long) { return o.headless = true; }},
    {"--frames", Arg::Whole, "N", 0, kFramesMax, "a whole number >= 0",
     "frames to run (headless: 300 when not given)",
     [](LaunchOptions& o, const std::string&, long long n) {
         o.frames = static_cast<long>(n);
         return true;
     }},
    {"--seed", Arg::Whole, "S", 0, kSeedMax, "a whole number from 0 to 4294967295",
     "the runtime's random source starts from S; headless, every new run takes S as its seed",
     [](LaunchOptions& o, const std::string&, long long n) {
         // The field is optional, so --seed 0 is a real seed and not the same as giving none.
         o.seed = static_cast<std::uint32_t>(n);
         return true;
     }},
    {"--input", Arg::Text, "FILE", 0, 0, "", "play the input script FILE (one frame-stamped event a line)",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.input_file = v).empty(); }},
    {"--data-dir", Arg::Text, "DIR", 0, 0, "", "keep the game's data in DIR",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.data_dir = v).empty(); }},
    {"--screenshot", Arg::Text, "FILE", 0, 0, "", "write the last frame as PNG",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.screenshot = v).empty(); }},
    {"--screenshot-at", Arg::FrameFile, "FRAME FILE", 1, kFramesMax, "a frame number >= 1 and a file",
     "write frame FRAME as PNG (repeatable; the first frame is 1)",
     [](LaunchOptions& o, const std::string& v, long long n) {
         // The range covers only the frame number, so an empty file name has to be refused here.
         if (v.empty()) return false;
         o.screenshots_at.emplace_back(static_cast<long>(n), v);
         return true;
     }},
    {"--wav", Arg::Text, "FILE", 0, 0, "", "headless: write the run's mixed sound as WAV",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.wav = v).empty(); }},
    {"--assets", Arg::Text, "DIR", 0, 0, "", "read the assets from DIR",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.assets_dir = v).empty(); }},
    {"--dump-world", Arg::Text, "FILE", 0, 0, "", "write the world as JSON at the end of the run",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.dump_world = v).empty(); }},
    {"--dump-level", Arg::Text, "FILE", 0, 0, "", "build one level, write it as JSON and end",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.dump_level = v).empty(); }},
    {"--start-run", Arg::Whole, "RACE", 0, 15, "a character from 0 (random) to 15",
     "start a run of that character right after start-up, at 1-1 unless --area is given",
     [](LaunchOptions& o, const std::string&, long long n) {
         o.start_run = static_cast<double>(n);
         return true;
     }},
    {"--hard-mode", Arg::None, "", 0, 0, "",
     "with --start-run: a hard-mode run (its loops count from 1, so --loop 0 plays as 1)",
     [](LaunchOptions& o, const std::string&, long long) { return o.hard_mode = true; }},
    {"--http-loopback", Arg::None, "", 0, 0, "",
     "headless: web requests reach this machine's own addresses (127.0.0.1, [::1]) and nothing else",
     [](LaunchOptions& o, const std::string&, long long) { return o.http_loopback = true; }},
    {"--bot", Arg::None, "", 0, 0, "",
     "with --start-run: a robot plays, pressing RETRY after each death",
     [](LaunchOptions& o, const std::string&, long long) { return o.bot = true; }},
    {"--bot-one-run", Arg::None, "", 0, 0, "",
     "with --bot: end when the robot's first run is lost or won (for depth figures)",
     [](LaunchOptions& o, const std::string&, long long) { return o.bot = o.bot_one_run = true; }},
    {"--area", Arg::Whole, "A", 0, 107, "0-7 or 100-107",
     "with --dump-level or --start-run: the area (default 1)",
     [](LaunchOptions& o, const std::string&, long long n) {
         o.area = static_cast<double>(n);
         // The range 0 to 107 also lets 8 to 99 through, so is_area_id has the last word. Its
         // false gives the same refusal text as a number out of range.
         return is_area_id(o.area);
     }},
    {"--subarea", Arg::Whole, "B", 0, 3, "a whole number from 0 to 3",
     "with --dump-level or --start-run: the sub-level (default 1)",
     [](LaunchOptions& o, const std::string&, long long n) {
         o.subarea = static_cast<double>(n);
         return true;
     }},
    {"--loop", Arg::Whole, "L", 0, 1000, "a whole number from 0 to 1000",
     "with --dump-level or --start-run: the loop (default 0)",
     [](LaunchOptions& o, const std::string&, long long n) {
         o.loop = static_cast<double>(n);
         return true;
     }},
    {"--hard", Arg::Whole, "H", 0, 100000, "a whole number from 0 to 100000",
     "with --dump-level: the difficulty (default: a plain run's there)",
     [](LaunchOptions& o, const std::string&, long long n) {
         o.hard = static_cast<double>(n);
         return true;
     }},
    {"--coop-port", Arg::Whole, "P", 1, 65534, "a port from 1 to 65534",
     "co-op plays on port P and listens for games on P+1 (default 25000)",
     [](LaunchOptions& o, const std::string&, long long n) {
         // The range ends at 65534 because P+1 is used as well, and 65535 is the highest port
         // there is.
         o.coop_port = static_cast<int>(n);
         return true;
     }},
    {"--coop", Arg::Text, "host|join ADDR", 0, 0, "",
     "go straight to the co-op lobby and host, or join the game at ADDR",
     [](LaunchOptions& o, const std::string& v, long long) { return (o.coop = v) == "host" || v == "join"; }},
    {"--realtime", Arg::None, "", 0, 0, "", "headless: 30 frames a second, not as fast as it can",
     [](LaunchOptions& o, const std::string&, long long) { return o.realtime = true; }},
    {"--frame-times", Arg::Text, "FILE", 0, 0, "",
     "headless, with --bot: write each played frame's wall and CPU milliseconds to FILE, a line each",
     [](LaunchOptions& o, const std::string& v, long long) { return !(o.frame_times = v).empty(); }},
};

// Matches the whole name only, so a shortened name or "--seed=5" finds nothing and gives null.
const Option* find_option(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// --frame-times: CPU time shows a frame's own cost on a busy machine, where wall time also holds the waits.
double thread_cpu_ms() {
    // This clock counts the calling thread alone, so work done for the frame on other threads is
    // not in the figure. One second and 500,000 nanoseconds come out as 1000.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Has three states: no file wanted, file open, and wanted but not opened. Only the last makes ok()
// false; add() does nothing unless the file is open, so callers need not check before each line.
class FrameTimes {
  public:
    explicit FrameTimes(const std::string& path) {
        if (path.empty()) return;
        wanted_ = true;
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) log_error("--frame-times: cannot write " + path);
    }
    ~FrameTimes() {
        if (file_) std::fclose(file_);
    }
    // The object owns its file handle; a copy would close the same file a second time.
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;
    bool ok() const { return file_ || !wanted_; }
    void add(double wall, double cpu) {
        if (file_) std::fprintf(file_, "%.4f %.4f\n", wall, cpu);
    }

  private:
    std::FILE* file_ = nullptr;
    bool wanted_ = false;
};

// These options mean nothing without a level to apply them to. The parser notes them as they come
// and checks at the end that something uses them.
bool level_option(const Option& o) {
    const std::string_view n = o.name;
    return n == "--area" || n == "--subarea" || n == "--loop" || n == "--hard";
}
} // namespace

std::string command_line_help() {
    std::string out = "usage: halvorax [options]\n";
    for (const Option& o : kOptions) {
        std::string left = std::string("  ") + o.name;
        if (o.arg != Arg::None) left += std::string(" ") + o.shown;
        // Pads the left column to 22 characters, or to two past a longer entry. "  --seed S" has
        // 10 characters and gets 12 spaces; "  --screenshot-at FRAME FILE" has 28 and grows to 30,
        // so its help text starts further right.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        out += left + o.help + "\n";
    }
    return out;
}

// Stops at the first fault, and out may be partly filled by then, so it is of use only after true.
// args[0] is the program's own name and is skipped. Fields whose options are not given keep what
// the caller put in them.
bool parse_command_line(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
    out.args = args;
    const Option* level_only = nullptr;
    std::vector<const Option*> seen;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const Option* o = find_option(args[i]);
        if (!o) {
            error = "unknown option " + args[i] + " (see --help)";
            return false;
        }
        // A second value would silently replace the first.
        if (std::find(seen.begin(), seen.end(), o) != seen.end() && std::string_view(o->name) != "--screenshot-at") {
            error = std::string(o->name) + " is given twice";
            return false;
        }
        seen.push_back(o);
        std::string v, number;
        long long n = 0;
        const bool whole = o->arg == Arg::Whole || o->arg == Arg::FrameFile;
        // Built before the value is read, so a left-out value and a bad one share the same words;
        // the bad one then adds what was given.
        const std::string needs = std::string(o->name) + " needs " + (whole ? o->need : o->shown);
        // An option in a value's place means the value was left out.
        auto take = [&](std::string& into) {
            // Taking a value moves i on, so the loop does not read it again as an option. Only two
            // dashes mark an option: "-5" is taken as a value and then fails the range.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            into = args[++i];
            return true;
        };
        if (o->arg == Arg::FrameFile) {
            // The order of the two calls decides which word is which: "10 a.png" puts 10 in number
            // and a.png in v.
            if (!take(number) || !take(v)) {
                error = needs;
                return false;
            }
        } else if (o->arg != Arg::None) {
            if (!take(v)) {
                error = needs;
                return false;
            }
            if (whole) number = v;
        }
        // Flags and texts skip the number check and leave n at 0. For the others a number out of
        // range never reaches the setter, which is what lets the setters cast n without checking
        // it.
        const bool in_range = !whole || (parse_long(number, n) && n >= o->lo && n <= o->hi);
        if (!in_range || !o->set(out, v, n)) {
            error = needs + ", not \"" + (o->arg == Arg::FrameFile ? number + " " + v : v) + "\"";
            return false;
        }
        // The table has no kind for an optional second value, so the address after "join" is taken
        // here, once the setter has accepted the word.
        if (std::string_view(o->name) == "--coop" && out.coop == "join" && !take(out.coop_address)) {
            error = "--coop join needs an address";
            return false;
        }
        if (level_option(*o)) {
            // The difficulty is the level dump's alone; the place also starts a run there.
            const bool hard = std::string_view(o->name) == "--hard";
            // Keeps the option the final check will name. The first place option is held until
            // --hard replaces it, and nothing replaces --hard, whose rule is the stricter: "--area
            // 3 --hard 5 --loop 1" ends with --hard.
            if (hard || !level_only) level_only = o;
            if (!hard) out.start_area = true;
        }
    }
    if (!out.coop.empty() && out.start_run) {
        error = "--coop and --start-run cannot go together";
        return false;
    }
    if (out.bot && !out.start_run) {
        error = "--bot goes with --start-run";
        return false;
    }
    // Times are written only by the headless loop, and only while a robot says it is timing, hence
    // the need for both.
    if (!out.frame_times.empty() && !(out.bot && out.headless)) {
        error = "--frame-times goes with --headless and --bot";
        return false;
    }
    if (out.hard_mode && !out.start_run) {
        error = "--hard-mode goes with --start-run";
        return false;
    }
    // A window plays to a sound device and may go online.
    for (const auto& [given, name] : {std::pair{!out.wav.empty(), "--wav"}, std::pair{out.http_loopback, "--http-loopback"},
                                      std::pair{out.realtime, "--realtime"}})
        if (given && !out.headless) {
            error = std::string(name) + " goes with --headless";
            return false;
        }
    if (out.headless) {
        // The 300 must stay equal to the default in run_game's headless loop. Pictures count
        // frames from 1, so with that default 300 is accepted and 301 refused. A run that turns
        // headless later, for want of a display, does not pass through here; run_game reports its
        // unwritten pictures at the end.
        const long last = out.frames >= 0 ? out.frames : 300;
        for (const auto& [at, file] : out.screenshots_at)
            if (at > last) {
                error = "--screenshot-at " + std::to_string(at) + " is past the run's last frame (" +
                        std::to_string(last) + ")";
                return false;
            }
    }
    // With --start-run, --area 3 passes but --hard 5 is still refused, as only a level dump uses
    // the difficulty.
    if (level_only && out.dump_level.empty()) {
        const bool hard = std::string_view(level_only->name) == "--hard";
        if (hard || !out.start_run) {
            error = std::string(level_only->name) + " goes with --dump-level" + (hard ? "" : " or --start-run");
            return false;
        }
    }
    return true;
}

void attach_services(World& world, Services& services) {
    world.on_async = [&world, &services] {
        // Read before the dispatch, which may close the dialog; asked afterwards, the press that
        // closed it would go on to the game.
        const bool dialog_open = services.dialogs.open();
        services.dispatch(world.input, world.gui_w, world.gui_h);
        // The open dialog took this frame's presses; the game must not see them too.
        if (dialog_open) world.input.begin_frame();
    };
    // The listener holds a reference to the world, so no event may be delivered once the world is
    // gone.
    services.listen([&world](const AsyncEvent& e) { dispatch_to_world(world, e); });
}

// Returns 2 when an input or the saved run keeps the game from starting, 1 when a file asked for
// could not be written, and 0 otherwise. A level dump returns its own result before a window,
// sound or services are made.
int run_game(const LaunchOptions& given) {
    LaunchOptions opts = given;
    if (!opts.dump_level.empty()) return run_level_dump(opts);
    if (opts.sound_checker.empty()) {
        // Pack sounds are decoded first by this very program in its check mode.
        std::error_code ec;
        // The error-code form does not throw; if the link cannot be read the path is empty and
        // sound_checker stays empty.
        opts.sound_checker = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    }
    std::vector<ScriptEvent> script;
    if (!opts.input_file.empty()) {
        const auto text = file_read_text(opts.input_file);
        if (!text) {
            log_error("cannot read input script " + opts.input_file);
            return 2;
        }
        std::string err;
        auto parsed = parse_input_script(*text, &err);
        if (!parsed) {
            log_error(opts.input_file + ": " + err);
            return 2;
        }
        // The script is read and parsed before any window opens, so a bad one ends the program
        // without showing anything.
        script = std::move(*parsed);
    }
    if (!opts.assets_dir.empty() && !file_exists(opts.assets_dir + "/sprites.txt")) {
        log_error("--assets " + opts.assets_dir + " holds no sprites.txt");
        return 2;
    }

    // The window first: with no display the run is headless in every
    // respect (no audio device, no web requests), as --headless is.
    std::unique_ptr<Desktop> desktop;
    if (!opts.headless) {
        desktop = Desktop::open(WindowOptions{});
        if (!desktop) opts.headless = true;
    }

    // Locals are destroyed in reverse order, so the sprites, services and audio declared ahead of
    // the world are still there when it goes. Keep that order when adding a part the world points
    // at.
    SpriteTable sprites;
    const std::string assets = find_assets_dir(opts);
    sprites.load_manifest(assets + "/sprites.txt");

    Services services(opts);
    // A headless run must not depend on what the network answers; tests
    // may let it reach servers of their own on this machine.
    if (opts.headless) {
        // Without --http-loopback this turns web requests off; with it they are on, and the next
        // line confines them to this machine.
        services.http.set_online(opts.http_loopback);
        services.http.set_loopback_only(true);
    }

    // Made before the world so that it outlives the world's clean-up.
    Audio audio(opts.headless ? AudioOutput::Loopback : AudioOutput::Device);
    SoundTable sounds;
    sounds.load_manifest(assets + "/sounds.txt");
    audio.use_table(std::move(sounds));
    // Set before the first frame, so that the recording starts with the run.
    audio.set_capture(opts.headless && !opts.wav.empty());

    World world(&sprites);
    world.audio = &audio;
    world.services = &services;
    attach_services(world, services);
    Renderer renderer(sprites, assets);
    renderer.attach(world);
    attach_dialog_painter(world, renderer, services);
    // Seeded ahead of setup_game and start, so that anything they draw also follows from the given
    // seed.
    if (opts.seed) world.rand.set_seed(*opts.seed);
    else world.rand.randomise();
    ServicesHost host(services);
    if (opts.start_run && !set_aside_saved_run(opts)) return 2;
    setup_game(world, opts, host);
    if (opts.coop_port) coop_globals(world).game_port = *opts.coop_port;
    world.start(0);

    // What both loops do around a frame: the run start, the robot, the
    // sound, the pictures asked for and the game's own end.
    bool run_started = !opts.start_run;
    bool coop_started = opts.coop.empty();
    std::optional<Bot> bot;
    // Without --seed the robot gets 0 each time, while the world's own random source differs from
    // run to run.
    if (opts.bot) bot.emplace(opts.seed.value_or(0));
    Coverage coverage;
    // The number of frames finished, which is also the last one's number counted from 1. It stays
    // 0 if the loop ends before its first step.
    long last_frame = 0;
    bool picture_failed = false;
    FrameHooks hooks;
    // A start asked for may have to wait some frames, so readiness is tested before each one until
    // it has been done once. The flags begin as true when nothing was asked for, and the parser
    // refuses both together.
    hooks.before = [&](long) {
        if (!run_started && start_run_ready(world)) {
            start_run(world, opts);
            run_started = true;
        }
        if (!coop_started && start_run_ready(world)) {
            start_coop(world, opts);
            coop_started = true;
        }
    };
    // False ends the run before this frame is stepped: the robot is stuck, or its first run is
    // over under --bot-one-run.
    hooks.input = [&](long) {
        if (!bot) return true;
        bot->feed(world);
        return !bot->stuck() && !(opts.bot_one_run && bot->first_run_over());
    };
    // f counts from 0 but pictures count from 1, so --screenshot-at 1 is saved when f is 0.
    hooks.after = [&](long f, double ms) {
        last_frame = f + 1;
        // The comma keeps both calls under the if.
        if (bot) bot->frame_took(ms), coverage.observe(world);
        audio.update();
        // There is no sound device to ask for samples in a headless run, so the sound is mixed
        // here, once a frame.
        if (opts.headless) audio.render_frame();
        for (const auto& [at, file] : opts.screenshots_at)
            if (at == f + 1 && !renderer.save_frame(file)) picture_failed = true;
        // A failed picture ends the run, but only after the other pictures due on this same frame
        // have been tried.
        return !picture_failed && !game_wants_exit(world);
    };

    if (desktop) {
        DesktopWindowControl control(desktop->window());
        services.window = &control;
        // The finished frame to show.
        const FrameSource frame = [&renderer](int& w, int& h) -> const std::uint32_t* {
            const Image& f = renderer.frame();
            w = f.w;
            h = f.h;
            return f.px.data();
        };
        desktop->run(world, script, opts.frames, frame, hooks);
        // The control goes out of scope at the end of this block, so the services must stop
        // pointing at it before the code below runs.
        services.window = &services.memory_window;
    } else {
        const long frames = opts.frames >= 0 ? opts.frames : 300;
        // Only moves forward, so an event whose frame has not come holds back all those behind it,
        // whatever their frames. Script frames count from 0: an event stamped 0 is applied before
        // the first step.
        std::size_t next = 0;
        FrameTimes times(opts.frame_times);
        if (!times.ok()) return 1;
        const auto first = std::chrono::steady_clock::now();
        for (long f = 0; f < frames; ++f) {
            // Each start is reckoned from the first frame and not from the one before, so delays
            // do not add up: frame 30 is due 999,990 microseconds in. When that time has passed
            // there is no wait, and the loop catches up.
            if (opts.realtime) std::this_thread::sleep_until(first + f * std::chrono::microseconds(33'333));
            hooks.before(f);
            // Must come before the script and the robot, since it clears the presses of the frame
            // before and would clear theirs too.
            world.input.begin_frame();
            while (next < script.size() && script[next].frame <= f) apply_script_event(world.input, script[next++]);
            if (!hooks.input(f)) break;
            // Only the step is timed; the script, robot, sound and pictures fall outside both
            // clocks.
            const auto began = std::chrono::steady_clock::now();
            const double cpu_began = thread_cpu_ms();
            world.step_frame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            if (bot && bot->timing()) times.add(ms, thread_cpu_ms() - cpu_began);
            if (!hooks.after(f, ms)) break;
        }
    }
    // Taken before game_end, while the co-op state is still as the last frame left it, and printed
    // later.
    const std::string coop_line = opts.coop.empty() ? "" : coop_summary(world);
    world.game_end();
    // Leaves before the summaries and the other files, so a failed picture means none of those are
    // written.
    if (picture_failed) return 1;
    if (bot) {
        std::printf("%s\n", bot->summary(world).c_str());
        for (const std::string& l : coverage.lines()) std::printf("%s\n", l.c_str());
    }
    if (!coop_line.empty()) std::printf("%s\n", coop_line.c_str());
    int result = 0;
    for (const auto& [at, file] : opts.screenshots_at) {
        // Pictures up to the last frame were tried in the after hook. If the run ended at frame
        // 120, one asked for at 200 is reported here and makes the exit code 1, but the files
        // below are still written.
        if (at <= last_frame) continue;
        log_error("--screenshot-at " + std::to_string(at) + ": the run ended at frame " + std::to_string(last_frame) +
                  ", so " + file + " was not written");
        result = 1;
    }
    // The first of these three that fails ends the program, so the later ones are not tried. The
    // world is written as game_end left it.
    if (!opts.wav.empty() && !audio.write_capture(opts.wav)) return 1;
    if (!opts.dump_world.empty() && !write_world_dump(world, opts.dump_world)) return 1;
    if (!opts.screenshot.empty() && !renderer.save_frame(opts.screenshot)) return 1;
    return result;
}

} // namespace hvx

#include "app/app.h"

#include "app/desktop.h"
#include "flow/game_setup.h"
#include "engine/audio/audio.h"
#include "app/dialog_painter.h"
#include "engine/gfx/renderer.h"
#include "engine/data/files.h"
#include "engine/log.h"
#include "engine/os/services.h"
#include "flow/services_host.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "run/level_dump.h"

#include <charconv>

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
    bool in_background() const override {
        const Uint32 f = SDL_GetWindowFlags(w_.sdl_window());
        return (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) || !(f & SDL_WINDOW_INPUT_FOCUS);
    }

private:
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
    Window& w_;
};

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
        script = std::move(*parsed);
    }

    SpriteTable sprites;
    const std::string assets = find_assets_dir(opts);
    sprites.load_manifest(assets + "/sprites.txt");

    Services services(opts);
    // A headless run must not depend on what the network answers.
    if (opts.headless) services.http.set_online(false);

    // Made before the world so that it outlives the world's clean-up.
    Audio audio(opts.headless ? AudioOutput::Loopback : AudioOutput::Device);
    SoundTable sounds;
    sounds.load_manifest(assets + "/sounds.txt");
    audio.use_table(std::move(sounds));
    audio.set_capture(opts.headless && !opts.wav.empty());

    World world(&sprites);
    world.audio = &audio;
    world.services = &services;
    world.on_async = [&world, &services] {
        const bool dialog_open = services.dialogs.open();
        services.dispatch(world.input, world.gui_w, world.gui_h);
        // The open dialog took this frame's presses; the game must not see them too.
        if (dialog_open) world.input.begin_frame();
    };
    Renderer renderer(sprites, assets);
    renderer.attach(world);
    attach_dialog_painter(world, renderer, services);
    if (opts.seed) world.rand.set_seed(*opts.seed);
    else world.rand.randomise();
    ServicesHost host(services);
    setup_game(world, opts, host);
    world.start(0);

    if (!opts.headless) {
        if (auto desktop = Desktop::open(WindowOptions{})) {
            DesktopWindowControl control(desktop->window());
            services.window = &control;
            // The finished frame to show.
            const FrameSource frame = [&renderer](int& w, int& h) -> const std::uint32_t* {
                const Image& f = renderer.frame();
                w = f.w;
                h = f.h;
                return f.px.data();
            };
            desktop->run(world, script, opts.frames, frame, game_wants_exit);
            services.window = &services.memory_window;
            return 0;
        }
    }
    const long frames = opts.frames >= 0 ? opts.frames : 300;
    std::size_t next = 0;
    for (long f = 0; f < frames; ++f) {
        world.input.begin_frame();
        while (next < script.size() && script[next].frame <= f) apply_script_event(world.input, script[next++]);
        world.step_frame();
        audio.update();
        if (opts.headless) audio.render_frame();
        if (game_wants_exit(world)) break;
    }
    if (!opts.wav.empty()) {
        if (!opts.headless) log_warn("--wav is written by headless runs only");
        else if (!audio.write_capture(opts.wav)) return 1;
    }
    if (!opts.screenshot.empty() && !renderer.save_frame(opts.screenshot)) return 1;
    return 0;
}

} // namespace hvx

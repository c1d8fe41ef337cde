#include "app/desktop.h"

#include "engine/log.h"

#include <algorithm>
#include <chrono>

namespace hvx {

std::unique_ptr<Desktop> Desktop::open(const WindowOptions& opts) {
    std::string error;
    auto window = Window::open(opts, &error);
    if (!window) {
        log_warn("no window (" + error + "): running headless");
        return nullptr;
    }
    auto d = std::make_unique<Desktop>(Key{}, std::move(window));
    d->devices_.open_first_controller();
    return d;
}

bool Desktop::poll() {
    const Letterbox& box = window_->letterbox();
    int dw = 0, dh = 0;
    window_->drawable_size(dw, dh);
    double rx = 1, ry = 1;
    window_->pixel_ratio(rx, ry);
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        devices_.handle(e, box, dw, dh, rx, ry);
    }
    return open;
}

void Desktop::show(const FrameSource& frame, bool fresh) {
    if (!fresh) {
        window_->present(nullptr, 0, 0);
        return;
    }
    int w = 0, h = 0;
    const std::uint32_t* pixels = frame ? frame(w, h) : nullptr;
    if (!pixels || w <= 0 || h <= 0) {
        // Nothing drawn yet: a black frame of the window's view.
        if (blank_.empty()) blank_.assign(320 * 240, 0xFF000000u);
        pixels = blank_.data();
        w = 320;
        h = 240;
    }
    window_->present(pixels, w, h);
}

void Desktop::run(World& world, const std::vector<ScriptEvent>& script, long frames, const FrameSource& frame,
                  const FrameHooks& hooks) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 tick = freq / kFramesPerSecond;
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 owed = tick; // the first frame runs at once
    std::size_t next = 0;
    long done = 0;
    bool running = true;
    show(frame, true);
    while (running) {
        running = poll();
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += now - last;
        last = now;
        // After a stall (a dragged window, a debugger) the game slows down
        // rather than racing through the missed frames.
        owed = std::min(owed, tick * 4);
        bool fresh = false;
        while (running && owed >= tick) {
            owed -= tick;
            if (hooks.before) hooks.before(done);
            world.input.begin_frame();
            while (next < script.size() && script[next].frame <= done) apply_script_event(world.input, script[next++]);
            devices_.apply(world.input);
            if (hooks.input && !hooks.input(done)) {
                running = false;
                break;
            }
            const auto began = std::chrono::steady_clock::now();
            world.step_frame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            fresh = true;
            if ((hooks.after && !hooks.after(done, ms)) || (frames >= 0 && done + 1 >= frames)) running = false;
            ++done;
        }
        if (!running) break;
        if (fresh || window_->vsync()) {
            // With vertical sync the present waits for the display and the
            // same frame is shown again until the next logic frame.
            show(frame, fresh);
        }
        if (window_->vsync()) {
            if (!fresh) SDL_Delay(1); // some drivers do not wait for the display
        } else {
            const Uint64 wait = owed < tick ? tick - owed : 0;
            const Uint32 ms = static_cast<Uint32>(wait * 1000 / freq);
            if (ms > 1) SDL_Delay(ms - 1);
        }
    }
}

} // namespace hvx

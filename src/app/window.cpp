/*
 * Shows finished frames in an SDL window and answers questions about its size and display. Opening
 * goes in a fixed order, video subsystem, window, then renderer, and a failed step leaves the
 * half-built object to its destructor. Each present uploads new pixels into one streaming texture,
 * clears the target, draws the texture letterboxed and flips. The texture outlives the call, so
 * the last frame can be drawn again without pixels.
 */
#include "app/window.h"

#include "engine/log.h"

#include <algorithm>
#include <cstdlib>

namespace hvx {

std::unique_ptr<Window> Window::open(const WindowOptions& opts, std::string* error) {
    // The nullptr makes open return early, so w is destroyed and its destructor releases whatever
    // was made by then.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    auto w = std::make_unique<Window>(Key{});
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start video");
    // Set once SDL has started, so the destructor does not quit a subsystem that never came up.
    w->video_started_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL falls back to an invisible driver when there is no display; that
    // counts as no display unless asked for by name (tests do).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        if (error) *error = "no display";
        return nullptr;
    }
    log_info("video driver: " + driver);
    // Controllers are welcome but not needed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_warn(std::string("no game controller support: ") + SDL_GetError());

    // SDL reads this hint when a texture is created, so it has to be set before the first frame.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // nearest: pixels stay sharp
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    const int vw = std::max(1, opts.view_w), vh = std::max(1, opts.view_h);
    w->scale_ = std::max(1, opts.scale);
    // No window exists yet to ask for its display, so the first display decides the scale.
    const int scale = w->fitting_scale(0, vw, vh);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(opts.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, vw * scale,
                                  vh * scale, flags);
    if (!w->window_) return fail("cannot open the window");
    SDL_SetWindowMinimumSize(w->window_, vw, vh);
    if (!w->make_renderer(opts.vsync, error)) return nullptr;
    SDL_StartTextInput();
    return w;
}

// Released in reverse order of making: the texture belongs to the renderer, and the renderer draws
// into the window.
Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool Window::make_renderer(bool vsync, std::string* error) {
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // An accelerated renderer is tried first, then a software one, so a machine without usable
    // graphics hardware still gets a picture.
    renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    // The driver may not honour the request, so the flag records what the renderer reports and
    // falls back to the request if it cannot be asked.
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 : vsync;
    return true;
}

bool Window::ensure_texture(int w, int h) {
    if (texture_ && tex_w_ == w && tex_h_ == h) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    // ABGR8888 as a packed 32-bit value is red in the low byte, alpha on top.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) {
        log_error(std::string("cannot make the frame texture: ") + SDL_GetError());
        // With the sizes at zero and no texture, the next frame tries to make it again.
        tex_w_ = tex_h_ = 0;
        return false;
    }
    tex_w_ = w;
    tex_h_ = h;
    return true;
}

void Window::present(const std::uint32_t* pixels, int w, int h) {
    // The pitch is in bytes: a 320 pixel row is 1280. Null pixels or an empty size skip the upload
    // and leave the old texture in place.
    if (pixels && w > 0 && h > 0 && ensure_texture(w, h))
        SDL_UpdateTexture(texture_, nullptr, pixels, w * static_cast<int>(sizeof(std::uint32_t)));
    int dw = 0, dh = 0;
    drawable_size(dw, dh);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
        // Worked out anew for each frame, since the drawable may have been resized while the
        // texture stayed the same.
        box_ = fit_letterbox(dw, dh, tex_w_, tex_h_);
        const SDL_Rect dst{box_.x, box_.y, box_.w, box_.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

// Steps down from the wanted scale until the view fits: 320x240 at 3 needs 960x720, so a usable
// area of 800x600 gives 2. It stops at 1 even if the view is still too large, and an unknown
// display keeps the wanted scale.
int Window::fitting_scale(int display, int view_w, int view_h) const {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return scale_;
    int s = scale_;
    while (s > 1 && (view_w * s > usable.w || view_h * s > usable.h)) --s;
    return s;
}

void Window::set_view_size(int view_w, int view_h) {
    view_w = std::max(1, view_w);
    view_h = std::max(1, view_h);
    SDL_SetWindowMinimumSize(window_, view_w, view_h);
    // In full screen the new minimum is stored but the window keeps its size.
    if (fullscreen()) return;
    const int s = fitting_scale(std::max(0, SDL_GetWindowDisplayIndex(window_)), view_w, view_h);
    SDL_SetWindowSize(window_, view_w * s, view_h * s);
}

void Window::set_caption(std::string_view caption) { SDL_SetWindowTitle(window_, std::string(caption).c_str()); }
std::string Window::caption() const { return SDL_GetWindowTitle(window_); }
void Window::set_size(int w, int h) { SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h)); }
void Window::size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void Window::set_min_size(int w, int h) { SDL_SetWindowMinimumSize(window_, std::max(1, w), std::max(1, h)); }
void Window::set_position(int x, int y) { SDL_SetWindowPosition(window_, x, y); }
void Window::centre() { SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED); }
void Window::position(int& x, int& y) const { SDL_GetWindowPosition(window_, &x, &y); }

void Window::set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_error(std::string("cannot change full screen: ") + SDL_GetError());
}

// The desktop flag includes the plain full screen bit, so either kind of full screen gives true.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::set_vsync(bool on) {
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
    else log_warn(std::string("cannot change vertical sync: ") + SDL_GetError());
}

void Window::display_size(int& w, int& h) const {
    SDL_DisplayMode mode{};
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDesktopDisplayMode(index, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    } else {
        size(w, h);
    }
}

void Window::drawable_size(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) size(w, h);
}

// A window 960 wide with a drawable 1920 wide gives 2. A zero-sized window gives 1, which avoids
// dividing by zero.
void Window::pixel_ratio(double& rx, double& ry) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    size(ww, wh);
    drawable_size(dw, dh);
    rx = ww > 0 ? static_cast<double>(dw) / ww : 1;
    ry = wh > 0 ? static_cast<double>(dh) / wh : 1;
}

} // namespace hvx

#pragma once
// The desktop window. It only shows finished frames: an RGBA8 buffer (red
// in the low byte of each pixel, alpha in the top byte) scaled to fit with
// no smoothing, centred, with black bands around it.
#include "app/devices.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace hvx {

struct WindowOptions {
    std::string caption = "Halvorax";
    int view_w = 320, view_h = 240;
    int scale = 3; // windowed size is this multiple of the view where the display has room
    bool fullscreen = false;
    bool vsync = true;
};

// Holds the SDL video subsystem for as long as it lives.
class Window {
public:
    // Starts SDL video and opens the window; nullptr with *error set when
    // there is no display or the window cannot be made.
    static std::unique_ptr<Window> open(const WindowOptions& opts, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The view changed size: the window becomes the options' multiple of it
    // (smaller only where the display is too small), never smaller than it.
    void set_view_size(int view_w, int view_h);

    void set_caption(std::string_view caption);
    std::string caption() const;
    void set_size(int w, int h);
    void size(int& w, int& h) const;
    void set_min_size(int w, int h);
    void set_position(int x, int y);
    void centre();
    void position(int& x, int& y) const;
    // Desktop-sized borderless full screen; off returns to the last windowed size.
    void set_fullscreen(bool on);
    bool fullscreen() const;
    void set_vsync(bool on);
    bool vsync() const { return vsync_; }
    // Size of the display the window is on.
    void display_size(int& w, int& h) const;

    // Uploads a new frame and shows it; pixels may be null to show the last
    // frame again.
    void present(const std::uint32_t* pixels, int w, int h);

    // Where the last frame sits, and the window-to-drawable pixel ratios,
    // for turning pointer positions into overlay coordinates.
    const Letterbox& letterbox() const { return box_; }
    void drawable_size(int& w, int& h) const;
    void pixel_ratio(double& rx, double& ry) const;

    SDL_Window* sdl_window() const { return window_; }

    // Only open() makes windows.
    struct Key {
        explicit Key() = default;
    };
    explicit Window(Key) {}

private:
    bool make_renderer(bool vsync, std::string* error);
    bool ensure_texture(int w, int h);
    int fitting_scale(int display, int view_w, int view_h) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int tex_w_ = 0, tex_h_ = 0;
    int scale_ = 3;
    bool vsync_ = true;
    bool video_started_ = false;
    Letterbox box_;
};

} // namespace hvx

#pragma once
// What the game may ask of its window. The desktop window implements it;
// headless runs use the memory stand-in, which just remembers.
#include <string>
#include <string_view>

namespace hvx {

class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void set_caption(std::string_view caption) = 0;
    virtual std::string caption() const = 0;
    virtual void set_size(int w, int h) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void set_position(int x, int y) = 0;
    virtual int x() const = 0;
    virtual int y() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    // Minimised or without the input focus.
    virtual bool in_background() const { return false; }
    // The on-screen keyboard of touch devices; typed text arrives as input.
    virtual void set_keyboard_shown(bool on) = 0;
    virtual bool keyboard_shown() const = 0;
    // Starts the display afresh with these antialiasing and vertical-sync settings.
    virtual void reset_display(int antialias, bool vsync) = 0;
};

class MemoryWindow final : public WindowControl {
public:
    void set_caption(std::string_view c) override { caption_ = c; }
    std::string caption() const override { return caption_; }
    void set_size(int w, int h) override {
        if (w > 0 && h > 0) w_ = w, h_ = h;
    }
    int width() const override { return w_; }
    int height() const override { return h_; }
    void set_position(int x, int y) override { x_ = x, y_ = y; }
    int x() const override { return x_; }
    int y() const override { return y_; }
    void set_fullscreen(bool on) override { full_ = on; }
    bool fullscreen() const override { return full_; }
    void set_keyboard_shown(bool on) override { keyboard_ = on; }
    bool keyboard_shown() const override { return keyboard_; }
    void reset_display(int antialias, bool vsync) override {
        antialias_ = antialias, vsync_ = vsync;
        ++display_resets_;
    }
    int antialias() const { return antialias_; }
    bool vsync() const { return vsync_; }
    int display_resets() const { return display_resets_; }

private:
    std::string caption_ = "Halvorax";
    int w_ = 960, h_ = 720, x_ = 0, y_ = 0;
    bool full_ = false;
    bool keyboard_ = false;
    int antialias_ = 0;
    bool vsync_ = true;
    int display_resets_ = 0;
};

} // namespace hvx

#pragma once
// The desktop loop: 30 logic frames a second, each drawn once, shown in the
// window as often as the display refreshes.
#include "app/window.h"
#include "engine/input.h"
#include "engine/world.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hvx {

// The finished frame of the last logic frame: RGBA8 pixels of the overlay's
// size, or null when there is none yet.
using FrameSource = std::function<const std::uint32_t*(int& w, int& h)>;

// What the program does around each logic frame, in a window or headless.
struct FrameHooks {
    std::function<void(long frame)> before;              // before the frame's input is taken
    std::function<bool(long frame)> input;               // after it; false ends the run
    std::function<bool(long frame, double ms)> after;    // after the frame ran; false ends the run
};

class Desktop {
public:
    static constexpr int kFramesPerSecond = 30;

    // nullptr, with the reason logged, when no window can be opened: the
    // caller then runs headless.
    static std::unique_ptr<Desktop> open(const WindowOptions& opts);

    // Runs until the window closes, a hook ends the run, or `frames` logic
    // frames have run (when frames >= 0). Scripted events are applied before
    // the devices' events of the same frame.
    void run(World& world, const std::vector<ScriptEvent>& script, long frames, const FrameSource& frame,
             const FrameHooks& hooks);

    Window& window() { return *window_; }

    // Only open() makes desktops.
    struct Key {
        explicit Key() = default;
    };
    Desktop(Key, std::unique_ptr<Window> w) : window_(std::move(w)) {}

private:
    bool poll();      // false when the window was closed
    void show(const FrameSource& frame, bool fresh);

    std::unique_ptr<Window> window_;
    Devices devices_;
    std::vector<std::uint32_t> blank_;
};

} // namespace hvx

#pragma once
// Real input devices: SDL keyboard, mouse, touch and game controller events
// turned into the engine's input events. Events are collected as they arrive
// and applied together at the start of the next logic frame, so a press and
// release between two frames still counts as a press.
#include "engine/input.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace hvx {

// Where the frame lands in the window's drawable area: scaled to fit,
// centred, bands around it.
struct Letterbox {
    double scale = 1;
    int x = 0, y = 0, w = 0, h = 0; // destination in drawable pixels
};
Letterbox fit_letterbox(int drawable_w, int drawable_h, int frame_w, int frame_h);
// A drawable pixel position in frame (overlay) coordinates; outside the
// frame it goes on past the edges, into the bands.
void drawable_to_overlay(const Letterbox& box, double px, double py, double& ox, double& oy);

// The game's key code for an SDL key, or -1. Letter and digit keys whose
// layout gives no Latin character fall back to their position.
int key_code_from_sdl(SDL_Keycode key, SDL_Scancode scancode);
// For a sided modifier code (left or right shift, control, alt), the code
// that stands for either side; -1 for other codes.
int either_side_code(int code);
// The game's mouse button for an SDL button, or -1.
int mouse_button_from_sdl(std::uint8_t button);
// The game's gamepad codes for SDL controller buttons and axes, or -1.
int pad_button_from_sdl(SDL_GameControllerButton button);
int pad_axis_from_sdl(SDL_GameControllerAxis axis);
// A raw stick value in -1..1, or 0 inside the dead zone.
double pad_axis_value(std::int16_t raw, double dead_zone);

// Only controller 0 is read: the first one found.
class Devices {
public:
    static constexpr double kAxisDeadZone = 0.2;
    static constexpr double kTriggerThreshold = 0.5;

    Devices() = default;
    ~Devices();
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // Opens the first game controller, if any is attached.
    void open_first_controller();

    // Takes one SDL event. `box` is the current letterbox; `ratio_x/y` turn
    // window coordinates into drawable pixels (high-density displays).
    void handle(const SDL_Event& e, const Letterbox& box, int drawable_w, int drawable_h, double ratio_x,
                double ratio_y);
    // Applies everything collected since the last call.
    void apply(InputState& in);
    bool pending() const { return !events_.empty(); }

private:
    struct Action {
        enum class Extra { None, Wheel, ClearKeys } extra = Extra::None;
        ScriptEvent event;
        int wheel = 0;
    };
    void push(ScriptEvent::Kind kind, int code, double x = 0, double y = 0);
    void key(bool down, int code);
    void close_controller();
    int touch_slot(SDL_FingerID finger, bool claim);
    void trigger(int code, double value);

    std::vector<Action> events_;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID pad_id_ = -1;
    std::array<bool, 6> sided_held_{}; // lshift rshift lcontrol rcontrol lalt ralt
    std::array<SDL_FingerID, InputState::kTouches> fingers_{};
    std::array<bool, InputState::kTouches> finger_used_{};
    std::array<bool, 2> trigger_held_{};
};

} // namespace hvx

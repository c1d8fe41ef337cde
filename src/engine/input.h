#pragma once
// The engine's input state: keys, mouse, touches 0-4 and gamepad 0. Real
// devices and scripted input feed it the same way, between frames.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

// Key codes as the game stores them in its bindings: letters and digits are
// their upper-case character codes.
namespace vk {
constexpr int backspace = 8, tab = 9, enter = 13, shift = 16, control = 17, alt = 18, pause = 19, escape = 27,
              space = 32, pageup = 33, pagedown = 34, end = 35, home = 36, left = 37, up = 38, right = 39, down = 40,
              insert = 45, del = 46, numpad0 = 96, multiply = 106, add = 107, subtract = 109, decimal = 110,
              divide = 111, f1 = 112, f12 = 123, lshift = 160, rshift = 161, lcontrol = 162, rcontrol = 163,
              lalt = 164, ralt = 165, semicolon = 186, equals = 187, comma = 188, minus = 189, period = 190,
              slash = 191, backquote = 192, lbracket = 219, backslash = 220, rbracket = 221, quote = 222;
} // namespace vk

namespace mb {
constexpr int left = 1, right = 2, middle = 3;
}

// Gamepad buttons and axes under the game's codes.
namespace gp {
constexpr int face1 = 32769, face2 = 32770, face3 = 32771, face4 = 32772, shoulderl = 32773, shoulderr = 32774,
              shoulderlb = 32775, shoulderrb = 32776, select = 32777, start = 32778, stickl = 32779, stickr = 32780,
              padu = 32781, padd = 32782, padl = 32783, padr = 32784, axislh = 32785, axislv = 32786,
              axisrh = 32787, axisrv = 32788;
constexpr int first_button = face1, last_button = padr;
} // namespace gp

struct ButtonState {
    bool held = false, pressed = false, released = false;
    void down() {
        if (!held) pressed = true;
        held = true;
    }
    void up() {
        if (held) released = true;
        held = false;
    }
};

struct TouchState {
    ButtonState state;
    double x = 0, y = 0; // overlay coordinates
};

class InputState {
public:
    static constexpr int kTouches = 5;

    // Clears the one-frame flags; called at the start of each frame, before
    // the frame's events are applied.
    void begin_frame();

    // Event feeding (devices and scripts).
    void key_down(int code);
    void key_up(int code);
    void text_typed(std::string_view utf8);
    void mouse_move(double overlay_x, double overlay_y);
    void mouse_down(int button);
    void mouse_up(int button);
    void mouse_wheel(int dy) { wheel_ += dy; }
    void touch_down(int i, double x, double y);
    void touch_move(int i, double x, double y);
    void touch_up(int i);
    void pad_connect(bool on);
    void pad_down(int button);
    void pad_up(int button);
    void pad_axis(int axis, double value);

    // Queries.
    bool key_held(int code) const { return code >= 0 && code < 256 && keys_[code].held; }
    bool key_pressed(int code) const { return code >= 0 && code < 256 && keys_[code].pressed; }
    bool key_released(int code) const { return code >= 0 && code < 256 && keys_[code].released; }
    bool any_key_held() const;
    bool any_key_pressed() const;
    int last_key() const { return last_key_; }
    // Characters typed this frame.
    const std::string& typed() const { return typed_; }
    std::string keyboard_string;
    // Clears every key, as when the window loses focus.
    void clear_keys();

    bool mouse_held(int b) const { return b >= 1 && b <= 3 && mouse_[b].held; }
    bool mouse_pressed(int b) const { return b >= 1 && b <= 3 && mouse_[b].pressed; }
    bool mouse_released(int b) const { return b >= 1 && b <= 3 && mouse_[b].released; }
    double mouse_x() const { return mx_; } // overlay coordinates
    double mouse_y() const { return my_; }
    int wheel() const { return wheel_; }

    const TouchState& touch(int i) const { return touches_[static_cast<std::size_t>(i < 0 || i >= kTouches ? 0 : i)]; }

    // Axis values closer to 0 than this read as 0.
    double pad_deadzone = 0;
    bool pad_connected() const { return pad_connected_; }
    bool pad_held(int b) const;
    bool pad_pressed(int b) const;
    bool pad_released(int b) const;
    double pad_axis_value(int axis) const;

private:
    std::array<ButtonState, 256> keys_{};
    std::array<ButtonState, 4> mouse_{};
    std::array<TouchState, kTouches> touches_{};
    std::array<ButtonState, gp::last_button - gp::first_button + 1> pad_{};
    std::array<double, 4> axes_{};
    bool pad_connected_ = false;
    double mx_ = 0, my_ = 0;
    int wheel_ = 0;
    int last_key_ = 0;
    std::string typed_;
};

// A scripted input event, stamped with the frame it is applied before.
struct ScriptEvent {
    long frame = 0;
    enum class Kind { KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, MouseWheel, TouchDown, TouchMove, TouchUp, PadConnect,
                      PadDisconnect, PadDown, PadUp, PadAxis } kind{};
    int code = 0;
    double x = 0, y = 0;
    std::string text;
};

// Parses an input script. Lines: FRAME key down|up KEY; FRAME text "..."
// ; FRAME mouse move X Y; FRAME mouse down|up left|right|middle;
// FRAME touch down|move I X Y; FRAME touch up I; FRAME pad connect|disconnect;
// FRAME pad down|up BUTTON; FRAME pad axis lh|lv|rh|rv VALUE. KEY is a name
// (LEFT, ESCAPE, A, F1, ...) or a code; BUTTON is a name (face1, start, ...)
// or a code. '#' starts a comment. On a malformed line returns nullopt and
// puts "line N: why" into *error.
std::optional<std::vector<ScriptEvent>> parse_input_script(std::string_view text, std::string* error);
void apply_script_event(InputState& in, const ScriptEvent& e);
// Key and button names for scripts; -1 when unknown.
int key_code_from_name(std::string_view name);
int pad_code_from_name(std::string_view name);

} // namespace hvx

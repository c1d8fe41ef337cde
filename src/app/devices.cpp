/*
 * Translates SDL events into queued input actions and keeps the little state that takes more than
 * one event to judge: sided modifiers held, fingers down, triggers pressed and the open
 * controller. handle() converts codes and positions with the free functions above the class code
 * and appends to events_; apply() later replays that queue in arrival order and empties it. Mouse
 * and touch positions pass through the letterbox, so they reach the game in frame coordinates.
 */
#include "app/devices.h"

#include "app/device_codes.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace hvx {

// The smaller of the two ratios wins so the whole frame fits. A 320x240 frame in a 1920x1080 area
// has ratios 6 and 4.5, giving a 1440x1080 box at x 240, y 0. With a zero or negative size the
// default box comes back: scale 1, no width or height.
Letterbox fit_letterbox(int drawable_w, int drawable_h, int frame_w, int frame_h) {
    Letterbox box;
    if (drawable_w <= 0 || drawable_h <= 0 || frame_w <= 0 || frame_h <= 0) return box;
    box.scale = std::min(static_cast<double>(drawable_w) / frame_w, static_cast<double>(drawable_h) / frame_h);
    box.w = std::max(1, static_cast<int>(std::floor(frame_w * box.scale + 0.5)));
    box.h = std::max(1, static_cast<int>(std::floor(frame_h * box.scale + 0.5)));
    box.x = (drawable_w - box.w) / 2;
    box.y = (drawable_h - box.h) / 2;
    return box;
}

// Undoes fit_letterbox: with scale 4.5 and x 240, pixel 960 becomes 160, and pixel 0 becomes about
// -53, in the left band.
void drawable_to_overlay(const Letterbox& box, double px, double py, double& ox, double& oy) {
    const double s = box.scale > 0 ? box.scale : 1;
    ox = (px - box.x) / s;
    oy = (py - box.y) / s;
}

// The layout's character is tried first and the physical position last, so a key that produces a
// Latin letter keeps that letter wherever it sits.
int key_code_from_sdl(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return vk::f1 + (key - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 cannot join the range and has its
    // own test. The scancodes of the digit row below are ordered the same way.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::numpad0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0) return vk::numpad0;
    for (const auto& p : kKeyCodes)
        if (p.sdl == key) return p.code;
    // A layout without Latin letters still moves with the keys where W, A, S, D are.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    return -1;
}

int either_side_code(int code) {
    switch (code) {
    case vk::lshift:
    case vk::rshift: return vk::shift;
    case vk::lcontrol:
    case vk::rcontrol: return vk::control;
    case vk::lalt:
    case vk::ralt: return vk::alt;
    default: return -1;
    }
}

int mouse_button_from_sdl(std::uint8_t button) {
    // The click count plays no part: a double click is two left presses.
    switch (button) {
    case SDL_BUTTON_LEFT: return mb::left;
    case SDL_BUTTON_RIGHT: return mb::right;
    case SDL_BUTTON_MIDDLE: return mb::middle;
    default: return -1;
    }
}

int pad_button_from_sdl(SDL_GameControllerButton button) {
    for (const auto& p : kPadButtons)
        if (p.sdl == button) return p.code;
    return -1;
}

int pad_axis_from_sdl(SDL_GameControllerAxis axis) {
    for (const auto& p : kPadAxes)
        if (p.sdl == axis) return p.code;
    return -1;
}

// Dividing by 32767 takes the lowest raw value, -32768, just past -1, hence the clamp. Values
// outside the dead zone are not rescaled, so with a zone of 0.2 the result steps from 0 straight
// to about 0.2.
double pad_axis_value(std::int16_t raw, double dead_zone) {
    const double v = std::clamp(raw / 32767.0, -1.0, 1.0);
    return std::fabs(v) < dead_zone ? 0.0 : v;
}

// ---------------------------------------------------------------- Devices

Devices::~Devices() { close_controller(); }

// Forgets held triggers without queueing their release; on a removal the caller queues
// PadDisconnect instead.
void Devices::close_controller() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    pad_id_ = -1;
    trigger_held_.fill(false);
}

// Does nothing while a controller is open, so it can be called again for each device that appears.
// One that fails to open is logged and the next is tried.
void Devices::open_first_controller() {
    if (pad_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        pad_ = SDL_GameControllerOpen(i);
        if (!pad_) {
            log_warn(std::string("cannot open game controller: ") + SDL_GetError());
            continue;
        }
        // Later events name the controller by this instance id, not by the index i used to open
        // it.
        pad_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
        const char* name = SDL_GameControllerName(pad_);
        log_info(std::string("game controller: ") + (name ? name : "unnamed"));
        push(ScriptEvent::Kind::PadConnect, 0);
        return;
    }
}

void Devices::push(ScriptEvent::Kind kind, int code, double x, double y) {
    Action a;
    a.event.kind = kind;
    a.event.code = code;
    a.event.x = x;
    a.event.y = y;
    events_.push_back(std::move(a));
}

void Devices::key(bool down, int code) {
    push(down ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp, code);
    const int either = either_side_code(code);
    if (either < 0) return;
    // The shared code stays held while either side is.
    const int side = code - vk::lshift;
    // The subtraction relies on the six sided codes being consecutive in the order of sided_held_.
    // Right control is side 3, and 3 / 2 * 2 gives 2, so its pair is entries 2 and 3.
    sided_held_[static_cast<std::size_t>(side)] = down;
    const std::size_t pair = static_cast<std::size_t>(side / 2 * 2);
    const bool held = sided_held_[pair] || sided_held_[pair + 1];
    push(held ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp, either);
}

// Finds the slot a finger already holds before looking for a free one, so a finger keeps its slot
// until it lifts. Only a finger going down claims.
int Devices::touch_slot(SDL_FingerID finger, bool claim) {
    for (int i = 0; i < InputState::kTouches; ++i)
        if (finger_used_[i] && fingers_[i] == finger) return i;
    if (!claim) return -1;
    for (int i = 0; i < InputState::kTouches; ++i)
        if (!finger_used_[i]) {
            finger_used_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    return -1; // a sixth finger is not read
}

// Queues an event just when the threshold is crossed, since an axis reports many values during one
// pull. Raw 16384 counts as down, 16383 as up.
void Devices::trigger(int code, double value) {
    const std::size_t i = code == gp::shoulderlb ? 0 : 1;
    const bool down = value > kTriggerThreshold;
    if (down == trigger_held_[i]) return;
    trigger_held_[i] = down;
    push(down ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp, code);
}

void Devices::handle(const SDL_Event& e, const Letterbox& box, int drawable_w, int drawable_h, double ratio_x,
                     double ratio_y) {
    using K = ScriptEvent::Kind;
    double ox = 0, oy = 0;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends repeats; they are not new presses.
        if (e.key.repeat) break;
        const int code = key_code_from_sdl(e.key.keysym.sym, e.key.keysym.scancode);
        if (code >= 0) key(e.type == SDL_KEYDOWN, code);
        break;
    }
    case SDL_TEXTINPUT: {
        Action a;
        a.event.kind = K::Text;
        a.event.text = e.text.text;
        events_.push_back(std::move(a));
        break;
    }
    case SDL_MOUSEMOTION:
        drawable_to_overlay(box, e.motion.x * ratio_x, e.motion.y * ratio_y, ox, oy);
        push(K::MouseMove, 0, ox, oy);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        drawable_to_overlay(box, e.button.x * ratio_x, e.button.y * ratio_y, ox, oy);
        // The move goes in ahead of the button so the press takes effect at the place clicked.
        push(K::MouseMove, 0, ox, oy);
        const int b = mouse_button_from_sdl(e.button.button);
        if (b >= 0) push(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b);
        break;
    }
    case SDL_MOUSEWHEEL: {
        Action a;
        a.extra = Action::Extra::Wheel;
        // A flipped wheel reports its direction reversed; negating it restores the usual sign.
        a.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        events_.push_back(std::move(a));
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int slot = touch_slot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        // SDL gives touch positions as fractions of the window, so they are scaled by the drawable
        // size rather than the pixel ratio.
        drawable_to_overlay(box, e.tfinger.x * drawable_w, e.tfinger.y * drawable_h, ox, oy);
        if (e.type == SDL_FINGERDOWN) {
            push(K::TouchDown, slot, ox, oy);
        } else if (e.type == SDL_FINGERMOTION) {
            push(K::TouchMove, slot, ox, oy);
        } else {
            push(K::TouchMove, slot, ox, oy);
            push(K::TouchUp, slot);
            finger_used_[static_cast<std::size_t>(slot)] = false;
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: open_first_controller(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Removing some other controller changes nothing. For the open one the disconnect is
        // queued before a replacement is sought, so PadConnect follows it.
        if (pad_ && e.cdevice.which == pad_id_) {
            close_controller();
            push(K::PadDisconnect, 0);
            open_first_controller();
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!pad_ || e.cbutton.which != pad_id_) break;
        const int code = pad_button_from_sdl(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (code >= 0) push(e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadDown : K::PadUp, code);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (!pad_ || e.caxis.which != pad_id_) break;
        const int code = pad_axis_from_sdl(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
        if (code == gp::shoulderlb || code == gp::shoulderrb) trigger(code, e.caxis.value / 32767.0);
        else if (code >= 0) push(K::PadAxis, code, pad_axis_value(e.caxis.value, kAxisDeadZone));
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while away would otherwise stay held.
            Action a;
            a.extra = Action::Extra::ClearKeys;
            events_.push_back(std::move(a));
            // Without this a shift released while away would still count as held here, and keep
            // the shared code down after the other side is released.
            sided_held_.fill(false);
        }
        break;
    default: break;
    }
}

void Devices::apply(InputState& in) {
    for (const Action& a : events_) {
        switch (a.extra) {
        case Action::Extra::None: apply_script_event(in, a.event); break;
        case Action::Extra::Wheel: in.mouse_wheel(a.wheel); break;
        case Action::Extra::ClearKeys: in.clear_keys(); break;
        }
    }
    events_.clear();
}

} // namespace hvx

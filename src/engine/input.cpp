/*
 * Turns feed calls such as key_down into held, pressed and released flags that the rest of the
 * program queries, and parses text scripts into events that go through those same calls. A frame
 * begins with begin_frame, then its events are applied, so the edge flags describe the current
 * frame alone. Names in a script are resolved to numeric codes during parsing, which leaves
 * apply_script_event a plain dispatch. Feed calls drop codes outside their arrays, and pad codes
 * are shifted down to start at index 0.
 */
#include "engine/input.h"

#include "engine/data/lines.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace hvx {

// What lasts stays untouched: held flags, positions, axes, last_key_ and keyboard_string. A key
// kept down over several frames therefore reads as pressed in the first one and as held in all of
// them.
void InputState::begin_frame() {
    for (auto& k : keys_) k.pressed = k.released = false;
    for (auto& m : mouse_) m.pressed = m.released = false;
    for (auto& t : touches_) t.state.pressed = t.state.released = false;
    for (auto& b : pad_) b.pressed = b.released = false;
    typed_.clear();
    wheel_ = 0;
}

// A repeated down for a held key sets no new pressed flag, but it still updates last_key_. A code
// outside 0-255 changes neither.
void InputState::key_down(int code) {
    if (code < 0 || code >= 256) return;
    keys_[code].down();
    last_key_ = code;
}
void InputState::key_up(int code) {
    if (code < 0 || code >= 256) return;
    keys_[code].up();
}
// The bytes go to two buffers with different lifetimes: typed_ is emptied by begin_frame, while
// keyboard_string keeps growing until its user changes it.
void InputState::text_typed(std::string_view utf8) {
    typed_ += utf8;
    keyboard_string += utf8;
}
// Going through up() instead of resetting the array gives held keys a released flag, so code
// waiting for a release still sees one. Keys that were not held report nothing.
void InputState::clear_keys() {
    for (auto& k : keys_) k.up();
}
// The search starts at slot 1, so code 0 does not count as a key here, although key_down accepts
// it.
bool InputState::any_key_held() const {
    return std::any_of(keys_.begin() + 1, keys_.end(), [](const ButtonState& b) { return b.held; });
}
bool InputState::any_key_pressed() const {
    return std::any_of(keys_.begin() + 1, keys_.end(), [](const ButtonState& b) { return b.pressed; });
}
void InputState::mouse_move(double x, double y) {
    mx_ = x;
    my_ = y;
}
void InputState::mouse_down(int b) {
    // The button number is the index itself, so slot 0 of the four-element array stays unused.
    if (b >= 1 && b <= 3) mouse_[b].down();
}
void InputState::mouse_up(int b) {
    if (b >= 1 && b <= 3) mouse_[b].up();
}
void InputState::touch_down(int i, double x, double y) {
    if (i < 0 || i >= kTouches) return;
    touches_[i].x = x;
    touches_[i].y = y;
    touches_[i].state.down();
}
// The position is updated whether or not the touch is held; the held flag changes only through
// touch_down and touch_up.
void InputState::touch_move(int i, double x, double y) {
    if (i < 0 || i >= kTouches) return;
    touches_[i].x = x;
    touches_[i].y = y;
}
// x and y keep their last values, so the place where the finger lifted can be read in the frame
// that sees the release.
void InputState::touch_up(int i) {
    if (i < 0 || i >= kTouches) return;
    touches_[i].state.up();
}
// Disconnecting releases held buttons through up(), which yields release flags, and centres the
// sticks; otherwise a stick tilted at that moment would go on reading as tilted. Connecting
// changes the flag alone.
void InputState::pad_connect(bool on) {
    pad_connected_ = on;
    if (!on) {
        for (auto& b : pad_) b.up();
        axes_.fill(0);
    }
}
void InputState::pad_down(int b) {
    // Codes 32769 to 32784 map to slots 0 to 15; start, 32778, lands in slot 9. Axis codes lie
    // just above this range and are ignored here.
    if (b >= gp::first_button && b <= gp::last_button) pad_[b - gp::first_button].down();
}
void InputState::pad_up(int b) {
    if (b >= gp::first_button && b <= gp::last_button) pad_[b - gp::first_button].up();
}
void InputState::pad_axis(int axis, double v) {
    if (axis >= gp::axislh && axis <= gp::axisrv) axes_[axis - gp::axislh] = std::clamp(v, -1.0, 1.0);
}
bool InputState::pad_held(int b) const {
    // The range test has to come first: short-circuiting keeps an unknown code from indexing the
    // array and makes it read as false.
    return b >= gp::first_button && b <= gp::last_button && pad_[b - gp::first_button].held;
}
bool InputState::pad_pressed(int b) const {
    return b >= gp::first_button && b <= gp::last_button && pad_[b - gp::first_button].pressed;
}
bool InputState::pad_released(int b) const {
    return b >= gp::first_button && b <= gp::last_button && pad_[b - gp::first_button].released;
}
double InputState::pad_axis_value(int axis) const {
    if (axis < gp::axislh || axis > gp::axisrv) return 0.0;
    const double v = axes_[axis - gp::axislh];
    // The dead zone is applied on reading, so a new pad_deadzone affects values already stored.
    // Nothing is rescaled: with 0.2, an axis at 0.19 reads 0 and one at 0.2 reads 0.2.
    return std::fabs(v) < pad_deadzone ? 0.0 : v;
}

namespace {
std::string upper(std::string_view s) {
    std::string r(s);
    // std::toupper is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char.
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}
} // namespace

int key_code_from_name(std::string_view name) {
    std::string n = upper(name);
    // Tested before the numeric form, so a lone digit means the key with that character: "7" gives
    // 55, not code 7. Letters were upper-cased above, so "a" gives 65.
    if (n.size() == 1 && (std::isalnum(static_cast<unsigned char>(n[0])))) return n[0];
    static const std::map<std::string, int> names = {
        {"BACKSPACE", vk::backspace}, {"TAB", vk::tab},       {"ENTER", vk::enter},   {"RETURN", vk::enter},
        {"SHIFT", vk::shift},         {"CONTROL", vk::control}, {"CTRL", vk::control}, {"ALT", vk::alt},
        {"ESCAPE", vk::escape},       {"ESC", vk::escape},     {"SPACE", vk::space},   {"LEFT", vk::left},
        {"UP", vk::up},               {"RIGHT", vk::right},    {"DOWN", vk::down},     {"DELETE", vk::del},
        {"HOME", vk::home},           {"END", vk::end},        {"PAGEUP", vk::pageup}, {"PAGEDOWN", vk::pagedown},
        {"INSERT", vk::insert},       {"MINUS", vk::minus},    {"EQUALS", vk::equals}, {"PERIOD", vk::period},
        {"COMMA", vk::comma},         {"SLASH", vk::slash},    {"BACKQUOTE", vk::backquote},
    };
    if (auto it = names.find(n); it != names.end()) return it->second;
    if (n.size() >= 2 && n[0] == 'F') {
        long f = 0;
        // F1 to F12 have consecutive codes, so "F5" gives 112 + 5 - 1 = 116. A lone "F" was
        // already taken as a letter.
        if (parse_whole(std::string_view(n).substr(1), f) && f >= 1 && f <= 12) return vk::f1 + static_cast<int>(f) - 1;
    }
    long code = 0;
    if (parse_whole(name, code) && code > 0 && code < 256) return static_cast<int>(code);
    return -1;
}

// Names match exactly as written, unlike key names, which ignore case. The result may be a button
// or an axis, so callers must check which range it falls in.
int pad_code_from_name(std::string_view name) {
    static const std::map<std::string, int> names = {
        {"face1", gp::face1},         {"face2", gp::face2},         {"face3", gp::face3},
        {"face4", gp::face4},         {"shoulderl", gp::shoulderl}, {"shoulderr", gp::shoulderr},
        {"shoulderlb", gp::shoulderlb}, {"shoulderrb", gp::shoulderrb}, {"select", gp::select},
        {"start", gp::start},         {"stickl", gp::stickl},       {"stickr", gp::stickr},
        {"padu", gp::padu},           {"padd", gp::padd},           {"padl", gp::padl},
        {"padr", gp::padr},           {"lh", gp::axislh},           {"lv", gp::axislv},
        {"rh", gp::axisrh},           {"rv", gp::axisrv},
    };
    if (auto it = names.find(std::string(name)); it != names.end()) return it->second;
    long code = 0;
    if (parse_whole(name, code) && code >= gp::first_button && code <= gp::axisrv) return static_cast<int>(code);
    return -1;
}

// The first malformed line ends the parse and discards the events gathered so far. Blank and
// comment-only lines yield no event but still count towards the reported line number.
std::optional<std::vector<ScriptEvent>> parse_input_script(std::string_view text, std::string* error) {
    std::vector<ScriptEvent> out;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineno = 0;
    // Captures lineno by reference, so the message names the line being read when it is called.
    // error may be null.
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptEvent>> {
        if (error) *error = "line " + std::to_string(lineno) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineno;
        // std::getline splits at '\n' only. A '\r' left over from a CRLF ending would sit after
        // the closing quote of a text line and make the check below reject it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Quoted text keeps '#'; comments start at a '#' outside quotes.
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line.erase(i);
                break;
            }
        }
        std::istringstream ls(line);
        std::string frame_s, dev, act;
        if (!(ls >> frame_s)) continue;
        ScriptEvent e;
        if (!parse_whole(frame_s, e.frame) || e.frame < 0) return fail("frame must be a whole number >= 0");
        if (!(ls >> dev)) return fail("missing device");
        std::vector<std::string> args;
        // Handled before the action word is read, because >> would split the quoted string at its
        // spaces.
        if (dev == "text") {
            std::string rest;
            std::getline(ls, rest);
            // b and l are the first and last non-blank positions. Requiring l != b rejects a
            // single quote mark standing for both ends, and keeps the length below from
            // underflowing.
            const auto b = rest.find_first_not_of(" \t"), l = rest.find_last_not_of(" \t");
            if (b == std::string::npos || l == b || rest[b] != '"' || rest[l] != '"')
                return fail("text needs one quoted string");
            e.kind = ScriptEvent::Kind::Text;
            // For a rest of ' "hi" ', b is 1 and l is 4, so two characters from position 2 are
            // taken. There are no escapes: quotes between the outer pair are kept as text.
            e.text = rest.substr(b + 1, l - b - 1);
            out.push_back(std::move(e));
            continue;
        }
        if (!(ls >> act)) return fail("missing action");
        for (std::string a; ls >> a;) args.push_back(a);
        // The count must match exactly, so surplus words on a line are an error rather than
        // ignored.
        auto need = [&](std::size_t n) { return args.size() == n; };
        if (dev == "key") {
            if ((act != "down" && act != "up") || !need(1)) return fail("expected: key down|up KEY");
            int code = key_code_from_name(args[0]);
            if (code < 0) return fail("unknown key '" + args[0] + "'");
            e.kind = act == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.code = code;
        } else if (dev == "mouse") {
            if (act == "move") {
                if (!need(2) || !parse_number(args[0], e.x) || !parse_number(args[1], e.y))
                    return fail("expected: mouse move X Y");
                e.kind = ScriptEvent::Kind::MouseMove;
            } else if (act == "down" || act == "up") {
                if (!need(1)) return fail("expected: mouse down|up left|right|middle");
                // Button codes start at 1, which leaves 0 free to mean an unknown name.
                e.code = args[0] == "left" ? mb::left : args[0] == "right" ? mb::right : args[0] == "middle" ? mb::middle : 0;
                if (!e.code) return fail("unknown mouse button '" + args[0] + "'");
                e.kind = act == "down" ? ScriptEvent::Kind::MouseDown : ScriptEvent::Kind::MouseUp;
            } else if (act == "wheel") {
                if (!need(1) || (args[0] != "up" && args[0] != "down")) return fail("expected: mouse wheel up|down");
                e.kind = ScriptEvent::Kind::MouseWheel;
                e.code = args[0] == "up" ? 1 : -1;
            } else {
                return fail("unknown mouse action '" + act + "'");
            }
        } else if (dev == "touch") {
            long i = -1;
            if (act == "down" || act == "move") {
                if (!need(3) || !parse_whole(args[0], i) || !parse_number(args[1], e.x) || !parse_number(args[2], e.y))
                    return fail("expected: touch down|move I X Y");
                e.kind = act == "down" ? ScriptEvent::Kind::TouchDown : ScriptEvent::Kind::TouchMove;
            } else if (act == "up") {
                if (!need(1) || !parse_whole(args[0], i)) return fail("expected: touch up I");
                e.kind = ScriptEvent::Kind::TouchUp;
            } else {
                return fail("unknown touch action '" + act + "'");
            }
            // One check serves all three touch actions, and it runs on the long before the value
            // is narrowed to int.
            if (i < 0 || i >= InputState::kTouches) return fail("touch index must be 0-4");
            e.code = static_cast<int>(i);
        } else if (dev == "pad") {
            if (act == "connect" || act == "disconnect") {
                if (!need(0)) return fail("expected: pad connect|disconnect");
                e.kind = act == "connect" ? ScriptEvent::Kind::PadConnect : ScriptEvent::Kind::PadDisconnect;
            } else if (act == "down" || act == "up") {
                if (!need(1)) return fail("expected: pad down|up BUTTON");
                e.code = pad_code_from_name(args[0]);
                // The lookup also returns axis codes, and -1 for unknown names. Both fail here:
                // "lh" gives 32785, one past the last button.
                if (e.code < gp::first_button || e.code > gp::last_button) return fail("unknown pad button '" + args[0] + "'");
                e.kind = act == "down" ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp;
            } else if (act == "axis") {
                if (!need(2)) return fail("expected: pad axis lh|lv|rh|rv VALUE");
                e.code = pad_code_from_name(args[0]);
                // A lower bound is enough, since the lookup returns nothing above axisrv. x
                // carries the axis value, which pad_axis later clamps to -1..1.
                if (e.code < gp::axislh || !parse_number(args[1], e.x)) return fail("bad pad axis");
                e.kind = ScriptEvent::Kind::PadAxis;
            } else {
                return fail("unknown pad action '" + act + "'");
            }
        } else {
            return fail("unknown device '" + dev + "'");
        }
        out.push_back(std::move(e));
    }
    // Lines may be written in any frame order. The sort must be stable so that events of one frame
    // keep their written order; swapping a down and an up of the same key would leave it held.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return out;
}

// The event's frame is not looked at, so the caller must pick the events that are due and pass
// them in order.
void apply_script_event(InputState& in, const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    switch (e.kind) {
    case K::KeyDown: in.key_down(e.code); break;
    case K::KeyUp: in.key_up(e.code); break;
    case K::Text: in.text_typed(e.text); break;
    case K::MouseMove: in.mouse_move(e.x, e.y); break;
    case K::MouseDown: in.mouse_down(e.code); break;
    case K::MouseUp: in.mouse_up(e.code); break;
    case K::MouseWheel: in.mouse_wheel(e.code); break;
    case K::TouchDown: in.touch_down(e.code, e.x, e.y); break;
    case K::TouchMove: in.touch_move(e.code, e.x, e.y); break;
    case K::TouchUp: in.touch_up(e.code); break;
    case K::PadConnect: in.pad_connect(true); break;
    case K::PadDisconnect: in.pad_connect(false); break;
    case K::PadDown: in.pad_down(e.code); break;
    case K::PadUp: in.pad_up(e.code); break;
    case K::PadAxis: in.pad_axis(e.code, e.x); break;
    }
}

} // namespace hvx

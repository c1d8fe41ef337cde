/*
 * Keeps a queue of dialogs and turns input into answers for the one at its front. Opening a dialog
 * only adds an entry and returns its id; each update feeds that entry, and answer removes it and
 * emits the event, which brings the next one forward. Layout is computed afresh from the front
 * entry whenever it is asked for, so drawing and hit testing share one geometry without stored
 * positions.
 */
#include "engine/os/dialogs.h"

#include <algorithm>
#include <cmath>

namespace hvx {

int Dialogs::add(DialogKind kind, std::string_view text, std::string_view typed) {
    const int id = next_id_++;
    // The default text is held to the same byte limit as typing.
    std::string t(typed.substr(0, std::min(typed.size(), kMaxInput)));
    queue_.push_back({id, kind, std::string(text), std::move(t)});
    return id;
}

int Dialogs::message(std::string_view text) { return add(DialogKind::Message, text, ""); }
int Dialogs::question(std::string_view text) { return add(DialogKind::Question, text, ""); }
int Dialogs::input(std::string_view caption, std::string_view default_text) {
    return add(DialogKind::Input, caption, default_text);
}

double Dialogs::text_width(std::string_view s) const {
    if (measure_) return measure_(s);
    double n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the first byte of each
    // counts: a two-byte letter is 6 pixels wide, not 12.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 1;
    return n * 6;
}

// Splits at line breaks, then wraps each line at blanks to the width (a word
// wider than the line stands alone), keeping at most max_lines.
std::vector<std::string> Dialogs::wrap(const std::string& text, double width, std::size_t max_lines) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty text still yields one empty line,
    // and so does a final line break.
    while (start <= text.size() && lines.size() < max_lines) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string para = text.substr(start, end - start);
        std::string line;
        std::size_t w = 0;
        while (w <= para.size()) {
            std::size_t blank = para.find(' ', w);
            if (blank == std::string::npos) blank = para.size();
            const std::string word = para.substr(w, blank - w);
            const std::string joined = line.empty() ? word : line + " " + word;
            // An empty line takes its word whatever the width; otherwise an overlong word would
            // push an empty line ahead of itself.
            if (!line.empty() && text_width(joined) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            w = blank + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    // The limit is tested only between paragraphs, so one long paragraph can overshoot it.
    if (lines.size() > max_lines) lines.resize(max_lines);
    return lines;
}

DialogLayout Dialogs::layout(double gw, double gh) const {
    DialogLayout l;
    if (queue_.empty()) return l;
    const Open& d = queue_.front();
    constexpr double pad = 8, button_h = 16, field_h = 14;
    const double field_space = d.kind == DialogKind::Input ? field_h + pad : 0;
    const double w = std::min(gw - 16, 280.0);
    // As many lines as the overlay has room for.
    const double room = gh - 16 - (pad * 3 + field_space + button_h);
    // A message on an overlay 240 high has 240 - 16 - (24 + 0 + 16) = 184 left, hence 18 lines.
    // The lower bound of 1 keeps the cast from meeting a negative number on a tiny overlay.
    const auto max_lines = static_cast<std::size_t>(std::max(1.0, std::floor(room / kLineHeight)));
    l.lines = wrap(d.text, w - 2 * pad, max_lines);
    const double text_h = static_cast<double>(l.lines.size()) * kLineHeight;
    const double h = pad + text_h + pad + field_space + button_h + pad;
    l.box = {std::floor((gw - w) / 2), std::floor((gh - h) / 2), w, h};
    l.text_x = l.box.x + pad;
    l.text_y = l.box.y + pad;
    if (d.kind == DialogKind::Input) l.field = {l.box.x + pad, l.text_y + text_h + pad, w - 2 * pad, field_h};

    std::vector<std::pair<DialogButton, std::string>> roles;
    switch (d.kind) {
    case DialogKind::Message: roles = {{DialogButton::Ok, "OK"}}; break;
    case DialogKind::Question: roles = {{DialogButton::Ok, "YES"}, {DialogButton::Cancel, "NO"}}; break;
    case DialogKind::Input: roles = {{DialogButton::Ok, "OK"}, {DialogButton::Cancel, "CANCEL"}}; break;
    }
    constexpr double button_w = 56, gap = 8;
    // Two buttons take 2 * 56 + 8 = 120. Each kind must supply at least one role, because the
    // unsigned size() - 1 would wrap around on an empty list.
    const double row_w = static_cast<double>(roles.size()) * button_w + static_cast<double>(roles.size() - 1) * gap;
    double bx = l.box.x + std::floor((w - row_w) / 2);
    const double by = l.box.y + h - pad - button_h;
    for (auto& [role, label] : roles) {
        l.buttons.push_back({role, label, {bx, by, button_w, button_h}});
        bx += button_w + gap;
    }
    return l;
}

// The queue must not be empty. The entry is moved out before it is popped, and the press state is
// cleared so that a press begun on this dialog cannot answer the next.
void Dialogs::answer(bool ok, std::vector<DialogEvent>& answers) {
    Open d = std::move(queue_.front());
    queue_.pop_front();
    pressed_button_ = pressed_touch_ = -1;
    DialogEvent e;
    e.id = d.id;
    e.kind = d.kind;
    // Dismissing a message counts as true even when it was done with Escape.
    e.status = d.kind == DialogKind::Message ? true : ok;
    if (d.kind == DialogKind::Input && ok) e.result = std::move(d.typed);
    answers.push_back(std::move(e));
}

namespace {
void pop_utf8(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return; // stop after the lead byte
    }
}

int button_at(const DialogLayout& l, double x, double y) {
    for (std::size_t i = 0; i < l.buttons.size(); ++i)
        if (l.buttons[i].rect.contains(x, y)) return static_cast<int>(i);
    return -1;
}
} // namespace

void Dialogs::update(const InputState& in, double gw, double gh, std::vector<DialogEvent>& answers) {
    if (queue_.empty()) return;
    Open& d = queue_.front();

    if (d.kind == DialogKind::Input) {
        // Control characters are skipped, so Enter and Backspace act only through their key
        // checks. Typing is applied before those checks, so text arriving in the same frame as
        // Enter is part of the result.
        for (char c : in.typed())
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && d.typed.size() < kMaxInput) d.typed += c;
        if (in.key_pressed(vk::backspace)) pop_utf8(d.typed);
    }
    // Every answer ends the update: the entry behind d is gone by then, and one frame's input must
    // not reach the following dialog.
    if (in.key_pressed(vk::enter) || in.pad_pressed(gp::face1)) return answer(true, answers);
    if (in.key_pressed(vk::escape) || in.pad_pressed(gp::face2)) return answer(false, answers);

    const DialogLayout l = layout(gw, gh);
    auto act = [&](int b) { answer(l.buttons[static_cast<std::size_t>(b)].role == DialogButton::Ok, answers); };

    // A press outside the buttons stores -1, which no later release can match.
    if (in.mouse_pressed(mb::left)) pressed_button_ = button_at(l, in.mouse_x(), in.mouse_y());
    if (in.mouse_released(mb::left)) {
        const int b = button_at(l, in.mouse_x(), in.mouse_y());
        // While a touch holds the press, a mouse release does not answer; it still clears the
        // button, though.
        const bool hit = b >= 0 && b == pressed_button_ && pressed_touch_ < 0;
        pressed_button_ = -1;
        if (hit) return act(b);
    }
    for (int t = 0; t < InputState::kTouches; ++t) {
        const TouchState& ts = in.touch(t);
        if (ts.state.pressed) {
            const int b = button_at(l, ts.x, ts.y);
            // A touch that misses the buttons leaves an earlier finger's press in place.
            if (b >= 0) {
                pressed_touch_ = t;
                pressed_button_ = b;
            }
        }
        // Only the finger that pressed last on a button may finish the press; sliding off before
        // lifting cancels it.
        if (ts.state.released && t == pressed_touch_) {
            const int b = button_at(l, ts.x, ts.y);
            const bool hit = b >= 0 && b == pressed_button_;
            pressed_touch_ = pressed_button_ = -1;
            if (hit) return act(b);
        }
    }
}

} // namespace hvx

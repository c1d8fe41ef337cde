#pragma once
// Asynchronous dialogs drawn in-game: a message, a yes/no question and a
// text input. Opening one returns its id at once; the answer comes later as
// an event. Dialogs queue up; the first one open is shown and takes input
// from the keyboard, the mouse, touches and gamepad 0.
#include "engine/input.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

enum class DialogKind { Message, Question, Input };

struct DialogEvent {
    int id = -1;
    DialogKind kind = DialogKind::Message;
    // Message: true once dismissed. Question: true for yes. Input: true for
    // OK, with the text in result; false (and an empty result) for cancel.
    bool status = false;
    std::string result;
};

struct DialogRect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

enum class DialogButton { Ok, Cancel };

// Where everything of the shown dialog lies on the overlay.
struct DialogLayout {
    DialogRect box;
    DialogRect field;                // text input only
    std::vector<std::string> lines;  // the text, split at line breaks
    double text_x = 0, text_y = 0;   // first line's top-left
    struct Button {
        DialogButton role;
        std::string label;
        DialogRect rect;
    };
    std::vector<Button> buttons;
};

class Dialogs {
public:
    static constexpr double kLineHeight = 10;
    static constexpr std::size_t kMaxInput = 256; // bytes of typed text

    int message(std::string_view text);
    int question(std::string_view text);
    int input(std::string_view caption, std::string_view default_text);

    bool open() const { return !queue_.empty(); }
    std::size_t count() const { return queue_.size(); }
    // The shown dialog's kind and its text as typed so far (input only).
    DialogKind shown_kind() const { return queue_.front().kind; }
    const std::string& shown_text() const { return queue_.front().text; }
    const std::string& shown_input() const { return queue_.front().typed; }

    // Applies this frame's input to the shown dialog; answers are appended.
    void update(const InputState& in, double gui_w, double gui_h, std::vector<DialogEvent>& answers);
    DialogLayout layout(double gui_w, double gui_h) const;
    // The renderer's text width, used to wrap long texts to the box; until
    // one is set every character counts 6 pixels.
    void set_text_measure(std::function<double(std::string_view)> measure) { measure_ = std::move(measure); }

private:
    struct Open {
        int id;
        DialogKind kind;
        std::string text, typed;
    };
    void answer(bool ok, std::vector<DialogEvent>& answers);
    int add(DialogKind kind, std::string_view text, std::string_view typed);
    double text_width(std::string_view s) const;
    std::vector<std::string> wrap(const std::string& text, double width, std::size_t max_lines) const;
    std::deque<Open> queue_;
    std::function<double(std::string_view)> measure_;
    int next_id_ = 1;
    // A pointer press that began on a button: only its release there answers.
    int pressed_button_ = -1;
    int pressed_touch_ = -1;
};

} // namespace hvx

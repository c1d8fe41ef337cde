/*
 * Drives a queue of dialogs with made-up input, one frame at a time, and checks the answers, the
 * layout and the drawing without a window. Frame holds the input state between steps and collects
 * the answers, which pile up over a whole test. Pointer tests ask the layout for a button's
 * rectangle and aim at its centre, so they must use the same overlay size that Frame passes to
 * update. Recorder takes the painter's place and notes what is drawn.
 */
#include "engine/input.h"
#include "engine/os/dialog_draw.h"
#include "engine/os/dialogs.h"

#include <gtest/gtest.h>

using namespace hvx;

namespace {
constexpr double kW = 320, kH = 240;

// Feeds one frame of input to the dialogs, as the frame does.
struct Frame {
    explicit Frame(Dialogs& dialogs) : d(dialogs) {}
    Dialogs& d;
    InputState in;
    std::vector<DialogEvent> answers;
    // The order matters: begin_frame opens the new frame, the callback adds its events, and update
    // reads them. Events added before begin_frame would belong to the frame before.
    template <class F> void run(F&& events) {
        in.begin_frame();
        events(in);
        d.update(in, kW, kH, answers);
    }
    // Press and release go into separate frames, as from a real keyboard, so the same key can be
    // pressed afresh afterwards.
    void key(int code) {
        run([&](InputState& i) { i.key_down(code); });
        run([&](InputState& i) { i.key_up(code); });
    }
    // The pointer moves in the frame of the press, so it is already over the target. The release
    // frame has no move and happens at the same spot.
    void click(double x, double y) {
        run([&](InputState& i) {
            i.mouse_move(x, y);
            i.mouse_down(mb::left);
        });
        run([&](InputState& i) { i.mouse_up(mb::left); });
    }
};

// Looks at the dialog shown now, so call it only after the dialog has come up and not for one
// still waiting. An unknown label records a failure and gives an empty rectangle.
DialogRect button(const Dialogs& d, const char* label) {
    for (const auto& b : d.layout(kW, kH).buttons)
        if (b.label == label) return b.rect;
    ADD_FAILURE() << "no button " << label;
    return {};
}
double cx(const DialogRect& r) { return r.x + r.w / 2; }
double cy(const DialogRect& r) { return r.y + r.h / 2; }
} // namespace

TEST(OsDialogs, KeyboardAndGamepadAnswerInQueueOrder) {
    Dialogs d;
    Frame f(d);
    const int m = d.message("Exception handled:\n\nboom");
    const int q = d.question("Update available.\n Open download page?");
    const int q2 = d.question("Again?");
    // The count includes the dialog on screen as well as the two waiting behind it.
    EXPECT_EQ(d.count(), 3u);
    EXPECT_EQ(d.shown_kind(), DialogKind::Message);

    f.key(vk::escape); // a message is dismissed either way
    // Answers the first question, which moved up when the message was dismissed.
    f.key(vk::enter);
    f.run([](InputState& i) { i.pad_down(gp::face2); });
    ASSERT_EQ(f.answers.size(), 3u);
    EXPECT_EQ(f.answers[0].id, m);
    EXPECT_TRUE(f.answers[0].status);
    EXPECT_EQ(f.answers[1].id, q);
    EXPECT_TRUE(f.answers[1].status) << "Enter says yes";
    EXPECT_EQ(f.answers[2].id, q2);
    EXPECT_FALSE(f.answers[2].status) << "face2 says no";
    EXPECT_FALSE(d.open());

    // The queue is empty now, so the key press has to pass without effect.
    f.run([](InputState& i) { i.key_down(vk::enter); });
    EXPECT_EQ(f.answers.size(), 3u) << "no dialog, no answer";
}

TEST(OsDialogs, TextInputTypesEditsAndCancels) {
    Dialogs d;
    Frame f(d);
    const int id = d.input("Enter IP:", "127.0.0.1");
    // Takes the last digit off the preset text, leaving "127.0.0." for the 2 typed next.
    f.key(vk::backspace);
    // Three characters go in but only two arrive. The Cyrillic letter takes two bytes in UTF-8,
    // which the next backspace has to respect.
    f.run([](InputState& i) { i.text_typed("2\x01й"); }); // control characters are dropped
    EXPECT_EQ(d.shown_input(), "127.0.0.2й");
    f.key(vk::backspace); // removes the whole two-byte letter
    EXPECT_EQ(d.shown_input(), "127.0.0.2");
    f.key(vk::enter);
    ASSERT_EQ(f.answers.size(), 1u);
    EXPECT_EQ(f.answers[0].id, id);
    EXPECT_EQ(f.answers[0].kind, DialogKind::Input);
    EXPECT_TRUE(f.answers[0].status);
    EXPECT_EQ(f.answers[0].result, "127.0.0.2");

    d.input("Name:", "x");
    f.run([](InputState& i) { i.text_typed(std::string(300, 'a')); });
    // One letter was there and 300 more were typed, so the text must stop exactly at the limit.
    // These letters take one byte each, so bytes and characters agree.
    EXPECT_EQ(d.shown_input().size(), Dialogs::kMaxInput);
    f.key(vk::escape);
    EXPECT_FALSE(f.answers[1].status);
    EXPECT_EQ(f.answers[1].result, "") << "a cancelled input gives no text";
}

TEST(OsDialogs, PointerAnswersOnlyOnAButtonItWasPressedOn) {
    Dialogs d;
    Frame f(d);
    d.question("Delete?");
    // Taken while the question is shown; the rectangles stay valid because no other dialog
    // replaces it before the answer.
    const DialogRect yes = button(d, "YES"), no = button(d, "NO");
    EXPECT_FALSE(yes.contains(cx(no), cy(no)));
    const DialogLayout l = d.layout(kW, kH);
    EXPECT_GE(l.box.x, 0);
    EXPECT_LE(l.box.x + l.box.w, kW);
    EXPECT_TRUE(l.box.contains(cx(yes), cy(yes)));

    f.click(5, 5); // outside every button
    // Pressed on YES, released on NO: nothing.
    f.run([&](InputState& i) {
        // The press marks YES as the button that may answer. The release on NO must then answer
        // neither.
        i.mouse_move(cx(yes), cy(yes));
        i.mouse_down(mb::left);
    });
    f.run([&](InputState& i) {
        i.mouse_move(cx(no), cy(no));
        i.mouse_up(mb::left);
    });
    // Released over YES without a press there (the press that opened it).
    f.run([&](InputState& i) {
        i.mouse_move(cx(yes), cy(yes));
        i.mouse_up(mb::left);
    });
    // Checked once after all three attempts, so it covers the click outside, the mismatched
    // release and the release without a press.
    EXPECT_TRUE(f.answers.empty());
    f.click(cx(no), cy(no));
    ASSERT_EQ(f.answers.size(), 1u);
    // The dialog is still open after the failed attempts, and a full click on NO gives the answer
    // no.
    EXPECT_FALSE(f.answers[0].status);

    d.question("Sure?");
    const DialogRect yes2 = button(d, "YES");
    f.run([&](InputState& i) { i.touch_down(2, cx(yes2), cy(yes2)); });
    // Lifting the finger carries no position, so the release counts where the touch last was.
    f.run([&](InputState& i) { i.touch_up(2); });
    ASSERT_EQ(f.answers.size(), 2u);
    EXPECT_TRUE(f.answers[1].status) << "a tap on YES";
}

TEST(OsDialogs, LayoutFollowsTheOverlaySize) {
    Dialogs d;
    d.input("Enter IP:", "");
    // The box keeps its width, so centring it on 560 in place of 320 moves it right by half the
    // difference, 120.
    const DialogLayout wide = d.layout(560, 240), narrow = d.layout(320, 240);
    EXPECT_EQ(wide.box.w, narrow.box.w);
    EXPECT_GT(wide.box.x, narrow.box.x) << "centred on the wider overlay";
    EXPECT_GT(narrow.field.w, 0);
    // y grows downwards: the bottom of the text field has to lie above the top of the buttons.
    EXPECT_LT(narrow.field.y + narrow.field.h, narrow.buttons[0].rect.y);

    Frame f(d); // answers on a 320-wide overlay
    // This spot is right for the 560-wide layout, but Frame updates with 320, where no button lies
    // under it.
    const DialogRect wide_ok = wide.buttons[0].rect;
    f.click(cx(wide_ok), cy(wide_ok));
    EXPECT_TRUE(f.answers.empty()) << "hit boxes come from the overlay the dialog is on";
    const DialogRect ok = button(d, "OK");
    f.click(cx(ok), cy(ok));
    ASSERT_EQ(f.answers.size(), 1u);
    EXPECT_TRUE(f.answers[0].status);
}

namespace {
// Keeps texts in the order they are drawn but only counts rectangles. Widths are a flat 6 per
// byte, so the results do not depend on a real font.
struct Recorder : DialogPainter {
    std::vector<std::string> texts;
    int rects = 0;
    void fill_rect(double, double, double, double, std::uint32_t, double) override { ++rects; }
    void text(double, double, std::string_view s, std::uint32_t) override { texts.emplace_back(s); }
    double text_width(std::string_view s) override { return 6.0 * static_cast<double>(s.size()); }
};
} // namespace

TEST(OsDialogs, DrawingGoesThroughThePainter) {
    Dialogs d;
    Recorder none;
    draw_dialogs(d, none, kW, kH);
    // With an empty queue not even a background may be painted.
    EXPECT_EQ(none.rects, 0);

    d.input("Enter IP:\nsecond line", "10.0.0.1");
    Recorder r;
    draw_dialogs(d, r, kW, kH);
    // Fixes the drawing order: the prompt split at its line break, then the field's text, then the
    // button labels.
    EXPECT_EQ(r.texts, (std::vector<std::string>{"Enter IP:", "second line", "10.0.0.1", "OK", "CANCEL"}));
    EXPECT_GE(r.rects, 5);
}

TEST(OsDialogs, LongTextsWrapAndTheBoxFitsTheOverlay) {
    Dialogs d;
    d.message("Exception handled:\n\nthe file resourcepacks/pack/meta.json could not be parsed because of a missing "
              "closing brace near the end");
    DialogLayout l = d.layout(kW, kH);
    // Has to hold before the first two lines are read by index.
    ASSERT_GT(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0], "Exception handled:");
    EXPECT_EQ(l.lines[1], "");
    // Uses 6 per byte, as no other measure has been set yet, and keeps 16 of the box's width free.
    // A line of 40 bytes would need a box at least 256 wide.
    for (const auto& line : l.lines) EXPECT_LE(6.0 * static_cast<double>(line.size()), l.box.w - 16) << line;

    // Halves the width of each byte, so about twice as much text fits on a line.
    d.set_text_measure([](std::string_view s) { return 3.0 * static_cast<double>(s.size()); });
    EXPECT_LT(d.layout(kW, kH).lines.size(), l.lines.size()) << "a narrower font needs fewer lines";

    Dialogs many;
    std::string text;
    // A hundred lines on an overlay 240 high would leave less than 2.4 for each, so the box has to
    // be limited and cannot simply grow with the text.
    for (int i = 0; i < 100; ++i) text += "line\n";
    many.question(text);
    l = many.layout(kW, kH);
    EXPECT_GE(l.box.y, 0);
    EXPECT_LE(l.box.y + l.box.h, kH);
    EXPECT_LE(l.buttons[0].rect.y + l.buttons[0].rect.h, kH) << "the buttons stay reachable";
}

// The console on a phone: the "~" button that opens it, the on-screen
// keyboard that comes and goes with it, and the back key that closes it.
#include "render/drawn_game.h"

#include "modding/console.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Boots a drawn game as a phone or a desktop, with the console option set before the console is
// created. The pointer is looked up after the first frame, so it refers to a console that has
// lived through one step.
struct PhoneConsole {
    DrawnGame g;
    Console* console = nullptr;
    explicit PhoneConsole(bool phone = true, bool switch_on = true) {
        g.gw.g().load.pc_build = phone ? 0 : 1;
        g.uc().opt_console = switch_on ? 1 : 0;
        // Just the two interface sounds are listed, so that plays() can tell an opening from a
        // closing by its count.
        g.ears = std::make_unique<Listening>(g.world(), "sndUiClick 1 interface\nsndUiBack 2 interface\n");
        g.gw.world.create<Console>(0, 0);
        g.frame();
        console = g.world().first<Console>();
    }
    double W() { return g.world().gui_w; }
    double active() { return g.gw.g().console_active; }
    bool keyboard() const { return g.gw.host.keyboard; }
    // Runs one frame with the button going down and leaves it held until release(). The log is
    // cleared first, so it holds this frame's drawing alone; the result refers to g.log itself,
    // and the next press or release wipes it.
    const DrawLog& press(double x, double y) {
        g.log.clear();
        g.gw.frame_with([&](InputState& in) {
            in.mouse_move(x, y);
            in.mouse_down(mb::left);
        });
        return g.log;
    }
    const DrawLog& release() {
        g.log.clear();
        g.gw.frame_with([](InputState& in) { in.mouse_up(mb::left); });
        return g.log;
    }
    // Down and up take a frame each, so the game sees the key held for one step before it is let
    // go.
    void key(int k) {
        g.gw.frame_with([k](InputState& in) { in.key_down(k); });
        g.gw.frame_with([k](InputState& in) { in.key_up(k); });
    }
};

// The overlay's rectangles in black at an alpha.
std::vector<DrawCall> black_rects(const DrawLog& log, double alpha) {
    // The alpha tells the parts apart: 0.5 finds the button's square and 0.6 the console's panel.
    // It is compared with a small tolerance because it is a fractional value.
    std::vector<DrawCall> out;
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::rectangle && c.pass == DrawPass::overlay && c.colour == c_black &&
            std::abs(c.alpha - alpha) < 1e-9)
            out.push_back(c);
    return out;
}

TEST(ConsolePhone, TildeButtonShowsOnlyOnPhonesWithTheSwitchOnOrTheConsoleOpen) {
    struct Case {
        bool phone, switch_on, open, shown;
    };
    // On a phone an open console shows the button even with the switch off; on a desktop neither
    // the switch nor an open console brings it up.
    for (const Case k : {Case{true, true, false, true}, Case{true, false, false, false}, Case{true, false, true, true},
                         Case{false, true, false, false}, Case{false, true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "phone " << k.phone << " switch " << k.switch_on << " open " << k.open);
        PhoneConsole c(k.phone, k.switch_on);
        ASSERT_NE(c.console, nullptr);
        // Set directly, since with the switch off and the console closed there is no button to
        // open it with.
        c.g.gw.g().console_active = k.open ? 1 : 0;
        const DrawLog& log = c.g.frame();
        const auto squares = black_rects(log, 0.5);
        const DrawCall* tilde = text_of(log, "~");
        if (!k.shown) {
            EXPECT_TRUE(squares.empty());
            EXPECT_EQ(tilde, nullptr);
            continue;
        }
        ASSERT_EQ(squares.size(), 1u);
        // The square is 18 units a side, from W - 36 to W - 18 and from 30 to 48. The text is
        // anchored at (W - 26, 40), one unit right of and below the exact middle.
        EXPECT_EQ(squares[0].x, c.W() - 36);
        EXPECT_EQ(squares[0].y, 30);
        EXPECT_EQ(squares[0].x2, c.W() - 18);
        EXPECT_EQ(squares[0].y2, 48);
        ASSERT_NE(tilde, nullptr);
        EXPECT_EQ(tilde->x, c.W() - 26);
        EXPECT_EQ(tilde->y, 40);
        EXPECT_EQ(tilde->halign, HAlign::Centre);
        EXPECT_EQ(tilde->valign, VAlign::Middle);
        EXPECT_EQ(tilde->colour, c_white);
    }
}

TEST(ConsolePhone, OnlyAPressInsideTheSquareOpens) {
    PhoneConsole c;
    const double W = c.W();
    struct Point {
        double x, y;
        bool inside;
    };
    // The first two points are opposite corners, so the edges count as inside. The last four lie
    // one unit beyond the left, right, top and bottom edges.
    for (const Point p : {Point{W - 36, 30, true}, Point{W - 18, 48, true}, Point{W - 27, 39, true},
                          Point{W - 37, 39, false}, Point{W - 17, 39, false}, Point{W - 27, 29, false},
                          Point{W - 27, 49, false}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        c.press(p.x, p.y);
        EXPECT_EQ(c.console->open, p.inside ? 1 : 0);
        EXPECT_EQ(c.active(), 0) << "the console opens the step after the press";
        // The press has only raised the open flag. Clearing it before the release frame keeps the
        // console shut, so each point starts from the same state.
        c.console->open = 0;
        c.release();
        EXPECT_EQ(c.active(), 0);
    }
}

TEST(ConsolePhone, ButtonOpensWithKeyboardAndClosingHidesIt) {
    PhoneConsole c;
    const double W = c.W(), H = c.g.world().gui_h;
    // Opening takes two steps: the press raises the open flag, and the release frame uses it up,
    // setting console_active and bringing the keyboard.
    c.press(W - 27, 39);
    EXPECT_FALSE(c.keyboard());
    const DrawLog& opened = c.release();
    EXPECT_EQ(c.active(), 1);
    EXPECT_EQ(c.console->open, 0);
    EXPECT_TRUE(c.keyboard());
    EXPECT_EQ(c.g.ears->plays("sndUiClick"), 1);
    // The phone's panel is shorter, leaving the game and the keyboard room.
    const auto panel = black_rects(opened, 0.6);
    ASSERT_EQ(panel.size(), 1u);
    // The panel ends at 0.8125 of the GUI height; for a height of 240 that would be 195.
    EXPECT_DOUBLE_EQ(panel[0].y2, H * 1.25 * 0.65);
    EXPECT_EQ(black_rects(opened, 0.5).size(), 1u) << "the button stays while the console is open";

    c.key(vk::backspace); // the back key
    EXPECT_EQ(c.active(), 0);
    EXPECT_FALSE(c.keyboard());
    EXPECT_EQ(c.g.ears->plays("sndUiBack"), 1);

    // The button toggles; the silent close command still puts the keyboard away.
    c.press(W - 27, 39);
    c.release();
    ASSERT_TRUE(c.keyboard());
    c.press(W - 27, 39);
    c.release();
    EXPECT_EQ(c.active(), 0);
    EXPECT_FALSE(c.keyboard());
    EXPECT_EQ(c.g.ears->plays("sndUiBack"), 2);
    c.press(W - 27, 39);
    c.release();
    // The line and Enter arrive in the same frame. The count of sndUiBack stays at 2 afterwards,
    // which shows that this way of closing makes no sound.
    c.g.gw.frame_with([](InputState& in) {
        in.text_typed("close");
        in.key_down(vk::enter);
    });
    EXPECT_EQ(c.active(), 0);
    EXPECT_FALSE(c.keyboard());
    EXPECT_EQ(c.g.ears->plays("sndUiBack"), 2);
}

TEST(ConsolePhone, DesktopKeepsBackspaceForTypingAndShowsNoKeyboard) {
    // The switch is still on here, so the missing button and keyboard come from the desktop build
    // and not from the option.
    PhoneConsole c(false);
    c.key(vk::backquote);
    ASSERT_EQ(c.active(), 1);
    EXPECT_FALSE(c.keyboard());
    c.key(vk::backspace);
    EXPECT_EQ(c.active(), 1);
    c.press(c.W() - 27, 39);
    EXPECT_EQ(c.console->open, 0);
}

} // namespace
} // namespace hvx::test

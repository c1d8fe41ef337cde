// The input state, input scripts, and the pointer handlers on instances.
#include "engine_fixture.h"

#include "engine/gmath.h"
#include "engine/input.h"

namespace hvx::test {
namespace {

TEST(InputScriptTest, ParsesEveryKindOfEvent) {
    // The lines are out of order on purpose: the text event of frame 1 follows the key event of
    // frame 3, yet must come out at index 2, after the two events of frame 0.
    const char* text = R"(# a comment
0 key down RIGHT
0 key down a
3 key up 65   # a code
1 text "hello # not a comment"
2 mouse move 160.5 120
2 mouse down left
4 mouse up right
5 touch down 3 10 20
6 touch move 3 11 21
7 touch up 3
8 pad connect
8 pad down face1
9 pad axis lh -0.75
10 pad up 32769
11 pad disconnect
12 key down F12
)";
    std::string err;
    auto events = parse_input_script(text, &err);
    // Stops here on a parse failure, since the lines below dereference the result.
    ASSERT_TRUE(events) << err;
    ASSERT_EQ(events->size(), 16u);
    using K = ScriptEvent::Kind;
    // Sorted by frame, keeping the file's order within a frame.
    EXPECT_EQ((*events)[0].kind, K::KeyDown);
    EXPECT_EQ((*events)[0].code, vk::right);
    // A lower-case letter in the script gives the upper-case key code, the same 65 that the
    // numeric form names.
    EXPECT_EQ((*events)[1].code, 'A');
    EXPECT_EQ((*events)[2].kind, K::Text);
    EXPECT_EQ((*events)[2].text, "hello # not a comment");
    EXPECT_EQ((*events)[3].kind, K::MouseMove);
    EXPECT_EQ((*events)[3].x, 160.5);
    EXPECT_EQ((*events)[5].kind, K::KeyUp);
    EXPECT_EQ((*events)[5].code, 65);
    EXPECT_EQ((*events)[7].kind, K::TouchDown);
    EXPECT_EQ((*events)[7].code, 3);
    EXPECT_EQ((*events)[12].kind, K::PadAxis);
    EXPECT_EQ((*events)[12].code, gp::axislh);
    EXPECT_EQ((*events)[12].x, -0.75);
    EXPECT_EQ((*events)[15].code, vk::f12);
}

TEST(InputScriptTest, AMalformedLineIsReportedWithItsNumber) {
    // Covers bad frame numbers, missing or surplus words, unknown names, an out-of-range touch,
    // unquoted text and numbers that are not finite.
    const char* bad_lines[] = {
        "abc key down A",     "-1 key down A",     "5",                  "5 key",
        "5 key down",         "5 key press A",     "5 key down NOPE",    "5 key down A B",
        "1 mouse move 10",    "1 mouse move 1 x",  "1 mouse down side",  "1 mouse wiggle",
        "1 touch down 7 1 1", "1 touch down 1 1",  "1 touch up",         "1 pad down banana",
        "1 pad axis lh nan",  "1 pad axis up 0.5", "1 pad connect now",  "1 text hello",
        "1 text \"a\" b",     "1 joystick x",      "1 mouse move inf 2", "1.5 key down A",
    };
    for (const char* bad : bad_lines) {
        // The bad line is the fourth: the comment and the blank line count towards the reported
        // number. The good lines around it show that one bad line fails the whole script.
        const std::string text = "# header\n\n0 key down A\n" + std::string(bad) + "\n9 key up A\n";
        std::string err;
        EXPECT_FALSE(parse_input_script(text, &err)) << bad;
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        EXPECT_EQ(err.rfind("line 4: ", 0), 0u) << bad << " gave: " << err;
    }
}

TEST(InputStateTest, PressedAndReleasedLastOneFrame) {
    InputState in;
    in.begin_frame();
    in.key_down('W');
    in.key_down('W'); // a repeat is no new press
    EXPECT_TRUE(in.key_pressed('W'));
    EXPECT_TRUE(in.key_held('W'));
    EXPECT_TRUE(in.any_key_pressed());
    EXPECT_EQ(in.last_key(), 'W');
    // A new frame drops the pressed and released marks but keeps what is held.
    in.begin_frame();
    EXPECT_FALSE(in.key_pressed('W'));
    EXPECT_TRUE(in.key_held('W'));
    in.key_up('W');
    EXPECT_TRUE(in.key_released('W'));
    EXPECT_FALSE(in.key_held('W'));
    in.begin_frame();
    EXPECT_FALSE(in.key_released('W'));
    // Codes outside the key range read as not held and not pressed.
    EXPECT_FALSE(in.key_held(-5));
    EXPECT_FALSE(in.key_pressed(999));

    in.touch_down(4, 30, 40);
    EXPECT_TRUE(in.touch(4).state.pressed);
    EXPECT_EQ(in.touch(4).x, 30);
    in.touch_down(9, 1, 1); // out of range: ignored
    in.pad_connect(true);
    in.pad_down(gp::start);
    EXPECT_TRUE(in.pad_pressed(gp::start));
    in.pad_axis(gp::axisrh, 0.1);
    EXPECT_EQ(in.pad_axis_value(gp::axisrh), 0.1);
    in.pad_deadzone = 0.2;
    // No new axis event came in between, so the dead zone is applied on reading: the 0.1 already
    // set now reads as 0 because it is under 0.2.
    EXPECT_EQ(in.pad_axis_value(gp::axisrh), 0);
    in.pad_axis(gp::axisrh, -3);
    // Values beyond the range are limited, so -3 reads as -1.
    EXPECT_EQ(in.pad_axis_value(gp::axisrh), -1);
    in.pad_connect(false);
    // Disconnecting lets go of held buttons, although no button-up event arrived.
    EXPECT_FALSE(in.pad_held(gp::start));
    in.text_typed("ab");
    EXPECT_EQ(in.typed(), "ab");
    in.begin_frame();
    EXPECT_EQ(in.typed(), "");
    // typed() holds the text of one frame, while keyboard_string carries on across frames.
    EXPECT_EQ(in.keyboard_string, "ab");
}

// ---------------------------------------------------------------- pointer handlers

std::vector<std::string> g_pointer;

// Writes its pointer callbacks to g_pointer as "tag:event", so a test can compare both which
// instance was called and in what order.
class InButton : public Instance {
    HVX_OBJECT(InButton, Instance)
public:
    InButton() { sprite_index = sprBox16; }
    std::string tag = "b";
    void leftPressed() override { g_pointer.push_back(tag + ":pressed"); }
    void leftReleased() override { g_pointer.push_back(tag + ":released"); }
    void tap() override { g_pointer.push_back(tag + ":tap"); }
    void globalLeftReleased() override { g_pointer.push_back(tag + ":global-released"); }
    void globalDragStart(const Gesture& g) override { log("start", g); }
    void globalDragging(const Gesture& g) override { log("drag", g); }
    void globalDragEnd(const Gesture& g) override { log("end", g); }
    void log(const char* what, const Gesture& g) {
        // Global gestures reach instances wherever the pointer is, so with several buttons each
        // entry would be repeated. Only an instance that keeps the default tag logs them.
        if (tag != "b") return; // one listener is enough
        g_pointer.push_back(std::string(what) + " t" + std::to_string(g.touch) + " from " + number_text(g.start_x) +
                            "," + number_text(g.start_y) + " at " + number_text(g.x) + "," + number_text(g.y) +
                            " moved " + number_text(g.dx) + "," + number_text(g.dy));
    }
};
HVX_REGISTER(InButton)

class HoverButton : public Instance {
    HVX_OBJECT(HoverButton, Instance)
public:
    HoverButton() { sprite_index = sprBox16; }
    void pointerEnter() override { g_pointer.push_back("enter"); }
    void pointerLeave() override { g_pointer.push_back("leave"); }
    void leftPressed() override { g_pointer.push_back("pressed"); }
};
HVX_REGISTER(HoverButton)

class PointerTest : public WorldTest {
protected:
    // The log is a global and outlives a test, so each test starts by emptying it.
    PointerTest() { g_pointer.clear(); }
    // Runs one frame in the order the input needs: begin_frame clears the old marks, feed adds the
    // new events, step_frame calls the handlers. Feeding before begin_frame would wipe a press
    // before any handler saw it.
    template <class F> void frame(F&& feed) {
        world.input.begin_frame();
        feed(world.input);
        world.step_frame();
    }
};

TEST_F(PointerTest, PressReleaseAndTapOnAnInstance) {
    auto* b = world.create<InButton>(100, 100);
    auto* other = world.create<InButton>(300, 100);
    other->tag = "o";
    world.view_x = 0;
    frame([](InputState& in) {
        in.mouse_move(105, 105);
        in.mouse_down(mb::left);
    });
    frame([](InputState& in) { in.mouse_up(mb::left); });
    // The instance under the pointer gets its own events first; the global release then goes to
    // both buttons in creation order, including the one at x = 300 that was never touched.
    const std::vector<std::string> want = {"b:pressed", "b:released", "b:tap", "b:global-released", "o:global-released"};
    EXPECT_EQ(g_pointer, want);
    // A press that is held too long is no tap.
    g_pointer.clear();
    frame([](InputState& in) { in.mouse_down(mb::left); });
    // The release comes 21 frames after the press, too late for a tap. The pointer has not moved
    // since the first click, so the second press still lands on the button.
    for (int i = 0; i < 20; ++i) frame([](InputState&) {});
    frame([](InputState& in) { in.mouse_up(mb::left); });
    EXPECT_EQ(g_pointer, (std::vector<std::string>{"b:pressed", "b:released", "b:global-released", "o:global-released"}));
    (void)b;
}

TEST_F(PointerTest, EnterAndLeaveOnceEachAndEnterBeforeAPressThatLandsWithTheMove) {
    world.create<HoverButton>(100, 100);
    world.view_x = 0;
    frame([](InputState& in) { in.mouse_move(10, 10); });
    frame([](InputState& in) {
        in.mouse_move(105, 105);
        in.mouse_down(mb::left);
    });
    // A move that stays inside the button must not give a second "enter".
    frame([](InputState& in) { in.mouse_move(106, 106); });
    frame([](InputState& in) {
        in.mouse_up(mb::left);
        in.mouse_move(200, 200);
    });
    // An idle frame with the pointer still outside shows that "leave" is not repeated.
    frame([](InputState&) {});
    EXPECT_EQ(g_pointer, (std::vector<std::string>{"enter", "pressed", "leave"}));
}

TEST_F(PointerTest, WorldAndOverlayHitTests) {
    auto* world_button = world.create<InButton>(1100, 100);
    world_button->tag = "w";
    auto* overlay_button = world.create<InButton>(100, 100);
    overlay_button->tag = "g";
    // This button is hit-tested in view coordinates, so scrolling does not shift it. The same
    // touch at 105 hits it at x = 100, and hits the world button at 1100 through 1000 + 105 =
    // 1105.
    overlay_button->input_in_overlay = true;
    world.view_x = 1000; // the view shows 1000..1320
    frame([](InputState& in) {
        in.touch_down(0, 105, 105);
    });
    EXPECT_EQ(world.mouse_world_x(), 1105);
    EXPECT_EQ(g_pointer, (std::vector<std::string>{"w:pressed", "g:pressed"}));
}

TEST_F(PointerTest, DragGestureReportsStartPositionAndMovement) {
    // The button is far from the pointer, so the entries come from the global handlers alone and
    // no press or tap is mixed in.
    world.create<InButton>(500, 500);
    frame([](InputState& in) {
        in.mouse_move(10, 10);
        in.mouse_down(mb::left);
    });
    frame([](InputState& in) { in.mouse_move(12, 10); }); // under the threshold
    frame([](InputState& in) { in.mouse_move(30, 10); });
    frame([](InputState& in) { in.mouse_move(40, 15); });
    frame([](InputState& in) {
        in.mouse_move(41, 15);
        in.mouse_up(mb::left);
    });
    // Movement is counted from the previous frame, not from the press: the start reports 30 - 12 =
    // 18, although the pointer is 20 from where it went down. The start position stays 10,10
    // throughout. The last move and the release share a frame and give a single "end" with 41 - 40
    // = 1, ahead of the global release.
    const std::vector<std::string> want = {
        "start t0 from 10,10 at 30,10 moved 18,0",
        "drag t0 from 10,10 at 40,15 moved 10,5",
        "end t0 from 10,10 at 41,15 moved 1,0",
        "b:global-released",
    };
    EXPECT_EQ(g_pointer, want);
}

TEST_F(PointerTest, OtherTouchesDragToo) {
    world.create<InButton>(500, 500);
    frame([](InputState& in) { in.touch_down(2, 100, 100); });
    frame([](InputState& in) { in.touch_move(2, 100, 130); });
    frame([](InputState& in) { in.touch_up(2); });
    // The touch-up carries no position, so the end repeats the last one with no movement. Unlike
    // the mouse drag, touch 2 gives no global left release.
    const std::vector<std::string> want = {"start t2 from 100,100 at 100,130 moved 0,30",
                                           "end t2 from 100,100 at 100,130 moved 0,0"};
    EXPECT_EQ(g_pointer, want);
}

} // namespace
} // namespace hvx::test

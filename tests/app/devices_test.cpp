// SDL events into the engine's input state: key, button and axis codes,
// letterboxed pointer positions, and the order of presses between frames.
#include <gtest/gtest.h>

#include "app/devices.h"

#include <SDL.h>

#include <cstring>

namespace hvx {
namespace {

// Letters are expected as their upper-case character codes, though SDL's own key codes for them
// are lower case: SDLK_a is 97 and must give 65. Keys the game has no code for give -1.
TEST(DeviceCodes, KeysMapToTheGameCodes) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scan;
        int code;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_w, SDL_SCANCODE_W, 'W'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, vk::escape},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, vk::backspace},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, vk::enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::enter},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, vk::space},
        {SDLK_F1, SDL_SCANCODE_F1, vk::f1},
        {SDLK_F12, SDL_SCANCODE_F12, vk::f12},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, vk::numpad0},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, vk::numpad0 + 7},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, vk::add},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, vk::del},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, vk::lshift},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, vk::rcontrol},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, vk::backquote},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, vk::quote},
        // A Cyrillic layout: the key where A is reads as A.
        {0x0444, SDL_SCANCODE_A, 'A'},
        {0x0446, SDL_SCANCODE_W, 'W'},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, -1},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(key_code_from_sdl(c.key, c.scan), c.code) << c.key;
    // A left or right modifier also has a code for the pair; a key that is no such modifier gives
    // -1.
    EXPECT_EQ(either_side_code(vk::lshift), vk::shift);
    EXPECT_EQ(either_side_code(vk::rcontrol), vk::control);
    EXPECT_EQ(either_side_code(vk::ralt), vk::alt);
    EXPECT_EQ(either_side_code('A'), -1);
}

TEST(DeviceCodes, MouseAndPadCodes) {
    EXPECT_EQ(mouse_button_from_sdl(SDL_BUTTON_LEFT), mb::left);
    EXPECT_EQ(mouse_button_from_sdl(SDL_BUTTON_RIGHT), mb::right);
    EXPECT_EQ(mouse_button_from_sdl(SDL_BUTTON_MIDDLE), mb::middle);
    // The extra side button has no counterpart in the game, so it must give -1 and not fall
    // through to another button.
    EXPECT_EQ(mouse_button_from_sdl(SDL_BUTTON_X1), -1);

    EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_A), gp::face1);
    EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_X), gp::face3);
    EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), gp::shoulderr);
    EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_START), gp::start);
    EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_LEFTSTICK), gp::stickl);
    EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), gp::padr);
    EXPECT_EQ(pad_button_from_sdl(SDL_CONTROLLER_BUTTON_GUIDE), -1);
    EXPECT_EQ(pad_axis_from_sdl(SDL_CONTROLLER_AXIS_LEFTX), gp::axislh);
    EXPECT_EQ(pad_axis_from_sdl(SDL_CONTROLLER_AXIS_RIGHTY), gp::axisrv);
    // A trigger is an axis to SDL but gets a shoulder button's code here, which is why the
    // controller test below can ask whether it was pressed.
    EXPECT_EQ(pad_axis_from_sdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), gp::shoulderrb);

    EXPECT_EQ(pad_axis_value(0, 0.2), 0.0);
    EXPECT_EQ(pad_axis_value(6000, 0.2), 0.0); // about 0.18: inside the dead zone
    // 16384 of 32767 is about 0.50002. The value past the dead zone is not stretched to start from
    // 0 again; that would give (0.5 - 0.2) / 0.8 = 0.375.
    EXPECT_NEAR(pad_axis_value(16384, 0.2), 0.5, 1e-4);
    EXPECT_EQ(pad_axis_value(32767, 0.2), 1.0);
    // The negative side of a raw axis reaches one further than the positive, so plain division by
    // 32767 would land just below -1; the result has to be exactly -1.
    EXPECT_EQ(pad_axis_value(-32768, 0.2), -1.0);
}

// The scale is the smaller of the two ratios of window to frame, so the whole frame fits. For 1920
// by 1080 and a 320 by 240 frame that is min(6, 4.5) = 4.5, which makes the picture 1440 wide and
// leaves 480 to share between two bands of 240.
TEST(Letterbox, FitsCentredWithBands) {
    struct Case {
        int dw, dh, fw, fh;
        double scale;
        int x, y, w, h;
    } cases[] = {
        {960, 720, 320, 240, 3, 0, 0, 960, 720},       // the window as it opens
        {1920, 1080, 320, 240, 4.5, 240, 0, 1440, 1080}, // bands left and right
        {1920, 1080, 432, 240, 1920.0 / 432, 0, 6, 1920, 1067},
        {720, 1280, 320, 240, 2.25, 0, 370, 720, 540},   // a tall window: bands above and below
        {320, 240, 320, 240, 1, 0, 0, 320, 240},
        {200, 100, 320, 240, 100.0 / 240, 33, 0, 133, 100}, // smaller than the frame
    };
    // Sizes round to the nearest pixel and the bands round down. The 432 by 240 frame comes to
    // 1066.67 high, so 1067, and the 13 pixels left over give y = 6, not 7. In the 200 by 100
    // window the width 133.33 becomes 133 and x = 67 / 2 = 33.
    for (const auto& c : cases) {
        const Letterbox b = fit_letterbox(c.dw, c.dh, c.fw, c.fh);
        EXPECT_DOUBLE_EQ(b.scale, c.scale) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.x, c.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.y, c.y) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.w, c.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.h, c.h) << c.dw << "x" << c.dh;
    }
    // A window without any area has to give an empty box.
    const Letterbox none = fit_letterbox(0, 0, 320, 240);
    EXPECT_EQ(none.w, 0);
}

// The box's corner is taken off first, then the scale divided out: pixel 960 gives (960 - 240) /
// 4.5 = 160, the middle of the 320 wide frame.
TEST(Letterbox, DrawablePixelsToOverlay) {
    const Letterbox b = fit_letterbox(1920, 1080, 320, 240);
    double x = 0, y = 0;
    drawable_to_overlay(b, 240, 0, x, y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);
    drawable_to_overlay(b, 960, 540, x, y);
    EXPECT_DOUBLE_EQ(x, 160);
    EXPECT_DOUBLE_EQ(y, 120);
    // The last pixel of the picture stays just short of the frame's size: 1439 / 4.5 = 319.78 and
    // 1079 / 4.5 = 239.78.
    drawable_to_overlay(b, 1679, 1079, x, y);
    EXPECT_NEAR(x, 319.78, 0.01);
    EXPECT_NEAR(y, 239.78, 0.01);
    // In the band the position runs on past the frame's edge.
    drawable_to_overlay(b, 15, 9, x, y);
    EXPECT_DOUBLE_EQ(x, -50);
    EXPECT_DOUBLE_EQ(y, 2);
}

// Feeding real SDL event records; no SDL start-up needed.
class DevicesFeed : public ::testing::Test {
protected:
    // Hands the event to the devices alone; the input state sees nothing of it until frame() runs.
    // The box, the drawable size and the two ratios are what pointer positions are worked out
    // from.
    void send(const SDL_Event& e) { dev.handle(e, box, 1920, 1080, ratio, ratio); }
    // The event is zeroed first, so fields a test does not set are 0. The same holds for the
    // helpers below.
    void key(Uint32 type, SDL_Keycode k, SDL_Scancode s, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = s;
        e.key.repeat = repeat ? 1 : 0;
        send(e);
    }
    // Positions are in window points, not pixels, and clicks is SDL's count of clicks in a row, 2
    // for a double click.
    void button(Uint32 type, Uint8 b, int x, int y, Uint8 clicks = 1) {
        SDL_Event e{};
        e.type = type;
        e.button.button = b;
        e.button.x = x;
        e.button.y = y;
        e.button.clicks = clicks;
        send(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, so they scale with the
    // drawable size and not with the ratio.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    // One game frame: the input state starts its new frame before the queued events are applied,
    // so the presses and releases a test reads next are those sent since the last call.
    void frame() {
        in.begin_frame();
        dev.apply(in);
    }

    // GoogleTest builds a new fixture for each test, so no held key or finger carries over from
    // one to the next.
    Devices dev;
    InputState in;
    // Scale 4.5 with the picture from x = 240 to 1680; the expected positions below rest on these
    // numbers.
    Letterbox box = fit_letterbox(1920, 1080, 320, 240);
    double ratio = 2; // a high-density display: window points are 2 pixels
};

// A tap shorter than a frame must not be lost: both edges show in the one frame while the key
// already reads as up.
TEST_F(DevicesFeed, PressAndReleaseBetweenFramesBothCount) {
    key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E);
    key(SDL_KEYUP, SDLK_e, SDL_SCANCODE_E);
    frame();
    EXPECT_TRUE(in.key_pressed('E'));
    EXPECT_TRUE(in.key_released('E'));
    EXPECT_FALSE(in.key_held('E'));
    // A frame without events ends the press, so it is seen once.
    frame();
    EXPECT_FALSE(in.key_pressed('E'));

    key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D);
    frame();
    key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D, true); // auto-repeat is not a new press
    frame();
    EXPECT_TRUE(in.key_held('D'));
    EXPECT_FALSE(in.key_pressed('D'));
}

// The shared shift code follows both keys together. Letting go of the left one must not release it
// while the right is still down.
TEST_F(DevicesFeed, EitherShiftHoldsShiftUntilBothAreUp) {
    key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    key(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
    key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    frame();
    EXPECT_TRUE(in.key_held(vk::shift));
    EXPECT_TRUE(in.key_held(vk::rshift));
    EXPECT_FALSE(in.key_held(vk::lshift));
    key(SDL_KEYUP, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT);
    frame();
    EXPECT_FALSE(in.key_held(vk::shift));
    // The shared release comes with the last of the two keys.
    EXPECT_TRUE(in.key_released(vk::shift));
}

// No key-up is sent here, so the release can come only from the focus event. Without it a key let
// go while another window has the focus would stay held.
TEST_F(DevicesFeed, FocusLossReleasesHeldKeys) {
    key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(e);
    frame();
    EXPECT_FALSE(in.key_held('W'));
}

TEST_F(DevicesFeed, TextGoesToTheTypedText) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Three bytes of UTF-8 for two characters; the text must arrive byte for byte, with no
    // conversion.
    std::strcpy(e.text.text, "\xd0\xaf!"); // a Cyrillic letter and "!"
    send(e);
    frame();
    EXPECT_EQ(in.typed(), "\xd0\xaf!");
    EXPECT_EQ(in.keyboard_string, "\xd0\xaf!");
}

TEST_F(DevicesFeed, MouseInOverlayCoordinatesAndDoubleClickIsNoRightPress) {
    // Window point (480, 270) is drawable pixel (960, 540): the frame's centre.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 270);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 480, 270);
    // The second press, with a click count of 2, falls in the same frame as the first click. The
    // left button ends up both pressed and held, and the count must not turn into a right press.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 270, 2);
    frame();
    EXPECT_DOUBLE_EQ(in.mouse_x(), 160);
    EXPECT_DOUBLE_EQ(in.mouse_y(), 120);
    EXPECT_TRUE(in.mouse_pressed(mb::left));
    EXPECT_TRUE(in.mouse_held(mb::left));
    EXPECT_FALSE(in.mouse_pressed(mb::right));
    EXPECT_FALSE(in.mouse_held(mb::right));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The wheel keeps its sign and its size: two notches down read as -2.
    wheel.wheel.y = -2;
    send(wheel);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 60; // drawable 120: in the left band
    move.motion.y = 0;
    send(move);
    frame();
    EXPECT_EQ(in.wheel(), -2);
    // (120 - 240) / 4.5 is about -26.67: a pointer in the band is not clamped to the frame's edge.
    EXPECT_DOUBLE_EQ(in.mouse_x(), -120.0 / 4.5);
}

TEST_F(DevicesFeed, FingersTakeTheFirstFreeOfFiveSlots) {
    // Six fingers for five slots: 100 to 104 fill slots 0 to 4 in order and 105 finds none free.
    for (SDL_FingerID id = 100; id < 106; ++id) finger(SDL_FINGERDOWN, id, 0.5f, 0.5f);
    frame();
    for (int i = 0; i < InputState::kTouches; ++i) {
        EXPECT_TRUE(in.touch(i).state.pressed) << i;
        // Half of 1920 is pixel 960, and (960 - 240) / 4.5 = 160.
        EXPECT_DOUBLE_EQ(in.touch(i).x, 160);
        EXPECT_DOUBLE_EQ(in.touch(i).y, 120);
    }
    // The second finger lifts; the sixth was never read and its lift is ignored.
    finger(SDL_FINGERUP, 101, 0.5f, 0.5f);
    // Finger 101 sat in slot 1, so that slot alone is released; 105 holds no slot and must not
    // disturb another finger's.
    finger(SDL_FINGERUP, 105, 0.5f, 0.5f);
    frame();
    EXPECT_TRUE(in.touch(1).state.released);
    EXPECT_FALSE(in.touch(0).state.released);
    // A new finger takes the freed slot; moves follow it.
    finger(SDL_FINGERDOWN, 200, 0.125f, 0.0f);
    // Touch and move reach the same frame, so the slot reports a press at the newest place: 0.875
    // of 1920 is 1680, the picture's right edge, which gives x = 320.
    finger(SDL_FINGERMOTION, 200, 0.875f, 1.0f);
    frame();
    EXPECT_TRUE(in.touch(1).state.pressed);
    EXPECT_DOUBLE_EQ(in.touch(1).x, (0.875 * 1920 - 240) / 4.5);
    EXPECT_DOUBLE_EQ(in.touch(1).y, 240);
}

// The fixture never opens a controller, so an event that names controller 0 has no match and its
// button must stay up.
TEST_F(DevicesFeed, ControllerEventsWithoutAnOpenControllerAreIgnored) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 0;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(e);
    frame();
    EXPECT_FALSE(in.pad_held(gp::face1));
}

// A virtual controller through SDL's own controller layer (no display needed).
TEST(DevicesController, VirtualControllerButtonsAxesAndTriggers) {
    // Where SDL cannot start its controller layer or make a virtual device, the test is skipped
    // and does not fail.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << SDL_GetError();
    }
    SDL_Joystick* joy = nullptr;
    InputState in;
    {
        // The inner scope ends the Devices object before the virtual controller is detached and
        // the subsystem shut down.
        Devices dev;
        dev.open_first_controller();
        // SDL finds a joystick by its instance id only once it is open, so open_first_controller
        // has to come first.
        joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(joy, nullptr);
        // The update turns the values set on the virtual stick into events, the loop drains them
        // all, and then one input frame runs. The empty box will do, as no pointer position is
        // checked.
        auto pump = [&] {
            SDL_GameControllerUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e)) dev.handle(e, Letterbox{}, 1, 1, 1, 1);
            in.begin_frame();
            dev.apply(in);
        };
        pump();
        EXPECT_TRUE(in.pad_connected());

        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 3000); // inside the dead zone
        // The trigger's raw range starts at -32768, so 30000 is about 0.96 of the way down. The
        // stick's 3000 is only about 0.09 and reads as 0.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
        pump();
        EXPECT_TRUE(in.pad_pressed(gp::face1));
        EXPECT_DOUBLE_EQ(in.pad_axis_value(gp::axislh), 1.0);
        EXPECT_DOUBLE_EQ(in.pad_axis_value(gp::axislv), 0.0);
        EXPECT_TRUE(in.pad_pressed(gp::shoulderrb));

        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
        // The virtual trigger's full range maps onto the trigger's 0 to 1.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        // Rest for the virtual trigger is the lowest raw value; 0 would leave it about half
        // pressed.
        pump();
        EXPECT_TRUE(in.pad_released(gp::face1));
        EXPECT_TRUE(in.pad_released(gp::shoulderrb));
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
} // namespace hvx

/*
 * Constant tables pair SDL keyboard keys, controller buttons and controller axes with the vk and
 * gp codes of the input state. The lookups in devices.cpp walk a table from the top and return the
 * code of the first row whose SDL side matches. A button or axis with no row comes out as -1 and
 * is dropped, while a key with no row is tried by its physical position first. Another row is
 * enough to support one more key or button.
 */
#pragma once
// SDL key, button and axis identities and the game's codes for them.
#include "engine/input.h"

#include <SDL.h>

namespace hvx {

// Several rows may share one code: main Enter, SDLK_RETURN2 and keypad Enter all give vk::enter,
// so a code cannot be traced back to a single key.
struct KeyCodePair {
    SDL_Keycode sdl;
    int code;
};

// Keys other than letters, digits, F1-F12 and the keypad digits, which
// follow simple ranges.
constexpr KeyCodePair kKeyCodes[] = {
    {SDLK_BACKSPACE, vk::backspace},
    {SDLK_TAB, vk::tab},
    {SDLK_RETURN, vk::enter},
    {SDLK_RETURN2, vk::enter},
    {SDLK_KP_ENTER, vk::enter},
    {SDLK_PAUSE, vk::pause},
    {SDLK_ESCAPE, vk::escape},
    {SDLK_SPACE, vk::space},
    {SDLK_PAGEUP, vk::pageup},
    {SDLK_PAGEDOWN, vk::pagedown},
    {SDLK_END, vk::end},
    {SDLK_HOME, vk::home},
    {SDLK_LEFT, vk::left},
    {SDLK_UP, vk::up},
    {SDLK_RIGHT, vk::right},
    {SDLK_DOWN, vk::down},
    {SDLK_INSERT, vk::insert},
    {SDLK_DELETE, vk::del},
    {SDLK_KP_MULTIPLY, vk::multiply},
    {SDLK_KP_PLUS, vk::add},
    {SDLK_KP_MINUS, vk::subtract},
    {SDLK_KP_PERIOD, vk::decimal},
    {SDLK_KP_DIVIDE, vk::divide},
    {SDLK_LSHIFT, vk::lshift},
    {SDLK_RSHIFT, vk::rshift},
    {SDLK_LCTRL, vk::lcontrol},
    {SDLK_RCTRL, vk::rcontrol},
    {SDLK_LALT, vk::lalt},
    {SDLK_RALT, vk::ralt},
    {SDLK_SEMICOLON, vk::semicolon},
    {SDLK_EQUALS, vk::equals},
    {SDLK_COMMA, vk::comma},
    {SDLK_MINUS, vk::minus},
    {SDLK_PERIOD, vk::period},
    {SDLK_SLASH, vk::slash},
    {SDLK_BACKQUOTE, vk::backquote},
    {SDLK_LEFTBRACKET, vk::lbracket},
    {SDLK_BACKSLASH, vk::backslash},
    {SDLK_RIGHTBRACKET, vk::rbracket},
    {SDLK_QUOTE, vk::quote},
};

// The SDL side is the enum type, so the event's raw button byte has to be cast before it is
// compared.
struct PadCodePair {
    SDL_GameControllerButton sdl;
    int code;
};

// The triggers are axes in SDL; they press shoulderlb and shoulderrb.
constexpr PadCodePair kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, gp::face1},
    {SDL_CONTROLLER_BUTTON_B, gp::face2},
    {SDL_CONTROLLER_BUTTON_X, gp::face3},
    {SDL_CONTROLLER_BUTTON_Y, gp::face4},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, gp::shoulderl},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, gp::shoulderr},
    {SDL_CONTROLLER_BUTTON_BACK, gp::select},
    {SDL_CONTROLLER_BUTTON_START, gp::start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, gp::stickl},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, gp::stickr},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, gp::padu},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, gp::padd},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, gp::padl},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, gp::padr},
};

struct PadAxisPair {
    SDL_GameControllerAxis sdl;
    int code;
};

// Sticks and triggers share this table, but Devices::handle tells them apart by the code found:
// shoulderlb and shoulderrb go through the press threshold, the other four are passed on as axis
// values.
constexpr PadAxisPair kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, gp::axislh},
    {SDL_CONTROLLER_AXIS_LEFTY, gp::axislv},
    {SDL_CONTROLLER_AXIS_RIGHTX, gp::axisrh},
    {SDL_CONTROLLER_AXIS_RIGHTY, gp::axisrv},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, gp::shoulderlb},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, gp::shoulderrb},
};

} // namespace hvx

#pragma once
// The members of the gamepad binding table: save key, default button code
// and the name the remapping screen shows.
#include "core/key_cont.h"
#include "engine/input.h"

#include <array>

namespace hvx {

struct GpadBinding {
    const char* name;
    double GpadKeys::*member;
    int code;
    const char* display;
};

inline constexpr std::array<GpadBinding, 14> kGpadBindings = {{
    {"face1", &GpadKeys::face1, gp::face1, "FACE 1"},
    {"face2", &GpadKeys::face2, gp::face2, "FACE 2"},
    {"face3", &GpadKeys::face3, gp::face3, "FACE 3"},
    {"face4", &GpadKeys::face4, gp::face4, "FACE 4"},
    {"shoulderl", &GpadKeys::shoulderl, gp::shoulderl, "LEFT SHOULDER"},
    {"shoulderr", &GpadKeys::shoulderr, gp::shoulderr, "RIGHT SHOULDER"},
    {"shoulderlb", &GpadKeys::shoulderlb, gp::shoulderlb, "LEFT SHOULDER B."},
    {"shoulderrb", &GpadKeys::shoulderrb, gp::shoulderrb, "RIGHT SHOULDER B."},
    {"select", &GpadKeys::select, gp::select, "SELECT"},
    {"start", &GpadKeys::start, gp::start, "START"},
    {"padu", &GpadKeys::padu, gp::padu, "DPAD UP"},
    {"padd", &GpadKeys::padd, gp::padd, "DPAD DOWN"},
    {"padl", &GpadKeys::padl, gp::padl, "DPAD LEFT"},
    {"padr", &GpadKeys::padr, gp::padr, "DPAD RIGHT"},
}};

// The order in which remapping looks for a pressed button.
inline constexpr std::array<int, 14> kGamepadGetOrder = {
    gp::shoulderl, gp::shoulderr, gp::shoulderlb, gp::shoulderrb, gp::face1, gp::face2, gp::face3,
    gp::face4,     gp::padd,      gp::padu,       gp::padr,       gp::padl,  gp::start, gp::select,
};

// Left stick click, and the right trigger that always swaps weapons.
inline constexpr int kHornButton = gp::stickl;
inline constexpr int kSwapTrigger = gp::shoulderrb;
// Stick deflections below this read as 0 (the controller sets it at start).
inline constexpr double kPadDeadZone = 0.2;
// The filler's own threshold, on top of the dead zone.
inline constexpr double kStickThreshold = 0.1;
// How far ahead of a gamepad player its pointer and crosshair stand, px.
inline constexpr double kPadPointerReach = 64;

class World;

// Every member back to its default code; the save is not written.
void scrGPadReset(World& world);
// Every member with a saved value takes it. A saved value that is not a
// button code is logged and the member gets its default.
void scrDefineGamepadBindings(World& world);
// Writes every member of the table into the main-save map (the file is
// written by `scrSave`).
void gamepad_bindings_store(World& world);
// The button pressed on gamepad 0 this frame, for remapping; Space gives
// face button 1; -1 when nothing was pressed.
double scrGamepadGet(World& world);
// Whether the button of a binding went down this frame; a value that is no
// button code never does.
bool binding_pressed(const InputState& in, double code);
// The display name of a code, "unknown" for any other.
const char* scrGamepadKeyName(double code);

} // namespace hvx

/*
 * Translates the raw device state into one slot of the shared KeyCont record, which keeps
 * movement, aim and button flags in arrays indexed by slot. The keyboard and gamepad fillers write
 * the same fields, so whichever runs last for a slot decides its buttons and movement. Directions
 * are kept when there is no new input: a released stick or key sets moving to 0 but leaves the
 * last dir_move in place.
 */
#include "flow/input_fill.h"

#include "core/game.h"
#include "core/gpad_bindings.h"
#include "engine/gmath.h"
#include "player/player.h"

#include <cmath>

namespace hvx {

namespace {

struct Buttons {
    bool held = false, pressed = false, released = false;
    // Merges each flag on its own, so pressing a second source while the first is held still
    // reports a new press.
    Buttons operator|(const Buttons& o) const {
        return {held || o.held, pressed || o.pressed, released || o.released};
    }
};

Buttons key(const InputState& in, int code) {
    return {in.key_held(code), in.key_pressed(code), in.key_released(code)};
}
Buttons mouse(const InputState& in, int b) {
    return {in.mouse_held(b), in.mouse_pressed(b), in.mouse_released(b)};
}
// A binding holds whatever the save gave it; anything that is not a button
// code reads as a button that is never down.
Buttons pad(const InputState& in, double code) {
    // Written as a negated range test so that NaN is refused too; converting it to int would be
    // undefined.
    if (!(code >= gp::first_button && code <= gp::last_button)) return {};
    const int c = static_cast<int>(code);
    return {in.pad_held(c), in.pad_pressed(c), in.pad_released(c)};
}

// Overwrites all three flags on each call, so a press from an earlier fill does not stay set.
void write(KeyCont& k, InputAction a, std::size_t s, const Buttons& b) {
    k.hold(a)[s] = b.held;
    k.press(a)[s] = b.pressed;
    k.release(a)[s] = b.released;
}

} // namespace

void aim_at_mouse(World& world, const Player& from, double slot) {
    KeyCont& k = game(world)._KeyCont;
    const std::size_t s = input_slot(slot);
    k.pointer_x[s] = world.mouse_world_x();
    k.pointer_y[s] = world.mouse_world_y();
    k.dir_fire[s] = point_direction(from.x, from.y, k.pointer_x[s], k.pointer_y[s]);
}

void scrSetKeyboardInputs(World& world, double slot) {
    Game& g = game(world);
    KeyCont& k = g._KeyCont;
    const InputState& in = world.input;
    const std::size_t s = input_slot(slot);

    // Opposite keys cancel out: D with A gives 0. Down is positive, so W alone gives v = -1.
    const double h = (in.key_held('D') ? 1 : 0) - (in.key_held('A') ? 1 : 0);
    const double v = (in.key_held('S') ? 1 : 0) - (in.key_held('W') ? 1 : 0);
    k.moving[s] = 0;
    if (h != 0 || v != 0) {
        k.dir_move[s] = point_direction(0, 0, h, v);
        k.moving[s] = 1; // diagonals too, not the vector's length
    }

    write(k, InputAction::fire, s, mouse(in, mb::left));
    write(k, InputAction::swap, s, key(in, vk::space));
    write(k, InputAction::pick, s, key(in, 'E'));
    write(k, InputAction::horn, s, key(in, 'B'));
    const bool console_open = g.console_active != 0;
    // While the console is open, R is left out and only the right mouse button triggers the
    // special action.
    write(k, InputAction::special, s, console_open ? mouse(in, mb::right) : mouse(in, mb::right) | key(in, 'R'));

    // Has to follow the writes above, which would set these flags again. Only presses and movement
    // are cleared; the held and released flags, and fire, pass through.
    if (console_open) {
        k.press_paus[s] = k.press_horn[s] = k.press_pick[s] = k.press_swap[s] = 0;
        k.moving[s] = 0;
    }
    if (const Player* p = player_of_index(world, slot)) aim_at_mouse(world, *p, slot);
}

void scrSetGamepadInputs(World& world, double slot) {
    Game& g = game(world);
    KeyCont& k = g._KeyCont;
    const InputState& in = world.input;
    const GpadKeys& b = g._gpad_key;
    const std::size_t s = input_slot(slot);

    const double h = in.pad_axis_value(gp::axislh), v = in.pad_axis_value(gp::axislv);
    k.moving[s] = 0;
    // Either axis over the threshold is enough, and then both count: h = 0.6 with v = 0.8 gives a
    // strength of 1.
    if (std::fabs(h) > kStickThreshold || std::fabs(v) > kStickThreshold) {
        k.dir_move[s] = point_direction(0, 0, h, v);
        k.moving[s] = point_distance(0, 0, h, v); // not capped: a corner gives about 1.41
    }

    write(k, InputAction::fire, s, pad(in, b.shoulderr));
    write(k, InputAction::special, s, pad(in, b.shoulderl));
    write(k, InputAction::pick, s, pad(in, b.face1));
    write(k, InputAction::swap, s, pad(in, b.face3) | pad(in, kSwapTrigger));
    write(k, InputAction::horn, s, pad(in, kHornButton));

    const double ah = in.pad_axis_value(gp::axisrh), av = in.pad_axis_value(gp::axisrv);
    // With the right stick at rest the last aim is kept, and the pointer below is placed from it,
    // so it follows the player at a fixed reach.
    if (std::fabs(ah) > kStickThreshold || std::fabs(av) > kStickThreshold) k.dir_fire[s] = point_direction(0, 0, ah, av);
    // A stick has no pointer: it stands where the crosshair is drawn.
    if (const Player* p = player_of_index(world, slot)) {
        k.pointer_x[s] = p->x + lengthdir_x(kPadPointerReach, k.dir_fire[s]);
        k.pointer_y[s] = p->y + lengthdir_y(kPadPointerReach, k.dir_fire[s]);
    }
}

} // namespace hvx

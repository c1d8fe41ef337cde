/*
 * Loads, stores and queries gamepad bindings through the kGpadBindings table, which ties each
 * saved name to a GpadKeys member and its default code.
 */
#include "core/gpad_bindings.h"

#include "core/game.h"
#include "core/save.h"
#include "engine/log.h"
#include "engine/gmath.h"

#include <cmath>

namespace hvx {

void scrGPadReset(World& world) { game(world)._gpad_key = GpadKeys(); }

void scrDefineGamepadBindings(World& world) {
    GpadKeys& keys = game(world)._gpad_key;
    for (const auto& b : kGpadBindings) {
        const Value saved = save_get_val(world, "gamepadkey", b.name, nullptr);
        if (saved.is_null()) continue; // none saved: the current value stays
        // The raw value was read first to tell a missing entry from a bad one; here -1 marks a
        // value that is no code in the button range.
        const double code = save_get_index(world, "gamepadkey", b.name, -1, gp::first_button, gp::last_button);
        if (code < 0) {
            log_error(std::string("gamepad binding ") + b.name + " holds no button code (" + value_dump(saved) +
                      "); using the default");
            keys.*b.member = b.code;
            continue;
        }
        keys.*b.member = code;
    }
}

void gamepad_bindings_store(World& world) {
    const GpadKeys& keys = game(world)._gpad_key;
    for (const auto& b : kGpadBindings) save_set_val(world, "gamepadkey", b.name, keys.*b.member);
}

double scrGamepadGet(World& world) {
    const InputState& in = world.input;
    // If several buttons go down in one frame, the earliest in this order wins.
    for (const int code : kGamepadGetOrder)
        if (in.pad_pressed(code)) return code;
    // Space stands in for the first face button; -1 means nothing was pressed.
    return in.key_pressed(vk::space) ? gp::face1 : -1;
}

bool binding_pressed(const InputState& in, double code) {
    // The range test comes before the cast, so a code such as -1 never reaches the pad lookup.
    return code >= gp::first_button && code <= gp::last_button && in.pad_pressed(static_cast<int>(code));
}

const char* scrGamepadKeyName(double code) {
    for (const auto& b : kGpadBindings)
        if (code == b.code) return b.display;
    return "unknown";
}

} // namespace hvx

/*
 * Maps an input action to its press, release and hold arrays through one table of member pointers,
 * turns a slot number into a usable array index, and fills the gamepad table with its default
 * codes.
 */
#include "core/key_cont.h"

#include "core/gpad_bindings.h"

#include <array>

namespace hvx {

namespace {

struct ActionMembers {
    InputSlots KeyCont::*press;
    InputSlots KeyCont::*release;
    InputSlots KeyCont::*hold;
};

// In InputAction order.
constexpr std::array<ActionMembers, kInputActions> kActionMembers = {{
    {&KeyCont::press_fire, &KeyCont::release_fire, &KeyCont::hold_fire},
    {&KeyCont::press_spec, &KeyCont::release_spec, &KeyCont::hold_spec},
    {&KeyCont::press_pick, &KeyCont::release_pick, &KeyCont::hold_pick},
    {&KeyCont::press_swap, &KeyCont::release_swap, &KeyCont::hold_swap},
    {&KeyCont::press_paus, &KeyCont::release_paus, &KeyCont::hold_paus},
    {&KeyCont::press_horn, &KeyCont::release_horn, &KeyCont::hold_horn},
}};

// The index is not checked: the table rows must follow the InputAction order.
const ActionMembers& members(InputAction a) { return kActionMembers[static_cast<std::size_t>(a)]; }

} // namespace

InputSlots& KeyCont::press(InputAction a) { return this->*members(a).press; }
InputSlots& KeyCont::release(InputAction a) { return this->*members(a).release; }
InputSlots& KeyCont::hold(InputAction a) { return this->*members(a).hold; }

std::size_t input_slot(double index) {
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0; 2.7
    // gives 2, and 4 or -1 gives 0.
    if (!(index >= 0 && index < static_cast<double>(kInputSlots))) return 0;
    return static_cast<std::size_t>(index);
}

GpadKeys::GpadKeys() {
    for (const auto& b : kGpadBindings) this->*b.member = b.code;
}

} // namespace hvx

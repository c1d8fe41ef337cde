#include "core/key_cont.h"

#include "core/gpad_bindings.h"

#include <cmath>

namespace hvx {

InputSlots& KeyCont::press(InputAction a) {
    switch (a) {
    case InputAction::fire: return press_fire;
    case InputAction::spec: return press_spec;
    case InputAction::pick: return press_pick;
    case InputAction::swap: return press_swap;
    case InputAction::paus: return press_paus;
    case InputAction::horn: break;
    }
    return press_horn;
}

InputSlots& KeyCont::release(InputAction a) {
    switch (a) {
    case InputAction::fire: return release_fire;
    case InputAction::spec: return release_spec;
    case InputAction::pick: return release_pick;
    case InputAction::swap: return release_swap;
    case InputAction::paus: return release_paus;
    case InputAction::horn: break;
    }
    return release_horn;
}

InputSlots& KeyCont::hold(InputAction a) {
    switch (a) {
    case InputAction::fire: return hold_fire;
    case InputAction::spec: return hold_spec;
    case InputAction::pick: return hold_pick;
    case InputAction::swap: return hold_swap;
    case InputAction::paus: return hold_paus;
    case InputAction::horn: break;
    }
    return hold_horn;
}

std::size_t input_slot(double index) {
    if (!(index >= 0 && index < static_cast<double>(kInputSlots))) return 0;
    return static_cast<std::size_t>(index);
}

GpadKeys::GpadKeys() {
    for (const auto& b : kGpadBindings) this->*b.member = b.code;
}

} // namespace hvx

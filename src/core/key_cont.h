#pragma once
// The input record `global._KeyCont`: what each of four players wants this
// frame. Gameplay reads input from here only; keyboard and mouse, gamepad 0,
// the touch controls and co-op messages write it.
#include <array>
#include <cstddef>

namespace hvx {

// In this order everywhere, co-op input messages included; `special` is
// the character's active ability (its members are `press_spec` and kin).
enum class InputAction { fire, special, pick, swap, paus, horn };
inline constexpr std::size_t kInputActions = 6;
inline constexpr std::size_t kInputSlots = 4;

using InputSlots = std::array<double, kInputSlots>;

struct KeyCont {
    InputSlots dir_move{}, dir_fire{}, moving{};
    InputSlots gamepad{}, aimassist{}, activeforever{}, crosshair{};
    InputSlots pointer_x{}, pointer_y{}; // the mouse in the level, by slot
    double players = 1;

    InputSlots press_fire{}, press_spec{}, press_pick{}, press_swap{}, press_paus{}, press_horn{};
    InputSlots release_fire{}, release_spec{}, release_pick{}, release_swap{}, release_paus{}, release_horn{};
    InputSlots hold_fire{}, hold_spec{}, hold_pick{}, hold_swap{}, hold_paus{}, hold_horn{};

    InputSlots& press(InputAction a);
    InputSlots& release(InputAction a);
    InputSlots& hold(InputAction a);
    const InputSlots& press(InputAction a) const { return const_cast<KeyCont*>(this)->press(a); }
    const InputSlots& release(InputAction a) const { return const_cast<KeyCont*>(this)->release(a); }
    const InputSlots& hold(InputAction a) const { return const_cast<KeyCont*>(this)->hold(a); }
};

// A slot number from a field (the player's `index`, `global.index`):
// anything outside 0-3 reads as slot 0, so no table is indexed past its end.
std::size_t input_slot(double index);

// The gamepad binding table `global._gpad_key`: button codes, which are
// stored as they are in the main save.
struct GpadKeys {
    double face1 = 0, face2 = 0, face3 = 0, face4 = 0, shoulderl = 0, shoulderr = 0, shoulderlb = 0,
           shoulderrb = 0, select = 0, start = 0, padu = 0, padd = 0, padl = 0, padr = 0;
    GpadKeys(); // the defaults
};

} // namespace hvx

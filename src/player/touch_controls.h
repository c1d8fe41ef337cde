#pragma once
// The on-screen touch controls of phones: two sticks and three buttons over
// the game. In touch mode their end steps write the local slot of the input
// record, so the player sees the touches in the next frame's step. Each
// keeps its place in the main save; the options' layout editor drags them.
#include "engine/fields.h"
#include "engine/instance.h"

#include <string>

namespace hvx {

class World;

class MobileUI : public Instance {
    HVX_OBJECT(MobileUI, Instance)
  public:
    void create() override;
    void endStep() override;

    InstId player = noone; // the local Player it drives
    double index = -1;     // the touch 0-4 it holds, -1 for none
    double rad = 32;       // radius before scaling
    std::string button_name;
    double fancyrad = 0; // the layout editor's highlight ring, 0 to 1

    // The touch this control may take this frame, or -1: one within its
    // reach that no other control holds and to which it is the nearest.
    int get_nearest_touch(double radius) const;
    // Whether the control takes part in play input this frame: touch mode,
    // and no options screen over the game.
    bool plays() const;

  protected:
    // Its place from the save, where one is stored.
    void saved_place();
};

class JoystickMove : public MobileUI {
    HVX_OBJECT(JoystickMove, MobileUI)
  public:
    void create() override;
    void endStep() override;
};

// The aiming stick: dragging aims, lifting fires a semi-automatic weapon.
class JoystickAttack : public MobileUI {
    HVX_OBJECT(JoystickAttack, MobileUI)
  public:
    void create() override;
    void endStep() override;

    double dis = 0;  // the touch's distance from the centre, at most `rad`
    double vdis = 0; // the knob's drawn distance, which the camera looks ahead by
    double hold = 0; // frames `vdis` stays after the touch ends

  private:
    void aimbot();
};

// A synthetic button state the volume keys and the unpause write: 0 idle,
// 1 pressed this frame, 2 held, -1 released this frame.
struct SyntheticButton {
    double do_thing = 0;
    void advance() { do_thing = do_thing == 1 || do_thing == 2 ? 2 : 0; }
};

// The fields of the buttons that carry a synthetic state.
template <class T> FieldTable<T>& synthetic_button_fields(FieldTable<T>& t) {
    return t.whole("do_thing", &T::do_thing, -1, 2);
}

class ButtonActive : public MobileUI, public SyntheticButton {
    HVX_OBJECT(ButtonActive, MobileUI)
  public:
    void create() override;
    void endStep() override;
    // ROGUE's swipe anywhere on the screen launches a strike steered by it.
    void globalDragging(const Gesture& g) override;

    double rogue_bombing = 0; // a swipe-launched portal strike is being steered
};

// The act button: `active` for the frame a prompt uses it (full opacity),
// `alpha` its opacity, fading when not active.
class ButtonAct : public MobileUI {
    HVX_OBJECT(ButtonAct, MobileUI)
  public:
    void create() override;
    void endStep() override;

    double active = 0, alpha = 0;
};

class ButtonSwap : public MobileUI, public SyntheticButton {
    HVX_OBJECT(ButtonSwap, MobileUI)
  public:
    void create() override;
    void endStep() override;
};

// The reach of a control of radius `rad` at the touch scale option.
double touch_reach(const MobileUI& control, double rad, double scale);

} // namespace hvx

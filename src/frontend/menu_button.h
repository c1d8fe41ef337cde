#pragma once
// What the menu buttons share: the digit keys press them, and the stacked
// buttons of the main menu and the run-mode choice drop into place, light
// under the pointer and act on release.
#include "engine/fields.h"
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

// The buttons that the digit keys 1 to 9 press, in instance order.
class ParButton : public Instance {
    HVX_OBJECT(ParButton, Instance)
  public:
    // What a digit key does: what pressing the button by pointer does.
    virtual void key_press() { leftPressed(); }
};

// Screens reached from the menus; an entry whose screen is not ready shows
// greyed out and ignores presses. Every one is built.
enum class LaterScreen { coop_lobby, settings, stats, achievements };
constexpr bool screen_ready(LaterScreen) { return true; }

// Whether the pointer (the mouse, or the first touch) is over the instance.
bool pointer_over(const Instance& inst);

// The sprite over two black copies one pixel down and down-right.
void draw_button(World& world, double sprite, double frame, double x, double y, int colour);

// The grey of unavailable entries (also `global.col_unavailable_val`).
int unavailable_colour(World& world);

// The main menu's and the run-mode choice's buttons (not an object type of
// its own: each kind names ParButton as its parent).
class MenuButtonLooks : public ParButton {
  public:
    void step() override;
    void draw() override;
    // The release over the button: `act` when it may act.
    void leftReleased() override;
    void key_press() override { leftReleased(); }

    double hover = 0, light = 0, splat = 0, gpadsel = 0, available = 1;
    // These fields, for a kind's own declaration to start with.
    template <class T> static void fields(FieldTable<T>& t) {
        t.number("hover", &T::hover)
            .flag("light", &T::light)
            .number("splat", &T::splat)
            .flag("gpadsel", &T::gpadsel)
            .flag("available", &T::available);
    }

  protected:
    // The press as this kind handles it; the checks above have passed.
    virtual void act() = 0;
    // May it act now (besides being available while no title shows)?
    virtual bool may_act() const = 0;
    // Entering plays the pointing sound only once landed (else once within 4 px).
    virtual bool hover_sound_needs_landing() const { return false; }
    virtual double art() const = 0;

  private:
    bool over_ = false;
};

} // namespace hvx

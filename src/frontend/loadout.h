#pragma once
// The loadout tables of the character select: the crowns won with each
// character and whether its second skin is unlocked.
#include "core/progress.h"
#include "engine/world.h"

namespace hvx {

// Fills the caller's `race_crown` and `race_skin` for characters 1 to
// racemax from the main save and the controller's skins, and grants the
// crown achievements they have earned.
void scrLoadLoadout(World& world, ProgressFields& self);

} // namespace hvx

namespace hvx {

class Menu;

// The loadout corner of the character select: read, pressed and drawn
// once a frame by the menu, in room coordinates of the view.
void loadout_panel(Menu& menu);

// The panel's press targets, from the view's bottom-right corner (W, H the
// view size; y the run-history slide).
struct LoadoutPlaces {
    double W, H;
    double arrow_left() const { return W - 32; }
    double start_wep_x() const { return W - 96; }
    double gold_wep_x() const { return W - 48; }
    double wep_y() const { return H - 48; }
    double skin_x() const { return W - 152; }
    double skin_a_y() const { return H / 2 - 32; }
    double skin_b_y() const { return H / 2; }
    // Crown 1 alone on top, then three rows of four.
    double crown_x(int crown) const;
    double crown_y(int crown) const;
};

} // namespace hvx

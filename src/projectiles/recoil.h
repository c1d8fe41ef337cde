#pragma once
// What a shot does to the camera and the floor around its firer: the view
// kick, the screen shake and the ejected casing.
#include "engine/world.h"

namespace hvx {

// The camera moves `amount` px toward `dir`, times the screen-shake option.
void view_push(World& w, double dir, double amount);
// Shake as given; the camera applies the option when it uses it.
void view_shake(World& w, double amount);
// A casing at (x, y) flung along `dir` at `speed`.
Instance* eject_shell(World& w, double x, double y, double dir, double speed);
// The screen-shake option (on when no controller exists).
double opt_shake(World& w);

} // namespace hvx

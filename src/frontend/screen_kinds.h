#pragma once
// Front-end screens and scenes that other code names before their own work
// builds them. Thin: the settings screen and the credits come later.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

HVX_KIND(MenuOptions, Instance)

HVX_KIND(Credits, Instance)

} // namespace hvx

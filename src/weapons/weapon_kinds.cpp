#include "weapons/weapon_kinds.h"

namespace hvx {

HVX_REGISTER(WepPickup)

} // namespace hvx

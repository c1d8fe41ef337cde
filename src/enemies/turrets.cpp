#include "enemies/turrets.h"

namespace hvx {

HVX_REGISTER(Turret)

} // namespace hvx

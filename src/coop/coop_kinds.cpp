#include "coop/coop_kinds.h"

namespace hvx {

HVX_REGISTER(CoopController)

} // namespace hvx

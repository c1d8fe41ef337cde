#include "run/run_kinds.h"

namespace hvx {

HVX_REGISTER(Portal)
HVX_REGISTER(BigPortal)
HVX_REGISTER(PortalShock)

} // namespace hvx

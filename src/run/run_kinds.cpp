#include "run/run_kinds.h"

namespace hvx {

HVX_REGISTER(Portal)
HVX_REGISTER(PortalShock)
HVX_REGISTER(SitDown)

} // namespace hvx

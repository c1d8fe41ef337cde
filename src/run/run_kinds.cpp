#include "run/run_kinds.h"

namespace hvx {

HVX_REGISTER(Portal, Instance)
HVX_REGISTER(SitDown, Instance)

} // namespace hvx

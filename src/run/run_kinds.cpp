#include "run/run_kinds.h"

namespace hvx {

HVX_REGISTER(SitDown)

} // namespace hvx

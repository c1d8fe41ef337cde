#include "player/lev_cont.h"

namespace hvx {

HVX_REGISTER(LevCont)

} // namespace hvx

#include "render/spiral_cont.h"

namespace hvx {

HVX_REGISTER(SpiralCont)

} // namespace hvx

#include "render/spiral_cont.h"

namespace hvx {

HVX_REGISTER(SpiralCont)
HVX_REGISTER(Spiral)

} // namespace hvx

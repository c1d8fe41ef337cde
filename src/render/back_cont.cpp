#include "render/back_cont.h"

namespace hvx {

HVX_REGISTER(BackCont)

} // namespace hvx

#include "run/gen_cont.h"

namespace hvx {

HVX_REGISTER(GenCont, Instance)

} // namespace hvx

#include "player/hitme.h"

namespace hvx {

HVX_REGISTER(hitme)

void hitme::create() { inframes = 0; }

} // namespace hvx

#include "render/passes.h"

namespace hvx {

void scrDarkness(TopCont&) {}
void scrDrawBloom(World&) {}

} // namespace hvx

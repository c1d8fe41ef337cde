#include "render/passes.h"

namespace hvx {

void scrDarkness(TopCont&) {}
void scrDrawBloom(World&) {}
void scrDrawRoadmap(World&, double, double, double, const GameCont&) {}

} // namespace hvx

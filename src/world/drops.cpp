#include "world/drops.h"

namespace hvx {

// Nothing drops until the drop rules are in.
void scrDrop(Instance&, double, double) {}

} // namespace hvx

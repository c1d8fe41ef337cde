#include "modding/console.h"

namespace hvx {

HVX_REGISTER(Console)

void Console::create() { persistent = true; }

} // namespace hvx

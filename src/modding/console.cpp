#include "modding/console.h"

namespace hvx {

HVX_REGISTER(Console, Instance)

void Console::create() { persistent = true; }

} // namespace hvx

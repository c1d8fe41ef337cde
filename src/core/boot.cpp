/*
 * Registers Boot, whose step only counts frames.
 */
#include "core/boot.h"

namespace hvx {
HVX_REGISTER(Boot, Instance)
}

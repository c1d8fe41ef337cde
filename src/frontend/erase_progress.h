#pragma once
// The settings screen's "ERASE PROGRESS".
#include "core/uber_cont.h"

namespace hvx {

// Wipes progress (keeping only the last daily seed) and starts the
// program's flow again; only the console lives through it.
void scrEraseProgress(UberCont& uc);

} // namespace hvx

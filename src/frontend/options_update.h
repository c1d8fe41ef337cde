#pragma once
// Re-applying the options after the options screen wrote one into the save.
#include "core/uber_cont.h"

namespace hvx {

// Copies the save's options into the controller again (with the start-time
// checks; the crosshair and the unused aim-assist place stay as they are),
// then applies the volumes, the view size when FULLSCREEN changed (the
// window keeps its size) and the language.
void scrOptionsUpdate(UberCont& uc);

} // namespace hvx

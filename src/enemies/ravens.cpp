#include "enemies/ravens.h"

namespace hvx {

// The ravens' own work fills this in.
void scrRavenLift(World&) {}

} // namespace hvx

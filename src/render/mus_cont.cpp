#include "render/mus_cont.h"

namespace hvx {

HVX_REGISTER(MusCont, Instance)

void MusCont::create() { persistent = true; }

void scrVolume(World& world) {
    // The gains are set here once the audio layer exists; without a music
    // controller there is nothing to do.
}

} // namespace hvx

#include "render/mus_cont.h"

#include "core/uber_cont.h"
#include "engine/audio/audio.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(MusCont)

void MusCont::create() { persistent = true; }

void scrVolume(World& world) {
    const UberCont* uc = uber(world);
    if (!uc || !world.audio) return;
    Audio& audio = *world.audio;
    auto gain = [](double v) { return std::clamp(v, 0.0, 1.0); };
    world.with<MusCont>([&](MusCont& m) {
        audio.set_master_gain(gain(uc->opt_sndvol));
        if (m.amb >= 0) audio.set_sound_gain(static_cast<int>(m.amb), gain(uc->opt_ambvol));
        if (m.song >= 0) audio.set_sound_gain(static_cast<int>(m.song), gain(uc->opt_musvol));
    });
}

} // namespace hvx

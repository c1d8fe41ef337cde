#include "render/snd.h"

#include "engine/audio/audio.h"

namespace hvx {

void snd_play(World& world, double sound) {
    Audio* a = world.audio;
    if (!a || !(sound >= 0) || sound >= Audio::kStreamBase) return;
    const int s = static_cast<int>(sound);
    if (s != sound || !a->exists(s)) return;
    a->stop(s);
    a->play_on_emitter(s, 2);
}

void snd_play(World& world, std::string_view sound) { snd_play(world, snd_named(world, sound)); }

double snd_named(const World& world, std::string_view name) {
    return world.audio ? static_cast<double>(world.audio->find(name)) : -1.0;
}

} // namespace hvx

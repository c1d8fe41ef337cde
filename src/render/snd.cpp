#include "render/snd.h"

#include "engine/audio/audio.h"

namespace hvx {

namespace {
Audio* audio(World& w) { return w.audio; }
int as_id(SoundId s) { return static_cast<int>(s); }

// One voice per sound: a new play cuts the last one off.
void play_once(World& w, SoundId snd, int priority) {
    Audio* a = audio(w);
    if (!a || snd < 0) return;
    a->stop(as_id(snd));
    a->play_on_emitter(as_id(snd), priority);
}
} // namespace

SoundId snd_named(const World& world, std::string_view name) {
    return world.audio ? world.audio->find(name) : -1;
}

void snd_play(World& world, SoundId snd) { play_once(world, snd, 2); }
void snd_play(World& world, std::string_view sound) {
    snd_play(world, snd_named(world, sound));
}
void snd_play_pitch(World& world, SoundId snd, double) { play_once(world, snd, 2); }
void snd_play_pitchvol(World& world, SoundId snd, double, double) { play_once(world, snd, 2); }

double snd_loop(World& world, SoundId snd) {
    Audio* a = audio(world);
    if (!a || snd < 0) return -1;
    a->stop(as_id(snd));
    return a->play_on_emitter(as_id(snd), 0, true);
}

void snd_play_gun(World& world, SoundId snd, double) {
    Audio* a = audio(world);
    if (!a || snd < 0) return;
    a->stop(as_id(snd));
    a->play(as_id(snd), 1);
}
void snd_play_gun_big(World& world, SoundId snd, double spread) { snd_play_gun(world, snd, spread); }
void snd_play_gun_small(World& world, SoundId snd, double spread) { snd_play_gun(world, snd, spread); }
void snd_play_hit(Instance& caller, SoundId snd, double) { play_once(caller.world(), snd, 0); }
void snd_play_hit_big(Instance& caller, SoundId snd, double) { play_once(caller.world(), snd, 0); }

void snd_stop(World& world, SoundId snd) {
    if (Audio* a = audio(world); a && snd >= 0) a->stop(as_id(snd));
}
void snd_stop_all(World& world) {
    if (Audio* a = audio(world)) a->stop_all();
}
bool snd_is_playing(World& world, SoundId snd) {
    Audio* a = audio(world);
    return a && snd >= 0 && a->is_playing(as_id(snd));
}

} // namespace hvx

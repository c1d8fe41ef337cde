#pragma once
// The game's sound functions. Every sound is named by its SoundId (the
// manifest's number) or by its manifest name; an id that names no sound
// plays nothing. Each first maps its sound through the resource packs'
// replacements, and each cuts off the sound's last copy before playing it,
// so a sound never overlaps itself. Pitch and gain set here stay on the
// sound for its later plays. Positioned hits take the calling instance.
#include "engine/instance.h"
#include "engine/world.h"

#include <map>
#include <string>
#include <string_view>

namespace hvx {

class UberCont;

using SoundId = double;

// The sounds these functions name by number.
namespace snd_id {
inline constexpr SoundId blast_big = 24, blast = 61, blast_small = 78, blast_projectile = 684;
inline constexpr SoundId water_swing = 689, water_gun = 693, water_blast = 697, water_blast_small = 698;
inline constexpr SoundId flame_start = 478, flame_end = 479, flame_loop = 481;
inline constexpr SoundId dragon_end = 480, dragon_loop = 482, dragon_start = 483;
} // namespace snd_id

// `global.customSounds`: a sound id as decimal text -> the pack's stream
// that replaces it. The pack loader fills it.
struct SoundGlobals {
    std::map<std::string, SoundId> customSounds;
};
SoundGlobals& sound_globals(World& world);

// The audio layer's number for a sound, stream or playing copy; -1 for a
// value that names none.
int snd_handle(SoundId snd);

// The manifest's number of a sound name; -1 when there is none.
SoundId snd_named(const World& world, std::string_view name);

// The pack's stream for the sound, or the sound itself. A stream is never
// a sound id, so mapping twice changes nothing.
SoundId custom_sound_check(World& world, SoundId snd);

// Sets up the one emitter that effects and loops play on (`mainsound`),
// at the listener, with its gain at `mainvol`; the listener hears a sound
// placed to the player's right on the right.
void snd_open_emitter(UberCont& uc);

// On the emitter, priority 2.
void snd_play(World& world, SoundId snd);
// The same with pitch 1 + u - spread/2, u uniform in [0, spread).
void snd_play_pitch(World& world, SoundId snd, double spread);
// The same, and the sound's gain set to `gain`.
void snd_play_pitchvol(World& world, SoundId snd, double spread, double gain);
// Looping on the emitter, priority 0; the playing copy, or -1.
double snd_loop(World& world, SoundId snd);
// Shots: unpositioned and off the emitter (so not ducked themselves), priority
// 1; they duck the emitter to 0.3 (big 0.33, small 0.6). In the oasis every
// shot but the water swing is the water gun (the big and small ones all).
void snd_play_gun(World& world, SoundId snd, double spread = 0.2);
void snd_play_gun_big(World& world, SoundId snd, double spread = 0.2);
void snd_play_gun_small(World& world, SoundId snd, double spread = 0.2);
// Impacts, placed at the nearest player's offset from the caller (the view
// centre's with no player), at the emitter's current gain, priority 0: full
// to 64 px, silent from 320; big ones full to 320, silent from 64000 (and in
// the oasis the blasts are their water forms).
void snd_play_hit(Instance& caller, SoundId snd, double spread = 0.2);
void snd_play_hit_big(Instance& caller, SoundId snd, double spread = 0.2);
void snd_stop(World& world, SoundId snd);
void snd_stop_all(World& world);
bool snd_is_playing(World& world, SoundId snd);

// The same by manifest name.
inline SoundId custom_sound_check(World& world, std::string_view sound) {
    return custom_sound_check(world, snd_named(world, sound));
}
inline void snd_play(World& world, std::string_view sound) { snd_play(world, snd_named(world, sound)); }
inline void snd_play_pitch(World& world, std::string_view sound, double spread) {
    snd_play_pitch(world, snd_named(world, sound), spread);
}
inline void snd_play_pitchvol(World& world, std::string_view sound, double spread, double gain) {
    snd_play_pitchvol(world, snd_named(world, sound), spread, gain);
}
inline double snd_loop(World& world, std::string_view sound) { return snd_loop(world, snd_named(world, sound)); }
inline void snd_play_gun(World& world, std::string_view sound, double spread = 0.2) {
    snd_play_gun(world, snd_named(world, sound), spread);
}
inline void snd_play_gun_big(World& world, std::string_view sound, double spread = 0.2) {
    snd_play_gun_big(world, snd_named(world, sound), spread);
}
inline void snd_play_gun_small(World& world, std::string_view sound, double spread = 0.2) {
    snd_play_gun_small(world, snd_named(world, sound), spread);
}
inline void snd_play_hit(Instance& caller, std::string_view sound, double spread = 0.2) {
    snd_play_hit(caller, snd_named(caller.world(), sound), spread);
}
inline void snd_play_hit_big(Instance& caller, std::string_view sound, double spread = 0.2) {
    snd_play_hit_big(caller, snd_named(caller.world(), sound), spread);
}
inline void snd_stop(World& world, std::string_view sound) { snd_stop(world, snd_named(world, sound)); }
inline bool snd_is_playing(World& world, std::string_view sound) {
    return snd_is_playing(world, snd_named(world, sound));
}

} // namespace hvx

#pragma once
// The game's sound functions. Every sound is named by its SoundId (the
// manifest's number) or by its manifest name; an id that names no sound
// plays nothing. Positioned hits take the calling instance.
#include "engine/instance.h"
#include "engine/world.h"

#include <string_view>

namespace hvx {

using SoundId = double;

// The manifest's number of a sound name; -1 when there is none.
SoundId snd_named(const World& world, std::string_view name);

void snd_play(World& world, SoundId snd);
void snd_play(World& world, std::string_view sound);
void snd_play_pitch(World& world, SoundId snd, double spread);
void snd_play_pitchvol(World& world, SoundId snd, double spread, double gain);
// The playing copy, or -1.
double snd_loop(World& world, SoundId snd);
void snd_play_gun(World& world, SoundId snd, double spread = 0.2);
void snd_play_gun_big(World& world, SoundId snd, double spread = 0.2);
void snd_play_gun_small(World& world, SoundId snd, double spread = 0.2);
void snd_play_hit(Instance& caller, SoundId snd, double spread = 0.2);
void snd_play_hit_big(Instance& caller, SoundId snd, double spread = 0.2);
void snd_stop(World& world, SoundId snd);
void snd_stop_all(World& world);
bool snd_is_playing(World& world, SoundId snd);

} // namespace hvx

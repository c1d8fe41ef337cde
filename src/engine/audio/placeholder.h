#pragma once
// Start-up placeholder sounds: short tones and noise by category, quiet
// loops for songs and ambiences. The same name always gives the same sound.
#include "engine/audio/pcm.h"
#include "engine/audio/sound_table.h"

namespace hvx {

inline constexpr int kPlaceholderRate = 22050;
// Loops are soft and low: half the rate is plenty and keeps start-up quick.
inline constexpr int kPlaceholderLoopRate = 11025;
inline constexpr double kPlaceholderLoopSeconds = 3.0;

Pcm make_placeholder(const SoundInfo& info);
// Its length, without making it.
double placeholder_seconds(const SoundInfo& info);

} // namespace hvx

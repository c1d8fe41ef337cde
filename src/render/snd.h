#pragma once
// The game's sound calls. Only the plain play is in so far; the rest of the
// family (loops, pitch, positioned hits, pack replacements) comes with the
// sound work.
#include "engine/world.h"

#include <string_view>

namespace hvx {

// Plays a sound once on the emitter, first stopping a copy of it that is
// playing. A sound that does not exist, or no audio layer, plays nothing.
void snd_play(World& world, double sound);
void snd_play(World& world, std::string_view sound);

// The number of the sound of that name, -1 when there is none.
double snd_named(const World& world, std::string_view name);

} // namespace hvx

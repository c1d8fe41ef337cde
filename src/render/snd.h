#pragma once
// The game's sound calls. Thin: they play once the audio layer is in.
#include "engine/world.h"

#include <string_view>

namespace hvx {

void snd_play(World& world, std::string_view sound);

} // namespace hvx

#pragma once
// The start-time loader: the main save (an older desktop save converted),
// "configs.ini", the daily seed kept in "temp", the options with their
// defaults and the per-character arrays, filled on the caller.
#include "core/progress.h"
#include "engine/value.h"
#include "engine/world.h"

namespace hvx {

class UberCont;

inline constexpr const char* kLegacyMarker = "TOLVANEK DRM 2013-NOW";
inline constexpr const char* kLegacyConvertedMessage = "Everything but settings is converted successfully.";

// `controller` is the caller when it is the persistent controller (it then
// also chooses the language and keeps the save-blocking state).
void scrInit(World& world, ProgressFields& self, UberCont* controller);

// The older desktop save turned into a main-save map.
Value convert_legacy_save(const Value& old);
// "r,g,b" as red + 256 green + 65536 blue; missing or bad parts count as 0.
double parse_colour(const std::string& text);

} // namespace hvx

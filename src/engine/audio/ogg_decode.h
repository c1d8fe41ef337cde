#pragma once
// Ogg Vorbis files decoded whole, checked before use: a file that is cut
// short, damaged or not Vorbis at all is refused with a reason.
#include "engine/audio/pcm.h"

#include <optional>
#include <string>
#include <string_view>

namespace hvx {

// Files and decoded lengths above these are refused (a pack sound or song
// is far smaller; the limits keep a hostile file from exhausting memory).
inline constexpr std::size_t kMaxOggBytes = 64u << 20;
inline constexpr double kMaxOggSeconds = 15 * 60;

std::optional<Pcm> decode_ogg(std::string_view bytes, std::string& error);
std::optional<Pcm> decode_ogg_file(const std::string& path, std::string& error);

} // namespace hvx

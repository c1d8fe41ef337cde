#pragma once
// Ogg Vorbis files, checked before use: a file that is cut short, damaged
// (every page's checksum is verified) or not Vorbis at all is refused with a
// reason. Short sounds are decoded whole; long ones are streamed from the
// file's bytes held in memory.
#include "engine/audio/pcm.h"
#include "engine/audio/pcm_stream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hvx {

// Files and lengths above these are refused (a pack sound or song is far
// smaller; the limits keep a hostile file from exhausting memory).
inline constexpr std::size_t kMaxOggBytes = 64u << 20;
inline constexpr double kMaxOggSeconds = 30 * 60;

struct OggInfo {
    int channels = 0;
    int rate = 0;
    double seconds = 0;
};

// The checksum of one whole Ogg page (its own checksum field counted as zeros).
std::uint32_t ogg_page_crc(std::string_view page);
// A testing aid: with the guards off neither the setup check nor the
// rule that a failed reader stays failed holds, so a test can show in a
// child what the system decoder itself does with a hostile file.
void ogg_guards_enable(bool on);

// Checks the whole file and reads its format.
std::optional<OggInfo> check_ogg(std::string_view bytes, std::string& error);
std::optional<Pcm> decode_ogg(std::string_view bytes, std::string& error);
std::optional<Pcm> decode_ogg_file(const std::string& path, std::string& error);
// The file's bytes, size-checked; nullptr on failure.
std::shared_ptr<const std::string> read_ogg_file(const std::string& path, std::string& error);
// A reader over checked bytes; nullptr when they cannot be opened.
std::unique_ptr<PcmStream> open_ogg_stream(std::shared_ptr<const std::string> bytes);

} // namespace hvx

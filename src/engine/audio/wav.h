#pragma once
// 16-bit PCM WAV files, written atomically.
#include <cstdint>
#include <string>
#include <vector>

namespace hvx {

bool write_wav(const std::string& path, const std::vector<std::int16_t>& interleaved, int channels, int rate);

} // namespace hvx

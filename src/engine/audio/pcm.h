#pragma once
// Decoded sound data: interleaved signed 16-bit samples, one or two channels.
#include <cstdint>
#include <vector>

namespace hvx {

struct Pcm {
    int channels = 1;
    int rate = 22050;
    std::vector<std::int16_t> samples; // interleaved

    long frames() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

} // namespace hvx

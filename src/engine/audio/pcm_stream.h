#pragma once
// Sound data pulled a piece at a time, for songs too long to keep decoded.
#include <cstdint>

namespace hvx {

class PcmStream {
public:
    virtual ~PcmStream() = default;
    virtual int channels() const = 0;
    virtual int rate() const = 0;
    // Reads up to `frames` frames of interleaved samples: the frames read,
    // 0 at the end, -1 on damaged data.
    virtual long read(std::int16_t* out, long frames) = 0;
    virtual bool seek(double seconds) = 0;
};

} // namespace hvx

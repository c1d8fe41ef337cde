#pragma once
#include "support/build_paths.h"
#include "support/temp_dir.h"
// Shared helpers of the audio tests: a log listener, test tones and measures
// of the mixed output.
#include "engine/audio/audio.h"
#include "engine/log.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hvx::audio_test {

struct LogErrors {
    std::vector<std::string> lines;
    int token;
    LogErrors() {
        token = add_log_sink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~LogErrors() { remove_log_sink(token); }
    LogErrors(const LogErrors&) = delete;
    LogErrors& operator=(const LogErrors&) = delete;
};

// A square wave of constant loudness: easy to measure through any resampler.
inline Pcm square_tone(double seconds, int channels = 1, int rate = 22050, double amp = 0.5) {
    Pcm p;
    p.channels = channels;
    p.rate = rate;
    const long n = static_cast<long>(seconds * rate);
    for (long i = 0; i < n; ++i) {
        const double v = ((i / 25) % 2 ? amp : -amp) * 32767;
        for (int c = 0; c < channels; ++c) p.samples.push_back(static_cast<std::int16_t>(v));
    }
    return p;
}

// Root mean square over both channels of an interleaved stereo mix.
inline double rms(const std::vector<float>& mix, std::size_t from_frame = 0) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from_frame * 2; i < mix.size(); ++i, ++n) sum += static_cast<double>(mix[i]) * mix[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

// Frames in which the mix is clearly sounding.
inline long sounding_frames(const std::vector<float>& mix, double threshold = 0.05) {
    long n = 0;
    for (std::size_t i = 0; i + 1 < mix.size(); i += 2)
        if (std::abs(mix[i]) > threshold || std::abs(mix[i + 1]) > threshold) ++n;
    return n;
}

// Seconds of the mix, in 10 ms windows, that clearly sound.
inline double sounding_seconds(const std::vector<float>& mix, double threshold = 0.05) {
    const std::size_t w = Audio::kRate / 100;
    int loud = 0;
    for (std::size_t at = 0; (at + w) * 2 <= mix.size(); at += w) {
        double sum = 0;
        for (std::size_t i = at * 2; i < (at + w) * 2; ++i) sum += static_cast<double>(mix[i]) * mix[i];
        if (std::sqrt(sum / (2 * w)) > threshold) ++loud;
    }
    return loud * 0.01;
}

inline int frames_of(double seconds) { return static_cast<int>(seconds * Audio::kRate); }

using test::TempDir;

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string fixture(const std::string& name) { return std::string(::hvx::test::fixtures_dir()) + "/audio/" + name; }

} // namespace hvx::audio_test

/*
 * Builds a whole WAV image in memory, header first and samples after, then writes it in one call.
 * The put helpers emit the low byte first, as the format requires, whatever the machine's own byte
 * order.
 */
#include "engine/audio/wav.h"

#include "engine/data/files.h"
#include "engine/log.h"

namespace hvx {

namespace {
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; tag[i]; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
} // namespace

bool write_wav(const std::string& path, const std::vector<std::int16_t>& interleaved, int channels, int rate) {
    const std::uint64_t bytes = interleaved.size() * 2ull;
    // The RIFF size field has 32 bits and counts 36 header bytes besides the samples.
    if (bytes > 0xffffffffull - 36) {
        log_error("wav: too much audio for one file: " + path);
        return false;
    }
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(44 + bytes));
    put_tag(out, "RIFF");
    // Counts what follows this field: 1000 samples make 2000 data bytes, so 2036 here and a file
    // of 2044.
    put32(out, static_cast<std::uint32_t>(36 + bytes));
    put_tag(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz stereo gives 176400.
    put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    put_tag(out, "data");
    put32(out, static_cast<std::uint32_t>(bytes));
    for (std::int16_t s : interleaved) put16(out, static_cast<std::uint16_t>(s));
    // Atomic: a failed write leaves any earlier file whole.
    return file_write_bytes(path, out);
}

} // namespace hvx

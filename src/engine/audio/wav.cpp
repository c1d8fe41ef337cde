#include "engine/audio/wav.h"

#include "engine/log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace hvx {

namespace {
void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
}
} // namespace

bool write_wav(const std::string& path, const std::vector<std::int16_t>& interleaved, int channels, int rate) {
    const std::uint64_t bytes = interleaved.size() * 2ull;
    if (bytes > 0xffffffffull - 36) {
        log_error("wav: too much audio for one file: " + path);
        return false;
    }
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            log_error("wav: cannot write " + tmp);
            return false;
        }
        out.write("RIFF", 4);
        put32(out, static_cast<std::uint32_t>(36 + bytes));
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, 1);
        put16(out, static_cast<std::uint16_t>(channels));
        put32(out, static_cast<std::uint32_t>(rate));
        put32(out, static_cast<std::uint32_t>(rate * channels * 2));
        put16(out, static_cast<std::uint16_t>(channels * 2));
        put16(out, 16);
        out.write("data", 4);
        put32(out, static_cast<std::uint32_t>(bytes));
        for (std::int16_t s : interleaved) put16(out, static_cast<std::uint16_t>(s));
        out.flush();
        if (!out) {
            log_error("wav: failed writing " + tmp);
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        log_error("wav: cannot move " + tmp + " to " + path + ": " + ec.message());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace hvx

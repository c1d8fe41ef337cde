/*
 * Converts whole buffers to zlib streams or Base64 text and back, with no state kept between
 * calls. Both decoders return a result only after the entire input has been accepted. Inflating
 * runs through a fixed 64 KiB window, so memory follows the real output and stops at the caller's
 * limit. Base64 works on groups of three bytes and four characters, with the last group treated
 * apart for its padding.
 */
#include "engine/data/codec.h"

#include "engine/log.h"

#include <array>
#include <zlib.h>

namespace hvx {

std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> data) {
    // compressBound gives the worst case, so the buffer is large enough. len goes in as the
    // capacity and comes back as the bytes used, hence the resize below.
    uLongf len = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(len);
    if (compress2(out.data(), &len, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        log_error("zlib: compression failed");
        return {};
    }
    out.resize(len);
    return out;
}

std::optional<std::vector<std::uint8_t>> zlib_decompress(std::span<const std::uint8_t> data, std::size_t max_out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        log_error("zlib: cannot start inflating");
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 65536> chunk{};
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    const char* why = nullptr;
    // Each round offers an empty window. inflate answers Z_BUF_ERROR when it can get no further,
    // which ends the loop on input that stops early.
    while (rc == Z_OK) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = chunk.size() - zs.avail_out;
        // Checked before the insert, so out never passes max_out; exactly max_out bytes are still
        // accepted.
        if (out.size() + got > max_out) {
            why = "inflated data larger than the limit";
            break;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + got);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) why = "truncated stream";
    }
    if (!why && rc == Z_STREAM_END && zs.avail_in != 0) why = "data after the end of the stream";
    if (!why && rc != Z_STREAM_END) why = rc == Z_BUF_ERROR ? "truncated stream" : "corrupt stream";
    inflateEnd(&zs);
    if (why) {
        log_error(std::string("zlib: ") + why);
        return std::nullopt;
    }
    return out;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet; -1 for anything else, '=' included, which is how misplaced padding gets
// refused.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string base64_encode(std::span<const std::uint8_t> d) {
    std::string out;
    out.reserve((d.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < d.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t(d[i]) << 16) | (std::uint32_t(d[i + 1]) << 8) | d[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    // One or two bytes are left. "M" (0x4D) gives the sextets 19 and 16, so "TQ==".
    if (i < d.size()) {
        const bool two = i + 1 < d.size();
        const std::uint32_t v = (std::uint32_t(d[i]) << 16) | (two ? std::uint32_t(d[i + 1]) << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += two ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64_encode(std::string_view text) { return base64_encode(as_bytes(text)); }

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view t) {
    if (t.size() % 4 != 0) {
        log_error("base64: length is not a multiple of 4");
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    out.reserve(t.size() / 4 * 3);
    for (std::size_t i = 0; i < t.size(); i += 4) {
        const bool last = i + 4 == t.size();
        int pad = 0;
        if (last && t[i + 3] == '=') pad = t[i + 2] == '=' ? 2 : 1;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            // Padding counts as zero bits only in the last pad places of the final group. "TQ=="
            // has pad 2, builds v = 0x4D0000 and yields the single byte 0x4D.
            const int s = k >= 4 - pad ? 0 : sextet(t[i + k]);
            if (s < 0) {
                log_error("base64: invalid character");
                return std::nullopt;
            }
            v = (v << 6) | static_cast<std::uint32_t>(s);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

} // namespace hvx

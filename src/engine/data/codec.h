#pragma once
// Whole-buffer encodings: zlib streams and Base64. Malformed input is
// refused (nullopt, with the reason logged), never half-decoded.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> data);
// Refuses truncated or corrupt streams, bytes after the end of the stream,
// and output that would grow past max_out.
constexpr std::size_t kMaxInflate = std::size_t(64) << 20;
std::optional<std::vector<std::uint8_t>> zlib_decompress(std::span<const std::uint8_t> data,
                                                         std::size_t max_out = kMaxInflate);

// The standard alphabet with "=" padding.
std::string base64_encode(std::span<const std::uint8_t> data);
std::string base64_encode(std::string_view text);
// Refuses characters outside the alphabet, a length that is not a multiple
// of 4 and misplaced padding.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

inline std::span<const std::uint8_t> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
inline std::string as_text(std::span<const std::uint8_t> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

} // namespace hvx

/*
 * Numbers are turned into bytes least significant first, whatever the host's byte order, and all
 * writes go through put. Fixed-size reads go through take, while read_string scans the data
 * itself. Both directions share pos_, so reading back what was just written needs a seek first.
 * put, take and seek keep pos_ within the data's size, which the unsigned subtractions rely on.
 */
#include "engine/data/buffer.h"

#include <algorithm>
#include <cstring>

namespace hvx {

void ByteBuffer::put(const std::uint8_t* p, std::size_t n) {
    // Grows only by the overhang: size 10, position 8 and n 4 give size 12. A write that ends
    // earlier leaves the later bytes in place.
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    if (n) std::memcpy(data_.data() + pos_, p, n);
    pos_ += n;
}

bool ByteBuffer::take(std::uint8_t* p, std::size_t n) {
    // Comparing with what is left, not pos_ + n, means a huge n cannot wrap around and pass.
    if (n > data_.size() - pos_) return false;
    if (n) std::memcpy(p, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

namespace {
template <class U> void le_bytes(U v, std::uint8_t* out) {
    for (std::size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
template <class U> U from_le(const std::uint8_t* in) {
    U v = 0;
    // Widening before the shift matters for 64-bit values, since a promoted int cannot be shifted
    // by 32 or more. Bytes 34 12 (hex) give 0x1234.
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    return v;
}
} // namespace

void ByteBuffer::write_u16(std::uint16_t v) {
    std::uint8_t b[2];
    le_bytes(v, b);
    put(b, 2);
}
void ByteBuffer::write_u32(std::uint32_t v) {
    std::uint8_t b[4];
    le_bytes(v, b);
    put(b, 4);
}
void ByteBuffer::write_f32(float v) {
    std::uint32_t u;
    // Copies the bit pattern, not the numeric value, so 1.0f goes out as 00 00 80 3F.
    std::memcpy(&u, &v, 4);
    write_u32(u);
}
void ByteBuffer::write_f64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    std::uint8_t b[8];
    le_bytes(u, b);
    put(b, 8);
}
void ByteBuffer::write_string(std::string_view s) {
    // With no 0 present, find gives npos and min keeps the full size.
    s = s.substr(0, std::min(s.size(), s.find('\0')));
    put(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    write_u8(0);
}

std::optional<std::uint8_t> ByteBuffer::read_u8() {
    std::uint8_t b;
    if (!take(&b, 1)) return std::nullopt;
    return b;
}
std::optional<std::uint16_t> ByteBuffer::read_u16() {
    std::uint8_t b[2];
    if (!take(b, 2)) return std::nullopt;
    return from_le<std::uint16_t>(b);
}
std::optional<std::uint32_t> ByteBuffer::read_u32() {
    std::uint8_t b[4];
    if (!take(b, 4)) return std::nullopt;
    return from_le<std::uint32_t>(b);
}
std::optional<std::int32_t> ByteBuffer::read_s32() {
    auto u = read_u32();
    if (!u) return std::nullopt;
    return static_cast<std::int32_t>(*u);
}
std::optional<float> ByteBuffer::read_f32() {
    auto u = read_u32();
    if (!u) return std::nullopt;
    float f;
    std::memcpy(&f, &*u, 4);
    return f;
}
std::optional<double> ByteBuffer::read_f64() {
    std::uint8_t b[8];
    if (!take(b, 8)) return std::nullopt;
    const std::uint64_t u = from_le<std::uint64_t>(b);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}
std::optional<std::string> ByteBuffer::read_string() {
    auto begin = data_.begin() + static_cast<std::ptrdiff_t>(pos_);
    auto zero = std::find(begin, data_.end(), std::uint8_t{0});
    if (zero == data_.end()) return std::nullopt;
    std::string s(begin, zero);
    // The extra 1 skips the terminator: "ab" moves the position by 3, an empty text by 1.
    pos_ += s.size() + 1;
    return s;
}
std::optional<std::vector<std::uint8_t>> ByteBuffer::read_bytes(std::size_t n) {
    if (n > remaining()) return std::nullopt;
    std::vector<std::uint8_t> v(n);
    take(v.data(), n);
    return v;
}

bool ByteBuffer::seek(std::size_t pos) {
    // The end itself is allowed, so writes can append there.
    if (pos > data_.size()) return false;
    pos_ = pos;
    return true;
}

} // namespace hvx

#pragma once
// A growable byte buffer with a read/write position, little-endian numbers
// and zero-terminated texts. A read past the end returns nullopt and leaves
// the position where it was.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
    explicit ByteBuffer(std::span<const std::uint8_t> bytes) : data_(bytes.begin(), bytes.end()) {}

    // Writes go at the position, overwriting or growing the buffer.
    void write_u8(std::uint8_t v) { put(&v, 1); }
    void write_u16(std::uint16_t v);
    void write_u32(std::uint32_t v);
    void write_s32(std::int32_t v) { write_u32(static_cast<std::uint32_t>(v)); }
    void write_f32(float v);
    void write_f64(double v);
    // The text's bytes then a 0 (a text holding a 0 is cut there).
    void write_string(std::string_view s);
    void write_bytes(std::span<const std::uint8_t> bytes) { put(bytes.data(), bytes.size()); }

    std::optional<std::uint8_t> read_u8();
    std::optional<std::uint16_t> read_u16();
    std::optional<std::uint32_t> read_u32();
    std::optional<std::int32_t> read_s32();
    std::optional<float> read_f32();
    std::optional<double> read_f64();
    // Up to the next 0, which is consumed; nullopt when no 0 follows.
    std::optional<std::string> read_string();
    std::optional<std::vector<std::uint8_t>> read_bytes(std::size_t n);

    // Seeks within 0..size(); false (position kept) beyond it.
    bool seek(std::size_t pos);
    std::size_t tell() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    void clear() {
        data_.clear();
        pos_ = 0;
    }
    const std::vector<std::uint8_t>& bytes() const { return data_; }
    // The bytes from the start to the position: what a message send takes.
    std::span<const std::uint8_t> written() const { return {data_.data(), pos_}; }

private:
    void put(const std::uint8_t* p, std::size_t n);
    bool take(std::uint8_t* p, std::size_t n);
    std::vector<std::uint8_t> data_;
    std::size_t pos_ = 0;
};

} // namespace hvx

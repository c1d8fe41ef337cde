#pragma once
// Writing co-op messages: the kind byte, then texts and numbers, each ended
// by a 0. Numbers go as the shortest decimal text that reads back as the
// same double, the one form every message uses.
#include "engine/data/buffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hvx {

// CoopMessageKind.
namespace coop_message {
inline constexpr std::uint8_t enemy_died = 17;
} // namespace coop_message

// Shortest round-trip decimal text, never with an exponent.
std::string coop_number_text(double v);

// Starts a message at the start of `buf`; what was there is written over.
class CoopMessage {
public:
    CoopMessage(ByteBuffer& buf, std::uint8_t kind);
    CoopMessage& text(std::string_view s);
    CoopMessage& number(double v) { return text(coop_number_text(v)); }
    // The message as written so far.
    std::span<const std::uint8_t> bytes() const { return buf_.written(); }

private:
    ByteBuffer& buf_;
};

} // namespace hvx

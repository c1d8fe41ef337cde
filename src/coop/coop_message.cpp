#include "coop/coop_message.h"

#include <charconv>

namespace hvx {

std::string coop_number_text(double v) {
    // Fixed notation keeps every digit a double needs: at most ~330 characters.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

CoopMessage::CoopMessage(ByteBuffer& buf, std::uint8_t kind) : buf_(buf) {
    buf_.seek(0);
    buf_.write_u8(kind);
}

CoopMessage& CoopMessage::text(std::string_view s) {
    buf_.write_string(s);
    return *this;
}

} // namespace hvx

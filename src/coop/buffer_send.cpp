#include "coop/buffer_send.h"

namespace hvx {

// There is no co-op session to send on until the co-op controller exists.
void buffer_send(World&, std::span<const std::uint8_t>) {}

} // namespace hvx

#pragma once
// Co-op sending: a message to the host, or from the host to every client.
#include "engine/world.h"

#include <cstdint>
#include <span>

namespace hvx {

// Sends one message over the co-op session; with no session nothing goes.
void buffer_send(World& world, std::span<const std::uint8_t> message);

} // namespace hvx

/*
 * Looks up the world's first CoopController and hands it the bytes unchanged.
 */
#include "coop/buffer_send.h"

#include "coop/coop_controller.h"

namespace hvx {

void buffer_send(World& world, std::span<const std::uint8_t> message) {
    if (CoopController* cc = world.first<CoopController>()) cc->send(message);
}

} // namespace hvx

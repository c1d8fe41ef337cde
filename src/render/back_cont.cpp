#include "render/back_cont.h"

#include "engine/world.h"

namespace hvx {

HVX_REGISTER(BackCont)

void BackCont::add_shake(World& world, double amount) {
    world.with<BackCont>([amount](BackCont& b) { b.shake += amount; });
}

} // namespace hvx

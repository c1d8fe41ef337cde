/*
 * Sets up the couch and the television and ties both to YungCuz: the couch's create places one 12
 * to its left, and the television's destruction starts the crying.
 */
#include "world/crib.h"

#include "engine/world.h"
#include "world/yung_cuz.h"

namespace hvx {

namespace {
constexpr double kSeatLeft = 12;
} // namespace

HVX_REGISTER(ZezezCouch)
void ZezezCouch::create() {
    prop::create();
    image_xscale = 1;
    // One look whatever happens to it.
    spr_hurt = spr_dead = spr_idle;
    world().create<YungCuz>(x - kSeatLeft, y);
}

HVX_REGISTER(ZezezTV)
void ZezezTV::create() {
    prop::create();
    image_xscale = 1;
}

void ZezezTV::destroy() {
    prop::destroy();
    world().with<YungCuz>([](YungCuz& c) { c.start_crying(); });
}

} // namespace hvx

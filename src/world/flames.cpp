/*
 * Burning ground lives in two phases: alarm 0 swaps in the dying sprite, and the flame goes when
 * that sprite's animation ends.
 */
#include "world/flames.h"

#include "core/utils.h"
#include "engine/world.h"
#include "world/looks.h"

namespace hvx {

namespace {
constexpr char kNoMask[] = "";
}

HVX_REGISTER(GroundFlame)
HVX_REGISTER(BlueFlame)

void GroundFlame::create() {
    dress_kind(*this, object_type().name, kNoMask);
    image_speed = 0.4;
    alarm_[0] = 300 + world().rand.random(120);
}

void GroundFlame::alarm(int n) {
    if (n != 0) return;
    sprite_index = sprite_named(world(), dying_sprite());
    image_index = 0;
    // Without a dying sprite, no animation would end to remove it.
    if (sprite_index < 0) instance_destroy();
}

void GroundFlame::animationEnd() {
    if (sprite_index == sprite_named(world(), dying_sprite())) instance_destroy();
}

} // namespace hvx

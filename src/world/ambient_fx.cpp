/*
 * Plays one-shot effects: create starts the sprite at frame 0, and the end of its animation
 * destroys the instance, so neither kind needs an alarm or a lifetime counter.
 */
#include "world/ambient_fx.h"

#include "engine/world.h"

namespace hvx {

HVX_REGISTER(WindNight)
HVX_REGISTER(CaveSparkle)

namespace {
constexpr double kAnimSpeed = 0.4;

// Without a sprite table the index becomes -1 instead of failing.
void play_once(Instance& fx, const char* sprite) {
    const SpriteTable* s = fx.world().sprites;
    fx.sprite_index = s ? s->find(sprite) : -1;
    fx.image_index = 0;
    fx.image_speed = kAnimSpeed;
}
} // namespace

void WindNight::create() { play_once(*this, "sprWindNight"); }
void WindNight::animationEnd() { instance_destroy(); }

void CaveSparkle::create() { play_once(*this, "sprCaveSparkle"); }
void CaveSparkle::animationEnd() { instance_destroy(); }

} // namespace hvx

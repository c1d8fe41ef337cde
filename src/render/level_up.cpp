/*
 * Alarm 0 runs twice: first to stop the animation and re-arm, then to restart it, leaving
 * animationEnd to destroy the badge.
 */
#include "render/level_up.h"

#include "engine/world.h"
#include "player/player.h"
#include "render/overlay_sprites.h"

namespace hvx {

HVX_REGISTER(LevelUp)

void LevelUp::create() {
    sprite_index = overlay_sprites(world()).level_up;
    image_speed = kSpeed;
    alarm_[0] = 20;
}

void LevelUp::alarm(int n) {
    if (n != 0) return;
    // The speed itself tells the two alarms apart.
    if (image_speed > 0) {
        image_speed = 0;
        alarm_[0] = 60;
    } else {
        image_speed = kSpeed;
    }
}

void LevelUp::endStep() {
    if (const Player* p = world().first<Player>()) x = p->x, y = p->y;
}

void LevelUp::animationEnd() { instance_destroy(); }

} // namespace hvx

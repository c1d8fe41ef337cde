#include "frontend/logo.h"

#include "engine/world.h"

namespace hvx {

HVX_REGISTER(Logo)
HVX_REGISTER(MainMenuButton)

void Logo::create() {
    if (world().sprites) sprite_index = world().sprites->find("sprLogo");
    image_speed = 0;
}

void Logo::alarm(int n) {
    if (n != 1) return;
    // PLAY, CO-OP, SETTINGS, STATS, QUIT: the button's frame is its choice.
    for (int i = 0; i < 5; ++i) world().create<MainMenuButton>(x, y)->image_index = i;
    instance_destroy();
}

} // namespace hvx

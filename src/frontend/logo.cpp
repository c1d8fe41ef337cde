#include "frontend/logo.h"

#include "bosses/after_win.h"
#include "core/game.h"
#include "core/gpad_bindings.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/main_menu.h"
#include "frontend/menu_art.h"
#include "frontend/screen_kinds.h"
#include "render/snd.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(Logo)
HVX_FIELDS(Logo, t) {
    t.number("shake", &Logo::shake).number("wave", &Logo::wave);
}

void Logo::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprLogo");
    image_speed = 0;
    image_index = 0;
    shake = wave = 0;
    alarm_[0] = 30;
    bake_menu_captions(w);
}

void Logo::step() {
    World& w = world();
    const InputState& in = w.input;
    bool pressed = in.mouse_pressed(mb::left) || in.touch(0).state.pressed;
    // While the title shows, the gamepad's confirm button is a press too.
    if (visible && binding_pressed(in, game(w)._gpad_key.face1)) pressed = true;
    if (pressed) press();
}

// The title that follows the credits of a win at the seat starts the scene
// after the win; after the captain's chair the game-over screen follows.
void Logo::press() {
    World& w = world();
    if (visible && image_index >= 1) {
        if (w.exists<Credits>() && start_after_win_scene(w)) {
            instance_destroy();
            return;
        }
        if (w.exists<Credits>()) {
            // Hidden credits let the top overlay open the game-over screen.
            w.with<Credits>([](Credits& c) { c.visible = false; });
        } else {
            alarm_[1] = 2;
        }
        visible = false;
    } else if (image_index < 1 && alarm_[0] > 10) {
        alarm_[0] = 10;
    }
}

void Logo::drop_in() {
    World& w = world();
    if (image_index >= kLastFrame) return;
    image_index += 1;
    if (image_index < kLastFrame) {
        alarm_[0] = image_index == kLastFrame - 1 ? 20 : 2;
        snd_play(w, "sndLogoTick");
        shake += 0.5;
    } else {
        snd_loop(w, snd_named(w, "sndLogoLoop"));
        snd_play(w, "sndLogoImpact1");
        snd_play(w, "sndLogoImpact2");
        snd_play(w, "sndBlast");
        shake += 2.5;
    }
}

void Logo::alarm(int n) {
    if (n == 0) {
        drop_in();
    } else if (n == 1) {
        alarm_[0] = -1;
        build_main_menu(world());
        instance_destroy();
    }
}

void Logo::destroy() {
    snd_stop(world(), snd_named(world(), "sndLogoLoop"));
}

// The jitter and the glow draw from the runtime's random source whether or
// not anything is drawn, so runs stay alike with and without a renderer.
void Logo::draw() {
    World& w = world();
    RuntimeRandom& rnd = w.rand;
    const double cx = w.view_x + w.view_w / 2 + rnd.random_range(-shake, shake);
    const double cy = w.view_y + w.view_h / 2 + rnd.random_range(-shake, shake);
    Renderer* r = w.renderer;
    if (r) r->draw_sprite(static_cast<int>(sprite_index), image_index, cx, cy);
    if (image_index >= kLastFrame) {
        const int glow = static_cast<int>(sprite_named(w, "sprLogoGlow"));
        if (r) r->draw_set_blend_mode(BlendMode::Add);
        for (int i = 0; i < 8; ++i) {
            const double a = 45.0 * i;
            const double gx = cx + lengthdir_x(4 + std::sin(wave) * (2 + rnd.random(1)), a);
            const double gy = cy + lengthdir_y(4 + std::sin(wave) * (2 + rnd.random(1)), a);
            if (r) r->draw_sprite_ext(glow, 0, gx, gy, 1, 1, 0, c_white, 0.05);
            wave += rnd.random(0.02);
        }
        wave += 0.05;
        if (r) r->draw_set_blend_mode(BlendMode::Normal);
    }
    if (shake > 0.5) shake -= 1;
}

} // namespace hvx

/*
 * Gives the stacked menu buttons their fall, lighting, sounds and press checks, leaving the action
 * itself to each kind. The hover value is the height still to fall, and step, draw and the press
 * check all depend on it.
 */
#include "frontend/menu_button.h"

#include "core/game.h"
#include "engine/gfx/renderer.h"
#include "frontend/logo.h"
#include "render/snd.h"

namespace hvx {

HVX_REGISTER(ParButton)

bool pointer_over(const Instance& inst) {
    const World& w = inst.world();
    return w.point_in_instance(inst, w.mouse_world_x(), w.mouse_world_y());
}

void draw_button(World& world, double sprite, double frame, double x, double y, int colour) {
    Renderer* r = world.renderer;
    if (!r || sprite < 0) return;
    const int spr = static_cast<int>(sprite);
    r->draw_sprite_ext(spr, frame, x, y + 1, 1, 1, 0, c_black, 1);
    r->draw_sprite_ext(spr, frame, x + 1, y + 1, 1, 1, 0, c_black, 1);
    r->draw_sprite_ext(spr, frame, x, y, 1, 1, 0, colour, 1);
}

int unavailable_colour(World& world) {
    return colour_from(game(world).load.col_unavailable_val);
}

void MenuButtonLooks::step() {
    World& w = world();
    // The height shrinks by a factor and would not reach 0 by itself, so it snaps there at 0.5 and
    // the landing sounds once.
    if (hover > 0) {
        hover *= 0.6;
        if (hover <= 0.5) {
            hover = 0;
            snd_play(w, "sndUiLand");
        }
    }
    const bool over = pointer_over(*this);
    if (hover == 0) light = over || gpadsel == 1 ? 1 : 0;
    // Covers 40% of the remaining way each step: 0, 1.6, 2.56 on the way to 4.
    if (available) splat += ((light ? 4 : 0) - splat) * 0.4;
    const bool settled = hover_sound_needs_landing() ? hover == 0 : hover < 4;
    if (over && !over_ && settled && available) snd_play(w, "sndUiHover");
    // Updated even when no sound played, so a pointer already resting on a falling button stays
    // silent until it leaves and returns.
    over_ = over;
}

void MenuButtonLooks::draw() {
    World& w = world();
    // Hidden until the last 4 pixels of the fall.
    if (hover > 4 || !w.renderer) return;
    w.renderer->draw_sprite(w.renderer->sprite_find("sprMenuButtonSplat"), splat, x - 16, y - 6);
    const int colour = !available ? unavailable_colour(w) : light ? c_white : c_ltgray;
    draw_button(w, art(), image_index, x, y - hover, colour);
}

void MenuButtonLooks::leftReleased() {
    World& w = world();
    if (!available || w.exists<Logo>() || !may_act()) return;
    act();
}

} // namespace hvx

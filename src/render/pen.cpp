#include "render/pen.h"

#include "core/text.h"
#include "engine/sprites.h"

namespace hvx {

namespace {
const SpriteInfo* info(const World& w, int spr) { return w.sprites ? w.sprites->get(spr) : nullptr; }
} // namespace

void Pen::sprite(int spr, double sub, double x, double y, double xs, double ys, double angle, int colour,
                 double alpha) {
    if (r_ && spr >= 0) r_->draw_sprite_ext(spr, sub, x, y, xs, ys, angle, colour, alpha);
}

void Pen::part(int spr, double sub, double left, double top, double w, double h, double x, double y, int colour,
               double alpha) {
    if (!r_ || spr < 0 || !(w > 0) || !(h > 0)) return;
    r_->draw_sprite_part_ext(spr, sub, static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
                             static_cast<int>(h), x, y, 1, 1, colour, alpha);
}

void Pen::stretched(int spr, double sub, double x, double y, double w, double h, int colour, double alpha) {
    if (r_ && spr >= 0 && w > 0 && h > 0) r_->draw_sprite_stretched_ext(spr, sub, x, y, w, h, colour, alpha);
}

void Pen::flat(int colour) {
    if (r_) r_->draw_set_fog(true, colour);
}
void Pen::flat_off() {
    if (r_) r_->draw_set_fog(false, c_black);
}
void Pen::blend(BlendMode m) {
    if (r_) r_->draw_set_blend_mode(m);
}

void Pen::rect(double x1, double y1, double x2, double y2, int colour, double alpha) {
    if (!r_) return;
    r_->draw_set_colour(colour);
    r_->draw_set_alpha(alpha);
    r_->draw_rectangle(x1, y1, x2, y2, false);
    r_->draw_set_colour(c_white);
    r_->draw_set_alpha(1);
}

void Pen::font(int font) {
    if (r_) r_->draw_set_font(font);
}

void Pen::align(HAlign h, VAlign v) {
    r_->draw_set_halign(h);
    r_->draw_set_valign(v);
}

void Pen::text(double x, double y, std::string_view s, int colour, HAlign h, VAlign v, double alpha) {
    if (!r_) return;
    align(h, v);
    r_->draw_set_colour(colour);
    r_->draw_set_alpha(alpha);
    r_->draw_text(x, y, s);
    r_->draw_set_alpha(1);
    r_->draw_set_colour(c_white);
    align(HAlign::Left, VAlign::Top);
}

void Pen::shadow(double x, double y, std::string_view s, int colour, HAlign h, VAlign v) {
    if (!r_) return;
    align(h, v);
    r_->draw_set_colour(colour);
    draw_text_shadow(w_, x, y, s);
    r_->draw_set_colour(c_white);
    align(HAlign::Left, VAlign::Top);
}

void Pen::coded(double x, double y, std::string_view s, int colour, HAlign h, VAlign v) {
    if (!r_) return;
    align(h, v);
    r_->draw_set_colour(colour);
    draw_text_hvx(w_, x, y, s);
    r_->draw_set_colour(c_white);
    align(HAlign::Left, VAlign::Top);
}

// A resource pack may have replaced the sprite: the renderer knows its
// pixels as they are now.
int Pen::frames(int spr) const {
    if (r_) return r_->sprite_get_number(spr);
    const SpriteInfo* i = info(w_, spr);
    return i ? i->frames : 0;
}
double Pen::width(int spr) const {
    if (r_) return r_->sprite_get_width(spr);
    const SpriteInfo* i = info(w_, spr);
    return i ? i->width : 0;
}
double Pen::height(int spr) const {
    if (r_) return r_->sprite_get_height(spr);
    const SpriteInfo* i = info(w_, spr);
    return i ? i->height : 0;
}
double Pen::xorigin(int spr) const {
    if (r_) return r_->sprite_get_xoffset(spr);
    const SpriteInfo* i = info(w_, spr);
    return i ? i->xorigin : 0;
}
double Pen::yorigin(int spr) const {
    if (r_) return r_->sprite_get_yoffset(spr);
    const SpriteInfo* i = info(w_, spr);
    return i ? i->yorigin : 0;
}

bool Pen::reaches_view(int spr, double x, double y) const {
    if (!r_ || spr < 0) return false;
    const double left = x - r_->sprite_get_xoffset(spr), top = y - r_->sprite_get_yoffset(spr);
    return left < w_.view_x + w_.view_w && top < w_.view_y + w_.view_h && left + r_->sprite_get_width(spr) > w_.view_x &&
           top + r_->sprite_get_height(spr) > w_.view_y;
}

} // namespace hvx

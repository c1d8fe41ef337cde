/*
 * Draws through the renderer the world held when the Pen was made, and drops each drawing call
 * when there was none. Sprite calls also drop negative sprite numbers, so the -1 that spr() gives
 * for an empty field draws nothing. The text calls hand their drawing to written(), which sets the
 * state, runs it and puts the defaults back. Sizes come from the renderer if there is one, else
 * from the sprite table.
 */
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

void Pen::sprite_twice(int spr, double sub, double x, double y, double xs, double ys, double angle, int colour,
                       double alpha, int colour2, double alpha2) {
    if (r_ && spr >= 0) r_->draw_sprite_ext_twice(spr, sub, x, y, xs, ys, angle, colour, alpha, colour2, alpha2);
}

void Pen::part(int spr, double sub, double left, double top, double w, double h, double x, double y, int colour,
               double alpha) {
    // Written as !(w > 0) so that a NaN size is turned away along with zero and negative ones. The
    // casts below cut fractions: a left of 3.9 reads from column 3.
    if (!r_ || spr < 0 || !(w > 0) || !(h > 0)) return;
    r_->draw_sprite_part_ext(spr, sub, static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
                             static_cast<int>(h), x, y, 1, 1, colour, alpha);
}

void Pen::stretched(int spr, double sub, double x, double y, double w, double h, int colour, double alpha) {
    if (r_ && spr >= 0 && w > 0 && h > 0) r_->draw_sprite_stretched_ext(spr, sub, x, y, w, h, colour, alpha);
}

void Pen::flat(int colour) {
    // The fog stays on for whatever is drawn next, so each flat() needs its flat_off().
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
    // The colour and opacity go back to white and 1, not to what they were before: a caller that
    // set its own must set it again.
    r_->draw_set_colour(c_white);
    r_->draw_set_alpha(1);
}

void Pen::font(int font) {
    if (r_) r_->draw_set_font(font);
}

// A text in its colour, opacity and alignment, the state put back after it.
template <class F> void Pen::written(int colour, HAlign h, VAlign v, double alpha, F&& draw) {
    // Returns before running `draw`, which is why the callbacks below may use r_ without a test of
    // their own.
    if (!r_) return;
    r_->draw_set_halign(h);
    r_->draw_set_valign(v);
    r_->draw_set_colour(colour);
    r_->draw_set_alpha(alpha);
    draw();
    r_->draw_set_alpha(1);
    r_->draw_set_colour(c_white);
    r_->draw_set_halign(HAlign::Left);
    r_->draw_set_valign(VAlign::Top);
}

void Pen::text(double x, double y, std::string_view s, int colour, HAlign h, VAlign v, double alpha) {
    // The callback captures by reference; written() runs it before returning, so `s` is still
    // valid.
    written(colour, h, v, alpha, [&] { r_->draw_text(x, y, s); });
}

void Pen::shadow(double x, double y, std::string_view s, int colour, HAlign h, VAlign v) {
    written(colour, h, v, 1, [&] { draw_text_shadow(w_, x, y, s); });
}

void Pen::coded(double x, double y, std::string_view s, int colour, HAlign h, VAlign v) {
    written(colour, h, v, 1, [&] { draw_text_hvx(w_, x, y, s); });
}

// A resource pack may have replaced the sprite: the renderer knows its
// pixels as they are now; without one the manifest says.
template <class R, class T>
double Pen::measure(int spr, R (Renderer::*now)(int) const, T SpriteInfo::*listed) const {
    // `now` and `listed` point at the same quantity in the two sources, so a new measure needs a
    // matching pair.
    if (r_) return static_cast<double>((r_->*now)(spr));
    const SpriteInfo* i = info(w_, spr);
    return i ? static_cast<double>(i->*listed) : 0;
}

int Pen::frames(int spr) const {
    return static_cast<int>(measure(spr, &Renderer::sprite_get_number, &SpriteInfo::frames));
}
double Pen::height(int spr) const { return measure(spr, &Renderer::sprite_get_height, &SpriteInfo::height); }
double Pen::xorigin(int spr) const { return measure(spr, &Renderer::sprite_get_xoffset, &SpriteInfo::xorigin); }
double Pen::yorigin(int spr) const { return measure(spr, &Renderer::sprite_get_yoffset, &SpriteInfo::yorigin); }

bool Pen::reaches_view(int spr, double x, double y) const {
    const SpritePixels* p = r_ ? r_->pixels(spr) : nullptr;
    if (!p) return false;
    // The box's top left corner, from the origin. The tests are strict, so a box that just touches
    // the view is out: with the view from 0 to 320, a 16 px wide sprite with origin 8 passes at x
    // = 327 (left 319) but not at 328.
    const double left = x - p->xorigin, top = y - p->yorigin;
    return left < w_.view_x + w_.view_w && top < w_.view_y + w_.view_h && left + p->w > w_.view_x &&
           top + p->h > w_.view_y;
}

} // namespace hvx

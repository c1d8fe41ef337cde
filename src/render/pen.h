#pragma once
// Drawing for the rules that live in draw handlers: every call does nothing
// without a renderer, so those rules run alike with one and without. Each
// call takes its colour, opacity and alignment and leaves the drawing state
// as the game keeps it between calls (white, opaque, left and top, no flat
// colour, normal blending).
#include "engine/gfx/renderer.h"
#include "engine/sprites.h"
#include "engine/world.h"

#include <string_view>

namespace hvx {

class Pen {
public:
    explicit Pen(World& w) : w_(w), r_(w.renderer) {}
    Renderer* renderer() const { return r_; }
    World& world() const { return w_; }

    // A sprite number kept in a field: -1 when it names none.
    static int spr(double field) { return field >= 0 && field < 2147483647.0 ? static_cast<int>(field) : -1; }

    void sprite(int spr, double sub, double x, double y, double xs = 1, double ys = 1, double angle = 0,
                int colour = c_white, double alpha = 1);
    // sprite() twice at one placement, the second in colour2 at alpha2 over the first.
    void sprite_twice(int spr, double sub, double x, double y, double xs, double ys, double angle, int colour,
                      double alpha, int colour2, double alpha2);
    void part(int spr, double sub, double left, double top, double w, double h, double x, double y,
              int colour = c_white, double alpha = 1);
    void stretched(int spr, double sub, double x, double y, double w, double h, int colour = c_white,
                   double alpha = 1);
    // Every later sprite as a silhouette in one colour, until flat_off().
    void flat(int colour);
    void flat_off();
    void blend(BlendMode m);
    // Filled, inclusive pixel corners.
    void rect(double x1, double y1, double x2, double y2, int colour, double alpha = 1);

    void font(int font);
    void text(double x, double y, std::string_view s, int colour, HAlign h = HAlign::Left, VAlign v = VAlign::Top,
              double alpha = 1);
    // Over three black copies (draw_text_shadow).
    void shadow(double x, double y, std::string_view s, int colour, HAlign h = HAlign::Left,
                VAlign v = VAlign::Top);
    // Coded text (draw_text_hvx), in `colour` until the text sets its own.
    void coded(double x, double y, std::string_view s, int colour, HAlign h = HAlign::Left,
               VAlign v = VAlign::Top);

    // The manifest's frame count and size of a sprite (0 for none), read
    // from the sprite table so they are known without a renderer.
    int frames(int spr) const;
    double height(int spr) const;
    double xorigin(int spr) const;
    double yorigin(int spr) const;

    // Whether an unturned, unscaled sprite at (x, y) can reach the view at
    // all: the world pass skips the rest of a level's tiles early.
    bool reaches_view(int spr, double x, double y) const;

private:
    template <class F> void written(int colour, HAlign h, VAlign v, double alpha, F&& draw);
    template <class R, class T> double measure(int spr, R (Renderer::*now)(int) const, T SpriteInfo::*listed) const;
    World& w_;
    Renderer* r_;
};

} // namespace hvx

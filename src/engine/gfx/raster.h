#pragma once
// The rasterisers behind the renderer: textured parallelograms (sprites,
// surfaces, glyphs), triangles with per-vertex colour, spans and discs.
// Pixel (px, py) covers [px, px+1) x [py, py+1) and is sampled at its
// centre; coordinates here are already in target pixels.
#include "engine/gfx/blend.h"
#include "engine/gfx/image.h"

namespace hvx {

struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 exclusive
};

// How a texel becomes a source colour.
struct Paint {
    int tint = c_white;  // multiplies the texel colour
    int alpha = 255;     // multiplies the texel alpha
    bool flat = false;   // use flat_colour instead of the texel colour
    int flat_colour = c_black;
    BlendMode mode = BlendMode::Normal;
    bool binary_alpha = false; // every texel's alpha is 0 or 255 (allows a faster copy)
};

// Whether every pixel is either fully clear or fully opaque.
bool alpha_is_binary(const Image& img);
// The smallest box holding every pixel that is not fully clear (x0 == x1
// when there is none). Clear texels change no target under any blend mode,
// so a draw need not visit the rest.
Clip opaque_box(const Image& img);

// The part (sx, sy, sw, sh) of src placed with its point (ox, oy) (in part
// pixels) at (x, y), scaled by (xs, ys) (negative mirrors) and turned by
// angle degrees counter-clockwise.
struct Placement {
    double x = 0, y = 0, ox = 0, oy = 0, xs = 1, ys = 1, angle = 0;
};
// `then`, when given, is drawn over the same part and placement straight after
// `paint`, with the same result as a second call.
void blit(Image& dst, const Clip& clip, const Image& src, int sx, int sy, int sw, int sh, const Placement& at,
          const Paint& paint, const Paint* then = nullptr);

struct Vertex {
    double x = 0, y = 0;
    int colour = c_white;
    int alpha = 255;
    double u = 0, v = 0; // texel coordinates when textured
};
// A triangle; shared edges of neighbours are filled exactly once.
// With tex, colours multiply the texture (part sx, sy, sw, sh of tex), or
// with tex_flat replace its colour and keep its alpha (fog).
void fill_triangle(Image& dst, const Clip& clip, const Vertex& a, const Vertex& b, const Vertex& c, BlendMode mode,
                   const Image* tex = nullptr, int sx = 0, int sy = 0, int sw = 0, int sh = 0,
                   bool tex_flat = false);

// One colour over the pixels x0 <= px < x1 of row py (already clipped).
void fill_span(Image& dst, int py, int x0, int x1, int colour, int alpha, BlendMode mode);
// The pixels whose integer coordinates lie inside the circle (cx, cy, r):
// filled, or the one-pixel ring where |distance - r| <= 0.5.
void fill_disc(Image& dst, const Clip& clip, double cx, double cy, double r, int colour, int alpha, BlendMode mode);
void outline_disc(Image& dst, const Clip& clip, double cx, double cy, double r, int colour, int alpha,
                  BlendMode mode);

// cos and sin of an angle in degrees, exact at multiples of 90.
void exact_cos_sin(double deg, double& c, double& s);

} // namespace hvx

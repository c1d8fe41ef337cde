#include "engine/gfx/raster.h"
#include "engine/gfx_fixture.h"
#include "engine/random.h"

#include <cmath>

namespace hvx::test {

// The blitter against the plain definition: every target pixel centre
// mapped back into the frame in double arithmetic.
void reference_blit(Image& dst, const Image& src, const Placement& at, const Paint& p) {
    double c, s;
    exact_cos_sin(at.angle, c, s);
    for (int py = 0; py < dst.h; ++py)
        for (int px = 0; px < dst.w; ++px) {
            const double dx = px + 0.5 - at.x, dy = py + 0.5 - at.y;
            const double u = at.ox + (c * dx - s * dy) / at.xs, v = at.oy + (s * dx + c * dy) / at.ys;
            const double fu = std::floor(u), fv = std::floor(v);
            if (fu < 0 || fv < 0 || fu >= src.w || fv >= src.h) continue;
            const Pixel t = src.at(static_cast<int>(fu), static_cast<int>(fv));
            int a = div255(pixel_a(t) * p.alpha);
            int r = pixel_r(t), g = pixel_g(t), b = pixel_b(t);
            if (p.flat) r = colour_get_red(p.flat_colour), g = colour_get_green(p.flat_colour),
                        b = colour_get_blue(p.flat_colour);
            else r = div255(r * colour_get_red(p.tint)), g = div255(g * colour_get_green(p.tint)),
                 b = div255(b * colour_get_blue(p.tint));
            dst.at(px, py) = blend_pixel(p.mode, dst.at(px, py), r, g, b, a);
        }
}

TEST(GfxBlitReference, RandomPlacementsMatchTheDefinition) {
    RuntimeRandom rng;
    rng.set_seed(99);
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Subtract, BlendMode::InvMultiply,
                               BlendMode::AlphaOnly};
    const double angles[] = {0, 90, 180, 270, 33.3, -71, 200.5};
    int mismatched = 0, drawn = 0;
    for (int k = 0; k < 1000; ++k) {
        Image src(1 + static_cast<int>(rng.irandom(12)), 1 + static_cast<int>(rng.irandom(12)));
        const bool binary = k % 2 == 0;
        for (Pixel& q : src.px) {
            const int a = binary ? (rng.irandom(3) == 0 ? 0 : 255) : static_cast<int>(rng.irandom(256));
            q = make_pixel(static_cast<int>(rng.irandom(16777216)), a);
        }
        Image a(40, 30), b(40, 30);
        for (std::size_t i = 0; i < a.px.size(); ++i)
            a.px[i] = b.px[i] = make_pixel(static_cast<int>(rng.irandom(16777216)), static_cast<int>(rng.irandom(256)));
        const Image before = a;
        Placement at;
        at.x = rng.random(50) - 5;
        at.y = rng.random(40) - 5;
        at.ox = rng.random(src.w);
        at.oy = rng.random(src.h);
        at.xs = (rng.irandom(2) ? -1 : 1) * (0.3 + rng.random(3));
        at.ys = (rng.irandom(2) ? -1 : 1) * (0.3 + rng.random(3));
        if (k % 3 == 0) at.xs = at.xs < 0 ? -1 : 1, at.ys = at.ys < 0 ? -1 : 1;
        at.angle = angles[k % 7];
        Paint p;
        p.mode = modes[k % 5];
        p.alpha = k % 4 == 0 ? 255 : static_cast<int>(rng.irandom(256));
        p.tint = k % 5 == 1 ? c_white : static_cast<int>(rng.irandom(16777216));
        p.flat = k % 11 == 0;
        p.flat_colour = c_lime;
        p.binary_alpha = binary;
        blit(a, Clip{0, 0, a.w, a.h}, src, 0, 0, src.w, src.h, at, p);
        reference_blit(b, src, at, p);
        for (std::size_t i = 0; i < a.px.size(); ++i) {
            mismatched += a.px[i] != b.px[i];
            drawn += a.px[i] != before.px[i];
        }
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(drawn, 40000); // the placements really drew
}

// Wild inputs are drawn or skipped, never crash or write outside.
TEST(GfxBlitReference, DegenerateInputsAreSafe) {
    Image dst(8, 8), src(4, 4, make_pixel(c_red, 255));
    const double wild[] = {0, 1e-9, -1e-9, 1e300, -1e300, NAN, INFINITY, 1e6};
    for (double v : wild) {
        Placement at;
        at.x = v, at.y = 3, at.xs = v, at.ys = 1, at.angle = v;
        blit(dst, Clip{0, 0, 8, 8}, src, 0, 0, 4, 4, at, Paint{});
        at.x = 3, at.xs = 1, at.ys = v;
        blit(dst, Clip{0, 0, 8, 8}, src, -3, 2, 50, 50, at, Paint{});
        fill_triangle(dst, Clip{0, 0, 8, 8}, Vertex{v, 0}, Vertex{0, v}, Vertex{8, 8}, BlendMode::Add);
        fill_disc(dst, Clip{0, 0, 8, 8}, v, 4, v, c_white, 255, BlendMode::Normal);
        outline_disc(dst, Clip{0, 0, 8, 8}, 4, v, 3, c_white, 255, BlendMode::Normal);
    }
    SUCCEED();
}

} // namespace hvx::test

#pragma once
// Blend modes and their formulas, all in 8-bit integers. The source has
// colour s (after tint or flat colour) and coverage a = texel alpha x
// drawing opacity / 255; the target pixel has colour d and alpha da.
// x/255 rounds to nearest (div255).
//
//   Normal       d  = (s*a + d*(255-a)) / 255
//                da = a + da*(255-a)/255            (source over)
//   Add          d  = min(255, d + s*a/255)           (saturating)
//                da = min(255, da + a)
//   Subtract     d  = max(0, d - s*a/255)             da unchanged
//   InvMultiply  m  = s*a/255;  d = d*(255-m)/255     da unchanged
//                (the darkness pass: white blacks out, grey 128 halves,
//                black leaves the pixel as it was; the game's
//                "subtractive" mask drawing is this mode)
//   AlphaOnly    d unchanged; da = a + da*(255-a)/255 (colour writes off)
#include "engine/gfx/colour.h"

#include <algorithm>

namespace hvx {

enum class BlendMode { Normal, Add, Subtract, InvMultiply, AlphaOnly };

// Exact round(x / 255) for x in [0, 65025].
inline int div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

template <BlendMode M> inline Pixel blend_pixel(Pixel d, int sr, int sg, int sb, int a) {
    const int dr = pixel_r(d), dg = pixel_g(d), db = pixel_b(d), da = pixel_a(d);
    int r = dr, g = dg, b = db, oa = da;
    if constexpr (M == BlendMode::Normal) {
        const int inv = 255 - a;
        r = div255(sr * a + dr * inv);
        g = div255(sg * a + dg * inv);
        b = div255(sb * a + db * inv);
        oa = a + div255(da * inv);
    } else if constexpr (M == BlendMode::Add) {
        r = std::min(255, dr + div255(sr * a));
        g = std::min(255, dg + div255(sg * a));
        b = std::min(255, db + div255(sb * a));
        oa = std::min(255, da + a);
    } else if constexpr (M == BlendMode::Subtract) {
        r = std::max(0, dr - div255(sr * a));
        g = std::max(0, dg - div255(sg * a));
        b = std::max(0, db - div255(sb * a));
    } else if constexpr (M == BlendMode::InvMultiply) {
        r = div255(dr * (255 - div255(sr * a)));
        g = div255(dg * (255 - div255(sg * a)));
        b = div255(db * (255 - div255(sb * a)));
    } else {
        oa = a + div255(da * (255 - a));
    }
    return static_cast<Pixel>(r) | static_cast<Pixel>(g) << 8 | static_cast<Pixel>(b) << 16 |
           static_cast<Pixel>(oa) << 24;
}

// Runtime dispatch for the rare per-pixel callers.
Pixel blend_pixel(BlendMode m, Pixel d, int sr, int sg, int sb, int a);

} // namespace hvx

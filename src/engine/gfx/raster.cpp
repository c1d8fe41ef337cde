#include "engine/gfx/raster.h"

#include "engine/gmath.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hvx {

Pixel blend_pixel(BlendMode m, Pixel d, int sr, int sg, int sb, int a) {
    switch (m) {
    case BlendMode::Normal: return blend_pixel<BlendMode::Normal>(d, sr, sg, sb, a);
    case BlendMode::Add: return blend_pixel<BlendMode::Add>(d, sr, sg, sb, a);
    case BlendMode::Subtract: return blend_pixel<BlendMode::Subtract>(d, sr, sg, sb, a);
    case BlendMode::InvMultiply: return blend_pixel<BlendMode::InvMultiply>(d, sr, sg, sb, a);
    case BlendMode::AlphaOnly: return blend_pixel<BlendMode::AlphaOnly>(d, sr, sg, sb, a);
    }
    return d;
}

bool alpha_is_binary(const Image& img) {
    for (Pixel p : img.px)
        if (const int a = pixel_a(p); a != 0 && a != 255) return false;
    return true;
}

Clip opaque_box(const Image& img) {
    Clip b{img.w, img.h, 0, 0};
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (pixel_a(img.at(x, y)) != 0) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x + 1);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y + 1);
            }
    if (b.x1 <= b.x0) b = {0, 0, 0, 0};
    return b;
}

void exact_cos_sin(double deg, double& c, double& s) {
    if (deg == 0) {
        c = 1, s = 0;
        return;
    }
    double a = std::isfinite(deg) ? std::fmod(deg, 360.0) : 0.0;
    if (a < 0) a += 360.0;
    if (a == 0) c = 1, s = 0;
    else if (a == 90) c = 0, s = 1;
    else if (a == 180) c = -1, s = 0;
    else if (a == 270) c = 0, s = -1;
    else {
        const double r = a * kPi / 180.0;
        c = std::cos(r);
        s = std::sin(r);
    }
}

namespace {

constexpr double kFix = 4294967296.0; // 32 fraction bits for texel stepping

// std::llround without the library call, for the range texel coordinates
// take (the conversion truncates, and v minus its truncation is exact).
inline std::int64_t round_fix(double v) {
    constexpr double kExact = 4503599627370496.0; // 2^52
    if (!(v > -kExact && v < kExact)) return std::llround(v);
    const auto i = static_cast<std::int64_t>(v);
    const double frac = v - static_cast<double>(i);
    return i + (frac >= 0.5) - (frac <= -0.5);
}

// Keeps pixel bounds in int range however wild the inputs.
int to_px(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(v);
}

// Narrows [lo, hi) to the pixels whose centres map into [0, n) along one
// texel axis (t = k * X + t0), with a pixel of slack each side; the inner
// loop still checks every texel index.
bool narrow(double k, double t0, int n, int& lo, int& hi) {
    if (k == 0) return t0 >= 0 && t0 < n;
    double xa = (0 - t0) / k - 0.5, xb = (n - t0) / k - 0.5;
    if (xa > xb) std::swap(xa, xb);
    lo = std::max(lo, to_px(std::floor(xa) - 1, lo, hi));
    hi = std::min(hi, to_px(std::ceil(xb) + 2, lo, hi));
    return lo < hi;
}

struct BlitSetup {
    double ua, ub, uc, va, vb, vc; // u = ua*X + ub*Y + uc at pixel centre (X, Y)
    int px0, px1, py0, py1;
};

// How texels of one blit become source colours, set up once per blit.
struct RowPaint {
    bool tinted, flat;
    int alpha, tr, tg, tb, fr, fg, fb;
    explicit RowPaint(const Paint& p)
        : tinted(!p.flat && (p.tint & 0xFFFFFF) != 0xFFFFFF), flat(p.flat), alpha(p.alpha),
          tr(colour_get_red(p.tint)), tg(colour_get_green(p.tint)), tb(colour_get_blue(p.tint)),
          fr(colour_get_red(p.flat_colour)), fg(colour_get_green(p.flat_colour)), fb(colour_get_blue(p.flat_colour)) {}
};

// A texel of alpha 0 leaves the pixel as it was under every mode, so rows
// are blended without a branch per texel (silhouette edges would
// mispredict); out-of-frame texels are gathered as 0.
template <BlendMode M> void blend_row_scalar(Pixel* out, const Pixel* src, int n, const RowPaint& p) {
    for (int i = 0; i < n; ++i) {
        const Pixel t = src[i];
        int a = pixel_a(t);
        if (p.alpha != 255) a = div255(a * p.alpha);
        int r, g, b;
        if (p.flat) r = p.fr, g = p.fg, b = p.fb;
        else if (p.tinted) r = div255(pixel_r(t) * p.tr), g = div255(pixel_g(t) * p.tg), b = div255(pixel_b(t) * p.tb);
        else r = pixel_r(t), g = pixel_g(t), b = pixel_b(t);
        out[i] = blend_pixel<M>(out[i], r, g, b, a);
    }
}

#if defined(__SSE2__)
// The same formulas two pixels per 16-bit-lane register (r g b a r g b a).
// The source's alpha lane is set so that one expression per mode covers
// the alpha channel too: 255 for normal, add and alpha-only (div255(255a +
// x) = a + div255(x)), 0 for subtract and the mask (alpha stays).
inline __m128i div255_16(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

template <BlendMode M> inline __m128i blend2(__m128i d, __m128i s, __m128i a) {
    const __m128i k255 = _mm_set1_epi16(255);
    if constexpr (M == BlendMode::Normal || M == BlendMode::AlphaOnly) {
        return div255_16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a))));
    } else if constexpr (M == BlendMode::Add) {
        return _mm_min_epi16(_mm_add_epi16(d, div255_16(_mm_mullo_epi16(s, a))), k255);
    } else if constexpr (M == BlendMode::Subtract) {
        return _mm_subs_epu16(d, div255_16(_mm_mullo_epi16(s, a)));
    } else {
        return div255_16(_mm_mullo_epi16(d, _mm_sub_epi16(k255, div255_16(_mm_mullo_epi16(s, a)))));
    }
}

// Alpha of each pixel in all four of its lanes.
inline __m128i spread_alpha(__m128i v) {
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}

template <BlendMode M> void blend_row(Pixel* out, const Pixel* src, int n, const RowPaint& p) {
    const __m128i zero = _mm_setzero_si128();
    const bool alpha_keep = M == BlendMode::Subtract || M == BlendMode::InvMultiply;
    // Lane masks: the colour lanes and the alpha lane of each pixel.
    const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alpha_fill = alpha_keep ? zero : _mm_and_si128(alpha_lane, _mm_set1_epi16(255));
    // Tint and opacity in one multiply: the tint in the colour lanes, the
    // opacity in the alpha lane (x 255 / 255 leaves a lane as it was).
    const bool tinted = p.tinted && !p.flat;
    const short tr = short(tinted ? p.tr : 255), tg = short(tinted ? p.tg : 255), tb = short(tinted ? p.tb : 255);
    const __m128i tint = _mm_set_epi16(short(p.alpha), tb, tg, tr, short(p.alpha), tb, tg, tr);
    const bool multiply = tinted || p.alpha != 255;
    const __m128i flat = _mm_set_epi16(0, short(p.fb), short(p.fg), short(p.fr), 0, short(p.fb), short(p.fg),
                                       short(p.fr));
    auto two = [&](__m128i s, __m128i d) {
        if (multiply) s = div255_16(_mm_mullo_epi16(s, tint));
        const __m128i a = spread_alpha(s);
        if constexpr (M == BlendMode::AlphaOnly) s = d;
        else if (p.flat) s = flat;
        s = _mm_or_si128(_mm_andnot_si128(alpha_lane, s), alpha_fill);
        return blend2<M>(d, s, a);
    };
    // Layers drawn over the whole view (shadows, darkness) are mostly clear
    // or of one value: four texels that cannot change the target are
    // skipped, and four white texels of a plain mask black it out at once.
    const bool mask = M == BlendMode::InvMultiply && !p.flat && !p.tinted && p.alpha == 255;
    const __m128i colour_bits = _mm_set1_epi32(0x00FFFFFF), alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    Pixel factor_of = 0; // the texel whose factor `f` holds (clear texels never reach it)
    __m128i f = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s4, alpha_bits), zero)) == 0xFFFF) continue;
        if (mask) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s4, colour_bits), zero)) == 0xFFFF) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(s4, _mm_set1_epi32(-1))) == 0xFFFF) {
                Pixel* o = out + i;
                const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_and_si128(d4, alpha_bits));
                continue;
            }
            // Four equal texels (a half-lit stretch): one factor for all, the alpha kept.
            const Pixel t = src[i];
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(s4, _mm_set1_epi32(static_cast<int>(t)))) == 0xFFFF) {
                if (t != factor_of) {
                    const int a = pixel_a(t);
                    const short fr = short(255 - div255(pixel_r(t) * a)), fg = short(255 - div255(pixel_g(t) * a)),
                                fb = short(255 - div255(pixel_b(t) * a));
                    f = _mm_set_epi16(255, fb, fg, fr, 255, fb, fg, fr);
                    factor_of = t;
                }
                Pixel* o = out + i;
                const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o));
                const __m128i lo = div255_16(_mm_mullo_epi16(_mm_unpacklo_epi8(d4, zero), f));
                const __m128i hi = div255_16(_mm_mullo_epi16(_mm_unpackhi_epi8(d4, zero), f));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(lo, hi));
                continue;
            }
        }
        const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo = two(_mm_unpacklo_epi8(s4, zero), _mm_unpacklo_epi8(d4, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(s4, zero), _mm_unpackhi_epi8(d4, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    // The last pixels one at a time in the same lanes.
    for (; i < n; ++i) {
        if (pixel_a(src[i]) == 0) continue;
        const __m128i one = two(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src[i])), zero),
                                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(out[i])), zero));
        out[i] = static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(one, one)));
    }
}

// Alpha only 0 or 255: a select.
inline void select_row(Pixel* out, const Pixel* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i m = _mm_srai_epi32(s4, 31);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_and_si128(m, s4), _mm_andnot_si128(m, d4)));
    }
    for (; i < n; ++i) {
        const Pixel m = static_cast<Pixel>(static_cast<std::int32_t>(src[i]) >> 31);
        out[i] = (src[i] & m) | (out[i] & ~m);
    }
}

// One texel's source under one paint, worked out once for a run of pixels
// (a magnified texel): what is left per pixel is the target's part of the
// formula, in the lane layout and arithmetic of `two` above.
template <BlendMode M> struct SpanSource {
    __m128i pre = _mm_setzero_si128(), f = _mm_setzero_si128();
    SpanSource() = default;
    SpanSource(Pixel t, const RowPaint& p) {
        int a = pixel_a(t);
        if (p.alpha != 255) a = div255(a * p.alpha);
        int c[3] = {pixel_r(t), pixel_g(t), pixel_b(t)};
        if (p.flat) c[0] = p.fr, c[1] = p.fg, c[2] = p.fb;
        else if (p.tinted) c[0] = div255(c[0] * p.tr), c[1] = div255(c[1] * p.tg), c[2] = div255(c[2] * p.tb);
        short pr[4], fr[4];
        for (int k = 0; k < 4; ++k) {
            const bool alpha = k == 3;
            const int sc = alpha ? (M == BlendMode::Subtract || M == BlendMode::InvMultiply ? 0 : 255) : c[k];
            if constexpr (M == BlendMode::Normal) pr[k] = short(sc * a), fr[k] = short(255 - a);
            else if constexpr (M == BlendMode::AlphaOnly)
                pr[k] = short(alpha ? 255 * a : 0), fr[k] = short(alpha ? 255 - a : 255);
            else if constexpr (M == BlendMode::InvMultiply) pr[k] = 0, fr[k] = short(255 - div255(sc * a));
            else pr[k] = short(div255(sc * a)), fr[k] = 0;
        }
        pre = _mm_set_epi16(pr[3], pr[2], pr[1], pr[0], pr[3], pr[2], pr[1], pr[0]);
        f = _mm_set_epi16(fr[3], fr[2], fr[1], fr[0], fr[3], fr[2], fr[1], fr[0]);
    }
    __m128i operator()(__m128i d) const {
        if constexpr (M == BlendMode::Normal || M == BlendMode::AlphaOnly)
            return div255_16(_mm_add_epi16(pre, _mm_mullo_epi16(d, f)));
        else if constexpr (M == BlendMode::Add) return _mm_min_epi16(_mm_add_epi16(d, pre), _mm_set1_epi16(255));
        else if constexpr (M == BlendMode::Subtract) return _mm_subs_epu16(d, pre);
        else return div255_16(_mm_mullo_epi16(d, f));
    }
};

// Runs of one texel under one or two paints, each pixel loaded and stored
// once; the sources are kept while the texel repeats.
template <BlendMode M> struct SpanBlend {
    const RowPaint& p1;
    const RowPaint* p2;
    Pixel from = 0;
    bool ready = false;
    SpanSource<M> s1, s2;
    SpanBlend(const RowPaint& first, const RowPaint* then) : p1(first), p2(then) {}
    void operator()(Pixel* out, int n, Pixel t) {
        if (!ready || t != from) {
            s1 = SpanSource<M>(t, p1);
            if (p2) s2 = SpanSource<M>(t, *p2);
            from = t, ready = true;
        }
        const __m128i zero = _mm_setzero_si128();
        auto both = [&](__m128i d) { return p2 ? s2(s1(d)) : s1(d); };
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i lo = both(_mm_unpacklo_epi8(d4, zero)), hi = both(_mm_unpackhi_epi8(d4, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
        }
        for (; i < n; ++i) {
            const __m128i d = both(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(out[i])), zero));
            out[i] = static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(d, d)));
        }
    }
};
#else
template <BlendMode M> void blend_row(Pixel* out, const Pixel* src, int n, const RowPaint& p) {
    blend_row_scalar<M>(out, src, n, p);
}
template <BlendMode M> struct SpanBlend {
    const RowPaint& p1;
    const RowPaint* p2;
    void operator()(Pixel* out, int n, Pixel t) const {
        for (int i = 0; i < n; ++i) {
            blend_row_scalar<M>(out + i, &t, 1, p1);
            if (p2) blend_row_scalar<M>(out + i, &t, 1, *p2);
        }
    }
};
inline void select_row(Pixel* out, const Pixel* src, int n) {
    for (int i = 0; i < n; ++i) {
        const Pixel m = static_cast<Pixel>(static_cast<std::int32_t>(src[i]) >> 31);
        out[i] = (src[i] & m) | (out[i] & ~m);
    }
}
#endif

constexpr int kChunk = 256;
constexpr std::int64_t kOne = std::int64_t{1} << 32;

template <BlendMode M> struct RowWriter {
    const RowPaint paint;
    const bool plain;
    RowWriter(const Paint& p) : paint(p), plain(M == BlendMode::Normal && p.alpha == 255 && !paint.tinted && !paint.flat && p.binary_alpha) {}
    void operator()(Pixel* out, const Pixel* src, int n) const {
        if (plain) select_row(out, src, n);
        else blend_row<M>(out, src, n, paint);
    }
};

// Pixels from fixed-point coordinate f, stepping by d, before its texel index
// (f >> 32) changes: at least 1. Exact, so a run filled at once holds the
// texels a per-pixel walk reads. (A division is quicker here than a guessed
// quotient put right.)
inline int run_left(std::int64_t f, std::int64_t d) {
    constexpr std::int64_t kFar = std::int64_t{1} << 30;
    if (d > 0) return static_cast<int>(std::min(kFar, ((((f >> 32) + 1) << 32) - f + d - 1) / d));
    if (d < 0) return static_cast<int>(std::min(kFar, (f - ((f >> 32) << 32)) / -d + 1));
    return static_cast<int>(kFar);
}

// A texel spans four pixels or more along the row: then walking by runs
// beats reading every pixel's texel.
inline bool magnified(std::int64_t d) { return d < (kOne >> 2) && d > -(kOne >> 2); }

// `then`, when given, is a second paint laid over the same texels right after
// the first: the same pixels as a second blit, with one texel gather.
template <BlendMode M> struct TwoWriters {
    const RowWriter<M> first;
    const std::optional<RowWriter<M>> second;
    const bool plain;
    // A plain first paint leaves an opaque texel's pixel as the texel, so
    // the second paint's result hangs on the texel alone: both are one select.
    const bool folded;
    TwoWriters(const Paint& p, const Paint* then)
        : first(p), second(then ? std::optional<RowWriter<M>>(std::in_place, *then) : std::nullopt),
          plain(first.plain && !second), folded(first.plain && second) {}
    void operator()(Pixel* out, const Pixel* src, int n) const {
        first(out, src, n);
        if (second) (*second)(out, src, n);
    }
    // What an opaque texel leaves under both paints (the texel itself when plain).
    Pixel fold(Pixel t) const {
        if (!folded) return t;
        Pixel o = t;
        blend_row_scalar<M>(&o, &t, 1, second->paint);
        return o;
    }
    bool selects() const { return plain || folded; }
};

// The last texel folded, so that repeated texels cost one compare.
template <BlendMode M> struct FoldCache {
    const TwoWriters<M>& write;
    Pixel from = 0, to = 0;
    explicit FoldCache(const TwoWriters<M>& w) : write(w), to(w.fold(0)) {}
    Pixel operator()(Pixel t) {
        if (t != from) from = t, to = write.fold(t);
        return to;
    }
};

// n pixels of one texel under both paints; a clear texel leaves them as they are.
template <BlendMode M> struct SpanWriter {
    const TwoWriters<M>& write;
    FoldCache<M> fold;
    SpanBlend<M> blend;
    explicit SpanWriter(const TwoWriters<M>& w)
        : write(w), fold(w), blend(w.first.paint, w.second ? &w.second->paint : nullptr) {}
    void operator()(Pixel* out, int n, Pixel t) {
        if (pixel_a(t) == 0) return;
        if (write.selects()) std::fill_n(out, n, write.folded ? fold(t) : t);
        else blend(out, n, t);
    }
};

// No rotation (0 and 180 degrees included): the texel row is fixed per
// target row and the column span is found once.
template <BlendMode M>
void blit_axis(Image& dst, const Image& src, int sx, int sy, int sw, int sh, const BlitSetup& b, const Paint& p,
               const Paint* then) {
    const TwoWriters<M> write(p, then);
    int lo = b.px0, hi = b.px1;
    if (!narrow(b.ua, b.uc, sw, lo, hi)) return;
    const int first = lo;
    const std::int64_t dux = round_fix(b.ua * kFix);
    const std::int64_t u0 = round_fix((b.ua * (first + 0.5) + b.uc) * kFix);
    // Trim the slack so the rows need no index checks.
    auto col = [&](int px) { return (u0 + dux * (px - first)) >> 32; };
    while (lo < hi && static_cast<std::uint64_t>(col(lo)) >= static_cast<std::uint64_t>(sw)) ++lo;
    while (hi > lo && static_cast<std::uint64_t>(col(hi - 1)) >= static_cast<std::uint64_t>(sw)) --hi;
    if (lo >= hi) return;
    const std::int64_t ulo = u0 + dux * (lo - first);
    // Unscaled and unmirrored rows read the frame in place.
    const bool direct = dux == kOne;
    const bool runs = magnified(dux);
    Pixel buf[kChunk];
    SpanWriter<M> span(write);
    FoldCache<M>& fold = span.fold;
    for (int py = b.py0; py < b.py1; ++py) {
        const double v = b.vb * (py + 0.5) + b.vc;
        if (!(v >= 0 && v < sh)) continue;
        const Pixel* row = &src.px[static_cast<std::size_t>(sy + static_cast<int>(v)) * src.w + sx];
        Pixel* out = &dst.at(lo, py);
        if (write.folded && !runs) {
            std::int64_t u = ulo;
            for (int px = lo; px < hi; ++px, ++out, u += dux)
                if (const Pixel t = row[u >> 32]; static_cast<std::int32_t>(t) < 0) *out = fold(t);
            continue;
        }
        if (direct) {
            write(out, row + (ulo >> 32), hi - lo);
            continue;
        }
        std::int64_t u = ulo;
        if (runs) {
            for (int px = lo; px < hi;) {
                const int k = std::min(run_left(u, dux), hi - px);
                span(out, k, row[u >> 32]);
                out += k, px += k, u += dux * k;
            }
            continue;
        }
        for (int px = lo; px < hi; px += kChunk) {
            const int n = std::min(kChunk, hi - px);
            for (int i = 0; i < n; ++i, u += dux) buf[i] = row[u >> 32];
            write(out + (px - lo), buf, n);
        }
    }
}

// Floor of a value already clamped into int range.
inline int floor_int(double v) {
    const int i = static_cast<int>(v);
    return i - (v < i);
}

// floor(a / d) and ceil(a / d) for d > 0.
inline std::int64_t floor_div(std::int64_t a, std::int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }
inline std::int64_t ceil_div(std::int64_t a, std::int64_t d) { return -floor_div(-a, d); }

// The steps j at which a <= f + d*j < z, as [lo, hi), narrowed into what
// was passed.
inline void steps_within(std::int64_t f, std::int64_t d, std::int64_t a, std::int64_t z, std::int64_t& lo,
                         std::int64_t& hi) {
    if (d > 0) {
        lo = std::max(lo, ceil_div(a - f, d));
        hi = std::min(hi, ceil_div(z - f, d));
    } else if (d < 0) {
        lo = std::max(lo, floor_div(f - z, -d) + 1);
        hi = std::min(hi, floor_div(f - a, -d) + 1);
    } else if (f < a || f >= z) {
        hi = lo;
    }
}
// The steps at which f + d*j has texel index i.
inline void steps_on(std::int64_t f, std::int64_t d, std::int64_t i, std::int64_t& lo, std::int64_t& hi) {
    steps_within(f, d, i << 32, (i << 32) + kOne, lo, hi);
}

// Turned frames: per row, the span where both texel coordinates are inside
// the frame comes from bounds linear in the row, with a pixel of slack;
// texels the slack reaches outside the frame read as clear.
template <BlendMode M>
void blit_rows(Image& dst, const Image& src, int sx, int sy, int sw, int sh, const BlitSetup& b, const Paint& p,
               const Paint* then) {
    if (b.ub == 0 && b.va == 0) return blit_axis<M>(dst, src, sx, sy, sw, sh, b, p, then);
    const TwoWriters<M> write(p, then);
    const std::int64_t dux = round_fix(b.ua * kFix), dvx = round_fix(b.va * kFix);
    const std::int64_t duy = round_fix(b.ub * kFix), dvy = round_fix(b.vb * kFix);
    // Texel coordinates in fixed point at the centre of pixel (px0, py0); the
    // rest by whole steps, so rows need no rounding of their own.
    const std::int64_t u00 = round_fix((b.ua * (b.px0 + 0.5) + b.ub * (b.py0 + 0.5) + b.uc) * kFix);
    const std::int64_t v00 = round_fix((b.va * (b.px0 + 0.5) + b.vb * (b.py0 + 0.5) + b.vc) * kFix);
    const double iua = b.ua != 0 ? 1.0 / b.ua : 0, iva = b.va != 0 ? 1.0 / b.va : 0;
    const double lim = 1e9;
    Pixel buf[kChunk];
    SpanWriter<M> span(write);
    FoldCache<M>& fold = span.fold;
    const Pixel* base = &src.px[static_cast<std::size_t>(sy) * src.w + sx];
    const std::size_t stride = static_cast<std::size_t>(src.w);
    // A row of an axis the frame does not turn along is in or out as a whole.
    auto row_out = [&](double Y) {
        if (b.ua == 0 && !(b.ub * Y + b.uc >= 0 && b.ub * Y + b.uc < sw)) return true;
        return b.va == 0 && !(b.vb * Y + b.vc >= 0 && b.vb * Y + b.vc < sh);
    };
    // Magnified frames (the tunnel's rings): each texel that is not clear is
    // drawn as the pixels whose centres fall in it, found row by row by exact
    // division, so the clear texels (most of a ring) cost nothing.
    // Forward: Y = ay*u + by*v + cy and X likewise, for each texel's corners
    // (beyond double range at scales past 1e150: then by rows).
    const double det = b.ua * b.vb - b.ub * b.va;
    const double ay = -b.va / det, by = b.ua / det, cy = (b.va * b.uc - b.ua * b.vc) / det;
    const double ax = b.vb / det, bx = -b.ub / det, cx = (b.ub * b.vc - b.vb * b.uc) / det;
    const bool forward = std::isfinite(ay + by + cy + ax + bx + cx) && std::fabs(cy) + std::fabs(cx) < 1e15;
    if (magnified(dux) && magnified(dvx) && forward) {
        const double ylo = std::min(0.0, ay) + std::min(0.0, by), yhi = std::max(0.0, ay) + std::max(0.0, by);
        const double xlo = std::min(0.0, ax) + std::min(0.0, bx), xhi = std::max(0.0, ax) + std::max(0.0, bx);
        const std::int64_t n = b.px1 - b.px0;
        for (int iv = 0; iv < sh; ++iv)
            for (int iu = 0; iu < sw; ++iu) {
                const Pixel t = base[static_cast<std::size_t>(iv) * stride + static_cast<std::size_t>(iu)];
                if (pixel_a(t) == 0) continue;
                // The texel's box in pixels, a pixel wider each side for rounding.
                const double y0 = ay * iu + by * iv + cy, x0 = ax * iu + bx * iv + cx;
                if (!(x0 + xhi >= b.px0 - 1 && x0 + xlo <= b.px1 + 1)) continue;
                const int r0 = to_px(std::floor(y0 + ylo) - 1, b.py0, b.py1);
                const int r1 = to_px(std::ceil(y0 + yhi) + 1, b.py0, b.py1);
                for (int py = r0; py < r1; ++py) {
                    const std::int64_t ur = u00 + duy * (py - b.py0), vr = v00 + dvy * (py - b.py0);
                    std::int64_t lo = 0, hi = n;
                    steps_on(ur, dux, iu, lo, hi);
                    if (lo >= hi) continue;
                    steps_on(vr, dvx, iv, lo, hi);
                    if (lo >= hi || row_out(py + 0.5)) continue;
                    span(&dst.at(b.px0, py) + lo, static_cast<int>(hi - lo), t);
                }
            }
        return;
    }
    // Each row's pixels whose texels lie inside the frame, found exactly by
    // division; texel indices are monotone along the row, so they are one run.
    if (!(magnified(dux) && magnified(dvx))) {
        const std::int64_t n = b.px1 - b.px0, uz = std::int64_t{sw} << 32, vz = std::int64_t{sh} << 32;
        std::int64_t ur = u00, vr = v00;
        for (int py = b.py0; py < b.py1; ++py, ur += duy, vr += dvy) {
            std::int64_t lo = 0, hi = n;
            steps_within(ur, dux, 0, uz, lo, hi);
            if (lo >= hi) continue;
            steps_within(vr, dvx, 0, vz, lo, hi);
            if (lo >= hi || row_out(py + 0.5)) continue;
            std::int64_t u = ur + dux * lo, v = vr + dvx * lo;
            auto texel = [&] {
                return base[static_cast<std::size_t>(v >> 32) * stride + static_cast<std::size_t>(u >> 32)];
            };
            Pixel* out = &dst.at(b.px0, py) + lo;
            const int k = static_cast<int>(hi - lo);
            if (write.plain) {
                for (int i = 0; i < k; ++i, u += dux, v += dvx) {
                    const Pixel t = texel();
                    const Pixel m = static_cast<Pixel>(static_cast<std::int32_t>(t) >> 31);
                    out[i] = (t & m) | (out[i] & ~m);
                }
            } else if (write.folded) {
                for (int i = 0; i < k; ++i, u += dux, v += dvx)
                    if (const Pixel t = texel(); static_cast<std::int32_t>(t) < 0) out[i] = fold(t);
            } else {
                for (int px = 0; px < k; px += kChunk) {
                    const int m = std::min(kChunk, k - px);
                    for (int i = 0; i < m; ++i, u += dux, v += dvx) buf[i] = texel();
                    write(out + px, buf, m);
                }
            }
        }
        return;
    }
    // Magnified beyond the forward mapping's range: by rows, a run of one
    // texel at a time.
    for (int py = b.py0; py < b.py1; ++py) {
        const double Y = py + 0.5;
        const double urow = b.ub * Y + b.uc, vrow = b.vb * Y + b.vc;
        double xlo = b.px0, xhi = b.px1;
        auto bound = [&](double k, double ik, double t0, int n) {
            if (k == 0) return t0 >= 0 && t0 < n;
            double xa = -t0 * ik - 0.5, xb = xa + n * ik;
            if (xa > xb) std::swap(xa, xb);
            xlo = std::max(xlo, xa - 1);
            xhi = std::min(xhi, xb + 1);
            return xlo < xhi;
        };
        if (!bound(b.ua, iua, urow, sw) || !bound(b.va, iva, vrow, sh)) continue;
        int lo = floor_int(std::clamp(xlo, -lim, lim)), hi = floor_int(std::clamp(xhi, -lim, lim)) + 1;
        lo = std::max(lo, b.px0);
        hi = std::min(hi, b.px1);
        if (lo >= hi) continue;
        std::int64_t u = u00 + dux * (lo - b.px0) + duy * (py - b.py0);
        std::int64_t v = v00 + dvx * (lo - b.px0) + dvy * (py - b.py0);
        // Texel indices are monotone along the row, so the pixels that meet
        // the frame are one run: trim the slack, whose texels would read as
        // clear and leave the target as it is under every mode.
        auto inside = [&](int px) {
            const std::uint64_t iu = static_cast<std::uint64_t>((u + dux * (px - lo)) >> 32);
            const std::uint64_t iv = static_cast<std::uint64_t>((v + dvx * (px - lo)) >> 32);
            return iu < static_cast<std::uint64_t>(sw) && iv < static_cast<std::uint64_t>(sh);
        };
        int run0 = lo, run1 = hi;
        while (run0 < run1 && !inside(run0)) ++run0;
        while (run1 > run0 && !inside(run1 - 1)) --run1;
        if (run0 >= run1) continue;
        u += dux * (run0 - lo), v += dvx * (run0 - lo);
        lo = run0, hi = run1;
        auto texel = [&](std::int64_t fu, std::int64_t fv) {
            return base[static_cast<std::size_t>(fv >> 32) * stride + static_cast<std::size_t>(fu >> 32)];
        };
        Pixel* out = &dst.at(lo, py);
        for (int px = lo; px < hi;) {
            const int k = std::min({run_left(u, dux), run_left(v, dvx), hi - px});
            span(out, k, texel(u, v));
            out += k, px += k, u += dux * k, v += dvx * k;
        }
    }
}

} // namespace

void blit(Image& dst, const Clip& clip, const Image& src, int sx, int sy, int sw, int sh, const Placement& place,
          const Paint& paint, const Paint* then) {
    if (then && (then->mode != paint.mode || then->alpha <= 0 || paint.alpha <= 0)) {
        blit(dst, clip, src, sx, sy, sw, sh, place, paint);
        blit(dst, clip, src, sx, sy, sw, sh, place, *then);
        return;
    }
    // Clip the part to the source image; the origin moves with its corner.
    Placement at = place;
    if (sx < 0) at.ox += sx, sw += sx, sx = 0;
    if (sy < 0) at.oy += sy, sh += sy, sy = 0;
    sw = std::min(sw, src.w - sx);
    sh = std::min(sh, src.h - sy);
    if (sw <= 0 || sh <= 0 || dst.empty() || paint.alpha <= 0) return;
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.xs) || !std::isfinite(at.ys)) return;
    if (std::fabs(at.xs) < 1e-6 || std::fabs(at.ys) < 1e-6) return;
    double c, s;
    exact_cos_sin(at.angle, c, s);
    // Forward: X = x + c*xs*(u-ox) + s*ys*(v-oy); Y = y - s*xs*(u-ox) + c*ys*(v-oy).
    // The corners' box: each sum rounds monotonically, so the extreme corner
    // is the one of the extreme terms.
    const double lu0 = 0 - at.ox, lu1 = sw - at.ox, lv0 = 0 - at.oy, lv1 = sh - at.oy;
    const double xu0 = c * at.xs * lu0, xu1 = c * at.xs * lu1, xv0 = s * at.ys * lv0, xv1 = s * at.ys * lv1;
    const double yu0 = -s * at.xs * lu0, yu1 = -s * at.xs * lu1, yv0 = c * at.ys * lv0, yv1 = c * at.ys * lv1;
    const double minx = at.x + std::min(xu0, xu1) + std::min(xv0, xv1);
    const double maxx = at.x + std::max(xu0, xu1) + std::max(xv0, xv1);
    const double miny = at.y + std::min(yu0, yu1) + std::min(yv0, yv1);
    const double maxy = at.y + std::max(yu0, yu1) + std::max(yv0, yv1);
    BlitSetup b;
    b.px0 = to_px(std::floor(minx), clip.x0, clip.x1);
    b.px1 = to_px(std::ceil(maxx), clip.x0, clip.x1);
    b.py0 = to_px(std::floor(miny), clip.y0, clip.y1);
    b.py1 = to_px(std::ceil(maxy), clip.y0, clip.y1);
    if (b.px0 >= b.px1 || b.py0 >= b.py1) return;
    // Inverse: u = ox + (c*dx - s*dy)/xs, v = oy + (s*dx + c*dy)/ys.
    b.ua = c / at.xs, b.ub = -s / at.xs, b.uc = at.ox - (b.ua * at.x + b.ub * at.y);
    b.va = s / at.ys, b.vb = c / at.ys, b.vc = at.oy - (b.va * at.x + b.vb * at.y);
    switch (paint.mode) {
    case BlendMode::Normal: blit_rows<BlendMode::Normal>(dst, src, sx, sy, sw, sh, b, paint, then); break;
    case BlendMode::Add: blit_rows<BlendMode::Add>(dst, src, sx, sy, sw, sh, b, paint, then); break;
    case BlendMode::Subtract: blit_rows<BlendMode::Subtract>(dst, src, sx, sy, sw, sh, b, paint, then); break;
    case BlendMode::InvMultiply: blit_rows<BlendMode::InvMultiply>(dst, src, sx, sy, sw, sh, b, paint, then); break;
    case BlendMode::AlphaOnly: blit_rows<BlendMode::AlphaOnly>(dst, src, sx, sy, sw, sh, b, paint, then); break;
    }
}

namespace {

template <BlendMode M> void span_rows(Pixel* out, int n, int r, int g, int b, int a) {
    if constexpr (M == BlendMode::Normal) {
        if (a == 255) {
            fill_pixels(out, static_cast<std::size_t>(n), make_pixel(make_colour_rgb(r, g, b), 255));
            return;
        }
    }
    for (int i = 0; i < n; ++i) out[i] = blend_pixel<M>(out[i], r, g, b, a);
}

} // namespace

void fill_span(Image& dst, int py, int x0, int x1, int colour, int alpha, BlendMode mode) {
    if (x1 <= x0 || alpha <= 0) return;
    Pixel* out = &dst.at(x0, py);
    const int n = x1 - x0, r = colour_get_red(colour), g = colour_get_green(colour), b = colour_get_blue(colour);
    switch (mode) {
    case BlendMode::Normal: span_rows<BlendMode::Normal>(out, n, r, g, b, alpha); break;
    case BlendMode::Add: span_rows<BlendMode::Add>(out, n, r, g, b, alpha); break;
    case BlendMode::Subtract: span_rows<BlendMode::Subtract>(out, n, r, g, b, alpha); break;
    case BlendMode::InvMultiply: span_rows<BlendMode::InvMultiply>(out, n, r, g, b, alpha); break;
    case BlendMode::AlphaOnly: span_rows<BlendMode::AlphaOnly>(out, n, r, g, b, alpha); break;
    }
}

void fill_disc(Image& dst, const Clip& clip, double cx, double cy, double r, int colour, int alpha, BlendMode mode) {
    if (!(r >= 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    const double r2 = r * r;
    const int y0 = to_px(std::ceil(cy - r), clip.y0, clip.y1), y1 = to_px(std::floor(cy + r) + 1, clip.y0, clip.y1);
    for (int py = y0; py < y1; ++py) {
        const double dy = py - cy, rest = r2 - dy * dy;
        if (rest < 0) continue;
        const double half = std::sqrt(rest);
        const int x0 = to_px(std::ceil(cx - half), clip.x0, clip.x1);
        const int x1 = to_px(std::floor(cx + half) + 1, clip.x0, clip.x1);
        fill_span(dst, py, x0, x1, colour, alpha, mode);
    }
}

void outline_disc(Image& dst, const Clip& clip, double cx, double cy, double r, int colour, int alpha,
                  BlendMode mode) {
    if (!(r >= 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    if (r < 0.5) return fill_disc(dst, clip, cx, cy, r, colour, alpha, mode);
    const double lo2 = (r - 0.5) * (r - 0.5), hi2 = (r + 0.5) * (r + 0.5);
    const int y0 = to_px(std::ceil(cy - r - 0.5), clip.y0, clip.y1),
              y1 = to_px(std::floor(cy + r + 0.5) + 1, clip.y0, clip.y1);
    const int x0 = to_px(std::ceil(cx - r - 0.5), clip.x0, clip.x1),
              x1 = to_px(std::floor(cx + r + 0.5) + 1, clip.x0, clip.x1);
    const int cr = colour_get_red(colour), cg = colour_get_green(colour), cb = colour_get_blue(colour);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const double dx = px - cx, dy = py - cy, d2 = dx * dx + dy * dy;
            if (d2 > lo2 && d2 <= hi2) dst.at(px, py) = blend_pixel(mode, dst.at(px, py), cr, cg, cb, alpha);
        }
}

namespace {

struct Fx {
    std::int64_t x, y;
};
inline std::int64_t orient(const Fx& a, const Fx& b, const Fx& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
inline bool top_left(const Fx& a, const Fx& b) {
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    return dy < 0 || (dy == 0 && dx > 0);
}
constexpr double kSub = 256.0; // sub-pixel steps of triangle vertices

} // namespace

void fill_triangle(Image& dst, const Clip& clip, const Vertex& va, const Vertex& vb0, const Vertex& vc0,
                   BlendMode mode, const Image* tex, int sx, int sy, int sw, int sh, bool tex_flat) {
    for (const Vertex* v : {&va, &vb0, &vc0})
        if (!std::isfinite(v->x) || !std::isfinite(v->y) || std::fabs(v->x) > 1e7 || std::fabs(v->y) > 1e7) return;
    const Vertex* pv[3] = {&va, &vb0, &vc0};
    auto fx = [](const Vertex& v) { return Fx{std::llround(v.x * kSub), std::llround(v.y * kSub)}; };
    Fx p0 = fx(*pv[0]), p1 = fx(*pv[1]), p2 = fx(*pv[2]);
    std::int64_t area = orient(p0, p1, p2);
    if (area == 0) return;
    if (area < 0) {
        std::swap(pv[1], pv[2]);
        std::swap(p1, p2);
        area = -area;
    }
    if (tex && (sw <= 0 || sh <= 0)) return;
    const double minx = std::min({pv[0]->x, pv[1]->x, pv[2]->x}), maxx = std::max({pv[0]->x, pv[1]->x, pv[2]->x});
    const double miny = std::min({pv[0]->y, pv[1]->y, pv[2]->y}), maxy = std::max({pv[0]->y, pv[1]->y, pv[2]->y});
    const int x0 = to_px(std::floor(minx), clip.x0, clip.x1), x1 = to_px(std::ceil(maxx) + 1, clip.x0, clip.x1);
    const int y0 = to_px(std::floor(miny), clip.y0, clip.y1), y1 = to_px(std::ceil(maxy) + 1, clip.y0, clip.y1);
    if (x0 >= x1 || y0 >= y1) return;
    // Edge k is opposite vertex k; w_k is vertex k's weight.
    const std::int64_t b0 = top_left(p1, p2) ? 0 : -1, b1 = top_left(p2, p0) ? 0 : -1, b2 = top_left(p0, p1) ? 0 : -1;
    const bool same = !tex && pv[0]->colour == pv[1]->colour && pv[1]->colour == pv[2]->colour &&
                      pv[0]->alpha == pv[1]->alpha && pv[1]->alpha == pv[2]->alpha;
    const std::int64_t step = static_cast<std::int64_t>(kSub);
    const double inv_area = 1.0 / static_cast<double>(area);
    for (int py = y0; py < y1; ++py) {
        const Fx start{x0 * step + step / 2, py * step + step / 2};
        std::int64_t w0 = orient(p1, p2, start), w1 = orient(p2, p0, start), w2 = orient(p0, p1, start);
        const std::int64_t d0 = -(p2.y - p1.y) * step, d1 = -(p0.y - p2.y) * step, d2 = -(p1.y - p0.y) * step;
        int run0 = -1;
        for (int px = x0; px < x1; ++px, w0 += d0, w1 += d1, w2 += d2) {
            const bool in = w0 + b0 >= 0 && w1 + b1 >= 0 && w2 + b2 >= 0;
            if (same) {
                // Flat triangles go span by span.
                if (in && run0 < 0) run0 = px;
                if ((!in || px == x1 - 1) && run0 >= 0) {
                    fill_span(dst, py, run0, in ? px + 1 : px, pv[0]->colour, pv[0]->alpha, mode);
                    run0 = -1;
                }
                continue;
            }
            if (!in) continue;
            const double l0 = w0 * inv_area, l1 = w1 * inv_area, l2 = 1.0 - l0 - l1;
            auto mix = [&](int shift) {
                const double v = l0 * ((pv[0]->colour >> shift) & 255) + l1 * ((pv[1]->colour >> shift) & 255) +
                                 l2 * ((pv[2]->colour >> shift) & 255);
                return static_cast<int>(clamp(std::floor(v + 0.5), 0.0, 255.0));
            };
            int r = mix(0), g = mix(8), b = mix(16);
            int a = static_cast<int>(
                clamp(std::floor(l0 * pv[0]->alpha + l1 * pv[1]->alpha + l2 * pv[2]->alpha + 0.5), 0.0, 255.0));
            if (tex) {
                const double u = l0 * pv[0]->u + l1 * pv[1]->u + l2 * pv[2]->u;
                const double v = l0 * pv[0]->v + l1 * pv[1]->v + l2 * pv[2]->v;
                const int iu = std::clamp(static_cast<int>(std::floor(u)), 0, sw - 1);
                const int iv = std::clamp(static_cast<int>(std::floor(v)), 0, sh - 1);
                const Pixel t = tex->at(sx + iu, sy + iv);
                if (!tex_flat) r = div255(r * pixel_r(t)), g = div255(g * pixel_g(t)), b = div255(b * pixel_b(t));
                a = div255(a * pixel_a(t));
            }
            if (a > 0) dst.at(px, py) = blend_pixel(mode, dst.at(px, py), r, g, b, a);
        }
    }
}

} // namespace hvx

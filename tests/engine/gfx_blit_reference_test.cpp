#include "engine/gfx/raster.h"
#include "engine/gfx_fixture.h"
#include "engine/random.h"

#include <cmath>
#include <functional>
#include <string>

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

// Two equal targets of random pixels, one for the blitter and one for the
// definition, and a tally of where they differ and where the first was drawn.
struct Targets {
    Image a, b, before;
    Targets(RuntimeRandom& rng, int w, int h) : a(w, h), b(w, h) {
        for (std::size_t i = 0; i < a.px.size(); ++i)
            a.px[i] = b.px[i] = make_pixel(static_cast<int>(rng.irandom(16777216)), static_cast<int>(rng.irandom(256)));
        before = a;
    }
    void tally(int& mismatched, int& drawn) const {
        for (std::size_t i = 0; i < a.px.size(); ++i) {
            mismatched += a.px[i] != b.px[i];
            drawn += a.px[i] != before.px[i];
        }
    }
};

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
            int a = binary ? (rng.irandom(3) == 0 ? 0 : 255) : static_cast<int>(rng.irandom(255));
            if (k % 7 == 3 && rng.irandom(6) != 0) a = 0; // mostly clear art, skipped in runs
            q = make_pixel(static_cast<int>(rng.irandom(16777216)), a);
        }
        Targets t(rng, 40, 30);
        Image &a = t.a, &b = t.b;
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
        p.alpha = k % 4 == 0 ? 255 : static_cast<int>(rng.irandom(255)); // irandom is inclusive: a byte
        p.tint = k % 5 == 1 ? c_white : static_cast<int>(rng.irandom(16777216));
        p.flat = k % 11 == 0;
        p.flat_colour = c_lime;
        p.binary_alpha = binary;
        blit(a, Clip{0, 0, a.w, a.h}, src, 0, 0, src.w, src.h, at, p);
        reference_blit(b, src, at, p);
        t.tally(mismatched, drawn);
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(drawn, 40000); // the placements really drew
}

// Strongly magnified frames (the tunnel's rings, grown tens of times) are
// walked by runs of one texel, blended as spans in every mode; and a second
// paint over the same placement in one call equals a second call. Both
// against the definition.
TEST(GfxBlitReference, MagnifiedFramesAndASecondPaintMatchTheDefinition) {
    RuntimeRandom rng;
    rng.set_seed(7);
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Subtract, BlendMode::InvMultiply,
                               BlendMode::AlphaOnly};
    const double angles[] = {0, 180, 12.5, 45, 90, -133.7};
    int mismatched = 0, drawn = 0;
    for (int k = 0; k < 300; ++k) {
        Image src(2 + static_cast<int>(rng.irandom(6)), 2 + static_cast<int>(rng.irandom(6)));
        const bool binary = k % 2 == 0;
        for (Pixel& q : src.px)
            q = make_pixel(static_cast<int>(rng.irandom(16777216)),
                           binary ? (rng.irandom(2) ? 255 : 0) : static_cast<int>(rng.irandom(255)));
        Targets t(rng, 120, 90);
        Image &a = t.a, &b = t.b;
        Placement at;
        at.x = rng.random(120), at.y = rng.random(90);
        at.ox = rng.random(src.w), at.oy = rng.random(src.h);
        const double scale = 2 + rng.random(k % 3 == 0 ? 60 : 12);
        at.xs = (rng.irandom(2) ? -1 : 1) * scale;
        at.ys = (rng.irandom(2) ? -1 : 1) * scale * (0.5 + rng.random(1));
        at.angle = angles[k % 6];
        Paint p;
        p.alpha = k % 3 == 0 ? 255 : 1 + static_cast<int>(rng.irandom(254));
        p.tint = k % 4 == 0 ? c_white : static_cast<int>(rng.irandom(16777216));
        p.binary_alpha = binary;
        p.mode = modes[(k / 2) % 5];
        p.flat = k % 13 == 5;
        p.flat_colour = c_lime;
        Paint shade = p;
        shade.tint = c_black;
        shade.alpha = 1 + static_cast<int>(rng.irandom(254));
        const bool twice = k % 2 == 1;
        blit(a, Clip{0, 0, a.w, a.h}, src, 0, 0, src.w, src.h, at, p, twice ? &shade : nullptr);
        reference_blit(b, src, at, p);
        if (twice) reference_blit(b, src, at, shade);
        t.tally(mismatched, drawn);
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(drawn, 100000);
}

// The tunnel's rings: opaque-or-clear art drawn plain, then shaded at an
// opacity of its own. The two paints are folded into one select per texel;
// the pixels stay those of two calls by the definition, at every scale and
// angle the rings take (upright, mirrored, magnified or not, turned).
TEST(GfxBlitReference, APlainPaintAndAShadeOverItMatchTwoCalls) {
    RuntimeRandom rng;
    rng.set_seed(21);
    const double scales[] = {1, -1, 1.7, -0.6, 5, 31};
    const double angles[] = {0, 180, 90, 33.3, -100.5};
    int mismatched = 0, drawn = 0;
    for (int k = 0; k < 240; ++k) {
        Image src(2 + static_cast<int>(rng.irandom(10)), 2 + static_cast<int>(rng.irandom(10)));
        for (Pixel& q : src.px) q = make_pixel(static_cast<int>(rng.irandom(16777216)), rng.irandom(2) ? 255 : 0);
        Targets t(rng, 80, 60);
        Image &a = t.a, &b = t.b;
        Placement at;
        at.x = rng.random(80), at.y = rng.random(60);
        at.ox = rng.random(src.w), at.oy = rng.random(src.h);
        at.xs = scales[k % 6];
        at.ys = k % 4 == 0 ? at.xs : scales[(k / 6) % 6];
        at.angle = angles[(k / 3) % 5];
        Paint plain;
        plain.binary_alpha = true;
        Paint shade = plain;
        shade.tint = k % 3 == 0 ? c_black : static_cast<int>(rng.irandom(16777216));
        shade.alpha = 1 + static_cast<int>(rng.irandom(254));
        blit(a, Clip{0, 0, a.w, a.h}, src, 0, 0, src.w, src.h, at, plain, &shade);
        reference_blit(b, src, at, plain);
        reference_blit(b, src, at, shade);
        t.tally(mismatched, drawn);
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(drawn, 20000);
}

// Frames turned and grown far past the view (a tunnel ring near its end)
// cover it as the definition says, up to scales beyond double range.
TEST(GfxBlitReference, HugeTurnedScalesMatchTheDefinition) {
    const double scales[] = {40, 1e3, 1e7, 1e150, 1e300};
    const double angles[] = {30, 45, 135, -60};
    Image src(4, 4);
    for (int i = 0; i < 16; ++i) src.px[i] = make_pixel(0x102030 * (i + 1), i % 3 ? 255 : 90);
    for (double k : scales)
        for (double angle : angles) {
            Image a(24, 18, kBlue), b(24, 18, kBlue);
            Placement at;
            at.x = 9.3, at.y = 7.1, at.ox = 1.5, at.oy = 2.5, at.xs = k, at.ys = -k, at.angle = angle;
            Paint p;
            p.alpha = 200;
            blit(a, Clip{0, 0, a.w, a.h}, src, 0, 0, 4, 4, at, p);
            reference_blit(b, src, at, p);
            int mismatched = 0;
            for (std::size_t i = 0; i < a.px.size(); ++i) mismatched += a.px[i] != b.px[i];
            EXPECT_EQ(mismatched, 0) << "scale " << k << " angle " << angle;
            EXPECT_NE(a.px[0], kBlue) << "the view is covered at scale " << k;
        }
}

// Wild inputs draw what they define, or nothing, and never outside the
// clip. Each draw starts on a blue 8 x 8 image clipped to its inner 6 x 6;
// the picture is what it holds afterwards ('.' blue, 'r' red, 'w' white).
TEST(GfxBlitReference, DegenerateInputsDrawWhatTheyDefine) {
    const Image src(4, 4, kRed);
    const Clip clip{1, 1, 7, 7};
    auto place = [](double x, double y, double xs, double ys, double angle) {
        Placement at;
        at.x = x, at.y = y, at.xs = xs, at.ys = ys, at.angle = angle;
        return at;
    };
    auto sprite = [&](const Placement& at) {
        return [&src, &clip, at](Image& dst) { blit(dst, clip, src, 0, 0, 4, 4, at, Paint{}); };
    };
    auto triangle = [&](Vertex a, Vertex b, Vertex c) {
        return [&clip, a, b, c](Image& dst) { fill_triangle(dst, clip, a, b, c, BlendMode::Normal); };
    };
    auto disc = [&](double cx, double cy, double r, bool outline) {
        return [&clip, cx, cy, r, outline](Image& dst) {
            (outline ? outline_disc : fill_disc)(dst, clip, cx, cy, r, c_white, 255, BlendMode::Normal);
        };
    };
    const char* nothing = "........"
                          "........"
                          "........"
                          "........"
                          "........"
                          "........"
                          "........"
                          "........";
    const char* upright = "........"
                          "........"
                          "..rrrr.."
                          "..rrrr.."
                          "..rrrr.."
                          "..rrrr.."
                          "........"
                          "........";
    struct Case {
        const char* what;
        std::function<void(Image&)> draw;
        const char* picture;
    };
    const Case cases[] = {
        {"upright", sprite(place(2, 2, 1, 1, 0)), upright},
        {"zero scale", sprite(place(2, 2, 0, 1, 0)), nothing},
        {"scale below a millionth", sprite(place(2, 2, 1, -1e-9, 0)), nothing},
        {"not-a-number position", sprite(place(NAN, 2, 1, 1, 0)), nothing},
        {"infinite position", sprite(place(2, INFINITY, 1, 1, 0)), nothing},
        {"not-a-number scale", sprite(place(2, 2, NAN, 1, 0)), nothing},
        {"infinite scale", sprite(place(2, 2, 1, -INFINITY, 0)), nothing},
        {"far away", sprite(place(1e300, -1e300, 1, 1, 0)), nothing},
        {"huge scale reaches the clip's edge", sprite(place(2, 2, 1e300, 1, 0)),
         "........"
         "........"
         "..rrrrr."
         "..rrrrr."
         "..rrrrr."
         "..rrrrr."
         "........"
         "........"},
        {"huge mirrored scale", sprite(place(2, 2, -1e300, 1, 0)),
         "........"
         "........"
         ".r......"
         ".r......"
         ".r......"
         ".r......"
         "........"
         "........"},
        // An angle that is no number draws upright.
        {"not-a-number angle", sprite(place(2, 2, 1, 1, NAN)), upright},
        {"part reaching outside the source",
         [&](Image& dst) { blit(dst, clip, src, -3, 2, 50, 50, place(2, 2, 1, 1, 0), Paint{}); },
         "........"
         "........"
         ".....rr."
         ".....rr."
         "........"
         "........"
         "........"
         "........"},
        {"triangle with a not-a-number corner", triangle({NAN, 0}, {0, 8}, {8, 8}), nothing},
        {"triangle with a corner far away", triangle({-1e300, 0}, {0, 8}, {8, 8}), nothing},
        {"flat triangle", triangle({0, 0}, {4, 4}, {8, 8}), nothing},
        {"disc of not-a-number radius", disc(4, 4, NAN, false), nothing},
        {"disc of infinite radius", disc(4, 4, INFINITY, false), nothing},
        {"disc of negative radius", disc(4, 4, -1, false), nothing},
        {"disc at an infinite centre", disc(INFINITY, 4, 2, false), nothing},
        {"ring of not-a-number radius", disc(4, 4, NAN, true), nothing},
        {"ring of huge radius", disc(4, 4, 1e300, true), nothing},
        {"disc of huge radius fills the clip", disc(4, 4, 1e300, false),
         "........"
         ".wwwwww."
         ".wwwwww."
         ".wwwwww."
         ".wwwwww."
         ".wwwwww."
         ".wwwwww."
         "........"},
    };
    auto letter = [](Pixel p) {
        if (p == kBlue) return '.';
        if (p == kRed) return 'r';
        return p == kWhite ? 'w' : '?';
    };
    for (const Case& c : cases) {
        Image dst(8, 8, kBlue);
        c.draw(dst);
        std::string got;
        for (Pixel p : dst.px) got += letter(p);
        EXPECT_EQ(got, c.picture) << c.what;
    }
}

} // namespace hvx::test

namespace hvx::test {

// A sprite is drawn from the box of its texels that are not clear, and runs
// of clear texels (or of a plain mask's white and black) are passed over or
// filled at once: the pixels stay those of its whole frame drawn by the
// definition, in every mode, turned, scaled and mirrored.
TEST_F(GfxTest, SpritesWithClearMarginsAndMaskRunsDrawAsTheirWholeFrame) {
    RuntimeRandom rng;
    rng.set_seed(7);
    const int spr = r->sprite_find("sprC");
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Subtract, BlendMode::InvMultiply,
                               BlendMode::AlphaOnly};
    const double angles[] = {0, 90, 180, 33.3, -71};
    const Pixel kinds[] = {0, kWhite, kBlack, rgba(128, 128, 128)};
    int mismatched = 0, drawn = 0;
    for (int k = 0; k < 400; ++k) {
        // Clear round an inner block whose texels come in runs of four of a kind.
        Image f(24, 12);
        const int x0 = static_cast<int>(rng.irandom(8)), y0 = static_cast<int>(rng.irandom(4));
        const int x1 = x0 + 4 + static_cast<int>(rng.irandom(12)), y1 = y0 + 2 + static_cast<int>(rng.irandom(6));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; x += 4) {
                const int kind = static_cast<int>(rng.irandom(4));
                for (int i = x; i < x + 4 && i < x1; ++i)
                    f.at(i, y) = kind < 4 ? kinds[kind] : 0;
                if (rng.irandom(5) == 0) f.at(x, y) = make_pixel(static_cast<int>(rng.irandom(16777216)), 200);
            }
        const double ox = rng.random(24), oy = rng.random(12);
        std::vector<Image> frames{f};
        ASSERT_TRUE(r->sprite_set_frames(spr, std::move(frames), ox, oy));
        const bool plain = k % 2 == 0;
        Placement at{rng.random(60) - 10, rng.random(40) - 8, ox, oy, 1, 1, angles[k % 5]};
        if (k % 3 != 0) {
            at.xs = (rng.irandom(2) ? -1 : 1) * (0.5 + rng.random(2));
            at.ys = (rng.irandom(2) ? -1 : 1) * (0.5 + rng.random(2));
        }
        Paint p;
        p.mode = modes[k % 5];
        p.tint = plain ? c_white : static_cast<int>(rng.irandom(16777216));
        p.alpha = plain ? 255 : 40 + static_cast<int>(rng.irandom(200));
        const int s = canvas(48, 36);
        Image& img = *r->surface_image(s);
        for (Pixel& q : img.px) q = make_pixel(static_cast<int>(rng.irandom(16777216)), 255);
        Image want = img;
        const Image before = img;
        r->draw_set_blend_mode(p.mode);
        r->draw_sprite_ext(spr, 0, at.x, at.y, at.xs, at.ys, at.angle, p.tint, p.alpha / 255.0);
        r->draw_set_blend_mode(BlendMode::Normal);
        r->surface_reset_target();
        reference_blit(want, f, at, p);
        for (std::size_t i = 0; i < img.px.size(); ++i) {
            mismatched += img.px[i] != want.px[i];
            drawn += img.px[i] != before.px[i];
        }
        r->surface_free(s);
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(drawn, 3000); // the sprites really drew
}

// A frame index picks its whole part, wrapped into the frames (negative
// ones from the end); what is no number picks the first frame.
TEST_F(GfxTest, FrameIndicesWrapIntoTheFrames) {
    const int spr = r->sprite_find("sprC");
    std::vector<Image> frames;
    for (int i = 0; i < 3; ++i) frames.emplace_back(1, 1, make_pixel(i, 255));
    ASSERT_TRUE(r->sprite_set_frames(spr, std::move(frames), 0, 0));
    const struct {
        double sub;
        int frame;
    } cases[] = {{0, 0},  {2.9, 2},   {3, 0},    {7.5, 1},      {-0.5, 0},    {-1, 2},        {-3, 0},
                 {-4.2, 2}, {1e15 + 1, 2}, {-1e15, 2}, {1e17 + 1, 1}, {NAN, 0},  {INFINITY, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(r->sprite_frame(spr, c.sub)->at(0, 0), make_pixel(c.frame, 255)) << "index " << c.sub;
}

TEST(GfxOpaqueBox, HoldsEveryTexelThatIsNotClear) {
    Image img(10, 6);
    EXPECT_EQ(opaque_box(img).x1, 0) << "all clear: empty";
    img.at(3, 1) = make_pixel(c_white, 1);
    img.at(7, 4) = make_pixel(c_black, 255);
    const Clip b = opaque_box(img);
    EXPECT_EQ(b.x0, 3);
    EXPECT_EQ(b.y0, 1);
    EXPECT_EQ(b.x1, 8);
    EXPECT_EQ(b.y1, 5);
}

} // namespace hvx::test

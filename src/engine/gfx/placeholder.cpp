#include "engine/gfx/placeholder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace hvx {

namespace {

std::uint32_t fnv(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The first number in a name ("sprMutant3Idle" -> 3), or -1.
int name_number(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            int n = 0;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000)
                n = n * 10 + (s[i++] - '0');
            return n;
        }
    return -1;
}

int shade(int colour, double k) {
    auto ch = [&](int v) { return std::clamp(static_cast<int>(v * k), 0, 255); };
    return make_colour_rgb(ch(colour_get_red(colour)), ch(colour_get_green(colour)), ch(colour_get_blue(colour)));
}

struct Canvas {
    Image& img;
    void set(int x, int y, int colour, int alpha = 255) {
        if (x >= 0 && y >= 0 && x < img.w && y < img.h) img.at(x, y) = make_pixel(colour, alpha);
    }
    void rect(int x0, int y0, int x1, int y1, int colour, int alpha = 255) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, img.w), y1 = std::min(y1, img.h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) img.at(x, y) = make_pixel(colour, alpha);
    }
    // Ellipse inscribed in [x0, x1) x [y0, y1).
    void ellipse(double x0, double y0, double x1, double y1, int colour, int alpha = 255) {
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
        if (rx <= 0 || ry <= 0) return;
        const int ya = std::max(0, static_cast<int>(std::floor(y0))), yb = std::min(img.h, static_cast<int>(std::ceil(y1)));
        for (int y = ya; y < yb; ++y) {
            const double dy = (y + 0.5 - cy) / ry;
            if (dy * dy > 1) continue;
            const double half = rx * std::sqrt(1 - dy * dy);
            const int xa = std::max(0, static_cast<int>(std::ceil(cx - half - 0.5)));
            const int xb = std::min(img.w, static_cast<int>(std::floor(cx + half - 0.5)) + 1);
            for (int x = xa; x < xb; ++x) img.at(x, y) = make_pixel(colour, alpha);
        }
    }
    // A dark rim around everything drawn so far.
    void outline(int colour) {
        Image copy = img;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                if (pixel_a(copy.at(x, y))) continue;
                const bool near = (x > 0 && pixel_a(copy.at(x - 1, y))) || (x + 1 < img.w && pixel_a(copy.at(x + 1, y))) ||
                                  (y > 0 && pixel_a(copy.at(x, y - 1))) || (y + 1 < img.h && pixel_a(copy.at(x, y + 1)));
                if (near) img.at(x, y) = make_pixel(colour, 255);
            }
    }
};

struct Area {
    int l, t, r, b; // inclusive, clamped to the frame
    int w() const { return r - l + 1; }
    int h() const { return b - t + 1; }
};

Area body_box(const SpriteInfo& s) {
    Area b{std::clamp(s.bbox_left, 0, s.width - 1), std::clamp(s.bbox_top, 0, s.height - 1),
          std::clamp(s.bbox_right, 0, s.width - 1), std::clamp(s.bbox_bottom, 0, s.height - 1)};
    if (b.r < b.l) std::swap(b.l, b.r);
    if (b.b < b.t) std::swap(b.t, b.b);
    // Boxes that fill the whole frame leave room for the rim.
    if (b.w() >= s.width && s.width > 4) b.l += 1, b.r -= 1;
    if (b.h() >= s.height && s.height > 4) b.t += 1, b.b -= 1;
    return b;
}

void creature(Canvas& c, const Area& b, int frame, int body, int eye, bool spikes, bool crown) {
    const int bob = frame % 2;
    c.ellipse(b.l, b.t + bob, b.r + 1, b.b + 1, body);
    c.ellipse(b.l + b.w() * 0.2, b.t + bob + b.h() * 0.15, b.r + 1 - b.w() * 0.35, b.t + bob + b.h() * 0.5,
              shade(body, 1.25));
    if (spikes)
        for (int x = b.l + 1; x <= b.r - 1; x += 3) c.set(x, b.t + bob - 1, shade(body, 0.7));
    if (crown)
        for (int x = b.l + 1; x <= b.r - 1; x += 2) c.set(x, b.t + bob - 1 - (x % 4 == 1), c_yellow);
    const int ey = b.t + bob + std::max(1, b.h() / 3), ex = b.l + b.w() / 2;
    const int gap = std::max(1, b.w() / 5);
    c.set(ex - gap, ey, eye);
    c.set(ex + gap, ey, eye);
    c.outline(c_black);
}

void floor_tile(Canvas& c, const SpriteInfo& s, int frame, std::uint32_t h) {
    const int area = std::max(0, name_number(s.name));
    const int base = make_colour_hsv((area * 41 + 20) % 255, 90 + (area * 13) % 60, 120 + (area * 7) % 50);
    const int dark = shade(base, 0.8), light = shade(base, 1.12);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            std::uint32_t n = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
                              (h + static_cast<std::uint32_t>(frame) * 83492791u);
            n ^= n >> 13;
            int col = (n & 7) == 0 ? dark : (n & 7) == 1 ? light : base;
            if (x == 0 || y == 0) col = light;
            if (x == s.width - 1 || y == s.height - 1) col = dark;
            c.set(x, y, col);
        }
}

void wall(Canvas& c, const SpriteInfo& s, bool top) {
    const int area = std::max(0, name_number(s.name));
    const int base = make_colour_hsv((area * 41 + 150) % 255, 60, top ? 150 : 105);
    const int mortar = shade(base, 0.6);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int row = y / 4, off = (row % 2) * 4;
            bool line = !top && (y % 4 == 3 || (x + off) % 8 == 7);
            if (top) line = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
            c.set(x, y, line ? mortar : base);
        }
}

void generic(Canvas& c, const SpriteInfo& s, int colour) {
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) c.set(x, y, ((x / 2 + y / 2) % 2) ? colour : shade(colour, 0.5));
    for (int x = 0; x < s.width; ++x) c.set(x, 0, c_black), c.set(x, s.height - 1, c_black);
    for (int y = 0; y < s.height; ++y) c.set(0, y, c_black), c.set(s.width - 1, y, c_black);
}

void draw_frame(Canvas& c, const SpriteInfo& s, std::string_view cat, int frame, std::uint32_t h) {
    const Area b = body_box(s);
    const int hue = static_cast<int>(h % 255);
    const int frames = std::max(1, s.frames);
    if (cat == "player") {
        const int n = name_number(s.name);
        const int ph = n >= 0 ? (n * 67 + 10) % 255 : hue;
        creature(c, b, frame, make_colour_hsv(ph, 170, 235), c_white, false, false);
    } else if (cat == "enemy") {
        creature(c, b, frame, make_colour_hsv(hue, 150, 170), c_red, true, false);
    } else if (cat == "boss") {
        creature(c, b, frame, make_colour_hsv(hue, 190, 150), c_red, true, true);
    } else if (cat == "shot") {
        const int outer = make_colour_hsv((hue % 40) + (h & 256 ? 120 : 0), 220, 255);
        c.ellipse(b.l, b.t, b.r + 1, b.b + 1, outer, 255);
        const double k = 0.25 + 0.1 * (frame % 2);
        c.ellipse(b.l + b.w() * k, b.t + b.h() * k, b.r + 1 - b.w() * k, b.b + 1 - b.h() * k, c_white);
    } else if (cat == "floor") {
        floor_tile(c, s, frame, h);
    } else if (cat == "wall" || cat == "walltop") {
        wall(c, s, cat == "walltop");
    } else if (cat == "pickup") {
        const double cx = (b.l + b.r + 1) / 2.0, cy = (b.t + b.b + 1) / 2.0, rx = b.w() / 2.0, ry = b.h() / 2.0;
        const int col = make_colour_hsv((hue % 3) * 40 + 40, 200, 240);
        for (int y = b.t; y <= b.b; ++y)
            for (int x = b.l; x <= b.r; ++x)
                if (std::fabs(x + 0.5 - cx) / rx + std::fabs(y + 0.5 - cy) / ry <= 1.0)
                    c.set(x, y, (frame % 4 == 0 && x < cx && y < cy) ? c_white : col);
        c.outline(c_black);
    } else if (cat == "chest") {
        const int wood = make_colour_rgb(140, 90, 40);
        c.rect(b.l, b.t, b.r + 1, b.b + 1, wood);
        c.rect(b.l, b.t + b.h() / 3, b.r + 1, b.t + b.h() / 3 + std::max(1, b.h() / 6), c_yellow);
        c.rect(b.l + b.w() / 2 - 1, b.t + b.h() / 3, b.l + b.w() / 2 + 1, b.b + 1 - b.h() / 3, c_yellow);
        c.outline(c_black);
    } else if (cat == "prop") {
        const int col = make_colour_hsv(hue, 90, 160);
        c.ellipse(b.l, b.t, b.r + 1, b.b + 1, col);
        for (int y = b.t + 2; y <= b.b; y += 4)
            for (int x = b.l; x <= b.r; ++x)
                if (pixel_a(c.img.at(x, y))) c.set(x, y, shade(col, 0.7));
        c.outline(c_black);
    } else if (cat == "effect") {
        const double t = (frame + 1.0) / frames;
        const double cx = s.width / 2.0, cy = s.height / 2.0;
        const double R = std::max(1.0, std::min(cx, cy) * t), inner = R * 0.6;
        const int col = make_colour_hsv(hue % 50, 120, 255), alpha = std::clamp(static_cast<int>(255 * (1.2 - t)), 60, 255);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= R && d >= inner) c.set(x, y, col, alpha);
            }
    } else if (cat == "ring") {
        // A thin, see-through circle: drawn many times over itself and
        // scaled up far, it must leave what lies behind it readable.
        const double cx = s.width / 2.0, cy = s.height / 2.0;
        const double R = std::max(1.0, std::min(cx, cy) - 0.5 - frame % 2);
        const int col = make_colour_hsv(hue, 60, 255);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - R) < 0.5) c.set(x, y, col, 44);
    } else if (cat == "shadow") {
        // Opaque, so the shadow layer's one opacity is the shadow's darkness.
        c.ellipse(0, 0, s.width, s.height, c_black);
    } else if (cat == "corpse") {
        const int col = make_colour_hsv(hue, 120, 90);
        c.ellipse(b.l, b.t + b.h() / 2, b.r + 1, b.b + 1, col);
        c.set(b.l + b.w() / 3, b.b - 1, c_maroon);
        c.set(b.l + 2 * b.w() / 3, b.b - 1, c_maroon);
    } else if (cat == "weapon") {
        const int metal = make_colour_hsv(hue, 40, 170);
        const int mid = (b.t + b.b) / 2;
        c.rect(b.l, mid - std::max(1, b.h() / 6), b.r + 1, mid + std::max(1, b.h() / 6) + 1, metal);
        c.rect(b.l + b.w() / 4, mid, b.l + b.w() / 4 + std::max(2, b.w() / 6), b.b + 1, shade(metal, 0.6));
        c.outline(c_black);
    } else if (cat == "interface" || cat == "icon") {
        const int col = make_colour_hsv(hue, 60, 200);
        c.rect(0, 0, s.width, s.height, shade(col, 0.4), 220);
        c.rect(1, 1, s.width - 1, s.height - 1, col, 230);
        for (int y = 3; y < s.height - 3; y += 3) c.rect(3, y, s.width - 3, y + 1, shade(col, 0.6));
        if (frames > 1) c.rect(1, 1, 1 + (s.width - 2) * (frame + 1) / frames, 2, c_white);
    } else if (cat == "cursor") {
        // A cross of its own length per frame; the last frame is "none".
        if (frame + 1 < frames) {
            const int cx = s.width / 2, cy = s.height / 2, arm = 2 + frame % std::max(1, std::min(cx, cy) - 1);
            const int col = make_colour_hsv((hue + 20 * frame) % 256, 40, 255);
            c.rect(cx - arm, cy, cx + arm + 1, cy + 1, col);
            c.rect(cx, cy - arm, cx + 1, cy + arm + 1, col);
            if (frame % 2) c.rect(cx - 1, cy - 1, cx + 2, cy + 2, col);
            c.outline(c_black);
        }
    } else if (cat == "decal") {
        // Marks lying on the floor: a flat blotch, see-through at the rim.
        const int col = make_colour_hsv(hue, 70, 90);
        c.ellipse(b.l, b.t, b.r + 1, b.b + 1, col, 160);
        c.ellipse(b.l + b.w() * 0.25, b.t + b.h() * 0.25, b.r + 1 - b.w() * 0.25, b.b + 1 - b.h() * 0.25, col, 230);
    } else if (cat == "portrait") {
        c.rect(0, 0, s.width, s.height, make_colour_hsv(hue, 80, 60));
        creature(c, Area{s.width / 6, s.height / 6, s.width - 1 - s.width / 6, s.height - 1}, frame,
                 make_colour_hsv(hue, 170, 220), c_white, false, false);
    } else if (cat == "mask") {
        c.rect(b.l, b.t, b.r + 1, b.b + 1, c_fuchsia, 128);
    } else if (cat == "solid") {
        // Plain white, for art that is only ever drawn tinted (1-px lines).
        c.rect(0, 0, s.width, s.height, c_white);
    } else if (cat == "font") {
        c.rect(1, 1, s.width - 1, s.height - 1, c_white);
    } else {
        generic(c, s, make_colour_hsv(hue, 200, 220));
    }
}

} // namespace

std::vector<Image> make_placeholder(const SpriteInfo& info) {
    SpriteInfo s = info;
    s.width = std::clamp(s.width, 1, kMaxImageSide);
    s.height = std::clamp(s.height, 1, kMaxImageSide);
    s.frames = std::clamp(s.frames, 1, 4096);
    std::string cat = s.category;
    for (char& ch : cat) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::uint32_t h = fnv(s.name);
    std::vector<Image> frames;
    frames.reserve(s.frames);
    for (int f = 0; f < s.frames; ++f) {
        Image img(s.width, s.height);
        Canvas c{img};
        draw_frame(c, s, cat, f, h);
        frames.push_back(std::move(img));
    }
    return frames;
}

} // namespace hvx

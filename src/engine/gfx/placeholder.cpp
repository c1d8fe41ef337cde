/*
 * Draws substitute pictures for sprites from their name, size, box and category. make_placeholder
 * clamps the sizes and calls draw_frame for each frame on a fresh clear image, and draw_frame
 * picks a painter by category. Most painters parse the name into kind, variant and state, look the
 * words up in the placeholder_kinds tables, and fall back on a hash of the kind, so the states of
 * one kind keep a common look. Drawing goes through Canvas, which clips to the image and
 * overwrites pixels without blending. Words come from the caller's callback and are stamped with
 * the caller's fonts.
 */
#include "engine/gfx/placeholder.h"

#include "engine/gfx/placeholder_kinds.h"
#include "engine/gfx/raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hvx {

namespace {

using namespace placeholder_kinds;

// 32-bit FNV-1a. Hues, shapes and proportions are derived from it, so the result must stay the
// same from run to run, which std::hash does not promise; a change here would redraw much of the
// art. Reading the bytes as unsigned char keeps those above 127 from being sign-extended.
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
            // The bound on n stops the reading after six significant digits, so n stays at 999999
            // or below and cannot overflow.
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000)
                n = n * 10 + (s[i++] - '0');
            return n;
        }
    return -1;
}

// Scales the channels by k, truncating and clamping them. k below 1 darkens and k above 1
// lightens: at 1.5 a channel of 100 becomes 150 and one of 200 stops at 255.
int shade(int colour, double k) {
    auto ch = [&](int v) { return std::clamp(static_cast<int>(v * k), 0, 255); };
    return make_colour_rgb(ch(colour_get_red(colour)), ch(colour_get_green(colour)), ch(colour_get_blue(colour)));
}

int rgb(int r, int g, int b) { return make_colour_rgb(r, g, b); }

// ---------------------------------------------------------------- names

bool is_upper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool is_lower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "sprROVUChest2Idle" -> ROVU Chest 2 Idle.
std::vector<std::string_view> words_of(std::string_view name) {
    // At most one prefix is removed, and only when something follows it, so a name that is just
    // "spr" keeps its text. The words returned are views into the caller's name and live no longer
    // than that string.
    for (std::string_view prefix : {"spr", "msk", "shd"})
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
            break;
        }
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Runs one past the last character so that the final word is closed by the same code as the
    // others.
    for (std::size_t i = 1; i <= name.size(); ++i) {
        bool cut = i == name.size();
        if (!cut) {
            const char p = name[i - 1], c = name[i];
            // A word ends before a capital that follows a small letter or digit, where digits meet
            // other characters, before the last capital of a run when a small letter follows, and
            // at a separator. The third rule splits "ROVUChest" into ROVU and Chest instead of
            // ROVUC and hest.
            cut = (is_upper(c) && (is_lower(p) || is_digit(p))) || (is_digit(c) != is_digit(p)) ||
                  (is_upper(c) && is_upper(p) && i + 1 < name.size() && is_lower(name[i + 1])) ||
                  (!std::isalnum(static_cast<unsigned char>(c)));
        }
        if (cut) {
            // The separator itself is skipped by moving start past it. Two in a row leave i equal
            // to start at the second one, so no empty word is produced.
            if (i > start && std::isalnum(static_cast<unsigned char>(name[start])))
                out.push_back(name.substr(start, i - start));
            start = i;
            if (i < name.size() && !std::isalnum(static_cast<unsigned char>(name[i]))) start = i + 1;
        }
    }
    return out;
}

// A name taken apart by parse. kind_words are views into the parsed name, so that string must
// outlive this object; kind and variant are copies.
struct Parsed {
    std::string kind;   // what the thing is: every state of it shares this
    std::vector<std::string_view> kind_words;
    std::optional<int> trim; // a variant's own colour
    std::string variant;
    State state = State::Idle;
    // The kind's words and the variant's, for rows a variant may name.
    std::vector<std::string_view> all_words() const {
        // The last entry is a view of this object's variant, so the result must not outlive the
        // Parsed it came from. Without a variant it is an empty word.
        std::vector<std::string_view> all = kind_words;
        all.push_back(variant);
        return all;
    }
};

// Takes state words off the end, then picks variant words out of what is left wherever they stand,
// and joins the remaining words into the kind. The order matters: a state in the middle of a name
// is not recognised as one and stays in the kind unless it is also a variant word.
Parsed parse(std::string_view name) {
    std::vector<std::string_view> w = words_of(name);
    Parsed p;
    bool state_set = false;
    // States from the end; "SleepHurt" is hurt, so the last one wins.
    while (w.size() > 1) {
        // The enclosing loop leaves at least one word, so a name made of state words alone still
        // has a kind.
        const auto it = std::find_if(std::begin(kStates), std::end(kStates),
                                     [&](const StateWord& s) { return s.word == w.back(); });
        if (it == std::end(kStates)) break;
        // The scan goes backwards, so the first match is the last state in the name. Earlier ones
        // are removed without changing the state.
        if (!state_set) p.state = it->state, state_set = true;
        w.pop_back();
    }
    for (std::string_view word : w) {
        const auto it = std::find_if(std::begin(kVariants), std::end(kVariants),
                                     [&](const Trim& t) { return t.word == word; });
        // A variant word standing alone is kept as the kind. With several variants the first gives
        // the colour, while all of them are joined in variant.
        if (it != std::end(kVariants) && w.size() > 1) {
            if (!p.trim) p.trim = rgb(it->r, it->g, it->b);
            p.variant += word;
            continue;
        }
        p.kind_words.push_back(word);
    }
    // When the words were all variants they become the kind instead, and the variant's colour and
    // text are dropped so that they are not counted twice.
    if (p.kind_words.empty()) p.kind_words = w, p.trim.reset(), p.variant.clear();
    for (std::string_view word : p.kind_words) p.kind += word;
    return p;
}

// Returns the first matching row in table order, or null. The rows form the outer loop, so the
// order of the table decides between two matching words, not their order in the name. kind lets a
// row match several words joined together.
template <class Row, std::size_t N>
const Row* find_word(const Row (&rows)[N], const std::vector<std::string_view>& words, std::string_view kind = {}) {
    for (const Row& r : rows) {
        if (r.word == kind) return &r;
        for (std::string_view w : words)
            if (r.word == w) return &r;
    }
    return nullptr;
}

// ---------------------------------------------------------------- canvas

struct Area {
    int l, t, r, b; // inclusive, clamped to the frame
    int w() const { return r - l + 1; }
    int h() const { return b - t + 1; }
    // The centre in continuous coordinates: columns 2 to 5 give 4.0, the border between columns 3
    // and 4.
    double cx() const { return (l + r + 1) / 2.0; }
    double cy() const { return (t + b + 1) / 2.0; }
};

// A drawing surface over a borrowed image, which must outlive it. The shapes store the given alpha
// as it is, so where two overlap the later one replaces the earlier.
struct Canvas {
    Image& img;
    void set(int x, int y, int colour, int alpha = 255) {
        if (x >= 0 && y >= 0 && x < img.w && y < img.h) img.at(x, y) = make_pixel(colour, alpha);
    }
    bool lit(int x, int y) const { return x >= 0 && y >= 0 && x < img.w && y < img.h && pixel_a(img.at(x, y)); }
    // x1 and y1 are exclusive here, while an Area is inclusive, which is why callers pass r + 1
    // and b + 1. Reversed or empty ranges draw nothing. Fractional arguments are truncated on the
    // way in.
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
            // Rows are sampled at pixel centres, hence the 0.5.
            const double dy = (y + 0.5 - cy) / ry;
            if (dy * dy > 1) continue;
            const double half = rx * std::sqrt(1 - dy * dy);
            // The first column whose centre lies inside the span; the next line finds the last
            // one. For an ellipse over 0 to 4 in both directions, row 0 has a half width of about
            // 1.32, which lights columns 1 and 2, and row 1 has about 1.94, which lights columns 0
            // to 3.
            const int xa = std::max(0, static_cast<int>(std::ceil(cx - half - 0.5)));
            const int xb = std::min(img.w, static_cast<int>(std::floor(cx + half - 0.5)) + 1);
            for (int x = xa; x < xb; ++x) img.at(x, y) = make_pixel(colour, alpha);
        }
    }
    void diamond(const Area& b, int colour) {
        // A pixel belongs to the diamond when its centre's distances from the middle, taken as
        // fractions of half the width and half the height, add up to no more than 1.
        const double rx = b.w() / 2.0, ry = b.h() / 2.0;
        for (int y = b.t; y <= b.b; ++y)
            for (int x = b.l; x <= b.r; ++x)
                if (std::fabs(x + 0.5 - b.cx()) / rx + std::fabs(y + 0.5 - b.cy()) / ry <= 1.0) set(x, y, colour);
    }
    void line(double x0, double y0, double x1, double y1, int colour) {
        // More steps than the longer extent has pixels, so a step moves less than one pixel and
        // the line has no gaps. The added 1 also keeps n above zero when both ends coincide, since
        // n is a divisor below.
        const int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)),
                colour);
        }
    }
    // Lit pixels within the rows [y0, y1) take a colour; the rest stays clear.
    void recolour(int y0, int y1, int colour) {
        for (int y = std::max(0, y0); y < std::min(img.h, y1); ++y)
            for (int x = 0; x < img.w; ++x)
                if (pixel_a(img.at(x, y))) img.at(x, y) = make_pixel(colour, pixel_a(img.at(x, y)));
    }
    // A dark rim around everything drawn so far.
    void outline(int colour) {
        // Neighbours are read from a copy. Reading img would count fresh rim pixels as drawn, and
        // the rim would spread to the right and downwards during the scan.
        Image copy = img;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                if (pixel_a(copy.at(x, y))) continue;
                // Only the four direct neighbours count, so a lone pixel gets a plus-shaped rim
                // with no corners. A shape that touches the frame's edge has no rim on that side.
                const bool near = (x > 0 && pixel_a(copy.at(x - 1, y))) || (x + 1 < img.w && pixel_a(copy.at(x + 1, y))) ||
                                  (y > 0 && pixel_a(copy.at(x, y - 1))) || (y + 1 < img.h && pixel_a(copy.at(x, y + 1)));
                if (near) img.at(x, y) = make_pixel(colour, 255);
            }
    }
};

// The sprite's box, forced into the frame and put in order, as the area the painters fill. Width
// and height must be at least 1, or the clamps would have reversed bounds; make_placeholder sees
// to that.
Area body_box(const SpriteInfo& s) {
    Area b{std::clamp(s.bbox_left, 0, s.width - 1), std::clamp(s.bbox_top, 0, s.height - 1),
           std::clamp(s.bbox_right, 0, s.width - 1), std::clamp(s.bbox_bottom, 0, s.height - 1)};
    if (b.r < b.l) std::swap(b.l, b.r);
    if (b.b < b.t) std::swap(b.t, b.b);
    // Boxes that fill the whole frame leave room for the rim.
    if (b.w() >= s.width && s.width > 4) b.l += 1, b.r -= 1;
    // A box of rows 0 to 15 in a frame 16 high becomes rows 1 to 14. Frames of 4 pixels or fewer
    // keep the full box, since there is little left to give away.
    if (b.h() >= s.height && s.height > 4) b.t += 1, b.b -= 1;
    return b;
}

// kx and ky are fractions taken off both sides: a width of 20 with kx 0.25 loses 5 on the left and
// 5 on the right, leaving 10. The result keeps at least one column and one row.
Area inset(const Area& a, double kx, double ky) {
    const int dx = static_cast<int>(a.w() * kx), dy = static_cast<int>(a.h() * ky);
    Area r{a.l + dx, a.t + dy, a.r - dx, a.b - dy};
    if (r.r < r.l) r.r = r.l;
    if (r.b < r.t) r.b = r.t;
    return r;
}

// ---------------------------------------------------------------- words

int text_width(const BitmapFont& f, std::u32string_view t) {
    int w = 0;
    for (char32_t c : t) w += f.advance(c);
    return w;
}

std::u32string to_u32(std::string_view s) {
    std::u32string out;
    for (unsigned char c : s) out.push_back(c); // the names are ASCII
    return out;
}

// Glyphs stamped in one colour through the renderer's blitter.
void stamp(Canvas& c, const BitmapFont& f, std::u32string_view t, int x, int y, int colour) {
    // The glyph cell acts as a stencil: it is painted in the flat colour, not in the atlas's
    // white.
    Paint p;
    p.flat = true;
    p.flat_colour = colour;
    p.binary_alpha = true;
    const Clip clip{0, 0, c.img.w, c.img.h};
    for (char32_t ch : t) {
        const Glyph* g = f.glyph(ch);
        if (!g) continue;
        blit(c.img, clip, f.atlas(), g->atlas_x, 0, f.cell_width(), f.line_height(), Placement{double(x), double(y)},
             p);
        // Moves by the glyph's own advance, which may differ from the cell width that was just
        // drawn.
        x += g->advance;
    }
}

// "RHINO SKIN" -> "RS", "EUPHORIA" -> "EUP" when only three letters fit.
std::u32string abbreviate(std::u32string_view t, const BitmapFont& f, int room) {
    std::u32string initials;
    bool start = true;
    for (char32_t c : t) {
        if (c == U' ' || c == U'-') start = true;
        else if (start) initials.push_back(c), start = false;
    }
    // A single word has just one initial, so the word itself is used and shortened from the end.
    std::u32string pick = initials.size() > 1 ? initials : std::u32string(t);
    while (pick.size() > 1 && text_width(f, pick) > room) pick.pop_back();
    // One letter is kept even if it is wider than the room, so the result may still overflow.
    return pick;
}

// The words centred in an area, in the largest font that fits (two lines
// if need be), else abbreviated; a dark rim keeps them readable on any art.
void draw_words(Canvas& c, const PlaceholderWords& pw, std::string_view text, const Area& a, int colour,
                bool allow_big = false) {
    const std::u32string t = to_u32(text);
    if (t.empty()) return;
    // Ordered from the preferred font to the last resort; the search below takes the first that
    // fits. With no loaded font at all, the words are silently left out.
    std::vector<const BitmapFont*> fonts;
    if (allow_big && pw.big && pw.big->loaded()) fonts.push_back(pw.big);
    if (pw.standard && pw.standard->loaded()) fonts.push_back(pw.standard);
    if (pw.small && pw.small->loaded()) fonts.push_back(pw.small);
    if (fonts.empty()) return;
    std::vector<std::u32string> lines;
    const BitmapFont* font = nullptr;
    for (const BitmapFont* f : fonts) {
        // Two columns are held back so that the dark rim has one on either side.
        if (text_width(*f, t) <= a.w() - 2 && f->line_height() <= a.h()) {
            lines = {t}, font = f;
            break;
        }
        // Splits at the first space from the middle onwards, or failing that at the last one
        // before it. "RHINO SKIN" has 10 characters and its space at index 5, so it becomes
        // "RHINO" and "SKIN". A text without a space is not split.
        const std::size_t sp = t.find(U' ', t.size() / 2) != std::u32string::npos ? t.find(U' ', t.size() / 2)
                                                                                   : t.rfind(U' ', t.size() / 2);
        if (sp != std::u32string::npos && 2 * f->line_height() <= a.h()) {
            const std::u32string one = t.substr(0, sp), two = t.substr(sp + 1);
            if (std::max(text_width(*f, one), text_width(*f, two)) <= a.w() - 2) {
                lines = {one, two}, font = f;
                break;
            }
        }
    }
    // Nothing fitted in one or two lines, so the last font in the list takes a shortened text on
    // one line.
    if (!font) {
        font = fonts.back();
        lines = {abbreviate(t, *font, a.w() - 2)};
    }
    const int lh = font->line_height();
    // Centres the whole block of lines: two lines of height 8 around a centre at 20 start at 12.
    int y = static_cast<int>(a.cy() - lh * static_cast<double>(lines.size()) / 2);
    for (const std::u32string& line : lines) {
        const int x = static_cast<int>(a.cx() - text_width(*font, line) / 2.0);
        // The black copies, one pixel off in four directions and once diagonally, must come before
        // the coloured one, which then covers their middle.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}})
            stamp(c, *font, line, x + dx, y + dy, c_black);
        stamp(c, *font, line, x, y, colour);
        y += lh;
    }
}

// Empty when there is no provider or no callback; the painters take an empty text as a sign to
// draw no words.
std::string words_for(const PlaceholderWords* pw, std::string_view name, int frame) {
    if (!pw || !pw->words) return "";
    return pw->words(name, frame);
}

// ---------------------------------------------------------------- creatures

struct Look {
    int body = c_gray;
    int eye = c_red;
    Body shape = Body::Round;
    Mark mark = Mark::None;
    std::optional<int> trim;
    bool rim = false; // a boss's spiked crown
};

// Hues run from 0 to 254, because 255 would be the same as 0.
int kind_hue(std::string_view kind) { return static_cast<int>(fnv(kind) % 255); }

// What a state does to a body colour: the hurt flash lighter, the dead darker.
int state_colour(int body, State st, int frame) {
    // The first hurt frame is the brightest at 55 percent white; later ones drop to 35 percent.
    if (st == State::Hurt) return merge_colour(body, c_white, frame == 0 ? 0.55 : 0.35);
    if (st == State::Dead) return shade(body, 0.6);
    return body;
}

// Adds the small feature that tells creatures of one shape apart. Several marks reach outside the
// box b, such as horns, antenna and arms, and rely on Canvas to clip them at the frame. creature
// calls this before its outline so that the mark gets a rim too.
void mark(Canvas& c, const Area& b, Mark m, int body, int frame) {
    const int x0 = b.l, x1 = b.r, y0 = b.t, cx = static_cast<int>(b.cx()), w = b.w(), h = b.h();
    const int dark = shade(body, 0.55), light = merge_colour(body, c_white, 0.5);
    switch (m) {
    case Mark::None: break;
    case Mark::Fin:
        for (int i = 0; i < 3; ++i) c.rect(cx - 1 + i - 1, y0 - 3 + i, cx + 2, y0 + i, dark);
        c.set(x0, static_cast<int>(b.cy()), dark), c.set(x1, static_cast<int>(b.cy()), dark);
        break;
    case Mark::Facets:
        c.line(cx, y0, cx, b.b, light);
        c.line(x0 + w / 4, b.cy(), x1 - w / 4, b.cy(), light);
        break;
    case Mark::Eyes:
        // Three eyes in a row at least 2 pixels apart, so that they stay separate on narrow
        // bodies; the next line adds a fourth below the middle one.
        for (int i = -1; i <= 1; ++i) c.set(cx + i * std::max(2, w / 4), y0 + h / 5, c_white);
        c.set(cx, y0 + h / 5 + 2, c_white);
        break;
    case Mark::Drips:
        // The drips stand 3 columns apart, so neighbours differ in parity: one is 2 pixels long
        // while the next is 3, and they swap on the next frame.
        for (int x = x0 + 1; x < x1; x += 3) c.rect(x, b.b, x + 1, b.b + 2 + (x + frame) % 2, body);
        break;
    case Mark::Leaf:
        c.ellipse(cx, y0 - 4, cx + 5, y0, rgb(60, 200, 60));
        c.rect(cx, y0 - 1, cx + 1, y0 + 1, rgb(40, 120, 40));
        break;
    case Mark::Visor: c.rect(x0 + 1, y0 + h / 4, x1, y0 + h / 4 + 2, rgb(40, 40, 60)); break;
    case Mark::Arms:
        c.ellipse(x0 - 3, b.cy() - 2, x0 + 2, b.cy() + 4, light);
        c.ellipse(x1 - 1, b.cy() - 2, x1 + 4, b.cy() + 4, light);
        break;
    case Mark::Antenna:
        c.line(cx, y0 - 4, cx, y0, rgb(200, 200, 210));
        // The tip blinks between red and yellow from one frame to the next.
        c.set(cx, y0 - 5, frame % 2 ? c_red : c_yellow);
        break;
    case Mark::Beak:
        c.rect(x1 - 1, y0 + h / 3, x1 + 3, y0 + h / 3 + 2, rgb(255, 180, 30));
        c.rect(cx - 1, y0 - 2, cx + 2, y0, c_red);
        break;
    case Mark::Scarf: c.rect(x0, y0 + h / 2, x1 + 1, y0 + h / 2 + 2, rgb(200, 40, 40)); break;
    case Mark::Glow:
        c.ellipse(b.cx() - w / 5.0, b.cy() - h / 5.0, b.cx() + w / 5.0, b.cy() + h / 5.0, rgb(190, 255, 90));
        break;
    case Mark::Cape: c.rect(x0 - 1, y0 + h / 3, x0 + 1, b.b + 1, rgb(40, 60, 160)); break;
    case Mark::Horns:
        c.line(x0 + 1, y0, x0 - 1, y0 - 3, light);
        c.line(x1 - 1, y0, x1 + 1, y0 - 3, light);
        break;
    case Mark::Ribs:
        // Starts at half height, so the ribs stay clear of the eyes, which most shapes have near
        // the upper third.
        for (int y = y0 + h / 2; y < b.b - 1; y += 2) c.rect(x0 + w / 4, y, x1 - w / 4 + 1, y + 1, rgb(40, 40, 40));
        break;
    case Mark::Crest:
        for (int x = x0 + 1; x < x1; x += 2) c.set(x, y0 - 1, rgb(255, 120, 40));
        break;
    }
}

// A body with eyes in its box: its silhouette by shape, its state by pose.
void creature(Canvas& c, Area b, int frame, const Look& look, State st) {
    // Walking bobs on alternate frames, idling at half that pace: frames 0 and 1 are up, 2 and 3
    // down. Only the top edge moves, so the body is squashed while its foot stays on the ground.
    const int bob = st == State::Walk ? frame % 2 : st == State::Idle ? (frame / 2) % 2 : 0;
    if (st == State::Dead) b.t = b.t + b.h() / 2; // lies flat
    if (st == State::Sit) b.t = std::min(b.b, b.t + std::max(1, b.h() / 6));
    // Keeps the height at 1 or more after the pose has pushed the top down.
    b.t += bob, b.b = std::max(b.t, b.b);
    const int body = state_colour(look.body, st, frame);
    const int dark = shade(body, 0.65), light = merge_colour(body, c_white, 0.3);
    const int w = b.w(), h = b.h();
    // Default place of the eyes. Shapes whose body does not fill the box move them in their own
    // case below.
    int eye_y = b.t + std::max(1, h / 3), eye_x = static_cast<int>(b.cx()), gap = std::max(1, w / 5);
    switch (look.shape) {
    case Body::Round:
        c.ellipse(b.l, b.t, b.r + 1, b.b + 1, body);
        c.ellipse(b.l + w * 0.2, b.t + h * 0.15, b.r + 1 - w * 0.35, b.t + h * 0.5, light);
        break;
    case Body::Long: {
        const Area a = inset(b, 0, 0.2);
        c.ellipse(a.l, a.t, a.r + 1, a.b + 1, body);
        // The segment lines shift by one column on odd frames, which makes the body seem to crawl.
        for (int x = a.l + 3 + frame % 2; x < a.r - 2; x += 3) c.rect(x, a.t + 1, x + 1, a.b, dark);
        // Both eyes go near the right end, which serves as the head.
        eye_y = a.t + a.h() / 3, eye_x = a.r - std::max(2, a.w() / 6), gap = 1;
        break;
    }
    case Body::Legged: {
        const Area a = inset(b, 0.15, 0.1);
        const int legs = 3, step = std::max(1, a.w() / (legs + 1));
        for (int i = 1; i <= legs; ++i) {
            // In a pair of legs one foot is raised by a pixel while the other is down. Adding i
            // makes neighbouring pairs opposite, and adding frame swaps them for the next step.
            const int x = a.l + i * step, lift = (i + frame) % 2;
            c.line(x, a.cy(), x - 2, b.b - lift, dark);
            c.line(x, a.cy(), x + 2, b.b - (1 - lift), dark);
        }
        // Drawn after the legs so that it covers the points where they join.
        c.ellipse(a.l, a.t, a.r + 1, a.cy() + a.h() / 4.0, body);
        eye_y = a.t + std::max(1, a.h() / 4);
        break;
    }
    case Body::Winged: {
        const Area a = inset(b, 0.25, 0.15);
        // Odd frames raise the wings and even frames lower them. Raised wings grow one pixel
        // taller every two columns away from the body; lowered ones stay flat because the slope is
        // multiplied by 0.
        const int up = frame % 2 ? -2 : 1;
        for (int i = 0; i < a.w() / 2 + 2; ++i) {
            c.line(a.l - i, a.cy(), a.l - i, a.cy() + up - (i / 2) * (up < 0 ? 1 : 0), dark);
            c.line(a.r + i, a.cy(), a.r + i, a.cy() + up - (i / 2) * (up < 0 ? 1 : 0), dark);
        }
        c.ellipse(a.l, a.t, a.r + 1, a.b + 1, body);
        eye_y = a.t + std::max(1, a.h() / 3), gap = std::max(1, a.w() / 4);
        break;
    }
    case Body::Armoured: {
        // Two overlapping rectangles, one short of the full width and one short of the full
        // height, leave the four corner pixels clear and so round the body.
        c.rect(b.l + 1, b.t, b.r, b.b + 1, body);
        c.rect(b.l, b.t + 1, b.r + 1, b.b, body);
        c.rect(b.l, b.t + 1, b.l + std::max(2, w / 4), b.t + std::max(2, h / 3), light); // shoulder plates
        c.rect(b.r + 1 - std::max(2, w / 4), b.t + 1, b.r + 1, b.t + std::max(2, h / 3), light);
        const int vy = b.t + std::max(1, h / 3);
        c.rect(b.l + w / 5, vy - 1, b.r + 1 - w / 5, vy + 2, rgb(30, 30, 40)); // visor
        eye_y = vy;
        break;
    }
    case Body::Crystal:
        c.diamond(b, body);
        c.line(b.cx(), b.t + 1, b.cx(), b.b - 1, light);
        c.line(b.l + w / 4, b.cy(), b.cx(), b.t + 1, light);
        break;
    }
    if (look.trim) {
        // The variant's cap and band over the kind's own body.
        const int cap = b.t + std::max(1, h / 5);
        // Tests for lit pixels so that the cap follows the silhouette and does not fill the
        // corners of the box.
        for (int y = b.t; y < cap; ++y)
            for (int x = b.l; x <= b.r; ++x)
                if (c.lit(x, y)) c.set(x, y, *look.trim);
        const int band = b.t + h * 2 / 3;
        for (int x = b.l; x <= b.r; ++x)
            if (c.lit(x, band)) c.set(x, band, *look.trim);
    }
    // Comes after the trim, so a mark stays visible over the variant's colour.
    mark(c, b, look.mark, body, frame);
    if (look.rim)
        for (int x = b.l + 1; x <= b.r - 1; x += 2) {
            // x - b.l takes the values 1, 3, 5, 7 and so on, so the spikes are 3, 1, 3, 1 pixels
            // tall.
            const int spike = (x - b.l) % 4 == 1 ? 3 : 1;
            c.rect(x, b.t - spike, x + 1, b.t, c_yellow);
        }
    if (st == State::Dead) {
        // Crossed-out eyes.
        for (int s : {-1, 1}) {
            const int ex = eye_x + s * gap;
            c.set(ex - 1, eye_y - 1, c_black), c.set(ex + 1, eye_y + 1, c_black);
            c.set(ex + 1, eye_y - 1, c_black), c.set(ex - 1, eye_y + 1, c_black), c.set(ex, eye_y, c_black);
        }
    } else {
        c.set(eye_x - gap, eye_y, look.eye);
        c.set(eye_x + gap, eye_y, look.eye);
    }
    if (st == State::Fire) {
        // The muzzle side: a flash at the right of the body.
        const int mx = std::min(c.img.w - 2, b.r + 1), my = static_cast<int>(b.cy());
        // The flash grows and shrinks between 3 and 5 rows. Its left edge is held two columns
        // inside the frame, so it still shows when the body reaches the right side.
        const int k = 1 + frame % 2;
        c.rect(mx, my - k, mx + 2, my + k + 1, rgb(255, 240, 150));
        c.set(mx + 2, my, c_white);
    }
    // Last, so that the rim also runs around marks, spikes and the flash.
    c.outline(c_black);
}

// The character number of a player sprite: "Mutant3" or a campfire name.
int character_of(const Parsed& p) {
    // words_of splits letters from digits, so "Mutant3" arrives as two words and the number is the
    // one after "Mutant". Writing the bound as i + 1 keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < p.kind_words.size(); ++i)
        if (p.kind_words[i] == "Mutant") return std::atoi(std::string(p.kind_words[i + 1]).c_str());
    // Starts at 1, so entry 0 is not matched by its name. -1 tells the callers that this is no
    // known character.
    for (int n = 1; n < static_cast<int>(std::size(kCharacters)); ++n)
        if (p.kind == kCharacters[n].menu_name) return n;
    return -1;
}

Look character_look(int n, std::string_view kind) {
    Look l;
    l.eye = c_white;
    // Characters next to each other are 67 hue steps apart: number 1 gets 77, and number 4 gets
    // 278, which wraps to 23. Without a number the hue comes from the kind.
    const int hue = n >= 0 ? (n * 67 + 10) % 255 : kind_hue(kind);
    l.body = make_colour_hsv(hue, 170, 235);
    // A number past the table keeps its own hue but has the default round body and no mark.
    if (n >= 0 && n < static_cast<int>(std::size(kCharacters))) l.shape = kCharacters[n].body, l.mark = kCharacters[n].mark;
    return l;
}

// A table word decides first, then a box more than half again as wide as it is high. What remains
// is chosen by the kind's hash, which relies on Body having the values 0 to 5.
Body body_of(const Parsed& p, const SpriteInfo& s) {
    if (const BodyWord* b = find_word(kBodies, p.kind_words)) return b->body;
    const Area a = body_box(s);
    if (a.w() > a.h() * 1.5) return Body::Long;
    return static_cast<Body>(fnv(p.kind) % 6);
}

Look enemy_look(const Parsed& p, const SpriteInfo& s, bool boss) {
    Look l;
    // Bosses are more saturated and a little darker than common enemies, besides the crown that
    // rim adds.
    l.body = make_colour_hsv(kind_hue(p.kind), boss ? 190 : 150, boss ? 160 : 175);
    l.shape = body_of(p, s);
    l.trim = p.trim;
    l.rim = boss;
    return l;
}

// ---------------------------------------------------------------- things

void warning_sign(Canvas& c, int cx, int top, int size) {
    // A yellow triangle with a dark "!".
    for (int y = 0; y < size; ++y) c.rect(cx - y / 2, top + y, cx + y / 2 + 1, top + y + 1, c_yellow);
    // The stroke ends two rows above the foot of the sign; the yellow row left between it and the
    // dot below makes the "!".
    c.rect(cx, top + 2, cx + 1, top + size - 2, c_black);
    c.set(cx, top + size - 1, c_black);
}

void prop(Canvas& c, const SpriteInfo& s, const Parsed& p, int frame) {
    Area b = body_box(s);
    const PropWord* row = find_word(kProps, p.kind_words, p.kind);
    // A kind missing from the table gets one of two shapes by the parity of its hash, so its other
    // states get the same one.
    const PropShape shape = row ? row->shape : static_cast<PropShape>(fnv(p.kind) % 2 ? 0 : 3);
    // A negative r in a row means that the row fixes a shape but no colour; the colour then comes
    // from the hash, muted so that props stay in the background.
    int col = row && row->r >= 0 ? rgb(row->r, row->g, row->b) : make_colour_hsv(kind_hue(p.kind), 90, 165);
    if (p.trim) col = merge_colour(col, *p.trim, 0.35);
    col = state_colour(col, p.state, frame);
    const int dark = shade(col, 0.65), light = merge_colour(col, c_white, 0.3);
    switch (shape) {
    case PropShape::Box:
        // The top sixth of the area is left empty. The light strip marks the lid, and the two
        // diagonals are crossed planks.
        c.rect(b.l, b.t + b.h() / 6, b.r + 1, b.b + 1, col);
        c.rect(b.l, b.t + b.h() / 6, b.r + 1, b.t + b.h() / 6 + 2, light);
        c.line(b.l, b.t + b.h() / 6, b.r, b.b, dark);
        c.line(b.r, b.t + b.h() / 6, b.l, b.b, dark);
        break;
    case PropShape::Cactus: {
        const int cx = static_cast<int>(b.cx()), half = std::max(1, b.w() / 6);
        c.rect(cx - half, b.t, cx + half + 1, b.b + 1, col);
        // The two arms leave the trunk at different heights, and each is a horizontal piece
        // followed by a vertical one.
        c.rect(b.l + 1, b.cy() - 2, cx, b.cy(), col);
        c.rect(b.l + 1, b.t + b.h() / 4, b.l + 3, b.cy(), col);
        c.rect(cx, b.cy() + 1, b.r, b.cy() + 3, col);
        c.rect(b.r - 2, b.t + b.h() / 3, b.r, b.cy() + 3, col);
        for (int y = b.t + 2; y < b.b; y += 3) c.set(cx, y, light);
        break;
    }
    case PropShape::Barrel: {
        const Area a = inset(b, 0.12, 0);
        c.ellipse(a.l, a.t, a.r + 1, a.t + 4, light);
        // Covers the lower half of the ellipse drawn before it, so that just the curved edge of
        // the lid remains visible.
        c.rect(a.l, a.t + 2, a.r + 1, a.b + 1, col);
        for (int y : {a.t + a.h() / 3, a.t + 2 * a.h() / 3}) c.rect(a.l, y, a.r + 1, y + 1, dark);
        break;
    }
    case PropShape::Rock:
        c.ellipse(b.l, b.t + b.h() / 4, b.r + 1, b.b + 1, col);
        c.ellipse(b.l + b.w() / 4, b.t, b.r + 1 - b.w() / 5, b.cy() + 2, col);
        c.ellipse(b.l + b.w() / 3, b.t + 2, b.cx() + 1, b.cy(), light);
        break;
    case PropShape::Pole:
        c.rect(static_cast<int>(b.cx()) - 1, b.t + 3, static_cast<int>(b.cx()) + 1, b.b + 1, col);
        c.ellipse(b.cx() - 3, b.t, b.cx() + 3, b.t + 5, frame % 2 ? light : rgb(255, 230, 120));
        break;
    case PropShape::Car:
        c.rect(b.l, b.t + b.h() / 3, b.r + 1, b.b - 1, col);
        c.rect(b.l + b.w() / 4, b.t, b.r + 1 - b.w() / 4, b.t + b.h() / 3 + 1, light);
        c.rect(b.l + b.w() / 4 + 1, b.t + 1, b.r - b.w() / 4, b.t + b.h() / 3, rgb(120, 170, 210));
        // The wheels come after the body and reach two rows below it.
        for (int x : {b.l + 2, b.r - 4}) c.rect(x, b.b - 2, x + 3, b.b + 1, rgb(30, 30, 30));
        break;
    case PropShape::Mine:
        for (int i = 0; i < 8; ++i) {
            // Eight spikes at steps of 45 degrees, drawn from the centre outwards; the hull
            // painted afterwards hides their inner parts.
            const double a = i * 3.14159265358979 / 4;
            c.line(b.cx(), b.cy(), b.cx() + std::cos(a) * b.w() / 2, b.cy() + std::sin(a) * b.h() / 2, dark);
        }
        c.ellipse(b.l + b.w() / 6, b.t + b.h() / 6, b.r + 1 - b.w() / 6, b.b + 1 - b.h() / 6, col);
        break;
    }
    // A destroyed prop no longer carries the warning.
    if (row && row->explosive && p.state != State::Dead) {
        // Warning colour and symbol: a hazard band and a sign.
        const int band = b.t + b.h() / 2;
        // Dividing x by 2 gives stripes two columns wide, painted only where the prop itself is
        // lit.
        for (int x = b.l; x <= b.r; ++x)
            if (c.lit(x, band)) c.set(x, band, ((x / 2) % 2) ? c_yellow : c_black);
        warning_sign(c, static_cast<int>(b.cx()), b.t + b.h() / 4, std::max(4, std::min(b.w(), b.h()) / 2));
    }
    c.outline(c_black);
}

void pickup(Canvas& c, const SpriteInfo& s, const Parsed& p, int frame) {
    const Area b = body_box(s);
    // The variant counts here as well, since it may be the word that names the row.
    const PickupWord* row = find_word(kPickups, p.all_words(), p.kind);
    int col = row ? rgb(row->r, row->g, row->b) : make_colour_hsv(kind_hue(p.kind), 200, 245);
    const bool crown = row && row->word == "Crown";
    if (crown) {
        // A crown whose gem is its own: crowns by number.
        const int n = std::max(0, name_number(s.name));
        const Area a = inset(b, 0.1, 0.25);
        c.rect(a.l, a.t + a.h() / 3, a.r + 1, a.b + 1, col);
        // The step is at least 2, so the loop advances even on a very narrow crown.
        for (int x = a.l; x <= a.r; x += std::max(2, a.w() / 3)) c.rect(x, a.t, x + 2, a.t + a.h() / 3, col);
        // The gem is two pixels wide, and its hue moves 53 steps per crown number: 1 gives 53 and
        // 5 gives 265, which wraps to 10. A name without a number counts as 0.
        c.set(static_cast<int>(a.cx()), a.t + a.h() * 2 / 3, make_colour_hsv((n * 53) % 255, 230, 255));
        c.set(static_cast<int>(a.cx()) - 1, a.t + a.h() * 2 / 3, make_colour_hsv((n * 53) % 255, 230, 255));
    } else if (row && (row->word == "HP" || row->word == "Health")) {
        const Area a = inset(b, 0.15, 0.15);
        c.rect(a.l, a.t, a.r + 1, a.b + 1, c_white);
        const int cx = static_cast<int>(a.cx()), cy = static_cast<int>(a.cy()), k = std::max(1, a.w() / 3);
        // Two bars, each two pixels thick, cross at the centre and reach k pixels out from it.
        c.rect(cx - k, cy - 1, cx + k, cy + 1, col);
        c.rect(cx - 1, cy - k, cx + 1, cy + k, col);
    } else if (row && row->word == "Ammo") {
        const Area a = inset(b, 0.2, 0.1);
        c.rect(a.l, a.t + 2, a.r + 1, a.b + 1, col);
        c.ellipse(a.l, a.t, a.r + 1, a.t + 4, merge_colour(col, c_white, 0.4));
        c.rect(a.l, a.b - 1, a.r + 1, a.b + 1, shade(col, 0.6));
    } else {
        // Pickups without a drawing of their own become a diamond in the row's colour, or in a
        // bright hashed one.
        const double cx = b.cx(), cy = b.cy(), rx = b.w() / 2.0, ry = b.h() / 2.0;
        for (int y = b.t; y <= b.b; ++y)
            for (int x = b.l; x <= b.r; ++x)
                if (std::fabs(x + 0.5 - cx) / rx + std::fabs(y + 0.5 - cy) / ry <= 1.0) c.set(x, y, col);
    }
    // A glint that runs over the frames.
    const int frames = std::max(1, s.frames);
    // With 6 frames the glint shows in frames 0 and 3, on the same diagonal. A sprite of one to
    // three frames shows it in each frame, since the divisor is then 1.
    if (frame % std::max(1, frames / 2) == 0)
        for (int y = b.t; y <= b.b; ++y)
            for (int x = b.l; x <= b.r; ++x)
                if (c.lit(x, y) && x + y == b.l + b.t + b.h() / 2) c.set(x, y, c_white);
    c.outline(c_black);
}

void chest(Canvas& c, const SpriteInfo& s, const Parsed& p, int frame) {
    const Area b = body_box(s);
    const ChestWord* row = find_word(kChests, p.all_words());
    // A kind missing from the table becomes a brown chest with yellow bands.
    int body = row ? rgb(row->r, row->g, row->b) : rgb(140, 90, 40);
    int band = row ? rgb(row->br, row->bg, row->bb) : c_yellow;
    body = state_colour(body, p.state, frame);
    const int lid = b.t + b.h() / 3;
    c.rect(b.l, b.t + 1, b.r + 1, b.b + 1, body);
    // The top row is one pixel shorter at both ends, which rounds the lid.
    c.rect(b.l + 1, b.t, b.r, b.t + 1, body);
    c.rect(b.l, lid, b.r + 1, lid + std::max(1, b.h() / 6), band);
    c.rect(static_cast<int>(b.cx()) - 1, lid - 1, static_cast<int>(b.cx()) + 1, lid + std::max(2, b.h() / 4), band);
    // Health chests carry a cross on the front, centred between the lid's seam and the bottom.
    if (row && (row->word == "Health" || row->word == "HP")) {
        const int cx = static_cast<int>(b.cx()), cy = (lid + b.b) / 2 + 1;
        c.rect(cx - 2, cy, cx + 2, cy + 1, band), c.rect(cx - 1, cy - 1, cx + 1, cy + 3, band);
    }
    // The variant's colour goes along the foot of the chest. It is left out when the variant is
    // what chose the row, since the chest's own colours then show it already.
    if (p.trim && !(row && row->word == p.variant)) c.rect(b.l, b.b - 1, b.r + 1, b.b + 1, *p.trim);
    c.outline(c_black);
}

void shot(Canvas& c, const SpriteInfo& s, const Parsed& p, int frame) {
    const Area b = body_box(s);
    const TeamWord* team = find_word(kTeams, p.all_words());
    // Names without a team word count as the player's.
    const Team t = team ? team->team : Team::Player;
    // The hash moves the hue within the team's band, so kinds differ while teams stay apart: 8 to
    // 37 for the player, 195 to 234 for enemies and 150 to 161 otherwise.
    const std::uint32_t h = fnv(p.kind);
    // Player warm, enemies hot pink or violet, police blue.
    const int hue = t == Team::Player ? 8 + static_cast<int>(h % 30)
                    : t == Team::Enemy ? 195 + static_cast<int>(h % 40)
                                       : 150 + static_cast<int>(h % 12);
    const int outer = make_colour_hsv(hue, 220, 255), core = merge_colour(outer, c_white, 0.7);
    const ShotWord* row = find_word(kShots, p.kind_words);
    const ShotShape shape = row ? row->shape : ShotShape::Ball;
    // The core is inset by 25 percent on even frames and 35 percent on odd ones, so the shot
    // pulses.
    const double k = 0.25 + 0.1 * (frame % 2);
    switch (shape) {
    case ShotShape::Ball:
    case ShotShape::Orb:
        c.ellipse(b.l, b.t, b.r + 1, b.b + 1, outer);
        c.ellipse(b.l + b.w() * k, b.t + b.h() * k, b.r + 1 - b.w() * k, b.b + 1 - b.h() * k, core);
        if (shape == ShotShape::Orb) c.outline(shade(outer, 0.6));
        break;
    case ShotShape::Dart: {
        const int cy = static_cast<int>(b.cy());
        // Zero is allowed: a box less than 4 rows high gives a dart one row thick.
        const int half = std::max(0, b.h() / 4);
        c.rect(b.l, cy - half, b.r + 1, cy + half + 1, outer);
        // The bright part is at the right end, so the dart points right, as the slash does.
        c.rect(b.r - std::max(1, b.w() / 4), cy - half, b.r + 1, cy + half + 1, core);
        break;
    }
    case ShotShape::Shell:
        c.ellipse(b.l, b.t, b.r + 1, b.b + 1, shade(outer, 0.55));
        c.ellipse(b.l + b.w() * 0.3, b.t + b.h() * 0.3, b.r + 1 - b.w() * 0.3, b.b + 1 - b.h() * 0.3,
                  frame % 2 ? core : outer);
        break;
    case ShotShape::Slash: {
        // A crescent facing right, thinning as it fades.
        const double cx = b.l + b.w() * 0.2, cy = b.cy(), R = std::min(b.w() * 0.8, b.h() / 2.0);
        // The inner radius grows by 12 percent of R per frame: 0.55 R in frame 0 and 0.91 R in
        // frame 3. From frame 4 on it exceeds R and nothing is drawn.
        const double inner = R * (0.55 + 0.12 * frame);
        for (int y = b.t; y <= b.b; ++y)
            for (int x = b.l; x <= b.r; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // The test on x keeps the right half of the ring. The outer half of its thickness
                // takes the strong colour, the inner half the pale one.
                if (d <= R && d >= inner && x + 0.5 >= cx) c.set(x, y, d > (R + inner) / 2 ? outer : core);
            }
        break;
    }
    }
}

// ---------------------------------------------------------------- weapons

void weapon(Canvas& c, const SpriteInfo& s, const Parsed& p, int frame) {
    const Area b = body_box(s);
    const FamilyWord* row = find_word(kFamilies, p.kind_words);
    // A 40-wide picture is melee whatever its name says.
    const bool long_art = s.width >= 36 && s.height >= 20 && s.width < 48;
    // The size test comes before the table. A name without a family word becomes a pistol.
    const Family fam = long_art ? Family::Melee : row ? row->family : Family::Pistol;
    const std::uint32_t h = fnv(p.kind);
    // Different parts of the hash set the hue, a low saturation of 35 to 74 and a brightness of
    // 150 to 199, so kinds differ but still look like metal.
    int metal = make_colour_hsv(h % 255, 35 + h % 40, 150 + (h >> 8) % 50);
    // Energy weapons replace the metal with a strong colour in the hue band 120 to 159.
    if (fam == Family::Energy) metal = make_colour_hsv(120 + h % 40, 170, 230);
    if (p.trim) metal = merge_colour(metal, *p.trim, 0.6);
    const int dark = shade(metal, 0.55), wood = rgb(120, 80, 40);
    // In units of the frame: x from the grip end, y about the held line.
    // Loadout art is held at its centre: it spans its whole frame.
    const double ox = s.xorigin <= s.width / 3.0 ? std::clamp(s.xorigin, 0.0, static_cast<double>(s.width - 1))
                                                 : b.l + s.width / 8.0;
    const int my = static_cast<int>(std::clamp(s.yorigin, 1.0, static_cast<double>(s.height - 2)));
    // The length from the grip to the right edge of the box, at least 4 pixels so that the parts
    // do not collapse into one column.
    const double span = std::max(4.0, std::min<double>(b.r + 1, s.width) - ox);
    // Maps 0 to the grip and 1 to the far end: with ox 4 and span 20, X(0.5) is column 14.
    // Negative values lie behind the grip and are used for stocks.
    auto X = [&](double u) { return static_cast<int>(ox + span * u); };
    const int len = static_cast<int>(h % 3); // distinct weapons, distinct lengths
    // Draws a part between two fractions of the length. Its rows count from the held line,
    // negative upwards, with y1 exclusive.
    auto bar = [&](double u0, double u1, int y0, int y1, int col) { c.rect(X(u0), my + y0, X(u1), my + y1, col); };
    switch (fam) {
    case Family::Pistol:
        bar(0.0, 0.55 + len * 0.05, -2, 1, metal);
        bar(0.05, 0.22, 1, 5, dark);  // grip
        bar(0.25, 0.32, 1, 3, dark);  // trigger guard
        break;
    case Family::Rifle:
        bar(-0.15, 0.12, -1, 2, wood); // stock
        bar(0.12, 0.55, -2, 2, metal);
        bar(0.55, 0.9 + len * 0.03, -1, 0, metal); // barrel
        // Two bits of the hash choose one of three places for the magazine, and a further bit
        // below decides whether there is a scope, so rifles differ in more than colour.
        bar(0.25 + 0.08 * ((h >> 4) % 3), 0.35 + 0.08 * ((h >> 4) % 3), 2, 5, dark); // magazine
        if (h & 8) bar(0.25, 0.45, -4, -2, dark);                                        // scope
        break;
    case Family::Shotgun:
        bar(-0.15, 0.1, -1, 3, wood);
        bar(0.1, 0.8 + len * 0.05, -2, 0, metal);
        // The second barrel lies directly under the first and has the same length, so both ends
        // must change together.
        if (h & 4) bar(0.1, 0.8 + len * 0.05, 0, 1, dark); // two barrels
        bar(0.35, 0.6, 1, 3, wood);                       // pump
        break;
    case Family::Crossbow:
        bar(-0.1, 0.7, -1, 1, wood);
        c.line(X(0.7), my - 6, X(0.78), my, metal);
        c.line(X(0.78), my, X(0.7), my + 6, metal);
        // The string runs from the tips of the bow back to 0.45, which makes it look drawn with
        // the bolt in place.
        c.line(X(0.7), my - 6, X(0.45), my, dark); // string
        c.line(X(0.45), my, X(0.7), my + 6, dark);
        bar(0.5, 0.95, -1, 0, rgb(200, 200, 210)); // bolt
        break;
    case Family::Launcher:
        bar(-0.1, 0.85 + len * 0.04, -3, 2, metal);
        bar(0.2, 0.3, 2, 6, dark);
        // Uses the same length term as the tube, so the muzzle stays at its end.
        bar(0.85 + len * 0.04, 0.95 + len * 0.04, -4, 3, dark); // muzzle
        break;
    case Family::Energy:
        bar(0.0, 0.6, -3, 2, metal);
        // Four coils, at 0.08, 0.22, 0.36 and 0.50 of the length.
        for (double u = 0.08; u < 0.55; u += 0.14) bar(u, u + 0.05, -3, -2, dark); // coils
        bar(0.6, 0.85 + len * 0.04, -1, 0, merge_colour(metal, c_white, 0.6));
        bar(0.1, 0.22, 2, 5, dark);
        break;
    case Family::Melee: {
        bar(0.0, 0.5, -1, 1, wood); // handle
        // The hash picks one of three heads on the same handle.
        const int head = static_cast<int>(h % 3);
        if (head == 0) bar(0.5, 0.9, -5, 4, metal);                         // blade
        else if (head == 1) bar(0.5, 0.8, -2, 2, metal), bar(0.75, 0.9, -6, 6, metal); // hammer
        else bar(0.5, 0.85, -1, 1, metal), bar(0.8, 0.95, -5, -1, metal), bar(0.8, 0.95, 1, 5, metal); // jaws
        break;
    }
    }
    // Frames after the first shine as the weapon lies on the floor.
    if (frame > 0 && s.frames > 1) {
        // The starting column of a slanted streak that moves from left to right. With a box 16
        // wide and 7 frames it begins at -4, 0, 4, 8, 12 and 16 from the left edge; the extra 8 in
        // the width lets it enter and leave the picture.
        const int sx = b.l + (b.w() + 8) * (frame - 1) / std::max(1, s.frames - 1) - 4;
        for (int y = 0; y < s.height; ++y)
            for (int x = sx + y / 2; x < sx + y / 2 + 2; ++x)
                if (c.lit(x, y)) c.set(x, y, c_white);
    }
}

// ---------------------------------------------------------------- interface

// Frame-indexed sheets of the characters (portraits, slots, map marks).
bool character_sheet(std::string_view name) {
    // Matches anywhere in the name, so prefixes and endings do not matter.
    for (std::string_view s : {"BigPortrait", "CharSelect", "LoadoutCharIcon", "LoadoutSkin", "MapIcon", "CreditsTeam"})
        if (name.find(s) != std::string_view::npos) return true;
    return false;
}

// Mutations, ultras and crowns: each frame its own colour and glyph.
void emblem(Canvas& c, const SpriteInfo& s, int frame, const std::string& text, const PlaceholderWords* pw) {
    // Hashes the kind and not the full name, so the states and variants of one emblem start from
    // the same hue and glyph.
    const std::uint32_t h = fnv(placeholder_kind(s.name));
    // Far apart for neighbours and for frames that share a glyph (seven apart).
    const int hue = static_cast<int>((h % 255 + frame * 44) % 255);
    // Frames seven apart share a glyph, but their hues differ by 7 * 44 = 308, which wraps to 53.
    const int col = make_colour_hsv(hue, 170, 220), dark = shade(col, 0.35), light = merge_colour(col, c_white, 0.5);
    c.rect(1, 1, s.width - 1, s.height - 1, dark);
    c.rect(2, 2, s.width - 2, s.height - 2, col);
    const bool room = s.height >= 24;
    // From 24 rows up, the glyph takes the upper three fifths and the words go below it. Smaller
    // emblems use the whole face for the glyph, and the words are laid over it.
    const Area g = room ? Area{4, 3, s.width - 5, s.height * 3 / 5} : Area{3, 3, s.width - 4, s.height - 4};
    // Seven glyphs take turns by frame, and the hash shifts the starting point so that two sheets
    // need not begin alike.
    switch ((frame + static_cast<int>(h % 7)) % 7) {
    case 0: c.ellipse(g.l, g.t, g.r + 1, g.b + 1, light); break;
    case 1: c.diamond(g, light); break;
    case 2:
        c.rect(static_cast<int>(g.cx()) - 1, g.t, static_cast<int>(g.cx()) + 1, g.b + 1, light);
        c.rect(g.l, static_cast<int>(g.cy()) - 1, g.r + 1, static_cast<int>(g.cy()) + 1, light);
        break;
    case 3:
        for (int y = g.t; y <= g.b; ++y) c.rect(static_cast<int>(g.cx()) - (y - g.t) / 2, y, static_cast<int>(g.cx()) + (y - g.t) / 2 + 1, y + 1, light);
        break;
    case 4: c.ellipse(g.l, g.t, g.r + 1, g.b + 1, light), c.ellipse(g.l + 2, g.t + 2, g.r - 1, g.b - 1, col); break;
    case 5:
        // i grows by 2, so i % 4 alternates between 0 and 2, and the bars are in turn full and
        // half height.
        for (int i = 0; i < g.w(); i += 2) c.line(g.l + i, g.b, g.l + i, g.t + (i % 4 ? g.h() / 2 : 0), light);
        break;
    default: c.line(g.l, g.b, g.r, g.t, light), c.line(g.l, g.t, g.r, g.b, light); break;
    }
    // The plate leaves the outermost pixels clear, so the outline becomes its border, with clear
    // corners because the corners have no lit direct neighbour. The words follow so that they are
    // not outlined again.
    c.outline(c_black);
    if (!text.empty() && pw) {
        const Area at = room ? Area{1, s.height * 3 / 5, s.width - 2, s.height - 2} : Area{0, 2, s.width - 1, s.height - 3};
        draw_words(c, *pw, text, at, c_white);
    }
}

void gauge(Canvas& c, const SpriteInfo& s, const Parsed& p, int frame, bool backing) {
    const PickupWord* row = find_word(kGauges, p.kind_words);
    const int col = row ? rgb(row->r, row->g, row->b) : c_white;
    if (backing) {
        // The frame of the gauge; frame 2 is the type in hand and stands out.
        const int rim = frame == 2 ? c_white : frame == 1 ? rgb(150, 150, 150) : rgb(70, 70, 80);
        c.rect(0, 0, s.width, s.height, rim);
        c.rect(1, 1, s.width - 1, s.height - 1, rgb(20, 20, 28));
        return;
    }
    // Frame 0 full, the last frame empty.
    const int frames = std::max(2, s.frames);
    // Two rows are left free above and two below the filling.
    const int inner = s.height - 4;
    // Rounds up, so a gauge that is nearly empty still shows something. With 8 inner rows and 5
    // frames, frame 0 gives 35 / 4 = 8 rows, frame 3 gives 11 / 4 = 2 and frame 4 gives 3 / 4 = 0.
    const int filled = (inner * (frames - 1 - frame) + frames - 2) / (frames - 1);
    c.rect(2, s.height - 2 - filled, s.width - 2, s.height - 2, col);
    // A lighter top row marks the level; an empty gauge has none.
    if (filled > 0) c.rect(2, s.height - 2 - filled, s.width - 2, s.height - 1 - filled, merge_colour(col, c_white, 0.5));
}

void portrait(Canvas& c, const SpriteInfo& s, int frame, const std::string& text, const PlaceholderWords* pw) {
    const Parsed p = parse(s.name);
    const bool characters = character_sheet(s.name);
    // On a character sheet the frame number is the character number. Elsewhere -1 makes
    // character_look use the hash of the kind.
    int who = characters ? frame : -1;
    // A one-picture sheet of one character names it ("...RebelFrozen").
    if (characters && s.frames == 1)
        for (std::string_view w : p.kind_words)
            for (int n = 1; n < static_cast<int>(std::size(kCharacters)); ++n)
                if (w == kCharacters[n].menu_name) who = n;
    Look look = character_look(who, p.kind);
    // Frames of other portraits differ by 23 hue steps, so that they can be told apart.
    if (!characters) look.body = make_colour_hsv((kind_hue(p.kind) + frame * 23) % 255, 170, 220);
    const bool tiny = s.width < 40;
    // This fills the whole frame opaquely, so the outline at the end of creature finds no clear
    // pixel and adds no rim.
    c.rect(0, 0, s.width, s.height, shade(look.body, tiny ? 0.3 : 0.25));
    // The strip for the name takes a quarter of the height, at most 14 rows. It is 0 without words
    // or on pictures under 40 wide, which have their words laid over the bottom rows instead.
    const int plate = (!text.empty() && pw && !tiny) ? std::min(14, s.height / 4) : 0;
    Look l = look;
    if (p.trim) l.trim = p.trim;
    // The body's area ends above the strip, so the strip does not cover it. Frame 0 and the idle
    // state keep the pose still over the whole sheet.
    creature(c, Area{s.width / 5, s.height / 5, s.width - 1 - s.width / 5, s.height - 1 - plate - s.height / 10}, 0, l,
             State::Idle);
    if (s.name.find("Locked") != std::string::npos) c.recolour(0, s.height, rgb(40, 40, 48));
    if (plate) {
        c.rect(0, s.height - plate, s.width, s.height, rgb(20, 20, 24));
        draw_words(c, *pw, text, Area{1, s.height - plate, s.width - 2, s.height - 1}, c_white);
    } else if (!text.empty() && pw) {
        draw_words(c, *pw, text, Area{0, s.height - 8, s.width - 1, s.height - 1}, c_white);
    }
}

void panel(Canvas& c, const SpriteInfo& s, int frame, std::uint32_t h, const std::string& text, const PlaceholderWords* pw) {
    const int frames = std::max(1, s.frames);
    const int hue = static_cast<int>(h % 255);
    const int col = make_colour_hsv(hue, 60, 200);
    // Pixels are replaced, not blended, so 220 remains the opacity of the border and 230 or 235
    // that of the inside.
    c.rect(0, 0, s.width, s.height, shade(col, 0.4), 220);
    c.rect(1, 1, s.width - 1, s.height - 1, col, 230);
    if (text.empty() || !pw) {
        // Without words, a line on every third row stands in for text.
        for (int y = 3; y < s.height - 3; y += 3) c.rect(3, y, s.width - 3, y + 1, shade(col, 0.6));
    } else {
        c.rect(2, 2, s.width - 2, s.height - 2, shade(col, 0.5), 235);
        // The one caller that allows the big font, since panels may have room for it.
        draw_words(c, *pw, text, Area{1, 1, s.width - 2, s.height - 2}, c_white, true);
    }
    // A white line along the top shows the position in the animation: inside a panel 42 wide with
    // 4 frames it is 10, 20, 30 and 40 pixels long.
    if (frames > 1) c.rect(1, 1, 1 + (s.width - 2) * (frame + 1) / frames, 2, c_white);
}

// ---------------------------------------------------------------- the rest (by area, as ever)

void floor_tile(Canvas& c, const SpriteInfo& s, int frame, std::uint32_t h) {
    // The first number in the name chooses the colours; a name without one counts as 0.
    const int area = std::max(0, name_number(s.name));
    const int base = make_colour_hsv((area * 41 + 20) % 255, 90 + (area * 13) % 60, 120 + (area * 7) % 50);
    const int dark = shade(base, 0.8), light = shade(base, 1.12);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            std::uint32_t n = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
                              (h + static_cast<std::uint32_t>(frame) * 83492791u);
            // Folds high bits into the low ones, because the next line looks at the lowest three
            // bits. The noise depends on position, name and frame alone, so a tile comes out the
            // same each time.
            n ^= n >> 13;
            // About one pixel in eight is dark, one in eight is light, and the rest keep the base
            // colour.
            int col = (n & 7) == 0 ? dark : (n & 7) == 1 ? light : base;
            if (x == 0 || y == 0) col = light;
            // Tested after the light edge, so the top right and bottom left corners come out dark.
            if (x == s.width - 1 || y == s.height - 1) col = dark;
            c.set(x, y, col);
        }
}

void wall(Canvas& c, const SpriteInfo& s, bool top) {
    const int area = std::max(0, name_number(s.name));
    // Uses the same step of 41 per area as the floor but starts 130 further on, so walls and floor
    // of one area differ in hue.
    const int base = make_colour_hsv((area * 41 + 150) % 255, 60, top ? 150 : 105);
    const int mortar = shade(base, 0.6);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Bricks are 8 wide and 4 high, and every second course is shifted by half a brick.
            const int row = y / 4, off = (row % 2) * 4;
            // The upright joints fall on columns 7 and 15 in the first course and on 3 and 11 in
            // the second. A wall's top has no bricks, just a border.
            bool line = !top && (y % 4 == 3 || (x + off) % 8 == 7);
            if (top) line = x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1;
            c.set(x, y, line ? mortar : base);
        }
}

void generic(Canvas& c, const SpriteInfo& s, int colour) {
    // A checkerboard of 2x2 squares, meant to stand out as art without a painter.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) c.set(x, y, ((x / 2 + y / 2) % 2) ? colour : shade(colour, 0.5));
    for (int x = 0; x < s.width; ++x) c.set(x, 0, c_black), c.set(x, s.height - 1, c_black);
    for (int y = 0; y < s.height; ++y) c.set(0, y, c_black), c.set(s.width - 1, y, c_black);
}

// Chooses the painter by comparing cat exactly, so it must already be in lower case. A category
// that matches no branch ends in the checkerboard. h is the hash of the full name, used where the
// kind does not matter.
void draw_frame(Canvas& c, const SpriteInfo& s, std::string_view cat, int frame, std::uint32_t h,
                const PlaceholderWords* pw) {
    const Area b = body_box(s);
    const int hue = static_cast<int>(h % 255);
    const int frames = std::max(1, s.frames);
    if (cat == "player") {
        const Parsed p = parse(s.name);
        // A name that gives no character number yields -1, and the look then comes from the kind.
        Look l = character_look(character_of(p), p.kind);
        l.trim = p.trim;
        creature(c, b, frame, l, p.state);
    } else if (cat == "enemy" || cat == "boss") {
        const Parsed p = parse(s.name);
        creature(c, b, frame, enemy_look(p, s, cat == "boss"), p.state);
    } else if (cat == "corpse") {
        const Parsed p = parse(s.name);
        const int n = character_of(p);
        // A corpse takes the look of the living character or enemy, so both show the same colours.
        // It is drawn as dead whatever state its name carries.
        Look l = n >= 0 ? character_look(n, p.kind) : enemy_look(p, s, false);
        l.trim = p.trim;
        creature(c, b, frame, l, State::Dead);
    } else if (cat == "shot") {
        shot(c, s, parse(s.name), frame);
    } else if (cat == "floor") {
        floor_tile(c, s, frame, h);
    } else if (cat == "wall" || cat == "walltop") {
        wall(c, s, cat == "walltop");
    } else if (cat == "pickup") {
        pickup(c, s, parse(s.name), frame);
    } else if (cat == "chest") {
        chest(c, s, parse(s.name), frame);
    } else if (cat == "prop") {
        prop(c, s, parse(s.name), frame);
    } else if (cat == "weapon") {
        weapon(c, s, parse(s.name), frame);
    } else if (cat == "effect") {
        // Runs from 1 / frames up to 1, so the last frame is the largest: 4 frames give 0.25, 0.5,
        // 0.75 and 1.
        const double t = (frame + 1.0) / frames;
        const double cx = s.width / 2.0, cy = s.height / 2.0;
        const double R = std::max(1.0, std::min(cx, cy) * t), inner = R * 0.6;
        // Fades as the ring grows: the opacity is 242 at t = 0.25, and at t = 1 it would be 51 but
        // is held at 60.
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
        // The radius changes by one pixel on alternate frames, so the ring shimmers; the half
        // pixel keeps it inside the frame.
        const double R = std::max(1.0, std::min(cx, cy) - 0.5 - frame % 2);
        const int col = make_colour_hsv(hue, 60, 255);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - R) < 0.5) c.set(x, y, col, 44);
    } else if (cat == "backing") {
        // Flat, since it is stretched to the words it stands under.
        c.rect(0, 0, s.width, s.height, rgb(12, 12, 16), 200);
    } else if (cat == "shadow") {
        // Opaque, so the shadow layer's one opacity is the shadow's darkness.
        c.ellipse(0, 0, s.width, s.height, c_black);
    } else if (cat == "icon" || cat == "interface" || cat == "portrait") {
        const Parsed p = parse(s.name);
        const std::string text = words_for(pw, s.name, frame);
        // A gauge needs its own word and a final "Icon" or "BG". Requiring two words keeps one
        // word from filling both roles.
        const bool gauge_word = find_word(kGauges, p.kind_words) && p.kind_words.size() >= 2 &&
                                (p.kind_words.back() == "Icon" || p.kind_words.back() == "BG");
        // The order decides: gauges first, then character sheets and portraits, then icons with
        // several frames or words, and a plain panel for what is left.
        if (cat == "icon" && gauge_word) gauge(c, s, p, frame, p.kind_words.back() == "BG");
        else if (character_sheet(s.name) || cat == "portrait") portrait(c, s, frame, text, pw);
        else if (cat == "icon" && (frames > 2 || !text.empty())) emblem(c, s, frame, text, pw);
        else panel(c, s, frame, h, text, pw);
    } else if (cat == "cursor") {
        // A cross of its own length per frame; the last frame is "none".
        if (frame + 1 < frames) {
            // Arms grow with the frame and start again before they leave the picture: in a 16x16
            // cursor they run from 2 to 8. The inner maximum keeps the divisor above zero on tiny
            // cursors.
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
        // Replaces the middle half of the blotch with a denser fill, which leaves the fainter 160
        // as a rim.
        c.ellipse(b.l + b.w() * 0.25, b.t + b.h() * 0.25, b.r + 1 - b.w() * 0.25, b.b + 1 - b.h() * 0.25, col, 230);
    } else if (cat == "mask") {
        // Fills the collision box as body_box returns it, so a box as large as the frame appears
        // one pixel smaller on each side.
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

// Gives other code the same kind the painters use, without prefix, trailing states or variants, so
// its grouping of sprites agrees with the art.
std::string placeholder_kind(std::string_view sprite_name) { return parse(sprite_name).kind; }

std::vector<Image> make_placeholder(const SpriteInfo& info, const PlaceholderWords* words) {
    SpriteInfo s = info;
    // These bounds are what the painters build on: a width and height of at least 1 make the last
    // column and row valid, and at least one frame avoids dividing by zero.
    s.width = std::clamp(s.width, 1, kMaxImageSide);
    s.height = std::clamp(s.height, 1, kMaxImageSide);
    s.frames = std::clamp(s.frames, 1, 4096);
    std::string cat = s.category;
    // The cast to unsigned char is required, because tolower is undefined for negative values.
    for (char& ch : cat) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::uint32_t h = fnv(s.name);
    std::vector<Image> frames;
    frames.reserve(s.frames);
    for (int f = 0; f < s.frames; ++f) {
        // Each frame starts out clear. c refers to img, so it must not be used once img has been
        // moved into the list.
        Image img(s.width, s.height);
        Canvas c{img};
        draw_frame(c, s, cat, f, h, words);
        frames.push_back(std::move(img));
    }
    return frames;
}

} // namespace hvx

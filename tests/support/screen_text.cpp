/*
 * Draws the text once per font onto a transparent surface, crops what was lit to a mask, and
 * slides that mask over the picture, testing the colours at each offset. All masks come from one
 * shared renderer, so font and alignment are set again before each is measured and drawn.
 */
#include "support/screen_text.h"

#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/launch.h"
#include "engine/sprites.h"

#include <algorithm>
#include <memory>

namespace hvx::test {

namespace {

// The shipped fonts only; no sprite is needed to draw text.
Renderer& text_renderer() {
    static const SpriteTable sprites;
    static const std::unique_ptr<Renderer> r = std::make_unique<Renderer>(sprites, source_assets_dir());
    return *r;
}

// A text has few colours; a patch of background has many.
constexpr std::size_t kMaxTextColours = 4;

bool matches_at(const Image& pic, const TextMask& m, int ox, int oy) {
    Pixel lit[kMaxTextColours];
    std::size_t n = 0;
    // Gathers the distinct colours under the lit pixels and gives up at a fifth one; white and
    // yellow letters leave n at 2.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            if (!m.lit[static_cast<std::size_t>(y) * m.w + x]) continue;
            const Pixel p = pic.at(ox + x, oy + y);
            if (std::find(lit, lit + n, p) != lit + n) continue;
            if (n == kMaxTextColours) return false;
            lit[n++] = p;
        }
    // An unlit pixel in a gathered colour means another shape: with white letters, one white pixel
    // in a gap rejects the place.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (!m.lit[static_cast<std::size_t>(y) * m.w + x] &&
                std::find(lit, lit + n, pic.at(ox + x, oy + y)) != lit + n)
                return false;
    return n > 0;
}

} // namespace

TextMask text_mask(std::string_view text, int font) {
    Renderer& r = text_renderer();
    r.draw_set_font(font);
    r.draw_set_halign(HAlign::Left);
    r.draw_set_valign(VAlign::Top);
    TextMask m;
    m.w = static_cast<int>(r.string_width(text));
    m.h = static_cast<int>(r.string_height(text));
    if (m.empty()) return {};
    const int surface = r.surface_create(m.w, m.h);
    r.surface_set_target(surface);
    // Alpha 0 everywhere first, because the scan below takes any pixel with non-zero alpha as part
    // of a letter.
    r.draw_clear_alpha(c_black, 0);
    r.draw_set_colour(c_white);
    r.draw_text(0, 0, text);
    r.surface_reset_target();
    const Image img = *r.surface_image(surface);
    r.surface_free(surface);
    // Only the lit pixels' own box: lines of text stand closer than the
    // font's full height.
    int left = img.w, top = img.h, right = -1, bottom = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (pixel_a(img.at(x, y)) != 0)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    // Still -1 when no pixel was lit, as for a text of spaces.
    if (right < 0) return {};
    // Both edges are inclusive: left 2 and right 6 give a width of 5.
    m.w = right - left + 1;
    m.h = bottom - top + 1;
    m.lit.resize(static_cast<std::size_t>(m.w) * m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            m.lit[static_cast<std::size_t>(y) * m.w + x] = pixel_a(img.at(left + x, top + y)) != 0;
    return m;
}

std::vector<TextHit> find_text(const Image& picture, std::string_view text) {
    std::vector<TextHit> hits;
    for (const FontEntry& f : kFonts) {
        // Each font is searched on its own, so a text shaped alike in two fonts gives two hits at
        // the same place.
        const TextMask m = text_mask(text, f.number);
        if (m.empty()) continue;
        // The box must fit whole: a mask 7 high in a picture 30 high is tried down to y = 23, and
        // one larger than the picture never.
        for (int y = 0; y + m.h <= picture.h; ++y)
            for (int x = 0; x + m.w <= picture.w; ++x)
                if (matches_at(picture, m, x, y)) hits.push_back({x, y, m.w, m.h, f.number});
    }
    return hits;
}

Image load_picture(const std::string& path) { return load_png(path).value_or(Image{}); }

} // namespace hvx::test

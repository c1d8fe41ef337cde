#pragma once
// Bitmap fonts from assets/fonts: fixed-height cells, per-glyph advance,
// Latin and Cyrillic. Glyphs live in one white atlas image so text draws
// through the sprite blitter (scale, rotation, tint, opacity).
#include "engine/gfx/image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

struct Glyph {
    int atlas_x = 0; // left edge of the glyph's cell in the atlas
    int advance = 0;
};

class BitmapFont {
public:
    // The text format written by assets/fonts/convert_misc_fixed.py. Bad
    // files are reported and leave the font empty.
    bool load(const std::string& path);
    bool parse(std::string_view text, std::string_view origin);

    bool loaded() const { return !glyphs_.empty(); }
    const std::string& name() const { return name_; }
    int cell_width() const { return cell_w_; }
    int line_height() const { return cell_h_; }
    // The glyph for a code point, '?' when the font lacks it.
    const Glyph* glyph(char32_t cp) const;
    const Image& atlas() const { return atlas_; }
    // One bit per lit pixel of each row of the glyph's cell (bit x for column
    // x), cell-height rows; empty for cells wider than 32 px.
    const std::uint32_t* row_bits(const Glyph& g) const {
        return row_bits_.empty() ? nullptr : &row_bits_[static_cast<std::size_t>(g.atlas_x / cell_w_) * cell_h_];
    }
    int advance(char32_t cp) const {
        const Glyph* g = glyph(cp);
        return g ? g->advance : 0;
    }

private:
    std::string name_;
    int cell_w_ = 0, cell_h_ = 0, ascent_ = 0;
    std::vector<Glyph> glyphs_;
    std::vector<int> index_; // code point -> glyph + 1, 0 when absent
    Image atlas_;
    std::vector<std::uint32_t> row_bits_;
};

} // namespace hvx

/*
 * Turns the text form of a bitmap font into a one-row atlas image, a glyph list and an index by
 * code point. load reads the file and hands it to parse, which first gathers glyph heads and row
 * bits and builds the atlas only after the whole text has been read. A failure inside parse logs
 * the origin and line number and empties the font, so parse leaves either a complete font or none.
 * glyph then answers lookups through a chain of fallbacks.
 */
#include "engine/gfx/font.h"

#include "engine/data/files.h"
#include "engine/data/lines.h"
#include "engine/log.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

namespace hvx {

namespace {
// Length of the direct index. parse refuses code points from here up, and glyph checks against it
// before indexing.
constexpr char32_t kMaxCodePoint = 0x2200;
}

bool BitmapFont::load(const std::string& path) {
    const auto text = file_read_text(path);
    if (!text) {
        log_error("cannot read font " + path);
        return false;
    }
    return parse(*text, path);
}

namespace {
// A line's first fields, split at blanks as every line format here is.
struct Fields {
    std::array<std::string_view, 6> f{};
    std::size_t n = 0;
    explicit Fields(std::string_view line) {
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
        // Stops after six fields, as many as the header needs; the rest of the line is ignored.
        for (std::size_t i = 0; i < line.size() && n < f.size();) {
            while (i < line.size() && blank(line[i])) ++i;
            std::size_t j = i;
            while (j < line.size() && !blank(line[j])) ++j;
            if (j > i) f[n++] = line.substr(i, j - i);
            i = j;
        }
    }
    // A missing field reads as empty, so callers can index without checking n first.
    std::string_view operator[](std::size_t i) const { return i < n ? f[i] : std::string_view(); }
};
} // namespace

// One pass over the text: each glyph row goes straight into a row of bits,
// which then paint the atlas. Four fonts of some 23,000 lines are read at
// every start.
bool BitmapFont::parse(std::string_view text, std::string_view origin) {
    *this = BitmapFont{};
    int number = 0;
    auto fail = [&](const std::string& why) {
        log_error(std::string(origin) + ":" + std::to_string(number) + ": " + why);
        *this = BitmapFont{};
        return false;
    };
    struct Head {
        char32_t cp;
        int advance;
        int rows;
    };
    std::vector<Head> heads;
    std::vector<std::uint64_t> bits; // cell-height rows a glyph, bit x for column x
    bool header = false;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!header) {
            // Comments come before the header only: glyph rows hold '#' too.
            const Fields in(line.substr(0, line.find('#')));
            if (!in.n) continue;
            int version = 0;
            name_ = std::string(in[2]);
            // The limit of 64 columns lets a row fit in one 64-bit word.
            if (in[0] != "hvxfont" || !parse_whole(in[1], version) || version != 1 || !parse_whole(in[3], cell_w_) ||
                !parse_whole(in[4], cell_h_) || !parse_whole(in[5], ascent_) || cell_w_ < 1 || cell_h_ < 1 ||
                cell_w_ > 64 || cell_h_ > 64)
                return fail("not a font header");
            header = true;
            continue;
        }
        if (line.empty()) continue;
        if (line.starts_with("U+")) {
            const Fields in(line);
            Head h{};
            std::uint32_t cp = 0;
            const std::string_view hex = in[0].substr(2);
            const auto got = std::from_chars(hex.data(), hex.data() + hex.size(), cp, 16);
            // from_chars must use up the whole field: "U+41" passes, "U+41x" is refused.
            if (hex.empty() || got.ec != std::errc() || got.ptr != hex.data() + hex.size())
                return fail("bad code point");
            h.cp = static_cast<char32_t>(cp);
            // A glyph without a readable advance takes none.
            if (!parse_whole(in[1], h.advance)) h.advance = 0;
            if (h.cp >= kMaxCodePoint || h.advance < 0 || h.advance > 128) return fail("glyph out of range");
            heads.push_back(h);
            bits.resize(bits.size() + static_cast<std::size_t>(cell_h_), 0);
            continue;
        }
        // Rows beyond the cell height are refused here; a glyph with too few is found once the
        // whole text is read.
        if (heads.empty() || static_cast<int>(line.size()) != cell_w_ || heads.back().rows >= cell_h_)
            return fail("unexpected glyph row");
        std::uint64_t row = 0;
        for (int x = 0; x < cell_w_; ++x)
            if (line[static_cast<std::size_t>(x)] == '#') row |= std::uint64_t{1} << x;
        bits[(heads.size() - 1) * static_cast<std::size_t>(cell_h_) + static_cast<std::size_t>(heads.back().rows++)] = row;
    }
    if (!header || heads.empty()) return fail("no glyphs");
    atlas_ = Image(cell_w_ * static_cast<int>(heads.size()), cell_h_);
    index_.assign(kMaxCodePoint, 0);
    const Pixel lit = make_pixel(c_white, 255);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        if (heads[i].rows != cell_h_) return fail("glyph with missing rows");
        Glyph g{static_cast<int>(i) * cell_w_, heads[i].advance};
        // Visits the set bits alone, since row & (row - 1) clears the lowest one: binary 0110
        // paints columns 1 and 2.
        for (int y = 0; y < cell_h_; ++y)
            for (std::uint64_t row = bits[i * static_cast<std::size_t>(cell_h_) + static_cast<std::size_t>(y)]; row;
                 row &= row - 1)
                atlas_.at(g.atlas_x + std::countr_zero(row), y) = lit;
        glyphs_.push_back(g);
        // The size after push_back is the glyph's position plus one. For a repeated code point the
        // later glyph wins, while the earlier cell stays in the atlas.
        index_[heads[i].cp] = static_cast<int>(glyphs_.size());
    }
    // Cells of up to 32 columns set no bit above 31, so the narrowing loses nothing.
    if (cell_w_ <= 32) row_bits_.assign(bits.begin(), bits.end());
    return true;
}

// Tries the code point, then '?', then the first glyph, so the result is null only for an empty
// font.
const Glyph* BitmapFont::glyph(char32_t cp) const {
    if (glyphs_.empty()) return nullptr;
    if (cp < kMaxCodePoint && index_[cp]) return &glyphs_[index_[cp] - 1];
    if (index_['?']) return &glyphs_[index_['?'] - 1];
    return &glyphs_[0];
}

} // namespace hvx

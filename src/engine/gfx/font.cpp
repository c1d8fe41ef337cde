#include "engine/gfx/font.h"

#include "engine/data/files.h"
#include "engine/data/lines.h"
#include "engine/log.h"

#include <charconv>
#include <cstdint>

namespace hvx {

namespace {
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

bool BitmapFont::parse(std::string_view text, std::string_view origin) {
    *this = BitmapFont{};
    LineReader in(text, origin);
    auto fail = [&](const std::string& why) {
        log_error(in.where() + ": " + why);
        *this = BitmapFont{};
        return false;
    };
    struct Raw {
        char32_t cp;
        int advance;
        std::vector<std::string> rows;
    };
    std::vector<Raw> raw;
    bool header = false;
    while (in.next()) {
        if (!header) {
            int version = 0;
            name_ = std::string(in[2]);
            if (in[0] != "hvxfont" || !parse_whole(in[1], version) || version != 1 || !parse_whole(in[3], cell_w_) ||
                !parse_whole(in[4], cell_h_) || !parse_whole(in[5], ascent_) || cell_w_ < 1 || cell_h_ < 1 ||
                cell_w_ > 64 || cell_h_ > 64)
                return fail("not a font header");
            header = true;
            // Comments come before the header only: glyph rows hold '#' too.
            in.set_comments(false);
            continue;
        }
        const std::string_view line = in.text();
        if (line.rfind("U+", 0) == 0) {
            Raw r{};
            std::uint32_t cp = 0;
            const std::string_view hex = in[0].substr(2);
            const auto got = std::from_chars(hex.data(), hex.data() + hex.size(), cp, 16);
            if (hex.empty() || got.ec != std::errc() || got.ptr != hex.data() + hex.size())
                return fail("bad code point");
            r.cp = static_cast<char32_t>(cp);
            // A glyph without a readable advance takes none.
            if (!parse_whole(in[1], r.advance)) r.advance = 0;
            if (r.cp >= kMaxCodePoint || r.advance < 0 || r.advance > 128) return fail("glyph out of range");
            raw.push_back(std::move(r));
            continue;
        }
        if (raw.empty() || static_cast<int>(line.size()) != cell_w_ ||
            static_cast<int>(raw.back().rows.size()) >= cell_h_)
            return fail("unexpected glyph row");
        raw.back().rows.emplace_back(line);
    }
    if (!header || raw.empty()) return fail("no glyphs");
    atlas_ = Image(cell_w_ * static_cast<int>(raw.size()), cell_h_);
    index_.assign(kMaxCodePoint, 0);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (static_cast<int>(raw[i].rows.size()) != cell_h_) return fail("glyph with missing rows");
        Glyph g{static_cast<int>(i) * cell_w_, raw[i].advance};
        for (int y = 0; y < cell_h_; ++y)
            for (int x = 0; x < cell_w_; ++x)
                if (raw[i].rows[y][x] == '#') atlas_.at(g.atlas_x + x, y) = make_pixel(c_white, 255);
        glyphs_.push_back(g);
        index_[raw[i].cp] = static_cast<int>(glyphs_.size());
    }
    if (cell_w_ <= 32) {
        row_bits_.assign(raw.size() * static_cast<std::size_t>(cell_h_), 0);
        for (std::size_t i = 0; i < raw.size(); ++i)
            for (int y = 0; y < cell_h_; ++y)
                for (int x = 0; x < cell_w_; ++x)
                    if (raw[i].rows[y][x] == '#') row_bits_[i * cell_h_ + y] |= std::uint32_t{1} << x;
    }
    return true;
}

const Glyph* BitmapFont::glyph(char32_t cp) const {
    if (glyphs_.empty()) return nullptr;
    if (cp < kMaxCodePoint && index_[cp]) return &glyphs_[index_[cp] - 1];
    if (index_['?']) return &glyphs_[index_['?'] - 1];
    return &glyphs_[0];
}

} // namespace hvx

#include "engine/gfx/font.h"

#include "engine/data/files.h"
#include "engine/log.h"

#include <sstream>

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
    std::istringstream in{std::string(text)};
    std::string line;
    int lineno = 0;
    auto fail = [&](const std::string& why) {
        log_error(std::string(origin) + ":" + std::to_string(lineno) + ": " + why);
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
    while (std::getline(in, line)) {
        ++lineno;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comments come before the header only: glyph rows start with '#' too.
        if (line.empty() || (!header && line[0] == '#')) continue;
        std::istringstream ls(line);
        if (!header) {
            std::string magic;
            int version = 0;
            if (!(ls >> magic >> version >> name_ >> cell_w_ >> cell_h_ >> ascent_) || magic != "hvxfont" ||
                version != 1 || cell_w_ < 1 || cell_h_ < 1 || cell_w_ > 64 || cell_h_ > 64)
                return fail("not a font header");
            header = true;
            continue;
        }
        if (line.rfind("U+", 0) == 0) {
            Raw r{};
            std::string cp;
            ls >> cp >> r.advance;
            try {
                r.cp = static_cast<char32_t>(std::stoul(cp.substr(2), nullptr, 16));
            } catch (...) {
                return fail("bad code point");
            }
            if (r.cp >= kMaxCodePoint || r.advance < 0 || r.advance > 128) return fail("glyph out of range");
            raw.push_back(std::move(r));
            continue;
        }
        if (raw.empty() || static_cast<int>(line.size()) != cell_w_ ||
            static_cast<int>(raw.back().rows.size()) >= cell_h_)
            return fail("unexpected glyph row");
        raw.back().rows.push_back(line);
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
    return true;
}

const Glyph* BitmapFont::glyph(char32_t cp) const {
    if (glyphs_.empty()) return nullptr;
    if (cp < kMaxCodePoint && index_[cp]) return &glyphs_[index_[cp] - 1];
    if (index_['?']) return &glyphs_[index_['?'] - 1];
    return &glyphs_[0];
}

} // namespace hvx

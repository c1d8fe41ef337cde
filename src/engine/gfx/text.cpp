/*
 * Converts text between UTF-8 and code points and upper-cases it. utf8_upper decodes its bytes,
 * maps each code point through upper_char and encodes the result again. The mapping is one code
 * point to one, so their count stays the same, though the byte length can change: U+0131 takes two
 * bytes and becomes a one-byte I.
 */
#include "engine/gfx/text.h"

namespace hvx {

std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Length 0 means a byte that cannot start a sequence, such as a stray continuation byte;
        // the second test keeps a sequence cut off by the end from being read past it.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n >> 6) != 2) {
                ok = false;
                break;
            }
            cp = cp << 6 | (n & 0x3F);
        }
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin refuses overlong forms: C0 80 decodes to 0, below 0x80. Only the lead byte is
        // skipped, so the 80 is then tried alone and gives a second U+FFFD.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string utf8_encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

char32_t upper_char(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c < 0xB5) return c;
    if (c == 0xB5) return 0x39C;
    // U+00F7 is the division sign, which sits among the letters but has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        // Pairs start on even code points up to U+0137, on odd ones from
        // U+0139 to U+0148 and from U+0179 to U+017E, and again on even
        // ones from U+014A to U+0177.
        const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // Of these only U+0149 depends on the early return: it is odd, so the last rule would turn
        // it into U+0148.
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
        if (odd_pairs) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    const bool even_pairs = (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF);
    if (even_pairs && c % 2 == 1) return c - 1;
    // Pairs start on odd code points here, so U+04C2 becomes U+04C1.
    if (c >= 0x4C1 && c <= 0x4CE && c % 2 == 0) return c - 1;
    if (c == 0x4CF) return 0x4C0;
    return c;
}

std::string utf8_upper(std::string_view s) {
    std::u32string u = utf8_decode(s);
    for (char32_t& c : u) c = upper_char(c);
    return utf8_encode(u);
}

} // namespace hvx

#pragma once
// Text helpers shared by the fonts and the game's text code: UTF-8 decoding
// and upper-casing for Latin and Cyrillic.
#include <string>
#include <string_view>

namespace hvx {

// Invalid bytes come out as U+FFFD, one per byte.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(std::u32string_view s);

char32_t upper_char(char32_t c);
// Upper case for ASCII, Latin-1, Latin Extended-A and Cyrillic.
std::string utf8_upper(std::string_view s);

} // namespace hvx

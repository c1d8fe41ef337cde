#pragma once
// The colour codes of coded text: "@" and a letter (case-sensitive).
#include <array>

namespace hvx {

struct TextColourCode {
    char letter;
    int r, g, b;
};

inline constexpr std::array<TextColourCode, 9> kTextColourCodes = {{
    {'s', 125, 131, 141},
    {'b', 22, 97, 223},
    {'r', 252, 56, 0},
    {'Y', 137, 159, 198},
    {'y', 250, 171, 0},
    {'d', 59, 62, 67},
    {'g', 68, 198, 22},
    {'p', 86, 34, 110},
    {'w', 255, 255, 255},
}};

// Colours are stored as the renderer takes them: red in the low byte.
constexpr int text_colour(int r, int g, int b) { return r | g << 8 | b << 16; }
inline constexpr int kTextWhite = text_colour(255, 255, 255);

} // namespace hvx

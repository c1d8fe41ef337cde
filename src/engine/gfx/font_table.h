#pragma once
// The game's fonts by name and number, with the glyph file of each.
#include <array>
#include <string_view>

namespace hvx {

struct FontEntry {
    std::string_view name;
    int number;
    std::string_view file; // under assets/fonts/
};

// fntL is the standard font and the one the game selects as number 2;
// fontSmall is number 3.
constexpr std::array<FontEntry, 4> kFonts{{
    {"fontBig", 0, "fontBig.txt"},
    {"fontConsole", 1, "fontConsole.txt"},
    {"fntL", 2, "fntL.txt"},
    {"fontSmall", 3, "fontSmall.txt"},
}};

constexpr int kStandardFont = 2;

// -1 when there is no font of that name.
constexpr int font_find(std::string_view name) {
    for (const auto& f : kFonts)
        if (f.name == name) return f.number;
    return -1;
}

} // namespace hvx

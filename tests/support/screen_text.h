#pragma once
// Finds a text in a picture the program wrote, by the shape of its letters
// in the game's own fonts. A place matches when every lit pixel of the text
// drawn there has a colour that no unlit pixel of the text's box has: the
// colours themselves do not matter, so tinted, shadowed or two-coloured
// text is found, but one pixel too many or too few is not.
#include "engine/gfx/image.h"

#include <string>
#include <string_view>
#include <vector>

namespace hvx::test {

struct TextHit {
    int x = 0, y = 0; // top-left of the lit pixels' box in the picture
    int w = 0, h = 0;
    int font = -1; // the font's number (font_table.h)
};

// The lit pixels of the text as the game draws it in that font, in the box
// around them; empty when the font draws nothing for it.
struct TextMask {
    int w = 0, h = 0;
    std::vector<bool> lit;
    bool empty() const { return w <= 0 || h <= 0; }
};
TextMask text_mask(std::string_view text, int font);

// Every place where the text shows, in any of the game's fonts.
std::vector<TextHit> find_text(const Image& picture, std::string_view text);

// The picture in a PNG file (empty when it cannot be read).
Image load_picture(const std::string& path);

} // namespace hvx::test

#pragma once
// The words the game's art holds (the title, boss and crown names, mutation
// cards, character portraits): the placeholder art writes them in.
#include "engine/gfx/renderer.h"

#include <string>
#include <string_view>

namespace hvx {

// The words frame `frame` of a sprite holds, "" for none.
std::string art_words(std::string_view sprite, int frame);

// Hands the words to the renderer's placeholder art.
void use_art_words(Renderer& renderer);

} // namespace hvx

#pragma once
// The menu art's captions. The pictures carry their labels; the placeholder
// art gets them written in, so the screens read without a resource pack.
#include "engine/world.h"

#include <string>

namespace hvx {

// The caption the art shows at that frame, or "" for anything else.
std::string scrMenuButtonName(const World& world, double sprite, double frame);

// Writes the captions into the placeholder frames of the menu art. Art that a
// resource pack replaced, or that carries its captions already, is left alone.
void bake_menu_captions(World& world);

} // namespace hvx

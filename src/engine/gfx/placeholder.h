#pragma once
// Placeholder pixels for a manifest entry. Its look comes from its category
// and its kind (the name without its state and variant words), so every
// state of a kind shares a colour and a silhouette; the state changes only
// what a state changes (a lighter flash when hurt, flat and dark when dead).
// Art that holds words draws them in the game's fonts.
#include "engine/gfx/font.h"
#include "engine/gfx/image.h"
#include "engine/sprites.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

// The words a frame of a sprite holds ("" for none), with the fonts to
// draw them in; a missing font leaves the words out.
struct PlaceholderWords {
    std::function<std::string(std::string_view sprite, int frame)> words;
    const BitmapFont* big = nullptr;
    const BitmapFont* standard = nullptr;
    const BitmapFont* small = nullptr;
};

std::vector<Image> make_placeholder(const SpriteInfo& info, const PlaceholderWords* words = nullptr);

// The kind a sprite name names: "sprWinterBanditHurt" -> "Bandit".
std::string placeholder_kind(std::string_view sprite_name);

} // namespace hvx

#pragma once
// Placeholder pixels for a manifest entry: a silhouette and palette chosen
// by the entry's category, varied by its name, the same on every run.
#include "engine/gfx/image.h"
#include "engine/sprites.h"

#include <vector>

namespace hvx {

std::vector<Image> make_placeholder(const SpriteInfo& info);

} // namespace hvx

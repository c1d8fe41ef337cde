#pragma once
// The sprites and masks level generation depends on, with the sizes the
// rules assume (floors 32 px, walls and wall tops 16 px, origin top-left).
// A manifest that lacks one gets it from here, so a level is built the same
// with the shipped manifest or a test's.
#include "engine/sprites.h"

namespace hvx {

// Adds every generation sprite the table does not hold yet.
void add_generation_sprites(SpriteTable& table);

} // namespace hvx

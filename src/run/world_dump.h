#pragma once
// The world as JSON, for tests and outside checks of a whole game: every
// instance in creation order with its type, id, position, sprite and depth,
// and the fields of the types that have a field table.
#include "engine/instance.h"
#include "engine/value.h"
#include "engine/world.h"

#include <string>

namespace hvx {

// One instance: "type", "id", "x", "y", "sprite_index", "sprite" (the
// manifest name, null when none), "depth", "active" and, for a type with a
// field table, "fields".
Value instance_json(Instance& inst);
// "frame", "room" and "instances" (deactivated ones too).
Value world_json(World& w);
// Writes world_json atomically; false (logged) when the write failed.
bool write_world_dump(World& w, const std::string& file);

} // namespace hvx

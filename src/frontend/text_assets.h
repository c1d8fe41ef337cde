#pragma once
// The shipped text lists (loading tips, tutorial prompts): JSON files among
// the assets whose lines are English texts that double as localisation keys.
#include "engine/value.h"
#include "engine/world.h"

#include <string>
#include <vector>

namespace hvx {

// The file's record, read once per game; an empty record (and one line in
// the log) when it is missing or malformed.
const Value& text_asset(World& world, const std::string& file);

// The member as a list of texts; anything that is not a text reads as an
// empty line. Empty when the member is no list.
std::vector<std::string> text_lines(const Value& record, const std::string& member);

} // namespace hvx

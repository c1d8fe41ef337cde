#pragma once
// JSON files over the engine's dynamic value (member order kept, whole
// numbers written without a fraction).
#include "engine/value.h"

#include <optional>
#include <string>

namespace hvx {

// nullopt when missing (not logged) or malformed (logged with the path).
std::optional<Value> json_read_file(const std::string& path);
bool json_write_file(const std::string& path, const Value& v, int indent = -1);
// Parses text from outside; logs what failed under the given name.
std::optional<Value> json_parse_logged(std::string_view text, std::string_view what);

} // namespace hvx

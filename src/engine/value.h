#pragma once
// The dynamic value the game keeps as data: records with member order,
// arrays, numbers and texts.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hvx {

using Value = nlohmann::ordered_json;

// Writes a value as JSON text; numbers that are whole are written without a
// fraction (3, not 3.0), as the game's files expect.
std::string value_dump(const Value& v, int indent = -1);
// Parses JSON text; nullopt (and no exception) on malformed input.
std::optional<Value> value_parse(std::string_view text);

// Reads a number, accepting booleans as 0/1, else the fallback.
double value_number(const Value& v, double fallback = 0);
std::string value_text(const Value& v, std::string_view fallback = "");

} // namespace hvx

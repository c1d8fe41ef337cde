#pragma once
// The dynamic value the game keeps as data: records with member order,
// arrays, numbers and texts.
#include "engine/indexed_map.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hvx {

using Value = nlohmann::basic_json<IndexedMap>;

// The deepest nesting of records and arrays that text from outside may have.
// The game's own files nest a few levels; copying, comparing and writing a
// value recurse once per level, so deeper text is refused before anything
// is built from it.
inline constexpr int kMaxValueDepth = 32;

// Writes a value as JSON text; numbers that are whole are written without a
// fraction (3, not 3.0), as the game's files expect. Records and arrays below
// kMaxValueDepth are written as null (and logged): the writer never recurses
// past the bound either.
std::string value_dump(const Value& v, int indent = -1);
// Parses JSON text; nullopt (and no exception) on malformed input or input
// nested deeper than kMaxValueDepth.
std::optional<Value> value_parse(std::string_view text);
// True when the text's records and arrays nest deeper than `limit`. Only
// brackets outside strings count; the text need not be valid JSON.
bool json_nests_deeper(std::string_view text, int limit = kMaxValueDepth);

// Reads a number, accepting booleans as 0/1, else the fallback.
double value_number(const Value& v, double fallback = 0);
std::string value_text(const Value& v, std::string_view fallback = "");

} // namespace hvx

#pragma once
// Reading what a pack folder holds: its files by extension (any case), its
// JSON texts with the parser's reason on failure, all of it bounded.
#include "engine/value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

// A pack's JSON file larger than this is no pack file.
inline constexpr std::size_t kMaxPackJsonBytes = std::size_t(4) << 20;

// Plain files of folder whose names end in ext regardless of case, in byte
// order of their names, at most max of them.
std::vector<std::string> pack_files(const std::string& folder, std::string_view ext, std::size_t max);
// The names of the sub-folders, in byte order.
std::vector<std::string> pack_folders(const std::string& folder);
// Writes an empty ".nomedia" into the folder when it has none.
void pack_nomedia(const std::string& folder);
// True when name ends with ext, regardless of case.
bool ends_with_nocase(std::string_view name, std::string_view ext);

// JSON text from outside: nothing, with the parser's reason in `why`, when
// it does not parse, is too large or nests too deep.
std::optional<Value> pack_json_parse(std::string_view text, std::string& why);
// A file's text with its line breaks dropped, then parsed as above; a
// missing or unreadable file says so in `why`.
std::optional<Value> pack_json_file(const std::string& path, std::string& why);

} // namespace hvx

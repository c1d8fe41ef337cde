#pragma once
// Language tables: the English text is the key; a missing translation shows
// the key itself, so the game works with no table at all.
#include "engine/value.h"
#include "engine/world.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace hvx {

class UberCont;

// A language table of several megabytes is no language table.
inline constexpr std::size_t kMaxLocBytes = std::size_t(16) << 20;

// A ".loc" file's text as its table: the lines joined with nothing between
// them, parsed; nothing when that is not a JSON object (or nests too deep).
std::optional<Value> parse_loc_table(std::string_view text);
// Loads every "*.loc" of the localisation folder into AllLocales; a file
// that does not parse is skipped and reported.
void scrLoadLocalizations(UberCont& uc);
// Merges a folder's "*.loc" tables into AllLocales (packs); 1 when a file
// failed to parse, else 0.
int load_custom_locales(UberCont& uc, const std::string& folder);
// Chooses the current table. A code without a table falls back to the
// system language, then "en"; the fallback is stored in the save only with
// `store_fallback`, so a choice that a pack will supply later is kept.
void scrLanguageSet(UberCont& uc, const Value& code, bool store_fallback = true);

std::string loc(World& world, std::string_view key);
// Each value in turn replaces the first "%" of the text built so far.
std::string loc_sfmt(World& world, std::string_view key, std::initializer_list<std::string> values);

} // namespace hvx

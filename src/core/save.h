#pragma once
// The main save: one flat map from "section_name" keys to numbers and texts,
// held by the controller and written whole as one line of JSON.
#include "engine/value.h"
#include "engine/world.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hvx {

class UberCont;

inline constexpr const char* kMainSaveName = "Halvorax.sav";
inline constexpr const char* kCorruptSaveMessage =
    "Your save data has corrupted. Please do not close the game while saving icon is on-screen.";

// One half of a key: a text, or a number given by its digits.
struct KeyPart {
    std::string text;
    KeyPart(const char* s) : text(s) {}
    KeyPart(std::string_view s) : text(s) {}
    KeyPart(const std::string& s) : text(s) {}
    KeyPart(double n);
    KeyPart(int n) : KeyPart(static_cast<double>(n)) {}
};

std::string save_key(const KeyPart& section, const KeyPart& name);

// The controller's map only, whichever instance asks. A missing or null
// value reads as the default.
Value save_get_val(World& world, const KeyPart& section, const KeyPart& name, const Value& fallback);
void save_set_val(World& world, const KeyPart& section, const KeyPart& name, const Value& value);
// Removes the key from the map (reads give the default again).
void save_delete_val(World& world, const KeyPart& section, const KeyPart& name);
// A number: a text or anything else that is not a number gives the default.
double save_get_num(World& world, const KeyPart& section, const KeyPart& name, double fallback);
// A whole number within [lo, hi], else the default: for values used as indices.
double save_get_index(World& world, const KeyPart& section, const KeyPart& name, double fallback, double lo, double hi);
std::string save_get_text(World& world, const KeyPart& section, const KeyPart& name, std::string_view fallback);

// A save of several megabytes is no save: larger files are unreadable.
inline constexpr std::size_t kMaxMainSaveBytes = std::size_t(4) << 20;

// The save's text as a map: its first line, or, when that is no record,
// the whole text (a save that an editor spread over several lines). Nothing
// when neither is a record, or the text nests too deep to be a save.
std::optional<Value> parse_main_save(std::string_view text);
// Reads the main-save file into a map: its first line (or, when that is no
// record, the whole file). A file that does not decode to an object is
// moved aside first (never lost) and the message is shown.
Value load_main_save(World& world, bool& blocked);
// Copies the per-character arrays into the map and writes "temp" and the
// main save, both atomically. Nothing while the console option is on.
void scrSave(UberCont& uc);

} // namespace hvx

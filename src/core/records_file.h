#pragma once
// The encoded record file: one zlib stream holding one zero-terminated
// text, the Base64 of the value's JSON. No header, version or check value.
#include "engine/value.h"
#include "engine/world.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hvx {

// Writes the value to `path`, replacing any file there atomically. False
// (logged, the old file kept) when it cannot be written.
bool struct_secure_save(const std::string& path, const Value& value);
// The value read back; nullopt when the file is missing (nothing logged) or
// does not decode: then "Failed to load PATH REASON" goes to the console
// log and the error log, and the file is left as it was.
std::optional<Value> struct_secure_load(World& world, const std::string& path);

// The file's bytes for a value, and the value back from them (the reason
// of a failure in *error).
std::vector<std::uint8_t> secure_encode(const Value& value);
std::optional<Value> secure_decode(std::span<const std::uint8_t> bytes, std::string* error);

} // namespace hvx

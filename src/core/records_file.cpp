/*
 * Turns a Value into a compressed file and back. Saving runs JSON, Base64, a zero byte and zlib in
 * that order; loading undoes the steps in reverse and stops at the first one that fails, with a
 * reason that struct_secure_load puts into its log line.
 */
#include "core/records_file.h"

#include "engine/data/codec.h"
#include "engine/data/files.h"
#include "engine/log.h"
#include "core/print.h"

#include <algorithm>

namespace hvx {

std::vector<std::uint8_t> secure_encode(const Value& value) {
    std::string text = base64_encode(value_dump(value));
    text.push_back('\0');
    return zlib_compress(as_bytes(text));
}

std::optional<Value> secure_decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Value> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto inflated = zlib_decompress(bytes);
    if (!inflated) return fail("is not a zlib stream");
    // The text ends at the first zero byte and whatever follows is ignored; with no zero byte,
    // find returns the end and the whole buffer is read as Base64.
    const auto end = std::find(inflated->begin(), inflated->end(), std::uint8_t{0});
    const auto json = base64_decode(as_text({inflated->data(), static_cast<std::size_t>(end - inflated->begin())}));
    if (!json) return fail("does not hold Base64 text");
    auto value = value_parse(as_text(*json));
    if (!value) return fail("does not hold JSON");
    return value;
}

bool struct_secure_save(const std::string& path, const Value& value) {
    return file_write_bytes(path, secure_encode(value));
}

std::optional<Value> struct_secure_load(World& world, const std::string& path) {
    if (!file_exists(path)) return std::nullopt;
    const auto bytes = file_read_bytes(path);
    // Stands when the bytes could not be read; a failing secure_decode replaces it with its own
    // reason.
    std::string error = "cannot be read";
    std::optional<Value> value;
    if (bytes) value = secure_decode(*bytes, &error);
    if (!value) {
        const std::string line = "Failed to load " + path + " " + error;
        print(world, line);
        log_error(line);
    }
    return value;
}

} // namespace hvx

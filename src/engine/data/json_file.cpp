/*
 * Joins the JSON parser and dumper to the file functions: reading fetches the text and parses it
 * with the path as its name in the log, and writing replaces the file atomically.
 */
#include "engine/data/json_file.h"

#include "engine/data/files.h"
#include "engine/log.h"

namespace hvx {

std::optional<Value> json_parse_logged(std::string_view text, std::string_view what) {
    // Measured on the raw text, before Value::parse builds anything from it.
    if (json_nests_deeper(text)) {
        log_error(std::string(what) + ": nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
        return std::nullopt;
    }
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        log_error(std::string(what) + ": " + e.what());
        return std::nullopt;
    }
}

std::optional<Value> json_read_file(const std::string& path) {
    auto text = file_read_text(path);
    if (!text) return std::nullopt;
    return json_parse_logged(*text, path);
}

bool json_write_file(const std::string& path, const Value& v, int indent) {
    return file_write_text(path, value_dump(v, indent));
}

} // namespace hvx

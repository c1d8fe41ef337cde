/*
 * Turns dynamic values into JSON text and back, with one nesting bound for both directions.
 * Writing first builds a normalised copy and dumps that; reading scans the raw text for depth
 * before the parser builds anything from it. The small readers at the end give a fallback when a
 * value is of the wrong kind.
 */
#include "engine/value.h"

#include "engine/log.h"

#include <cmath>

namespace hvx {
namespace {
// `depth` counts the records and arrays around v.
Value normalised(const Value& v, int depth, bool& cut) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 9.0e15 lies just under 2^53, so each whole double in this range converts exactly: 3.0
        // becomes 3, while 2.5 stays a float.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) return Value(static_cast<long long>(d));
        if (!std::isfinite(d)) return Value(0);
        return v;
    }
    // The outermost container has depth 0, so with a limit of 32 the 33rd level becomes null, even
    // when it is empty.
    if ((v.is_object() || v.is_array()) && depth >= kMaxValueDepth) {
        cut = true;
        return Value(nullptr);
    }
    if (v.is_object()) {
        Value out = Value::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = normalised(it.value(), depth + 1, cut);
        return out;
    }
    if (v.is_array()) {
        Value out = Value::array();
        for (const auto& e : v) out.push_back(normalised(e, depth + 1, cut));
        return out;
    }
    return v;
}
} // namespace

std::string value_dump(const Value& v, int indent) {
    bool cut = false;
    const Value out = normalised(v, 0, cut);
    if (cut) log_error("a value nests deeper than " + std::to_string(kMaxValueDepth) + " levels: the rest is written as null");
    // Invalid UTF-8 is written as a replacement character instead of throwing.
    return out.dump(indent, ' ', false, Value::error_handler_t::replace);
}

bool json_nests_deeper(std::string_view text, int limit) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::optional<Value> value_parse(std::string_view text) {
    if (json_nests_deeper(text)) return std::nullopt;
    Value v = Value::parse(text.begin(), text.end(), nullptr, false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

double value_number(const Value& v, double fallback) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return fallback;
}

std::string value_text(const Value& v, std::string_view fallback) {
    if (v.is_string()) return v.get<std::string>();
    return std::string(fallback);
}

} // namespace hvx

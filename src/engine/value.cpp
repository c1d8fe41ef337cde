#include "engine/value.h"

#include <cmath>

namespace hvx {
namespace {
Value normalised(const Value& v) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) return Value(static_cast<long long>(d));
        if (!std::isfinite(d)) return Value(0);
        return v;
    }
    if (v.is_object()) {
        Value out = Value::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = normalised(it.value());
        return out;
    }
    if (v.is_array()) {
        Value out = Value::array();
        for (const auto& e : v) out.push_back(normalised(e));
        return out;
    }
    return v;
}
} // namespace

std::string value_dump(const Value& v, int indent) {
    return normalised(v).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<Value> value_parse(std::string_view text) {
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

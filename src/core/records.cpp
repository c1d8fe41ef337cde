/*
 * Works on Value records and arrays without changing its inputs, except for struct_merge, which
 * writes into its target. Type checks come first, so a value of the wrong kind takes a defined
 * exit instead of being walked. array_join builds its text through value_as_text.
 */
#include "core/records.h"

#include "engine/gmath.h"

namespace hvx {

Value struct_clone(const Value& record, bool keep) {
    if (!record.is_object()) return record;
    Value out = Value::object();
    // With keep false, {a: 1, b: null} comes back as {a: 1}. Only top-level members are tested, so
    // a null inside a nested record stays.
    for (auto it = record.begin(); it != record.end(); ++it)
        if (keep || !it.value().is_null()) out[it.key()] = it.value();
    return out;
}

bool struct_merge(Value& target, const Value& source) {
    if (!target.is_object() || !source.is_object()) return false;
    // A null in the source is copied like any other value, so it overwrites a member the target
    // already had.
    for (auto it = source.begin(); it != source.end(); ++it) target[it.key()] = it.value();
    return true;
}

Value struct_keys(const Value& record) {
    Value keys = Value::array();
    if (record.is_object())
        for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
    return keys;
}

const Value* foreach(const Value& container, const ForeachCallback& callback) {
    if (container.is_array()) {
        for (std::size_t i = 0; i < container.size(); ++i) callback(container[i], Value(i), container);
        return &container;
    }
    if (container.is_object()) {
        for (auto it = container.begin(); it != container.end(); ++it) callback(it.value(), Value(it.key()), container);
        return &container;
    }
    return nullptr;
}

std::string value_as_text(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number() || v.is_boolean()) return number_text(value_number(v));
    if (v.is_null()) return "undefined";
    return value_dump(v);
}

std::string array_join(const Value& array, std::string_view separator) {
    std::string out;
    if (!array.is_array()) return out;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (i > 0) out += separator;
        out += value_as_text(array[i]);
    }
    return out;
}

} // namespace hvx

#pragma once
// Utilities over records (Value objects) and arrays: copying with or
// without undefined members, merging, walking, listing names and joining.
// An undefined member is a member holding null.
#include "engine/value.h"

#include <functional>
#include <string>
#include <string_view>

namespace hvx {

// A copy of the record. With keep false, members holding undefined are left
// out: that is how a member is deleted. Values are copied, nested ones too
// (a Value owns what it holds). Anything but a record comes back as it is.
Value struct_clone(const Value& record, bool keep = true);

// Copies every member of `source` onto `target`, in the source's order.
// False (and nothing changes) unless both are records.
bool struct_merge(Value& target, const Value& source);

// The member names of a record, in member order; empty for anything else.
Value struct_keys(const Value& record);

// Calls back once per element: (value, index, array) for an array,
// (value, name, record) for a record, in member order. Returns the
// container, or nullptr (no call) for anything else.
using ForeachCallback = std::function<void(const Value& value, const Value& key, const Value& container)>;
const Value* foreach(const Value& container, const ForeachCallback& callback);

// A value as the game writes it into text: whole numbers bare, others with
// two decimals, texts as they are, undefined as "undefined".
std::string value_as_text(const Value& v);
// The elements' text forms joined by the separator; "" for an empty array
// or anything that is not an array.
std::string array_join(const Value& array, std::string_view separator = "_");

} // namespace hvx

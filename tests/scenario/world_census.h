#pragma once
// Reading a world dump of the real program: how many of each kind, and the
// first of a kind.
#include "engine/value.h"

#include <map>
#include <string>

namespace hvx::test {

inline std::map<std::string, int> census(const Value& world) {
    std::map<std::string, int> n;
    for (const Value& i : world["instances"]) n[i["type"].get<std::string>()] += 1;
    return n;
}

inline const Value* first_of(const Value& world, const std::string& type) {
    for (const Value& i : world["instances"])
        if (i["type"] == type) return &i;
    return nullptr;
}

} // namespace hvx::test

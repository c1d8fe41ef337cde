#pragma once
// Field kinds for the game's own ids, for HVX_FIELDS declarations: a number
// that takes only what the id's own check accepts.
#include "core/areas.h"
#include "engine/fields.h"

#include <string>
#include <utility>

namespace hvx {

template <class T, class Owner>
requires std::is_base_of_v<Owner, T>
void checked_field(FieldTable<T>& t, std::string name, double Owner::*of_owner, bool (*ok)(double)) {
    double T::*const member = of_owner;
    t.custom(
        std::move(name), [member](const T& o) { return Value(o.*member); },
        [member, ok](T& o, const Value& v) {
            if (!v.is_number() || !ok(v.get<double>())) return false;
            o.*member = v.get<double>();
            return true;
        });
}

template <class T, class Owner>
requires std::is_base_of_v<Owner, T>
void area_field(FieldTable<T>& t, std::string name, double Owner::*member) {
    checked_field(t, std::move(name), member, [](double a) { return is_area_id(a); });
}

} // namespace hvx

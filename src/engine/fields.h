#pragma once
// Field tables: the own fields of a type that are written and restored by
// name (the run snapshot). A restore sets only declared fields, and only
// with a value of the declared kind inside the declared range.
#include "engine/value.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace hvx {

template <class T> class FieldTable {
public:
    struct Field {
        std::string name;
        std::function<Value(const T&)> get;
        // Returns false (and sets nothing) when the value does not fit.
        std::function<bool(T&, const Value&)> set;
    };

    // A number member; restores only finite values in [lo, hi].
    FieldTable& number(std::string name, double T::*member, double lo = -1e300, double hi = 1e300) {
        fields_.push_back({std::move(name), [member](const T& o) { return Value(o.*member); },
                           [member, lo, hi](T& o, const Value& v) {
                               if (!v.is_number() && !v.is_boolean()) return false;
                               double d = value_number(v);
                               if (!std::isfinite(d) || d < lo || d > hi) return false;
                               o.*member = d;
                               return true;
                           }});
        return *this;
    }
    FieldTable& text(std::string name, std::string T::*member, std::size_t max_len = 1 << 16) {
        fields_.push_back({std::move(name), [member](const T& o) { return Value(o.*member); },
                           [member, max_len](T& o, const Value& v) {
                               if (!v.is_string() || v.get_ref<const std::string&>().size() > max_len) return false;
                               o.*member = v.get<std::string>();
                               return true;
                           }});
        return *this;
    }
    // A dynamic value (array, record); the check decides what is acceptable.
    FieldTable& value(std::string name, Value T::*member, std::function<bool(const Value&)> check = nullptr) {
        fields_.push_back({std::move(name), [member](const T& o) { return o.*member; },
                           [member, check](T& o, const Value& v) {
                               if (check && !check(v)) return false;
                               o.*member = v;
                               return true;
                           }});
        return *this;
    }
    // Anything else: explicit accessors.
    FieldTable& custom(std::string name, std::function<Value(const T&)> get, std::function<bool(T&, const Value&)> set) {
        fields_.push_back({std::move(name), std::move(get), std::move(set)});
        return *this;
    }

    Value write(const T& obj) const {
        Value out = Value::object();
        for (const auto& f : fields_) out[f.name] = f.get(obj);
        return out;
    }

    // Sets every declared field present in `in`. Names of fields that were
    // present but refused, and of unknown members, go to `problems`.
    void restore(T& obj, const Value& in, std::vector<std::string>* problems = nullptr) const {
        if (!in.is_object()) {
            if (problems) problems->push_back("(not a record)");
            return;
        }
        for (auto it = in.begin(); it != in.end(); ++it) {
            const Field* f = find(it.key());
            if (!f || !f->set(obj, it.value())) {
                if (problems) problems->push_back(it.key());
            }
        }
    }

    const Field* find(const std::string& name) const {
        for (const auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

} // namespace hvx

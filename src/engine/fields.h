#pragma once
// Fields by name. Every object type declares its own fields once, beside its
// handlers (HVX_FIELDS in its source file); its list is its parent's plus its
// own, in that order. The run snapshot, the world dump, the co-op messages
// and the console read and set fields only through these lists: a value is
// set only on a declared field, and only when it is of the declared kind and
// inside the declared range.
//
// FieldTable<T> is also a plain table for records that are no instances.
#include "engine/types.h"
#include "engine/value.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

class Instance;
struct TypeInfo;

// Any finite value: the default range of a number field.
inline constexpr double kAnyNumber = 1e300;
// Sprite, sound and type numbers.
inline constexpr double kAssetMax = 1 << 24;

template <class T> class FieldTable {
public:
    struct Field {
        std::string name;
        std::function<Value(const T&)> get;
        // Returns false (and sets nothing) when the value does not fit.
        std::function<bool(T&, const Value&)> set;
    };

    // A number member; takes only finite values in [lo, hi] (booleans as 0 and 1).
    FieldTable& number(std::string name, double T::*member, double lo = -kAnyNumber, double hi = kAnyNumber) {
        return custom(
            std::move(name), [member](const T& o) { return Value(o.*member); },
            [member, lo, hi](T& o, const Value& v) {
                if (!v.is_number() && !v.is_boolean()) return false;
                const double d = value_number(v);
                if (!std::isfinite(d) || d < lo || d > hi) return false;
                o.*member = d;
                return true;
            });
    }
    // A number member that indexes or counts: a whole number in [lo, hi].
    FieldTable& whole(std::string name, double T::*member, double lo, double hi) {
        return custom(
            std::move(name), [member](const T& o) { return Value(o.*member); },
            [member, lo, hi](T& o, const Value& v) {
                if (!v.is_number()) return false;
                const double d = v.get<double>();
                if (!std::isfinite(d) || d < lo || d > hi || d != std::floor(d)) return false;
                o.*member = d;
                return true;
            });
    }
    // A sprite, sound or instance number: -1 (none) or more, whole.
    FieldTable& asset(std::string name, double T::*member) { return number(std::move(name), member, -1, kAssetMax); }
    // A number member read only as 0 or 1.
    FieldTable& flag(std::string name, double T::*member) { return whole(std::move(name), member, 0, 1); }
    FieldTable& boolean(std::string name, bool T::*member) {
        return custom(
            std::move(name), [member](const T& o) { return Value(o.*member); },
            [member](T& o, const Value& v) {
                if (!v.is_boolean() && !v.is_number()) return false;
                const double d = value_number(v);
                if (d != 0 && d != 1) return false;
                o.*member = d != 0;
                return true;
            });
    }
    FieldTable& text(std::string name, std::string T::*member, std::size_t max_len = 1 << 16) {
        return custom(
            std::move(name), [member](const T& o) { return Value(o.*member); },
            [member, max_len](T& o, const Value& v) {
                if (!v.is_string() || v.get_ref<const std::string&>().size() > max_len) return false;
                o.*member = v.get<std::string>();
                return true;
            });
    }
    // A dynamic value (array, record); the check decides what is acceptable.
    FieldTable& value(std::string name, Value T::*member, std::function<bool(const Value&)> check = nullptr) {
        return custom(
            std::move(name), [member](const T& o) { return o.*member; },
            [member, check](T& o, const Value& v) {
                if (check && !check(v)) return false;
                o.*member = v;
                return true;
            });
    }
    // A fixed array of numbers, each finite and in [lo, hi].
    template <std::size_t N, class Owner>
        requires std::is_base_of_v<Owner, T>
    FieldTable& numbers(std::string name, std::array<double, N> Owner::*of_owner, double lo = -kAnyNumber,
                        double hi = kAnyNumber) {
        std::array<double, N> T::*const member = of_owner;
        return custom(
            std::move(name),
            [member](const T& o) {
                Value v = Value::array();
                for (double d : o.*member) v.push_back(d);
                return v;
            },
            [member, lo, hi](T& o, const Value& v) {
                if (!v.is_array() || v.size() != N) return false;
                std::array<double, N> got{};
                for (std::size_t i = 0; i < N; ++i) {
                    if (!v[i].is_number()) return false;
                    got[i] = v[i].get<double>();
                    if (!std::isfinite(got[i]) || got[i] < lo || got[i] > hi) return false;
                }
                o.*member = got;
                return true;
            });
    }
    // Anything else: explicit accessors. `set` returns false and leaves the
    // object as it was when the value does not fit.
    FieldTable& custom(std::string name, std::function<Value(const T&)> get, std::function<bool(T&, const Value&)> set) {
        for (auto& f : fields_) {
            // A second declaration of a name (a child narrowing its parent's
            // range) replaces the first in place.
            if (f.name != name) continue;
            f.get = std::move(get);
            f.set = std::move(set);
            return *this;
        }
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

    const Field* find(std::string_view name) const {
        for (const auto& f : fields_)
            if (f.name == name) return &f;
        return nullptr;
    }
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

// ---- The fields of object types, kept in the type registry.

struct FieldDef {
    std::string name;
    std::function<Value(const Instance&)> get;
    std::function<bool(Instance&, const Value&)> set; // false: refused, nothing changed
};

// A type's whole list: its parent's, then its own.
struct FieldList {
    std::vector<FieldDef> defs;
    const FieldDef* find(std::string_view name) const;
    bool empty() const { return defs.empty(); }
};

// Stores the declaration of T's own fields; the registry builds the lists
// when it is finalised. Used through HVX_FIELDS.
void declare_type_fields(const TypeInfo& type, std::function<void(std::vector<FieldDef>&)> build);
template <class T> bool declare_fields(void (*declare)(FieldTable<T>&)) {
    declare_type_fields(T::static_type(), [declare](std::vector<FieldDef>& out) {
        FieldTable<T> t;
        declare(t);
        for (const auto& f : t.fields()) {
            out.push_back({f.name, [g = f.get](const Instance& i) { return g(static_cast<const T&>(i)); },
                           [s = f.set](Instance& i, const Value& v) { return s(static_cast<T&>(i), v); }});
        }
    });
    return true;
}

// The list of a type (empty for a type that declares none and inherits none).
const FieldList& fields_of(const TypeInfo& type);
const FieldList& fields_of(const Instance& inst);

// Every field of the instance's type, in list order.
Value fields_write(const Instance& inst);
// The first member of `record` that the type would refuse (unknown, of the
// wrong kind or out of range); nullopt when all fit. Changes nothing.
std::optional<std::string> fields_refusal(const TypeInfo& type, const Value& record);
// Sets every member of `record`, or none: when any is refused, nothing
// changes and one log line names the type, `what` and the member.
bool fields_read(Instance& inst, const Value& record, std::string_view what);
// One field by name; a refusal changes nothing and is logged.
bool field_set(Instance& inst, std::string_view name, const Value& v, std::string_view what);
// nullopt for a field the type does not declare.
std::optional<Value> field_get(const Instance& inst, std::string_view name);

} // namespace hvx

// In a source file, after HVX_REGISTER(Name):
//   HVX_FIELDS(Name, f) { f.number("gunangle", &Name::gunangle).flag("walk", &Name::walk); }
// declares Name's own fields; the parent's come first by themselves.
#define HVX_FIELDS(Name, table)                                                                                        \
    static void HVX_CAT(hvx_fields_of_, Name)(::hvx::FieldTable<Name>&);                                             \
    [[maybe_unused]] static const bool HVX_CAT(hvx_fields_declared_, Name) =                                         \
        ::hvx::declare_fields<Name>(&HVX_CAT(hvx_fields_of_, Name));                                                 \
    static void HVX_CAT(hvx_fields_of_, Name)([[maybe_unused]] ::hvx::FieldTable<Name> & table)

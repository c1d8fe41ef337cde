/*
 * Reads and sets the fields of an object by name, through the list that its type holds in the
 * registry. The functions that need a list get it from fields_of, which finalises the registry
 * first. fields_read is all or nothing: fields_refusal runs the setters on a scratch instance, and
 * only when they all accept does a second pass touch the real one. field_set goes straight to the
 * real instance, relying on the rule that a refusing setter changes nothing.
 */
#include "engine/fields.h"

#include "engine/instance.h"
#include "engine/log.h"
#include "engine/types.h"

#include <memory>
#include <unordered_map>

namespace hvx {

namespace {

// What a refused value looked like, short; JSON text escapes control bytes.
std::string shown(const Value& v) {
    std::string text = value_dump(v);
    // A text of 60 bytes becomes its first 45 and three dots, 48 in all.
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    return text;
}

// An instance outside any world, to try values on before the real one is
// touched. Setters check only the value, so one per type serves.
Instance& scratch_of(const TypeInfo& type) {
    // Each thread has its own instances, so checks on different threads do not share one. They are
    // made on first use and keep the values of earlier checks.
    thread_local std::unordered_map<int, std::unique_ptr<Instance>> scratch;
    auto& slot = scratch[type.id];
    if (!slot) slot = type.factory ? type.factory() : std::make_unique<Instance>();
    return *slot;
}

// A null v means the name is not declared, and selects the second message.
void log_refusal(const Instance& inst, std::string_view what, std::string_view name, const Value* v) {
    std::string line = "fields of " + inst.object_name();
    if (!what.empty()) line += " (" + std::string(what) + ")";
    line += v ? ": \"" + std::string(name) + "\" refused the value " + shown(*v)
              : ": \"" + std::string(name) + "\" is not a field";
    log_warn(line);
}

} // namespace

const FieldDef* FieldList::find(std::string_view name) const {
    for (const auto& f : defs)
        if (f.name == name) return &f;
    return nullptr;
}

void declare_type_fields(const TypeInfo& type, std::function<void(std::vector<FieldDef>&)> build) {
    TypeRegistry::get().set_field_decl(type, std::move(build));
}

const FieldList& fields_of(const TypeInfo& type) {
    TypeRegistry::get().finalise();
    // Types without a list share this empty one, so callers need no null test.
    static const FieldList none;
    return type.field_list ? *type.field_list : none;
}

const FieldList& fields_of(const Instance& inst) { return fields_of(inst.object_type()); }

Value fields_write(const Instance& inst) {
    Value out = Value::object();
    for (const auto& f : fields_of(inst).defs) out[f.name] = f.get(inst);
    return out;
}

std::optional<std::string> fields_refusal(const TypeInfo& type, const Value& record) {
    if (!record.is_object()) return std::string("(not a record)");
    const FieldList& list = fields_of(type);
    Instance& scratch = scratch_of(type);
    for (auto it = record.begin(); it != record.end(); ++it) {
        const FieldDef* f = list.find(it.key());
        // An unknown name and a refused value both come back as just the key; fields_read looks
        // the name up again to tell them apart. An empty record never gets here and fits.
        if (!f || !f->set(scratch, it.value())) return it.key();
    }
    return std::nullopt;
}

bool fields_read(Instance& inst, const Value& record, std::string_view what) {
    if (!record.is_object()) {
        log_warn("fields of " + inst.object_name() + " (" + std::string(what) + "): not a record");
        return false;
    }
    if (auto bad = fields_refusal(inst.object_type(), record)) {
        const bool known = fields_of(inst).find(*bad) != nullptr;
        log_refusal(inst, what, *bad, known ? &record.at(*bad) : nullptr);
        return false;
    }
    const FieldList& list = fields_of(inst);
    // find cannot return null here, since fields_refusal has just found each key in the same
    // type's list. The setters' results are ignored because the scratch instance took the same
    // values.
    for (auto it = record.begin(); it != record.end(); ++it) list.find(it.key())->set(inst, it.value());
    return true;
}

bool field_set(Instance& inst, std::string_view name, const Value& v, std::string_view what) {
    const FieldDef* f = fields_of(inst).find(name);
    if (!f) {
        log_refusal(inst, what, name, nullptr);
        return false;
    }
    if (!f->set(inst, v)) {
        log_refusal(inst, what, name, &v);
        return false;
    }
    return true;
}

std::optional<Value> field_get(const Instance& inst, std::string_view name) {
    const FieldDef* f = fields_of(inst).find(name);
    if (!f) return std::nullopt;
    return f->get(inst);
}

} // namespace hvx

/*
 * Keeps the tree of object types and works out what each inherits. Types are declared parent
 * first, then given collision handlers and field declarations; finalise turns these into the
 * ancestor, collision and field lists. Each registration clears finalised_, so the derived lists
 * are current only after finalise has run again.
 */
#include "engine/types.h"

#include "engine/fields.h"
#include "engine/instance.h"
#include "engine/log.h"

#include <algorithm>
#include <cstdlib>

namespace hvx {

// Built on the first call, so code that runs during static initialisation can already register
// types.
TypeRegistry& TypeRegistry::get() {
    static TypeRegistry r;
    return r;
}

TypeRegistry::TypeRegistry() {
    auto root = std::make_unique<TypeInfo>();
    root->name = "all";
    root->id = 0;
    root->assign = [](Instance& d, const Instance& s) { d = s; };
    root_ = root.get();
    types_.push_back(std::move(root));
}

TypeInfo& TypeRegistry::declare(std::string name, const TypeInfo& parent) {
    for (auto& t : types_) {
        if (t->name != name) continue;
        // Two classes under one name would share lists and factory: a build fault.
        log_error("object type " + name + " is declared twice");
        std::abort();
    }
    auto t = std::make_unique<TypeInfo>();
    t->name = std::move(name);
    t->parent = &parent;
    // The id is the type's index in types_, which by_id and set_field_decl rely on; entries must
    // not be removed or reordered. Each type has its own allocation, so returned references and
    // parent pointers survive growth of the vector.
    t->id = static_cast<int>(types_.size());
    finalised_ = false;
    types_.push_back(std::move(t));
    return *types_.back();
}

// The type itself must be declared by now, but the other is kept as a name until finalise and may
// be declared later.
void TypeRegistry::add_collision(std::string_view type, std::string other,
                                 std::function<void(Instance&, Instance&)> fn) {
    for (auto& t : types_) {
        if (t->name == type) {
            t->own_collisions.push_back({std::move(other), nullptr, std::move(fn)});
            finalised_ = false;
            return;
        }
    }
    log_error("collision handler for unknown type " + std::string(type));
}

void TypeRegistry::set_field_decl(const TypeInfo& type, std::function<void(std::vector<FieldDef>&)> decl) {
    TypeInfo& t = *types_.at(static_cast<std::size_t>(type.id));
    if (t.field_decl) {
        log_error("the fields of " + t.name + " are declared twice");
        std::abort();
    }
    t.field_decl = std::move(decl);
    finalised_ = false;
}

void TypeRegistry::finalise() {
    if (finalised_) return;
    // Resolved for all types first, because the shadowing test below compares the other types by
    // pointer.
    for (auto& t : types_) {
        for (auto& c : t->own_collisions) {
            c.other = find(c.other_name);
            if (!c.other) {
                log_error("collision of " + t->name + " with unknown type " + c.other_name);
                std::abort();
            }
        }
    }
    for (auto& t : types_) {
        t->ancestors_and_self.clear();
        for (const TypeInfo* p = t.get(); p; p = p->parent) t->ancestors_and_self.push_back(p);
        // Own handlers first, then inherited ones for other types not handled closer.
        t->collisions.clear();
        // Walks from the type up to the root, so the closest handler wins. If a parent handles X
        // and Y and the child handles X, the child gets its own X and the parent's Y. Only the
        // same other type shadows, not a related one.
        for (const TypeInfo* p : t->ancestors_and_self) {
            for (const auto& c : p->own_collisions) {
                bool shadowed = std::any_of(t->collisions.begin(), t->collisions.end(),
                                            [&](const CollisionDef* d) { return d->other == c.other; });
                if (!shadowed) t->collisions.push_back(&c);
            }
        }
    }
    // A parent is declared before its children, so its list is ready first.
    for (auto& t : types_) {
        // A kind that declares no fields of its own shares its parent's list
        // (a copy would copy every accessor, at every start).
        if (!t->field_decl && t->parent && t->parent->field_list) {
            t->field_list = t->parent->field_list;
            continue;
        }
        auto list = std::make_shared<FieldList>();
        // Starts from a copy of the parent's fields, so that changes here leave the parent's list
        // alone. With parent fields a, b and own fields b, c, the result is a, the child's b, then
        // c.
        if (t->parent && t->parent->field_list) list->defs = t->parent->field_list->defs;
        if (t->field_decl) {
            std::vector<FieldDef> own;
            t->field_decl(own);
            for (auto& f : own) {
                auto same = std::find_if(list->defs.begin(), list->defs.end(),
                                         [&](const FieldDef& d) { return d.name == f.name; });
                if (same != list->defs.end())
                    *same = std::move(f); // a child narrowing an inherited field keeps its place
                else
                    list->defs.push_back(std::move(f));
            }
        }
        t->field_list = std::move(list);
    }
    finalised_ = true;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::by_id(int id) const {
    if (id < 0 || id >= static_cast<int>(types_.size())) return nullptr;
    return types_[id].get();
}

// A type counts as its own ancestor, and a name not found on the way up gives false.
bool type_is(const TypeInfo& t, std::string_view ancestor_name) {
    for (const TypeInfo* p = &t; p; p = p->parent)
        if (p->name == ancestor_name) return true;
    return false;
}

} // namespace hvx

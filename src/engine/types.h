#pragma once
// Object types: each is a C++ class whose base is its parent type. Every
// class declares itself with HVX_OBJECT inside its body (or is a whole
// HVX_KIND) and HVX_REGISTER in its source file; the registry then knows it by
// name, with its parent and a factory, for the console, snapshots and co-op
// messages.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hvx {

class Instance;
struct FieldDef;
struct FieldList;

struct CollisionDef {
    std::string other_name;
    const struct TypeInfo* other = nullptr; // resolved when the registry is finalised
    std::function<void(Instance& self, Instance& other)> handler;
};

// Handlers the world may skip (or, for draw, do itself) for types that
// leave them as they are.
namespace handler_bit {
constexpr unsigned begin_step = 1u << 0, step = 1u << 1, end_step = 1u << 2, alarm = 1u << 3,
                   draw_gui_begin = 1u << 4, draw_gui = 1u << 5, draw_gui_end = 1u << 6,
                   animation_end = 1u << 7, room_start = 1u << 8, room_end = 1u << 9, draw = 1u << 10,
                   pointer_over = 1u << 11, async = 1u << 12;
}

struct TypeInfo {
    std::string name;
    const TypeInfo* parent = nullptr;
    int id = -1;
    std::function<std::unique_ptr<Instance>()> factory;
    // Copies the fields this type declares (and its bases') from src to dst;
    // both must be of this type or a descendant. Used by type changes.
    std::function<void(Instance& dst, const Instance& src)> assign;
    std::vector<CollisionDef> own_collisions;
    // Own handlers merged with the inherited ones; a child's handler for an
    // other type replaces its parent's for that same other type.
    std::vector<const CollisionDef*> collisions;
    std::vector<const TypeInfo*> ancestors_and_self; // self first
    // The handler_bit handlers this type or an ancestor overrides; all when unknown.
    unsigned handlers = ~0u;
    // Its own fields' declaration (engine/fields.h), and its whole list
    // (the parent's, then its own), built when the registry is finalised.
    std::function<void(std::vector<FieldDef>&)> field_decl;
    std::shared_ptr<const FieldList> field_list;

    bool is_a(const TypeInfo& t) const {
        for (const TypeInfo* p = this; p; p = p->parent)
            if (p == &t) return true;
        return false;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& get();

    TypeInfo& declare(std::string name, const TypeInfo& parent);
    void add_collision(std::string_view type, std::string other, std::function<void(Instance&, Instance&)> fn);
    void set_field_decl(const TypeInfo& type, std::function<void(std::vector<FieldDef>&)> decl);
    // Resolves collision targets, the ancestor lists and the field lists; idempotent. Reports
    // (and aborts on) a collision with an unknown type, since that is a build
    // fault.
    void finalise();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* by_id(int id) const;
    int count() const { return static_cast<int>(types_.size()); }
    const TypeInfo& root() const { return *root_; }

private:
    TypeRegistry();
    std::vector<std::unique_ptr<TypeInfo>> types_;
    TypeInfo* root_ = nullptr;
    bool finalised_ = false;
};

// Is-a test by type name, for code that only has a name.
bool type_is(const TypeInfo& t, std::string_view ancestor_name);

} // namespace hvx

// In the class body, first: HVX_OBJECT(Bandit, enemy). Parent is the class's
// nearest registered base; registration takes it from here. The class body
// stays public after it.
#define HVX_OBJECT(Name, Parent)                                                                                       \
public:                                                                                                                \
    using Super = Parent;                                                                                              \
    static const ::hvx::TypeInfo& static_type();                                                                       \
    const ::hvx::TypeInfo& object_type() const override { return static_type(); }                                    \
                                                                                                                       \
protected:                                                                                                             \
    /* Overrides a final one when a registered class lies between Name and Parent. */                                 \
    using Super::hvx_parent_is;                                                                                        \
    virtual void hvx_parent_is(Super*) final {}                                                                        \
                                                                                                                       \
public:

#define HVX_CAT_(a, b) a##b
#define HVX_CAT(a, b) HVX_CAT_(a, b)

// In the source file: HVX_REGISTER(Bandit). The parent comes from the class's
// HVX_OBJECT and is registered first.
#define HVX_REGISTER(Name)                                                                                             \
    static_assert(std::is_base_of_v<Name::Super, Name> && !std::is_same_v<Name::Super, Name>,                        \
                  #Name " must derive from the parent its HVX_OBJECT names");                                       \
    const ::hvx::TypeInfo& Name::static_type() {                                                                       \
        static ::hvx::TypeInfo& info = [] () -> ::hvx::TypeInfo& {                                                     \
            auto& t = ::hvx::TypeRegistry::get().declare(#Name, Name::Super::static_type());                          \
            t.factory = [] { return std::unique_ptr<::hvx::Instance>(std::make_unique<Name>()); };                   \
            t.assign = [](::hvx::Instance& d, const ::hvx::Instance& s) {                                             \
                static_cast<Name&>(d) = static_cast<const Name&>(s);                                                  \
            };                                                                                                         \
            t.handlers = ::hvx::handler_mask<Name>();                                                                  \
            return t;                                                                                                  \
        }();                                                                                                           \
        return info;                                                                                                   \
    }                                                                                                                  \
    [[maybe_unused]] static const ::hvx::TypeInfo& HVX_CAT(hvx_registered_, Name) = Name::static_type();

// A kind that is so far only a name under its parent, with no handlers or
// fields of its own: HVX_KIND(Bandit, enemy) in a header declares the class,
// and HVX_REGISTER(Bandit) in a source registers it. A kind that gains
// behaviour becomes an ordinary class in its own files.
#define HVX_KIND(Name, Parent)                                                                                         \
    class Name : public Parent {                                                                                       \
        HVX_OBJECT(Name, Parent)                                                                                       \
    };

// In the source file, after HVX_REGISTER: HVX_COLLISION(Bullet, enemy, on_enemy)
// calls Bullet::on_enemy(enemy& other) for every touching enemy or child.
#define HVX_COLLISION(Name, Other, Method)                                                                             \
    [[maybe_unused]] static const bool HVX_CAT(hvx_collision_##Name##_, Other) = [] {                                 \
        ::hvx::TypeRegistry::get().add_collision(Name::static_type().name, #Other,                                    \
                                                 [](::hvx::Instance& s, ::hvx::Instance& o) {                          \
                                                     static_cast<Name&>(s).Method(static_cast<Other&>(o));            \
                                                 });                                                                   \
        return true;                                                                                                   \
    }();

/*
 * Keeps the instances of a game world and drives them through rooms and frames. Creation enters an
 * object in the owning list, the id map, the per-type and per-phase lists and the collision
 * structures. Destruction marks it dead and leaves the memory to free_dead(), which step_frame()
 * calls last, so loops and handlers still holding a pointer can read it until then. A type change
 * swaps in a new object and links the old one to it, which is why loops look each entry up again
 * through current(). The phases run in a fixed order, and a room change ends the frame early.
 */
#include "engine/world.h"

#include "engine/gmath.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace hvx {

// The per-type lists are indexed by type id, so they need their slots before the first query or
// creation.
World::World(const SpriteTable* sprite_table) : sprites(sprite_table) { ensure_type_slots(); }

World::~World() {
    // Instances go without handlers: the world is being torn down.
    owned_.clear();
    graveyard_.clear();
}

// Makes one list and one active count for each registered type. It only grows them, and
// create_instance() and change_type() call it again, so a type declared after the world was built
// gets its slot before an instance is filed under it.
void World::ensure_type_slots() {
    auto& reg = TypeRegistry::get();
    reg.finalise();
    const auto n = static_cast<std::size_t>(reg.count());
    if (by_type_.size() < n) {
        by_type_.resize(n);
        active_count_.resize(n);
    }
}

// Copies a list so that a loop can run handlers that create, destroy or re-file instances without
// upsetting its iteration. The copy is not kept up to date: entries may be dead, deactivated or
// replaced by the time the loop reaches them, so each user has to check.
World::Snapshot::Snapshot(const World& w, const TypeInfo& t) : w_(w) {
    // The buffers form a stack, one per nested snapshot, and are reused to save allocations. They
    // sit behind unique_ptr so that a nested snapshot growing the pool does not move the vector an
    // outer one is reading.
    if (w.snap_depth_ == w.snap_pool_.size()) w.snap_pool_.push_back(std::make_unique<std::vector<Instance*>>());
    items_ = w.snap_pool_[w.snap_depth_++].get();
    // A type without a slot, such as one whose id is still -1, gives an empty snapshot.
    if (t.id >= 0 && t.id < static_cast<int>(w.by_type_.size())) {
        const auto& src = w.by_type_[t.id];
        items_->assign(src.begin(), src.end());
    } else {
        items_->clear();
    }
}

World::Snapshot::Snapshot(const World& w, const std::vector<Instance*>& list) : w_(w) {
    if (w.snap_depth_ == w.snap_pool_.size()) w.snap_pool_.push_back(std::make_unique<std::vector<Instance*>>());
    items_ = w.snap_pool_[w.snap_depth_++].get();
    items_->assign(list.begin(), list.end());
}

// Only the depth goes down; the buffer keeps its capacity for the next user. This works because
// snapshots are scoped objects and so end in the reverse of the order they began.
World::Snapshot::~Snapshot() { --w_.snap_depth_; }

// ---------------------------------------------------------------- lists

namespace {
// Lists in creation order: appending is right unless a type change re-files an old instance.
void insert_ordered(std::vector<Instance*>& list, Instance* inst, std::uint64_t order,
                    std::uint64_t (*order_of)(const Instance*)) {
    if (list.empty() || order_of(list.back()) < order) {
        list.push_back(inst);
        return;
    }
    // A type change keeps the instance's order, so it may belong in the middle: order 5 going into
    // 2, 4, 9 lands before the 9.
    auto it = std::lower_bound(list.begin(), list.end(), order,
                               [&](const Instance* a, std::uint64_t o) { return order_of(a) < o; });
    list.insert(it, inst);
}
void remove_ordered(std::vector<Instance*>& list, Instance* inst, std::uint64_t order,
                    std::uint64_t (*order_of)(const Instance*)) {
    // The binary search needs the list in ascending order, which insert_ordered() maintains. An
    // instance that is not in the list leaves it unchanged.
    auto it = std::lower_bound(list.begin(), list.end(), order,
                               [&](const Instance* a, std::uint64_t o) { return order_of(a) < o; });
    // A replaced object waiting to be freed shares its order with its new form.
    while (it != list.end() && *it != inst && order_of(*it) == order) ++it;
    if (it != list.end() && *it == inst) list.erase(it);
}
} // namespace

// Decides from the handler mask, or for collisions from the type's merged list, whether an
// instance belongs in a phase list. Insertion and removal both ask this, so handlers_ has to be
// set before filing and stay the same while filed, or a stale pointer would be left behind.
bool World::in_phase_list(const Instance& inst, int list) const {
    switch (list) {
    case kBeginList: return inst.handlers_ & handler_bit::begin_step;
    case kStepList: return inst.handlers_ & handler_bit::step;
    case kEndList: return inst.handlers_ & handler_bit::end_step;
    case kCollideList: return !inst.object_type().collisions.empty();
    case kAlarmList: return inst.handlers_ & handler_bit::alarm;
    case kDrawList:
        return inst.handlers_ & (handler_bit::draw | handler_bit::draw_gui_begin | handler_bit::draw_gui |
                                 handler_bit::draw_gui_end);
    case kPointerList: return inst.handlers_ & handler_bit::pointer_over;
    }
    return false;
}

// Files the instance under its own type and each ancestor, so a parent type's list also holds the
// instances of its children. Deactivated ones are listed too but not counted. The order, handler
// mask and active flag must be set beforehand.
void World::insert_lists(Instance* inst) {
    draw_dirty_ = true;
    auto order_of = [](const Instance* i) { return i->order_; };
    for (const TypeInfo* t : inst->object_type().ancestors_and_self) {
        insert_ordered(by_type_[t->id], inst, inst->order_, order_of);
        if (inst->active_) ++active_count_[t->id];
    }
    for (int l = 0; l < kPhaseLists; ++l)
        if (in_phase_list(*inst, l)) insert_ordered(phase_lists_[l], inst, inst->order_, order_of);
}

// Undoes insert_lists(), and so must run while the type, order and active flag are still those the
// instance was filed with; otherwise the counts drift.
void World::remove_lists(Instance* inst) {
    draw_dirty_ = true;
    auto order_of = [](const Instance* i) { return i->order_; };
    for (const TypeInfo* t : inst->object_type().ancestors_and_self) {
        remove_ordered(by_type_[t->id], inst, inst->order_, order_of);
        if (inst->active_) --active_count_[t->id];
    }
    for (int l = 0; l < kPhaseLists; ++l)
        if (in_phase_list(*inst, l)) remove_ordered(phase_lists_[l], inst, inst->order_, order_of);
}

// Remembers living solid instances that are not in the grid. The in_solid_list_ flag keeps an
// instance from being listed twice, and free_dead() clears it when the entry is dropped.
void World::note_solid(Instance& inst) {
    if (inst.solid && inst.alive_ && !inst.in_grid_ && !inst.in_solid_list_) {
        inst.in_solid_list_ = true;
        solid_others_.push_back(&inst);
    }
}

// Builds an instance, files it everywhere and only then runs its creation handler, which may
// therefore query, change or destroy it. Returns null for a type without a factory. The returned
// object may already be dead if the handler destroyed it, but its memory stays until free_dead().
Instance* World::create_instance(const TypeInfo& type, double x, double y) {
    if (!type.factory) {
        log_error("cannot create instances of " + type.name);
        return nullptr;
    }
    ensure_type_slots();
    std::unique_ptr<Instance> obj = type.factory();
    Instance* inst = obj.get();
    inst->world_ = this;
    inst->handlers_ = type.handlers;
    // Ids are handed to game code as doubles and turned back into whole numbers as map keys. The
    // order comes from a counter of its own and fixes the instance's place in each list.
    inst->id = static_cast<double>(next_id_++);
    inst->order_ = next_order_++;
    inst->x = inst->xstart = inst->xprevious = x;
    inst->y = inst->ystart = inst->yprevious = y;
    owned_.push_back(std::move(obj));
    ids_[static_cast<long long>(inst->id)] = inst;
    insert_lists(inst);
    // Queries see it from its own creation handler on.
    file_instance(*inst);
    inst->create();
    // The creation handler may have changed the type, even more than once, so the links are
    // followed to the last form.
    Instance* now = inst;
    while (!now->alive_ && now->replaced_by_) now = now->replaced_by_;
    if (now->alive_ && now->active_) touched(*now);
    // A creation handler that changed the type hands back the new form when it still fits.
    return now != inst && now->object_type().is_a(type) ? now : inst;
}

Instance* World::create_by_name(std::string_view type_name, double x, double y) {
    const TypeInfo* t = TypeRegistry::get().find(type_name);
    if (!t) {
        log_error("no object type named " + std::string(type_name));
        return nullptr;
    }
    return create_instance(*t, x, y);
}

// Makes a second instance from the fields of a living one in this world, else returns null. The
// creation handler runs only on request.
Instance* World::copy_instance(const Instance& src, bool run_create) {
    const TypeInfo& type = src.object_type();
    if (!src.alive_ || src.world_ != this || !type.factory) return nullptr;
    std::unique_ptr<Instance> obj = type.factory();
    Instance* inst = obj.get();
    // The assignment comes first, so that the world, handler mask, id and order set below replace
    // whatever it brought over from the source.
    type.assign(*inst, src);
    inst->world_ = this;
    inst->handlers_ = type.handlers;
    inst->id = static_cast<double>(next_id_++);
    inst->order_ = next_order_++;
    owned_.push_back(std::move(obj));
    ids_[static_cast<long long>(inst->id)] = inst;
    insert_lists(inst);
    file_instance(*inst);
    if (run_create) inst->create();
    Instance* now = inst;
    while (!now->alive_ && now->replaced_by_) now = now->replaced_by_;
    if (now->alive_ && now->active_) touched(*now);
    return inst;
}

// Finds active instances only; find_any() also returns deactivated ones. Neither finds an instance
// whose destruction has finished, since its id has left the map by then.
Instance* World::find(InstId id) const {
    Instance* i = find_any(id);
    return i && i->active_ ? i : nullptr;
}

Instance* World::find_any(InstId id) const {
    // NaN and infinity have no whole-number form to look up. A fraction is cut off, so 12.7 finds
    // instance 12.
    if (!std::isfinite(id)) return nullptr;
    auto it = ids_.find(static_cast<long long>(id));
    return it == ids_.end() ? nullptr : it->second;
}

// Reads a running count instead of walking the list. Instances of child types are included,
// deactivated ones are not.
int World::count(const TypeInfo& t) const {
    return t.id >= 0 && t.id < static_cast<int>(active_count_.size()) ? active_count_[t.id] : 0;
}

// Counts from 0 in creation order and skips dead and deactivated entries: with A, a deactivated B
// and C, n = 1 gives C. The walk is linear, so calling this for each n in turn costs quadratic
// time.
Instance* World::nth(const TypeInfo& t, int n) const {
    if (n < 0 || t.id < 0 || t.id >= static_cast<int>(by_type_.size())) return nullptr;
    for (Instance* i : by_type_[t.id]) {
        if (!i->alive_ || !i->active_) continue;
        if (n-- == 0) return i;
    }
    return nullptr;
}

// Returns a copy the caller may keep, with dead and deactivated entries still in it.
std::vector<Instance*> World::snapshot(const TypeInfo& t) const {
    if (t.id < 0 || t.id >= static_cast<int>(by_type_.size())) return {};
    return by_type_[t.id];
}

Instance* World::nearest(double x, double y, const TypeInfo& t) const { return by_distance(x, y, t, false); }
Instance* World::furthest(double x, double y, const TypeInfo& t) const { return by_distance(x, y, t, true); }

// Measures to each instance's x and y, not to its outline. The comparisons are strict, so on a tie
// the instance created first wins.
Instance* World::by_distance(double x, double y, const TypeInfo& t, bool furthest) const {
    if (t.id < 0 || t.id >= static_cast<int>(by_type_.size())) return nullptr;
    Instance* best = nullptr;
    double bd = 0;
    for (Instance* i : by_type_[t.id]) {
        if (!i->alive_ || !i->active_) continue;
        const double d = point_distance(x, y, i->x, i->y);
        if (!best || (furthest ? d > bd : d < bd)) best = i, bd = d;
    }
    return best;
}

// The pick from count() is a valid index for nth() because both leave out dead and deactivated
// instances. With none, no random number is drawn, so the random sequence does not advance.
Instance* World::random_of(const TypeInfo& t) {
    int n = count(t);
    if (n == 0) return nullptr;
    return nth(t, static_cast<int>(rand.pick_index(static_cast<std::size_t>(n))));
}

// ---------------------------------------------------------------- destruction

void World::destroy(Instance& target, bool run_destroy) {
    // The caller may hold a form that a type change has since replaced; the links lead to the
    // living one.
    Instance* p = &target;
    while (!p->alive_ && p->replaced_by_) p = p->replaced_by_;
    Instance& inst = *p;
    // A destroy or cleanup handler that destroys its own instance again returns here instead of
    // recursing.
    if (!inst.alive_ || inst.destroying_ || inst.world_ != this) return;
    inst.destroying_ = true;
    // It still counts during its own destroy handler.
    if (run_destroy) inst.destroy();
    // Cleanup runs even when the destroy handler is skipped.
    inst.cleanup();
    finish_destroy(inst);
}

// Takes the instance out of the collision structures, the counts and the id map, but leaves its
// pointer in the type and phase lists. Erasing it there would upset loops that walk them, so
// readers test alive_ until free_dead() compacts the lists.
void World::finish_destroy(Instance& inst) {
    if (!inst.alive_) return;
    unfile_instance(inst);
    // A deactivated instance already left the counts in deactivate().
    if (inst.active_)
        for (const TypeInfo* t : inst.object_type().ancestors_and_self) --active_count_[t->id];
    inst.alive_ = false;
    draw_dirty_ = true;
    ids_.erase(static_cast<long long>(inst.id));
    dead_.push_back(&inst);
}

void World::destroy_all(const TypeInfo& t, bool run_destroy) {
    with(t, [&](Instance& i) { destroy(i, run_destroy); });
}

// Releases the dead and replaced objects. No handler or loop may still be using instance pointers
// when this runs, so step_frame() calls it after its last phase.
void World::free_dead() {
    // The solid list may point at dead or replaced objects: clear them out first.
    std::erase_if(solid_others_, [](Instance* i) {
        // Instances that are no longer solid or that went into the grid are dropped as well.
        // Clearing the flag lets note_solid() list them again later.
        const bool keep = i->alive_ && i->solid && !i->in_grid_;
        if (!keep) i->in_solid_list_ = false;
        return !keep;
    });
    if (!dead_.empty()) {
        // Only the lists of the dead ones' types need compacting.
        touched_.assign(by_type_.size(), 0);
        // A dead instance stands in the lists of its type and of all its ancestors, so each of
        // those is marked. Lists without a mark are not scanned.
        for (Instance* i : dead_)
            for (const TypeInfo* t : i->object_type().ancestors_and_self) touched_[t->id] = 1;
        for (std::size_t t = 0; t < by_type_.size(); ++t)
            if (touched_[t]) std::erase_if(by_type_[t], [](const Instance* i) { return !i->alive_; });
        for (int l = 0; l < kPhaseLists; ++l) {
            const bool any = std::any_of(dead_.begin(), dead_.end(), [&](Instance* i) { return in_phase_list(*i, l); });
            if (any) std::erase_if(phase_lists_[l], [](const Instance* i) { return !i->alive_; });
        }
        // The partition is stable so that the survivors stay in creation order, which the binary
        // search in change_type() relies on.
        auto mid = std::stable_partition(owned_.begin(), owned_.end(), [](const auto& p) { return p->alive_; });
        owned_.erase(mid, owned_.end());
        dead_.clear();
    }
    // Replaced objects are kept here and not in dead_, so this runs even when nothing died.
    graveyard_.clear();
}

// ---------------------------------------------------------------- type change

Instance* World::change_type(Instance& target, const TypeInfo& to, ChangeMode mode) {
    // Converts an instance by building an object of the new type and putting it in the old one's
    // place, with the same order and active flag. Callers should go on with the returned pointer.
    // A dead or dying instance, or a target type without a factory, comes back unconverted.
    Instance* p = &target;
    while (!p->alive_ && p->replaced_by_) p = p->replaced_by_;
    Instance& inst = *p;
    if (!inst.alive_ || inst.destroying_ || !to.factory) return &inst;
    ensure_type_slots();
    if (mode == ChangeMode::DestroyAndCreate) {
        inst.destroy();
        // The handler may have destroyed the instance or already changed its type, which leaves
        // nothing to convert.
        if (!inst.alive_) return &inst;
    }
    std::unique_ptr<Instance> fresh = to.factory();
    Instance* nu = fresh.get();
    // Read before the assignment below, which overwrites them with the old instance's sprite and
    // mask.
    const double new_sprite = nu->sprite_index, new_mask = nu->mask_index;

    // Nearest common ancestor: its fields are the ones both types share.
    const TypeInfo* common = &TypeRegistry::get().root();
    // The list starts with the type itself and goes up, so the first match is the nearest. For two
    // siblings under one parent that is the parent; for a change to a child type it is the current
    // type. Fields below the match keep the values the factory gave them.
    for (const TypeInfo* a : inst.object_type().ancestors_and_self) {
        if (to.is_a(*a)) {
            common = a;
            break;
        }
    }
    common->assign(*nu, inst);
    // The new type's own sprite and mask, where it has them.
    if (new_sprite >= 0) nu->sprite_index = new_sprite;
    if (new_mask >= 0) nu->mask_index = new_mask;

    // The old object leaves every structure before the new one enters. Both carry the same order,
    // and remove_lists() needs the old active flag to lower the right counts.
    unfile_instance(inst);
    remove_lists(&inst);
    nu->world_ = this;
    nu->handlers_ = to.handlers;
    // With its old order the new form keeps its place among the others in updates, queries and
    // drawing.
    nu->order_ = inst.order_;
    nu->active_ = inst.active_;
    nu->alive_ = true;
    inst.alive_ = false;
    // Snapshots and callers that still hold the old object reach the new one through this link.
    inst.replaced_by_ = nu;

    auto it = std::lower_bound(owned_.begin(), owned_.end(), inst.order_,
                               [](const std::unique_ptr<Instance>& a, std::uint64_t o) { return a->order_ < o; });
    // Dead entries keep their order, so the search lands on or just before the old object.
    while (it != owned_.end() && it->get() != &inst) ++it;
    if (it != owned_.end()) {
        // The old object cannot be freed yet, as one of its own handlers may be running and have
        // asked for this change. The new one takes over its slot, which keeps owned_ in order.
        graveyard_.push_back(std::move(*it));
        *it = std::move(fresh);
    } else {
        owned_.push_back(std::move(fresh));
    }
    // From here on a lookup by id finds the new form.
    ids_[static_cast<long long>(nu->id)] = nu;
    insert_lists(nu);
    file_instance(*nu);
    note_solid(*nu);

    // The creation handler may change or destroy the instance in turn, so the returned object can
    // already be replaced or dead.
    if (mode != ChangeMode::NoHandlers) nu->create();
    return nu;
}

// ---------------------------------------------------------------- activation

void World::deactivate(Instance& target) {
    // A deactivated instance stays alive, in its lists and in the id map, so that activate() can
    // bring it back. It leaves only the collision structures and the active counts.
    Instance* p = &target;
    while (!p->alive_ && p->replaced_by_) p = p->replaced_by_;
    Instance& inst = *p;
    if (!inst.alive_ || !inst.active_) return;
    unfile_instance(inst);
    for (const TypeInfo* t : inst.object_type().ancestors_and_self) --active_count_[t->id];
    inst.active_ = false;
    draw_dirty_ = true;
}

void World::activate(Instance& target) {
    Instance* p = &target;
    while (!p->alive_ && p->replaced_by_) p = p->replaced_by_;
    Instance& inst = *p;
    if (!inst.alive_ || inst.active_) return;
    inst.active_ = true;
    draw_dirty_ = true;
    for (const TypeInfo* t : inst.object_type().ancestors_and_self) ++active_count_[t->id];
    file_instance(inst);
    // This comes after filing because note_solid() looks at whether the instance went into the
    // grid.
    note_solid(inst);
}

void World::deactivate_type(const TypeInfo& t) {
    Snapshot snap(*this, t);
    for (Instance* i : snap) deactivate(*i);
}

void World::activate_type(const TypeInfo& t) {
    // The type lists keep deactivated instances, which is how they can be found again here.
    Snapshot snap(*this, t);
    for (Instance* i : snap) activate(*i);
}

void World::deactivate_all_except(const std::vector<InstId>& keep) { deactivate_all_except_types({}, keep); }

void World::deactivate_all_except_types(const std::vector<const TypeInfo*>& keep_types,
                                        const std::vector<InstId>& keep_ids) {
    Snapshot snap(*this, all());
    for (Instance* i : snap) {
        if (!i->alive_ || !i->active_) continue;
        // Children of a kept type are kept as well, and null entries in the list are ignored.
        const bool keep_type = std::any_of(keep_types.begin(), keep_types.end(),
                                           [&](const TypeInfo* t) { return t && i->object_type().is_a(*t); });
        if (keep_type || std::find(keep_ids.begin(), keep_ids.end(), i->id) != keep_ids.end()) continue;
        deactivate(*i);
    }
}

void World::activate_all() { activate_type(all()); }

// ---------------------------------------------------------------- rooms

int World::add_room(Room room) {
    rooms_.push_back(std::move(room));
    // The index returned here is the number that room_goto() and start() take.
    return static_cast<int>(rooms_.size()) - 1;
}

int World::room_index(std::string_view name) const {
    // If two rooms share a name, the one added first is found.
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return static_cast<int>(i);
    return -1;
}

const Room* World::room_info() const {
    return room_ >= 0 && room_ < static_cast<int>(rooms_.size()) ? &rooms_[room_] : nullptr;
}

void World::room_goto(int r) {
    if (r < 0 || r >= static_cast<int>(rooms_.size())) {
        log_error("room_goto: no room " + std::to_string(r));
        return;
    }
    // Only noted here and carried out when the current phase ends, so the handlers of that phase
    // still finish in the old room. Of several requests the last one counts.
    pending_room_ = r;
}

// Before any room has been entered, this asks for room 0.
void World::room_restart() { pending_room_ = room_ < 0 ? 0 : room_; }

void World::game_restart() { pending_game_restart_ = true; }

void World::start(int first_room) {
    pending_room_ = first_room;
    // The first room is entered at once, without waiting for a phase to end.
    do_room_change();
}

// True means the room has changed and the caller must leave the rest of the frame.
bool World::end_phase() {
    if (!room_change_pending()) return false;
    do_room_change();
    return true;
}

void World::do_room_change() {
    // A room start may ask for another change; follow a few, then leave the
    // rest for the next frame, so that two rooms sending to each other
    // cannot hang the program.
    for (int guard = 0; guard < 16 && room_change_pending(); ++guard) {
        if (pending_game_restart_) {
            pending_game_restart_ = false;
            // A restart overrides a room requested in the same phase; the game begins again in
            // room 0.
            pending_room_ = -1;
            Snapshot snap(*this, all());
            for (Instance* i : snap) {
                if (!i->alive_) continue;
                // Set before cleanup so that a destroy() from within it does nothing. Persistent
                // instances go too, and neither destroy nor room end handlers run.
                i->destroying_ = true;
                i->cleanup();
                finish_destroy(*i);
            }
            // Made anew only after the old instances are gone, since their cleanup may still use
            // the old globals.
            if (make_globals) globals = make_globals();
            drags_ = {};
            // With no current room, the leaving steps below are skipped.
            room_ = -1;
            pending_room_ = 0;
        }
        int target = pending_room_;
        // Cleared before any handler runs, so that a new request made during the change survives
        // for the next pass. If the start of room 0 asks for room 1, the first pass enters 0 and
        // the second enters 1.
        pending_room_ = -1;
        if (room_ >= 0) {
            {
                // All room end handlers run before the first instance is removed, so each can
                // still reach the others. The inner scope hands the snapshot buffer back.
                Snapshot snap(*this, all());
                for (Instance* p : snap)
                    if (Instance* i = current(p); i && (i->handlers_ & handler_bit::room_end)) i->roomEnd();
            }
            Snapshot snap(*this, all());
            for (Instance* i : snap) {
                // This second snapshot also catches what the room end handlers created.
                // Deactivated instances are removed like the rest; only persistent ones carry
                // over.
                if (!i->alive_ || i->persistent) continue;
                i->destroying_ = true;
                i->cleanup();
                finish_destroy(*i);
            }
        }
        // Set before populating, so that creation handlers already see the new room.
        room_ = target;
        if (room_ >= 0 && room_ < static_cast<int>(rooms_.size()) && rooms_[room_].populate) rooms_[room_].populate(*this);
        // Taken after populating, so room start handlers run with the whole room in place, on
        // persistent instances as well.
        Snapshot snap(*this, all());
        for (Instance* p : snap)
            if (Instance* i = current(p); i && (i->handlers_ & handler_bit::room_start)) i->roomStart();
    }
}

// ---------------------------------------------------------------- the frame

void World::run_phase(void (Instance::*handler)(), int list) {
    // Types that leave the handler as it is are not in the list.
    Snapshot snap(*this, phase_lists_[static_cast<std::size_t>(list)]);
    // Instances created by a handler in this phase are not in the snapshot and first take part in
    // a later one.
    for (Instance* p : snap) {
        Instance* i = current(p);
        // One changed in place runs in its new form, if that form has the handler.
        if (!i || !in_phase_list(*i, list)) continue;
        (i->*handler)();
        // The handler may have replaced or removed the instance, so it is looked up again before
        // being touched.
        if ((i = current(i))) touched(*i);
    }
}

void World::tick_alarms(Instance& target) {
    Instance* i = current(&target);
    if (!i) return;
    // Only alarms running when the tick begins count down: one armed by an
    // earlier alarm's handler in this tick waits for the next frame.
    unsigned running = 0;
    for (int n = 0; n < 12; ++n)
        if (i->alarm_[n] > 0) running |= 1u << n;
    if (!running) return;
    bool ran = false;
    for (int n = 0; n < 12 && running; ++n) {
        if (!(running & (1u << n))) continue;
        // A handler may have changed the type (alarms go along) or removed it.
        if (!(i = current(i))) return;
        // Taken from the current form each time round, as the one before may have been replaced.
        double& a = i->alarm_[n];
        if (!(a > 0)) continue; // cancelled meanwhile
        // An alarm set to 2 goes to 1 in the first tick, then to 0 in the second and fires. One
        // set to 0.5 fires in the first.
        a -= 1;
        if (a <= 0) {
            // -1 first, so that the handler can set it again.
            a = -1;
            // A form without an alarm handler, as after a type change, still has its alarm stopped
            // at -1.
            if (i->handlers_ & handler_bit::alarm) {
                i->alarm(n);
                ran = true;
            }
        }
    }
    if (ran && (i = current(i))) touched(*i);
}

void World::run_alarms() {
    Snapshot snap(*this, phase_lists_[kAlarmList]);
    for (Instance* p : snap) {
        Instance* i = current(p);
        // Instances with alarms_external set are left out here; their alarms move only when
        // tick_alarms() is called for them directly.
        if (i && !i->alarms_external) tick_alarms(*i);
    }
}

void World::run_motion() {
    // No handler runs here, so the list cannot change under the loop.
    for (Instance* i : by_type_[static_cast<std::size_t>(all().id)]) {
        if (!i->alive_ || !i->active_) continue;
        // Kept from before the move, because collide_pair() puts an instance that hit a solid back
        // here.
        i->xprevious = i->x;
        i->yprevious = i->y;
        if (i->friction != 0 && i->speed_ != 0) {
            // Friction brings the speed to exactly 0 and never past it.
            const double s = i->speed_;
            // With friction 2, a speed of 5 goes to 3, 1 and then 0, not -1. A speed of -5 climbs
            // to 0 in the same way.
            const double ns = s > 0 ? std::max(0.0, s - i->friction) : std::min(0.0, s + i->friction);
            if (ns == 0) {
                i->speed_ = 0, i->hspeed_ = 0, i->vspeed_ = 0;
            } else {
                i->speed = ns;
            }
        }
        // Gravity is added after friction, so this frame's pull is not slowed in the same frame.
        if (i->gravity != 0) i->motion_add(i->gravity_direction, i->gravity);
        if (i->hspeed_ != 0 || i->vspeed_ != 0) {
            i->x += i->hspeed_;
            i->y += i->vspeed_;
        }
        // Whatever moved it since its last filing, it is filed right for the collisions.
        if (i->in_dyn_) {
            if (!placed_as(*i, i->filed_)) hash_refresh(*dyn_parts_[static_cast<std::size_t>(i->dyn_part_)], *i);
            // A handler may have made it solid after it was filed.
            if (i->solid && !i->in_solid_list_) note_solid(*i);
        } else if (i->in_grid_ && !placed_as(*i, i->filed_)) {
            hash_refresh(grid_, *i);
        }
    }
}

// Runs one collision handler. Against a solid, self first goes back to its previous position. If
// it moved from x 10 to 14 into a wall, it returns to 10; a handler that turns its horizontal
// speed from 4 to -4 then lets it leave to 6, provided that place is free.
void World::collide_pair(Instance& self, Instance& other, const CollisionDef& def, bool still_met) {
    // An earlier handler may have moved either of them.
    if (!still_met && !overlaps(self, self.x, self.y, other)) return;
    // Read before the handler, which may change it: the step back and the retry must go together.
    const bool solid = other.solid;
    if (solid) {
        self.x = self.xprevious;
        self.y = self.yprevious;
    }
    def.handler(self, other);
    // Handlers push and move both of them.
    if (Instance* o = current(&other)) touched(*o);
    // If the handler changed self's type, this reference is the old object, still readable but no
    // longer alive, and the retry is left out.
    if (solid && self.alive_ && self.active_) {
        // Then the motion the handler left is tried once more, so that a
        // bounce leaves the wall and a slide carries on along it; where that
        // meets a solid the mover stays where the handler put it.
        const double hx = self.x, hy = self.y;
        const double nx = hx + self.hspeed_, ny = hy + self.vspeed_;
        if ((nx != hx || ny != hy) && place_free(self, nx, ny)) {
            self.x = nx;
            self.y = ny;
        }
    }
    if (Instance* s = current(&self)) touched(*s);
}

void World::run_collisions() {
    // One list, reused; handlers run queries of their own on their own lists.
    std::vector<Instance*> others;
    // The buffers are swapped out of the members for the loop and back at the end, which keeps
    // their capacity while the loop owns them outright.
    others.swap(collide_buf_);
    std::vector<double> placed;
    placed.swap(collide_placed_);
    Snapshot snap(*this, phase_lists_[kCollideList]);
    for (Instance* p : snap) {
        Instance* self = current(p);
        if (!self) continue;
        const auto& defs = self->object_type().collisions;
        // An instance noted as clear earlier is not queried again while that note holds.
        if (defs.empty() || collisions_still_clear(*self)) continue;
        // Taken before the queries, so that the note made below does not cover changes that come
        // later.
        const std::uint64_t asked_at = grid_clock_;
        bool met_other = false;
        for (const CollisionDef* def : defs) {
            others.clear();
            collect_place(*self, self->x, self->y, *def->other, others, &met_other);
            // A pair whose placements no handler has changed since the query still meets.
            placed.resize((others.size() + 1) * 7);
            // Each placement takes seven numbers, self first and then the others: others[2] starts
            // at 21.
            placement_of(*self, placed.data());
            for (std::size_t k = 0; k < others.size(); ++k) placement_of(*others[k], &placed[(k + 1) * 7]);
            for (std::size_t k = 0; k < others.size(); ++k) {
                if (!self->alive_ || !self->active_) break;
                Instance* o = others[k];
                Instance* other = current(o);
                // An earlier handler may have changed the other's type. The registered handler
                // casts it to the declared type without checking, so one that no longer fits must
                // be skipped here.
                if (!other || other == self || !other->object_type().is_a(*def->other)) continue;
                // If neither has changed since the query, the overlap test can be spared. A
                // replaced object always gets the full test.
                const bool still_met = other == o && placed_as(*self, placed.data()) && placed_as(*other, &placed[(k + 1) * 7]);
                collide_pair(*self, *other, *def, still_met);
            }
            // A handler that removed or changed self ends its collisions for this frame.
            if (!self->alive_ || !self->active_) break;
        }
        // Nothing met means no handler ran: the grid is as it was asked.
        if (!met_other) note_collisions_clear(*self, asked_at);
        else self->clear_since_ = 0;
    }
    others.clear();
    others.swap(collide_buf_);
    placed.swap(collide_placed_);
}

void World::run_animation() {
    if (!sprites) return; // no frame counts, nothing to wrap
    Snapshot snap(*this, all());
    for (Instance* p : snap) {
        Instance* i = current(p);
        if (!i || i->image_speed == 0) continue;
        const SpriteInfo* s = sprite_at(sprites, i->sprite_index);
        if (!s) continue;
        i->image_index += i->image_speed;
        const double n = s->frames;
        bool ended = false;
        // With 4 frames, 3.5 plus a speed of 1 gives 4.5 and wraps to 0.5.
        if (i->image_index >= n) {
            i->image_index -= n;
            // One subtraction is enough unless the speed passes a whole cycle: 9 with 4 frames
            // leaves 5, and the remainder gives 1.
            if (i->image_index >= n) i->image_index = std::fmod(i->image_index, n);
            ended = true;
        } else if (i->image_index < 0) {
            // Playing backwards wraps the other way: -0.25 with 4 frames becomes 3.75.
            i->image_index += n;
            if (i->image_index < 0) i->image_index = wrap(i->image_index, n);
            ended = true;
        }
        // The handler runs once per frame, however many cycles were passed.
        if (ended && (i->handlers_ & handler_bit::animation_end)) {
            i->animationEnd();
            if ((i = current(i))) touched(*i);
        }
    }
}

// Scales by the view's size over the overlay's: with a view 320 wide at x 50 and an overlay 640
// wide, 100 becomes 50 + 100 * 0.5 = 100. An overlay without a size counts as scale 1.
double World::overlay_to_world_x(double ox) const { return view_x + ox * (gui_w > 0 ? view_w / gui_w : 1); }
double World::overlay_to_world_y(double oy) const { return view_y + oy * (gui_h > 0 ? view_h / gui_h : 1); }

double World::mouse_world_x() const {
    // The first touch stands in for the mouse while held and in its release frame, so the release
    // is placed where the finger was.
    const auto& t = input.touch(0);
    return overlay_to_world_x((t.state.held || t.state.released) ? t.x : input.mouse_x());
}

double World::mouse_world_y() const {
    const auto& t = input.touch(0);
    return overlay_to_world_y((t.state.held || t.state.released) ? t.y : input.mouse_y());
}

// Advances one pointer's press, drag and release by a frame, and returns true only when a release
// ends a tap. Drag events go to instances everywhere, not just those under the pointer; calling
// the tap handlers is left to the caller.
bool World::run_gestures(int device, bool held, bool pressed, bool released, double ox, double oy) {
    DragState& d = drags_[static_cast<std::size_t>(device)];
    auto notify = [&](void (Instance::*h)(const Gesture&)) {
        const Gesture g = d.g; // handlers get a copy: they may start other gestures
        Snapshot snap(*this, all());
        for (Instance* p : snap)
            if (Instance* i = current(p)) (i->*h)(g);
    };
    if (pressed) {
        d.down = true;
        d.active = false;
        d.g = Gesture{ox, oy, ox, oy, 0, 0, device};
        d.press_frame = frame_;
    }
    // A release whose press was not seen, for instance because a game restart reset the drags, is
    // ignored.
    if (!d.down) return false;
    if (held && !pressed) {
        // The difference is the movement since the last frame, so it is taken before the position
        // is overwritten: from 10 to 14 gives 4.
        d.g.dx = ox - d.g.x, d.g.dy = oy - d.g.y;
        d.g.x = ox, d.g.y = oy;
        // The frame that crosses the threshold sends the drag start instead of a dragging event.
        // The threshold is measured from the press point, so slow movement adds up to a drag.
        if (d.active) {
            notify(&Instance::globalDragging);
        } else if (point_distance(d.g.start_x, d.g.start_y, ox, oy) > drag_threshold) {
            d.active = true;
            notify(&Instance::globalDragStart);
        }
    }
    if (!released) return false;
    // A press that became a drag is never a tap, even if it comes back to its start. A press and
    // release in the same frame count as 0 frames apart and can be one.
    const bool tap = !d.active && frame_ - d.press_frame <= tap_max_frames &&
                     point_distance(d.g.start_x, d.g.start_y, ox, oy) <= tap_max_move;
    if (d.active) {
        // The drag end carries the last bit of movement.
        d.g.dx = ox - d.g.x, d.g.dy = oy - d.g.y;
        d.g.x = ox, d.g.y = oy;
        notify(&Instance::globalDragEnd);
    }
    d.down = d.active = false;
    return tap;
}

void World::run_pointer_handlers() {
    const auto& t0 = input.touch(0);
    const bool touch = t0.state.held || t0.state.pressed || t0.state.released;
    const bool pressed = input.mouse_pressed(mb::left) || t0.state.pressed;
    const bool released = input.mouse_released(mb::left) || t0.state.released;
    const bool held = input.mouse_held(mb::left) || t0.state.held;
    const double ox = touch ? t0.x : input.mouse_x(), oy = touch ? t0.y : input.mouse_y();
    const double wx = mouse_world_x(), wy = mouse_world_y();

    // Each instance is tested in the space it lives in, overlay or world.
    auto under = [&](Instance& i) {
        return i.input_in_overlay ? point_in_instance(i, ox, oy) : point_in_instance(i, wx, wy);
    };
    // The test is made as the loop reaches each instance, so one that an earlier handler moved
    // under the pointer still gets the call.
    auto each_under = [&](void (Instance::*h)()) {
        Snapshot snap(*this, all());
        for (Instance* p : snap)
            if (Instance* i = current(p); i && under(*i)) {
                (i->*h)();
                if ((i = current(i))) touched(*i);
            }
    };

    // Enter and leave first, so a press that lands with the pointer's move
    // finds the instance entered. With no instance that has them, no
    // handler can run to give one those handlers meanwhile.
    if (!phase_lists_[kPointerList].empty()) {
        // This walks all instances rather than the pointer list, since a handler may turn one
        // later in the loop into a type that has these handlers.
        Snapshot snap(*this, all());
        for (Instance* p : snap) {
            Instance* i = current(p);
            if (!i || !(i->handlers_ & handler_bit::pointer_over)) continue;
            const bool over = under(*i);
            if (over == i->pointer_over_) continue;
            // Stored before the call, after which this object may have been replaced or removed.
            i->pointer_over_ = over;
            over ? i->pointerEnter() : i->pointerLeave();
            if ((i = current(i))) touched(*i);
        }
    }
    if (pressed) each_under(&Instance::leftPressed);
    const bool tap = run_gestures(0, held, pressed, released, ox, oy);
    // Further touches only make gestures; the button and tap handlers follow device 0.
    for (int d = 1; d < InputState::kTouches; ++d) {
        const auto& t = input.touch(d);
        run_gestures(d, t.state.held, t.state.pressed, t.state.released, t.x, t.y);
    }
    if (released) {
        // Instances under the pointer hear of the release first, then of the tap, and last
        // everyone gets the global release.
        each_under(&Instance::leftReleased);
        if (tap) each_under(&Instance::tap);
        Snapshot snap(*this, all());
        for (Instance* p : snap)
            if (Instance* i = current(p)) i->globalLeftReleased();
    }
}

// One bit covers all four kinds of event, so an instance that overrides just one of them is called
// for the others too.
template <class E> void World::each_async(const E& e, void (Instance::*h)(const E&)) {
    Snapshot snap(*this, all());
    for (Instance* p : snap) {
        Instance* i = current(p);
        if (i && (i->handlers_ & handler_bit::async)) (i->*h)(e);
    }
}

void World::game_end() {
    Snapshot snap(*this, all());
    for (Instance* p : snap)
        if (Instance* i = current(p)) i->gameEnd();
}

void World::dispatch_http(const HttpEvent& e) { each_async(e, &Instance::asyncHttp); }
void World::dispatch_dialog(const DialogEvent& e) { each_async(e, &Instance::asyncDialog); }
void World::dispatch_datagram(const Datagram& e) { each_async(e, &Instance::asyncNetworking); }
void World::dispatch_system(const SystemEvent& e) { each_async(e, &Instance::asyncSystem); }

void World::step_frame() {
    ++frame_;
    // This runs before the first phase, so a room change it asks for is carried out before any
    // step handler.
    if (on_async) on_async();
    // Each phase ends with a look at a requested room change, which skips
    // the rest of the frame, drawing included. Each begins with the moved
    // instances re-filed in the grid, whoever moved them.
    auto phase_over = [&](bool refresh) {
        if (end_phase()) return true;
        if (refresh) refresh_dynamic();
        return false;
    };
    // The phases sit in a lambda so that each early return still reaches free_dead() below.
    auto phases = [&] {
        if (phase_over(true)) return;
        run_phase(&Instance::beginStep, kBeginList);
        if (phase_over(false)) return;
        run_alarms();
        if (phase_over(false)) return;
        run_pointer_handlers();
        if (phase_over(true)) return;
        run_phase(&Instance::step, kStepList);
        // No refresh is needed before motion, which re-files the moved instances itself.
        if (phase_over(false)) return;
        run_motion();
        run_collisions();
        if (phase_over(true)) return;
        run_phase(&Instance::endStep, kEndList);
        if (phase_over(false)) return;
        run_animation();
        if (phase_over(false)) return;
        draw_frame();
        // Carries out a change that a drawing handler asked for, so the next frame starts in the
        // new room.
        end_phase();
    };
    phases();
    free_dead();
}

void World::sort_for_drawing() {
    // Larger depth first, creation order within a depth. Depths are usually
    // few: then instances go into one bucket per depth, in creation order;
    // with many depths the list is sorted.
    constexpr std::size_t kMaxBuckets = 64;
    // NaN counts as 0: it equals nothing, so it would never find its bucket and would break the
    // sort's ordering.
    auto depth_of = [](const Instance* i) { return std::isnan(i->depth) ? 0.0 : i->depth; };
    for (auto& b : draw_buckets_) b.second.clear();
    std::size_t used = 0, last = 0;
    draw_all_.clear();
    {
        Snapshot snap(*this, all());
        for (Instance* p : snap)
            if (Instance* i = current(p)) draw_all_.push_back(i);
    }
    bool sorted_by_buckets = true;
    for (Instance* i : draw_all_) {
        const double d = depth_of(i);
        std::size_t k = last;
        // The bucket used last is tried first, as neighbours in creation order may well share a
        // depth.
        if (k >= used || draw_buckets_[k].first != d) {
            for (k = 0; k < used && draw_buckets_[k].first != d; ++k) {
            }
            if (k == used) {
                if (used == kMaxBuckets) {
                    // At the 65th distinct depth the buckets are given up. draw_all_ still holds
                    // the full list in creation order, ready for the stable sort below.
                    sorted_by_buckets = false;
                    break;
                }
                if (used == draw_buckets_.size()) draw_buckets_.emplace_back();
                draw_buckets_[used].first = d;
                ++used;
            }
        }
        draw_buckets_[k].second.push_back(DrawItem{i, i->handlers_});
        last = k;
    }
    if (sorted_by_buckets) {
        // Each depth has one bucket, so there are no ties to keep in order. With A, B and C at
        // depths 0, 10 and 0, the result is B, A, C.
        std::sort(draw_buckets_.begin(), draw_buckets_.begin() + static_cast<std::ptrdiff_t>(used),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        draw_all_.clear();
        for (std::size_t k = 0; k < used; ++k)
            for (const DrawItem& d : draw_buckets_[k].second) draw_all_.push_back(d.inst);
    } else {
        std::stable_sort(draw_all_.begin(), draw_all_.end(),
                         [&](const Instance* a, const Instance* b) { return depth_of(a) > depth_of(b); });
    }
    draw_depth_.clear();
    // Kept in step with draw_all_, so that draw_frame() can notice a changed depth.
    for (const Instance* i : draw_all_) draw_depth_.push_back(depth_of(i));
    draw_dirty_ = false;
}

void World::draw_frame() {
    // Without a renderer only draw and overlay handlers do anything; with
    // none of those there is nothing to order.
    if (!renderer && phase_lists_[kDrawList].empty()) {
        // The hook still gets its three stages in order, even with nothing to draw.
        if (draw_hook) {
            draw_hook(DrawStage::World);
            draw_hook(DrawStage::Overlay);
            draw_hook(DrawStage::Done);
        }
        return;
    }
    // Most frames keep the last order: nothing came, went or changed depth.
    bool keep = !draw_dirty_;
    // When draw_dirty_ is set this loop does not run, which matters because draw_all_ may then
    // point at freed objects. NaN is read as 0, as in the sort, or it would force a new sort each
    // frame.
    for (std::size_t k = 0; keep && k < draw_all_.size(); ++k) {
        const double d = draw_all_[k]->depth;
        keep = (std::isnan(d) ? 0.0 : d) == draw_depth_[k];
    }
    if (!keep) sort_for_drawing();
    constexpr unsigned gui_bits = handler_bit::draw_gui_begin | handler_bit::draw_gui | handler_bit::draw_gui_end;
    draw_order_.clear();
    gui_order_.clear();
    for (Instance* i : draw_all_) {
        if (!i->visible) continue;
        draw_order_.push_back(i);
        if (i->handlers_ & gui_bits) gui_order_.push_back(i);
    }
    // Drawing handlers may create instances; keep our own list.
    std::vector<Instance*> order, gui;
    // The lists are taken out of the members while handlers run and put back at the end for their
    // capacity.
    order.swap(draw_order_);
    gui.swap(gui_order_);
    auto pass = [&](const std::vector<Instance*>& list, void (Instance::*h)(), unsigned bit) {
        for (Instance* p : list)
            if (Instance* i = current(p); i && i->visible && (i->handlers_ & bit)) (i->*h)();
    };
    if (draw_hook) draw_hook(DrawStage::World);
    // Instances that keep the default draw are drawn here without the call,
    // and not at all without a renderer or a sprite to show.
    for (Instance* p : order) {
        Instance* i = current(p);
        if (!i || !i->visible) continue;
        if (i->handlers_ & handler_bit::draw) i->draw();
        else if (renderer && i->sprite_index >= 0) i->draw_self();
    }
    if (draw_hook) draw_hook(DrawStage::Overlay);
    // These are three full passes, so every begin handler is done before the first overlay handler
    // draws.
    pass(gui, &Instance::drawGuiBegin, handler_bit::draw_gui_begin);
    pass(gui, &Instance::drawGui, handler_bit::draw_gui);
    pass(gui, &Instance::drawGuiEnd, handler_bit::draw_gui_end);
    if (draw_hook) draw_hook(DrawStage::Done);
    order.swap(draw_order_);
    gui.swap(gui_order_);
}

// Like its siblings below, this calls the handler directly, outside the frame's phases. An unknown
// or deactivated id is ignored.
void World::perform_step(InstId id) {
    if (Instance* i = find(id)) i->step();
}
void World::perform_alarm(InstId id, int n) {
    // The alarm's own count is neither read nor changed.
    if (Instance* i = find(id)) i->alarm(n);
}
void World::perform_user(InstId id, int n) {
    if (Instance* i = find(id)) i->user(n);
}
void World::perform_create(InstId id) {
    // Only the handler runs again; position, id and lists stay as they are.
    if (Instance* i = find(id)) i->create();
}
void World::perform_animation_end(InstId id) {
    if (Instance* i = find(id)) i->animationEnd();
}

} // namespace hvx

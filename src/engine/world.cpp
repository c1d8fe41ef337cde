#include "engine/world.h"

#include "engine/gmath.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace hvx {

World::World(const SpriteTable* sprite_table) : sprites(sprite_table) {
    TypeRegistry::get().finalise();
    by_type_.resize(TypeRegistry::get().count());
    active_count_.resize(TypeRegistry::get().count());
}

World::~World() {
    // Instances go without handlers: the world is being torn down.
    owned_.clear();
    graveyard_.clear();
}

// ---------------------------------------------------------------- lists

void World::insert_lists(Instance* inst) {
    for (const TypeInfo* t : inst->type().ancestors_and_self) {
        auto& list = by_type_[t->id];
        // Creation order: appending is right unless a type change re-files an old instance.
        if (list.empty() || list.back()->order_ < inst->order_) {
            list.push_back(inst);
        } else {
            auto it = std::lower_bound(list.begin(), list.end(), inst->order_,
                                       [](const Instance* a, std::uint64_t o) { return a->order_ < o; });
            list.insert(it, inst);
        }
        if (inst->active_) ++active_count_[t->id];
    }
}

void World::remove_lists(Instance* inst) {
    for (const TypeInfo* t : inst->type().ancestors_and_self) {
        auto& list = by_type_[t->id];
        auto it = std::lower_bound(list.begin(), list.end(), inst->order_,
                                   [](const Instance* a, std::uint64_t o) { return a->order_ < o; });
        if (it != list.end() && *it == inst) list.erase(it);
        if (inst->active_) --active_count_[t->id];
    }
}

Instance* World::create_instance(const TypeInfo& type, double x, double y) {
    if (!type.factory) {
        log_error("cannot create instances of " + type.name);
        return nullptr;
    }
    std::unique_ptr<Instance> obj = type.factory();
    Instance* inst = obj.get();
    inst->world_ = this;
    inst->id = static_cast<double>(next_id_++);
    inst->order_ = next_order_++;
    inst->x = inst->xstart = inst->xprevious = x;
    inst->y = inst->ystart = inst->yprevious = y;
    owned_.push_back(std::move(obj));
    ids_[static_cast<long long>(inst->id)] = inst;
    insert_lists(inst);
    inst->create();
    if (inst->alive_ && inst->active_ && in_grid_type(*inst)) grid_insert(*inst);
    else if (inst->alive_ && inst->solid) solid_others_.push_back(inst);
    return inst;
}

Instance* World::create_by_name(std::string_view type_name, double x, double y) {
    const TypeInfo* t = TypeRegistry::get().find(type_name);
    if (!t) {
        log_error("no object type named " + std::string(type_name));
        return nullptr;
    }
    return create_instance(*t, x, y);
}

Instance* World::find(InstId id) const {
    Instance* i = find_any(id);
    return i && i->active_ ? i : nullptr;
}

Instance* World::find_any(InstId id) const {
    if (!std::isfinite(id)) return nullptr;
    auto it = ids_.find(static_cast<long long>(id));
    return it == ids_.end() ? nullptr : it->second;
}

int World::count(const TypeInfo& t) const {
    return t.id >= 0 && t.id < static_cast<int>(active_count_.size()) ? active_count_[t.id] : 0;
}

Instance* World::nth(const TypeInfo& t, int n) const {
    if (n < 0 || t.id < 0 || t.id >= static_cast<int>(by_type_.size())) return nullptr;
    for (Instance* i : by_type_[t.id]) {
        if (!i->alive_ || !i->active_) continue;
        if (n-- == 0) return i;
    }
    return nullptr;
}

std::vector<Instance*> World::snapshot(const TypeInfo& t) const {
    if (t.id < 0 || t.id >= static_cast<int>(by_type_.size())) return {};
    return by_type_[t.id];
}

Instance* World::nearest(double x, double y, const TypeInfo& t) const {
    Instance* best = nullptr;
    double bd = 0;
    for (Instance* i : by_type_[t.id]) {
        if (!i->alive_ || !i->active_) continue;
        double d = point_distance(x, y, i->x, i->y);
        if (!best || d < bd) best = i, bd = d;
    }
    return best;
}

Instance* World::furthest(double x, double y, const TypeInfo& t) const {
    Instance* best = nullptr;
    double bd = 0;
    for (Instance* i : by_type_[t.id]) {
        if (!i->alive_ || !i->active_) continue;
        double d = point_distance(x, y, i->x, i->y);
        if (!best || d > bd) best = i, bd = d;
    }
    return best;
}

Instance* World::random_of(const TypeInfo& t) {
    int n = count(t);
    if (n == 0) return nullptr;
    return nth(t, static_cast<int>(rand.pick_index(static_cast<std::size_t>(n))));
}

// ---------------------------------------------------------------- destruction

void World::destroy(Instance& inst, bool run_destroy) {
    if (!inst.alive_ || inst.destroying_ || inst.world_ != this) return;
    inst.destroying_ = true;
    // It still counts during its own destroy handler.
    if (run_destroy) inst.destroy();
    inst.cleanup();
    finish_destroy(inst);
}

void World::finish_destroy(Instance& inst) {
    if (!inst.alive_) return;
    if (inst.in_grid_) grid_remove(inst);
    if (inst.active_)
        for (const TypeInfo* t : inst.type().ancestors_and_self) --active_count_[t->id];
    inst.alive_ = false;
    ids_.erase(static_cast<long long>(inst.id));
}

void World::destroy_all(const TypeInfo& t, bool run_destroy) {
    with(t, [&](Instance& i) { destroy(i, run_destroy); });
}

void World::free_dead() {
    bool any = false;
    for (auto& p : owned_)
        if (!p->alive_) {
            any = true;
            break;
        }
    if (!any && graveyard_.empty()) return;
    if (any) {
        for (auto& list : by_type_) std::erase_if(list, [](const Instance* i) { return !i->alive_; });
        std::erase_if(grid_members_, [](const Instance* i) { return !i->alive_; });
        auto mid = std::stable_partition(owned_.begin(), owned_.end(), [](const auto& p) { return p->alive_; });
        owned_.erase(mid, owned_.end());
    }
    graveyard_.clear();
}

// ---------------------------------------------------------------- type change

Instance* World::change_type(Instance& inst, const TypeInfo& to, ChangeMode mode) {
    if (!inst.alive_ || !to.factory) return &inst;
    if (mode == ChangeMode::DestroyAndCreate) {
        inst.destroy();
        if (!inst.alive_) return &inst;
    }
    std::unique_ptr<Instance> fresh = to.factory();
    Instance* nu = fresh.get();
    const double new_sprite = nu->sprite_index, new_mask = nu->mask_index;

    // Nearest common ancestor: its fields are the ones both types share.
    const TypeInfo* common = &TypeRegistry::get().root();
    for (const TypeInfo* a : inst.type().ancestors_and_self) {
        if (to.is_a(*a)) {
            common = a;
            break;
        }
    }
    common->assign(*nu, inst);
    if (new_sprite >= 0) nu->sprite_index = new_sprite;
    if (new_mask >= 0) nu->mask_index = new_mask;

    const bool was_in_grid = inst.in_grid_;
    if (was_in_grid) grid_remove(inst);
    remove_lists(&inst);
    nu->world_ = this;
    nu->order_ = inst.order_;
    nu->active_ = inst.active_;
    nu->alive_ = true;
    inst.alive_ = false;
    inst.replaced_by_ = nu;

    auto it = std::lower_bound(owned_.begin(), owned_.end(), inst.order_,
                               [](const std::unique_ptr<Instance>& a, std::uint64_t o) { return a->order_ < o; });
    // Dead entries keep their order, so the search lands on the old object.
    while (it != owned_.end() && it->get() != &inst) ++it;
    if (it != owned_.end()) {
        graveyard_.push_back(std::move(*it));
        *it = std::move(fresh);
    } else {
        owned_.push_back(std::move(fresh));
    }
    ids_[static_cast<long long>(nu->id)] = nu;
    insert_lists(nu);
    if (nu->active_ && in_grid_type(*nu)) grid_insert(*nu);

    if (mode != ChangeMode::NoHandlers) nu->create();
    return nu;
}

// ---------------------------------------------------------------- activation

void World::deactivate(Instance& inst) {
    if (!inst.alive_ || !inst.active_) return;
    if (inst.in_grid_) grid_remove(inst);
    for (const TypeInfo* t : inst.type().ancestors_and_self) --active_count_[t->id];
    inst.active_ = false;
}

void World::activate(Instance& inst) {
    if (!inst.alive_ || inst.active_) return;
    inst.active_ = true;
    for (const TypeInfo* t : inst.type().ancestors_and_self) ++active_count_[t->id];
    if (in_grid_type(inst)) grid_insert(inst);
}

void World::deactivate_type(const TypeInfo& t) {
    for (Instance* i : snapshot(t)) deactivate(*i);
}

void World::activate_type(const TypeInfo& t) {
    for (Instance* i : snapshot(t)) activate(*i);
}

void World::deactivate_all_except(const std::vector<InstId>& keep) {
    for (Instance* i : snapshot(all())) {
        if (std::find(keep.begin(), keep.end(), i->id) == keep.end()) deactivate(*i);
    }
}

void World::activate_all() { activate_type(all()); }

// ---------------------------------------------------------------- rooms

int World::add_room(Room room) {
    rooms_.push_back(std::move(room));
    return static_cast<int>(rooms_.size()) - 1;
}

int World::room_index(std::string_view name) const {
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
    pending_room_ = r;
}

void World::room_restart() { pending_room_ = room_ < 0 ? 0 : room_; }

void World::game_restart() { pending_game_restart_ = true; }

void World::start(int first_room) {
    pending_room_ = first_room;
    do_room_change();
}

bool World::end_phase() {
    if (!room_change_pending()) return false;
    do_room_change();
    return true;
}

void World::do_room_change() {
    // A room start may ask for another change; follow a few, then leave the
    // rest for the next frame.
    for (int guard = 0; guard < 16 && room_change_pending(); ++guard) {
        if (pending_game_restart_) {
            pending_game_restart_ = false;
            pending_room_ = -1;
            for (Instance* i : snapshot(all())) {
                if (!i->alive_) continue;
                i->destroying_ = true;
                i->cleanup();
                finish_destroy(*i);
            }
            if (make_globals) globals = make_globals();
            grid_.clear();
            room_ = -1;
            pending_room_ = 0;
        }
        int target = pending_room_;
        pending_room_ = -1;
        if (room_ >= 0) {
            for (Instance* i : snapshot(all()))
                if (i->alive_ && i->active_) i->roomEnd();
            for (Instance* i : snapshot(all())) {
                if (!i->alive_ || i->persistent) continue;
                i->destroying_ = true;
                i->cleanup();
                finish_destroy(*i);
            }
        }
        room_ = target;
        if (room_ >= 0 && room_ < static_cast<int>(rooms_.size()) && rooms_[room_].populate) rooms_[room_].populate(*this);
        for (Instance* i : snapshot(all()))
            if (i->alive_ && i->active_) i->roomStart();
    }
}

// ---------------------------------------------------------------- the frame

void World::run_phase(void (Instance::*handler)()) {
    for (Instance* i : snapshot(all())) {
        while (!i->alive_ && i->replaced_by_) i = i->replaced_by_;
        if (i->alive_ && i->active_) (i->*handler)();
    }
}

void World::tick_alarms(Instance& inst) {
    for (int n = 0; n < 12; ++n) {
        if (!inst.alive_ || !inst.active_) return;
        double& a = inst.alarm_[n];
        if (a <= 0) continue;
        a -= 1;
        if (a <= 0) {
            a = -1;
            inst.alarm(n);
        }
    }
}

void World::run_alarms() {
    for (Instance* i : snapshot(all())) {
        while (!i->alive_ && i->replaced_by_) i = i->replaced_by_;
        if (i->alive_ && i->active_ && !i->alarms_external) tick_alarms(*i);
    }
}

void World::run_motion() {
    for (Instance* i : snapshot(all())) {
        if (!i->alive_ || !i->active_) continue;
        i->xprevious = i->x;
        i->yprevious = i->y;
        if (i->friction != 0 && i->speed_ != 0) {
            double s = i->speed_;
            double ns = s > 0 ? std::max(0.0, s - i->friction) : std::min(0.0, s + i->friction);
            i->speed = ns;
        }
        if (i->gravity != 0) i->motion_add(i->gravity_direction, i->gravity);
        i->x += i->hspeed_;
        i->y += i->vspeed_;
    }
}

void World::run_collisions() {
    std::vector<Instance*> others;
    for (Instance* self : snapshot(all())) {
        if (!self->alive_ || !self->active_) continue;
        const auto& defs = self->type().collisions;
        if (defs.empty()) continue;
        for (const CollisionDef* def : defs) {
            if (!self->alive_ || !self->active_) break;
            others = instance_place_list(*self, self->x, self->y, *def->other);
            for (Instance* other : others) {
                if (!self->alive_ || !self->active_) break;
                if (!other->alive_ || !other->active_) continue;
                // An earlier handler may have moved either of them.
                if (!overlaps(*self, self->x, self->y, *other)) continue;
                if (other->solid) {
                    self->x = self->xprevious;
                    self->y = self->yprevious;
                }
                def->handler(*self, *other);
            }
        }
    }
}

void World::run_animation() {
    for (Instance* i : snapshot(all())) {
        if (!i->alive_ || !i->active_) continue;
        const SpriteInfo* s = sprites ? sprites->get(static_cast<int>(i->sprite_index)) : nullptr;
        if (!s) continue;
        i->image_index += i->image_speed;
        const double n = s->frames;
        if (i->image_index >= n) {
            i->image_index -= n;
            if (i->image_index >= n) i->image_index = std::fmod(i->image_index, n);
            i->animationEnd();
        } else if (i->image_index < 0) {
            i->image_index += n;
            if (i->image_index < 0) i->image_index = wrap(i->image_index, n);
            i->animationEnd();
        }
    }
}

double World::mouse_world_x() const {
    const auto& t = input.touch(0);
    double ox = (t.state.held || t.state.released) ? t.x : input.mouse_x();
    return view_x + ox * (gui_w > 0 ? view_w / gui_w : 1);
}

double World::mouse_world_y() const {
    const auto& t = input.touch(0);
    double oy = (t.state.held || t.state.released) ? t.y : input.mouse_y();
    return view_y + oy * (gui_h > 0 ? view_h / gui_h : 1);
}

void World::run_pointer_handlers() {
    const auto& t0 = input.touch(0);
    const bool touch = t0.state.held || t0.state.pressed || t0.state.released;
    const bool pressed = input.mouse_pressed(mb::left) || t0.state.pressed;
    const bool released = input.mouse_released(mb::left) || t0.state.released;
    const bool held = input.mouse_held(mb::left) || t0.state.held;
    const double ox = touch ? t0.x : input.mouse_x(), oy = touch ? t0.y : input.mouse_y();
    const double wx = mouse_world_x(), wy = mouse_world_y();

    auto under = [&](Instance& i) {
        Box b;
        if (!bbox(i, b)) return false;
        double px = i.input_in_overlay ? ox : wx, py = i.input_in_overlay ? oy : wy;
        return px >= b.left && px < b.right && py >= b.top && py < b.bottom;
    };

    if (pressed) {
        press_x_ = ox, press_y_ = oy, press_frame_ = frame_;
        pressed_on_.clear();
        for (Instance* i : snapshot(all())) {
            if (i->alive_ && i->active_ && under(*i)) {
                pressed_on_.push_back(i->id);
                i->leftPressed();
            }
        }
        drag_ = Gesture{ox, oy, ox, oy, 0, 0, 0};
        drag_active_ = false;
    }
    if (held && !pressed) {
        double dx = ox - drag_.x, dy = oy - drag_.y;
        if (!drag_active_ && point_distance(press_x_, press_y_, ox, oy) > 4) {
            drag_active_ = true;
            drag_.x = ox, drag_.y = oy, drag_.dx = dx, drag_.dy = dy;
            for (Instance* i : snapshot(all()))
                if (i->alive_ && i->active_) i->globalDragStart(drag_);
        } else if (drag_active_) {
            drag_.x = ox, drag_.y = oy, drag_.dx = dx, drag_.dy = dy;
            for (Instance* i : snapshot(all()))
                if (i->alive_ && i->active_) i->globalDragging(drag_);
        }
    }
    if (released) {
        const bool is_tap = !drag_active_ && frame_ - press_frame_ <= 15 && point_distance(press_x_, press_y_, ox, oy) <= 8;
        for (Instance* i : snapshot(all())) {
            if (!i->alive_ || !i->active_ || !under(*i)) continue;
            i->leftReleased();
            if (is_tap && i->alive_ && i->active_) i->tap();
        }
        for (Instance* i : snapshot(all()))
            if (i->alive_ && i->active_) i->globalLeftReleased();
        if (drag_active_) {
            drag_.dx = ox - drag_.x, drag_.dy = oy - drag_.y, drag_.x = ox, drag_.y = oy;
            for (Instance* i : snapshot(all()))
                if (i->alive_ && i->active_) i->globalDragEnd(drag_);
        }
        drag_active_ = false;
    }
}

void World::step_frame() {
    ++frame_;
    if (on_async) on_async();
    if (!end_phase()) {
        run_phase(&Instance::beginStep);
        if (!end_phase()) {
            run_alarms();
            if (!end_phase()) {
                run_pointer_handlers();
                if (!end_phase()) {
                    run_phase(&Instance::step);
                    if (!end_phase()) {
                        grid_refresh_moved();
                        run_motion();
                        grid_refresh_moved();
                        run_collisions();
                        if (!end_phase()) {
                            run_phase(&Instance::endStep);
                            if (!end_phase()) {
                                run_animation();
                                if (!end_phase()) {
                                    draw_frame();
                                    end_phase();
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    free_dead();
}

void World::draw_frame() {
    std::vector<Instance*> order;
    for (Instance* i : snapshot(all()))
        if (i->alive_ && i->active_ && i->visible) order.push_back(i);
    // Larger depth first; creation order breaks ties (the list is in creation order).
    std::stable_sort(order.begin(), order.end(), [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    if (draw_hook) draw_hook(DrawStage::World);
    for (Instance* i : order)
        if (i->alive_ && i->active_) i->draw();
    if (draw_hook) draw_hook(DrawStage::Overlay);
    for (Instance* i : order)
        if (i->alive_ && i->active_) i->drawGuiBegin();
    for (Instance* i : order)
        if (i->alive_ && i->active_) i->drawGui();
    for (Instance* i : order)
        if (i->alive_ && i->active_) i->drawGuiEnd();
    if (draw_hook) draw_hook(DrawStage::Done);
}

void World::perform_step(InstId id) {
    if (Instance* i = find(id)) i->step();
}
void World::perform_alarm(InstId id, int n) {
    if (Instance* i = find(id)) i->alarm(n);
}
void World::perform_user(InstId id, int n) {
    if (Instance* i = find(id)) i->user(n);
}

} // namespace hvx

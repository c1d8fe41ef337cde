#pragma once
// The world: every instance, per-type lists that include descendants, the
// frame, rooms, activation, type changes and the collision queries.
#include "engine/input.h"
#include "engine/instance.h"
#include "engine/random.h"
#include "engine/sprites.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hvx {

class Renderer;
class Audio;
class Services;

// What the game keeps globally lives on one object of the game's own class.
class GameState {
public:
    virtual ~GameState() = default;
};

struct Room {
    std::string name;
    // Creates the room's own instances.
    std::function<void(World&)> populate;
    double width = 640, height = 480; // informational only
};

enum class ChangeMode {
    NoHandlers,       // neither the old destroy nor the new creation runs
    DestroyAndCreate, // the old type's destroy, then the new type's creation
    CreateOnly,       // the new type's creation only
};

enum class DrawStage { World, Overlay, Done };

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

class World {
public:
    explicit World(const SpriteTable* sprites = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Services the program plugs in (any may be null in tests).
    const SpriteTable* sprites = nullptr;
    Renderer* renderer = nullptr;
    Audio* audio = nullptr;
    Services* services = nullptr;
    std::unique_ptr<GameState> globals;
    // Called on a whole-program restart to make a fresh game state.
    std::function<std::unique_ptr<GameState>()> make_globals;

    InputState input;
    RuntimeRandom rand;
    // Dispatches asynchronous results at the start of each frame.
    std::function<void()> on_async;
    // Hands one asynchronous result to every active instance whose type
    // handles it, in creation order (Instance::asyncHttp and kin).
    void dispatch_http(const HttpEvent& e);
    void dispatch_dialog(const DialogEvent& e);
    void dispatch_datagram(const Datagram& e);
    void dispatch_system(const SystemEvent& e);
    // The renderer's hook around the draw passes.
    std::function<void(DrawStage)> draw_hook;

    // ---- Creation and lookup.
    template <class T> T* create(double x, double y) {
        return static_cast<T*>(create_instance(T::static_type(), x, y));
    }
    Instance* create_instance(const TypeInfo& type, double x, double y);
    Instance* create_by_name(std::string_view type_name, double x, double y);
    // A new instance of the same type with every field of src (alarms too)
    // and a fresh id, last in creation order; its creation handler runs if asked.
    Instance* copy_instance(const Instance& src, bool run_create = false);

    // nullptr once the instance is gone or deactivated.
    Instance* find(InstId id) const;
    template <class T> T* find_as(InstId id) const {
        Instance* i = find(id);
        return i && i->is<T>() ? static_cast<T*>(i) : nullptr;
    }
    // Also finds deactivated instances (activation code needs them).
    Instance* find_any(InstId id) const;

    // ---- Per-type queries (the type and its descendants, active only).
    template <class T> bool exists() const { return count(T::static_type()) > 0; }
    template <class T> int count() const { return count(T::static_type()); }
    int count(const TypeInfo& t) const;
    // The n-th instance in creation order, or nullptr.
    Instance* nth(const TypeInfo& t, int n) const;
    template <class T> T* first() const { return static_cast<T*>(nth(T::static_type(), 0)); }
    template <class T> T* nth(int n) const { return static_cast<T*>(nth(T::static_type(), n)); }

    // Visits every active instance of a type in creation order. The list is
    // taken when the call starts; instances destroyed or deactivated
    // meanwhile are skipped, and one changed in place is visited in its new
    // form while that form is still of the type.
    template <class T, class F> void with(F&& f) {
        Snapshot snap(*this, T::static_type());
        for (Instance* i : snap) {
            Instance* c = current(i);
            if (c && c->is<T>()) f(*static_cast<T*>(c));
        }
    }
    template <class F> void with(const TypeInfo& t, F&& f) {
        Snapshot snap(*this, t);
        for (Instance* i : snap) {
            Instance* c = current(i);
            if (c && c->object_type().is_a(t)) f(*c);
        }
    }
    // A copy of the type's list in creation order. It may hold instances
    // destroyed in this frame (exists() is false), which are freed after it.
    std::vector<Instance*> snapshot(const TypeInfo& t) const;

    // Ties go to the first in creation order.
    Instance* nearest(double x, double y, const TypeInfo& t) const;
    Instance* furthest(double x, double y, const TypeInfo& t) const;
    // Drawn from the runtime random source.
    Instance* random_of(const TypeInfo& t);
    template <class T> T* nearest(double x, double y) const {
        return static_cast<T*>(nearest(x, y, T::static_type()));
    }
    template <class T> T* furthest(double x, double y) const {
        return static_cast<T*>(furthest(x, y, T::static_type()));
    }

    // ---- Destruction (normally through Instance::instance_destroy).
    void destroy(Instance& inst, bool run_destroy = true);
    void destroy_all(const TypeInfo& t, bool run_destroy = true);

    // ---- Type change in place: keeps id, position, the fields both types
    // share, running alarms and the place in creation order. Returns the
    // instance in its new form (the old pointer is no longer valid to call).
    Instance* change_type(Instance& inst, const TypeInfo& to, ChangeMode mode);
    template <class T> T* change_type(Instance& inst, ChangeMode mode) {
        return static_cast<T*>(change_type(inst, T::static_type(), mode));
    }

    // ---- Activation.
    void deactivate(Instance& inst);
    void activate(Instance& inst);
    void deactivate_type(const TypeInfo& t);
    void activate_type(const TypeInfo& t);
    // Deactivates everything but the given instances (by id).
    void deactivate_all_except(const std::vector<InstId>& keep);
    // Deactivates everything but instances of the given types (and their
    // children) and the given ids, as the pause does.
    void deactivate_all_except_types(const std::vector<const TypeInfo*>& keep_types,
                                     const std::vector<InstId>& keep_ids = {});
    void activate_all();

    // ---- Rooms.
    int add_room(Room room); // returns the room's index
    int room_index(std::string_view name) const;
    int room() const { return room_; }
    const Room* room_info() const;
    void room_goto(int room);
    void room_restart();
    // Back to the first room with nothing carried over and a fresh game state.
    void game_restart();
    // Enters the first room (the program's start).
    void start(int first_room = 0);
    bool room_change_pending() const { return pending_room_ >= 0 || pending_game_restart_; }

    // ---- The frame.
    void step_frame();
    long frame() const { return frame_; }
    // Counts down one instance's alarms and runs those that fire; for
    // controllers that tick alarms themselves.
    void tick_alarms(Instance& inst);
    // Runs a handler if the instance still exists.
    void perform_step(InstId id);
    void perform_alarm(InstId id, int n);
    void perform_user(InstId id, int n);
    void perform_create(InstId id);
    void perform_animation_end(InstId id);
    // Draw phase only (the frame calls it; tools may too).
    void draw_frame();
    // The program's end: the game-end handler of every active instance, in
    // creation order. The program calls it once, after its last frame.
    void game_end();

    // ---- View and overlay.
    double view_x = 0, view_y = 0;
    double view_w = 320, view_h = 240;
    double gui_w = 320, gui_h = 240;
    // Pointer in room coordinates (the mouse, or the first touch point).
    double mouse_world_x() const;
    double mouse_world_y() const;
    // A point of the screen overlay (a touch's) in room coordinates.
    double overlay_to_world_x(double ox) const;
    double overlay_to_world_y(double oy) const;

    // ---- Collision.
    // Instances of this type and its children go into the uniform grid.
    void set_grid_type(const TypeInfo& t);
    // Puts one more type (and its children) into the grid.
    void add_grid_type(const TypeInfo& t);
    // Re-files an instance after it moved or changed mask. The world does
    // this itself for every instance in the motion phase; for those outside
    // the wall grid also after each of their own handlers (and the other
    // one's in a collision) and before the begin step, step and end step.
    // Code that moves another instance (a wall above all) and queries it
    // before then calls this.
    void grid_update(Instance& inst);
    bool has_mask(const Instance& inst) const;
    // The axis-aligned bounding box at the instance's position (or at x, y).
    bool bbox(const Instance& inst, Box& out) const;
    bool bbox_at(const Instance& inst, double x, double y, Box& out) const;

    bool overlaps(const Instance& a, double ax, double ay, const Instance& b) const;
    // The point lies inside the instance's mask (the pointer handlers' hit test).
    bool point_in_instance(const Instance& inst, double px, double py) const;
    // First instance of type t (or any instance with t == root) whose mask
    // meets inst's mask with inst placed at (x, y); never inst itself.
    Instance* instance_place(const Instance& inst, double x, double y, const TypeInfo& t) const;
    bool place_meeting(const Instance& inst, double x, double y, const TypeInfo& t) const {
        return instance_place(inst, x, y, t) != nullptr;
    }
    std::vector<Instance*> instance_place_list(const Instance& inst, double x, double y, const TypeInfo& t) const;
    // No solid instance at inst placed at (x, y).
    bool place_free(const Instance& inst, double x, double y) const;
    // No solid instance covers the point.
    bool position_free(double px, double py) const;
    Instance* collision_point(double px, double py, const TypeInfo& t, const Instance* notme = nullptr) const;
    Instance* collision_rectangle(double x1, double y1, double x2, double y2, const TypeInfo& t,
                                  const Instance* notme = nullptr) const;
    // The instance whose mask the segment meets first from (x1, y1); ties
    // go to the first in creation order.
    Instance* collision_line(double x1, double y1, double x2, double y2, const TypeInfo& t,
                             const Instance* notme = nullptr) const;
    Instance* collision_circle(double cx, double cy, double r, const TypeInfo& t, const Instance* notme = nullptr) const;
    std::vector<Instance*> collision_rectangle_list(double x1, double y1, double x2, double y2, const TypeInfo& t,
                                                    const Instance* notme = nullptr) const;
    std::vector<Instance*> collision_circle_list(double cx, double cy, double r, const TypeInfo& t,
                                                 const Instance* notme = nullptr) const;
    // Gap between the two collision boxes (0 when they overlap).
    double distance_to_object(const Instance& a, const Instance& b) const;
    double distance_to_point(const Instance& a, double px, double py) const;

    // Moves up to maxdist along dir, stopping before the first solid.
    void move_contact_solid(Instance& inst, double dir, double maxdist);
    // Reflects the motion off solids touched at the next position.
    void move_bounce_solid(Instance& inst);
    // One step toward (tx, ty) steering around solids (or instances of
    // `avoid` when given). Returns true when the goal is reached.
    bool mp_potential_step(Instance& inst, double tx, double ty, double stepsize, const TypeInfo* avoid = nullptr);
    // The direction that step would take from a body heading `heading`, moving nothing; none when boxed in.
    std::optional<double> mp_potential_dir(const Instance& inst, double tx, double ty, double stepsize,
                                           double heading, const TypeInfo* avoid = nullptr) const;
    // The potential-field settings, as the game configures them once: the
    // most the heading may turn in one step, the turn between directions
    // tried, how many steps must be free ahead, and whether a body with no
    // free direction turns on the spot.
    double mp_maxrot = 90, mp_rotstep = 5, mp_ahead = 5;
    bool mp_onspot = false;

    // Shorthands for the root type.
    const TypeInfo& all() const { return TypeRegistry::get().root(); }

    // Statistics for tests.
    std::size_t instance_count_total() const { return ids_.size(); }

    // The instance as it is now: follows type changes; nullptr once it is
    // gone or deactivated.
    static Instance* current(Instance* i) {
        while (!i->alive_ && i->replaced_by_) i = i->replaced_by_;
        return i->alive_ && i->active_ ? i : nullptr;
    }

private:
    // A per-type list copied into a reusable buffer, so that iterating while
    // handlers create and destroy instances allocates nothing once warm.
    class Snapshot {
    public:
        Snapshot(const World& w, const TypeInfo& t);
        Snapshot(const World& w, const std::vector<Instance*>& list);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        std::vector<Instance*>::const_iterator begin() const { return items_->begin(); }
        std::vector<Instance*>::const_iterator end() const { return items_->end(); }
        std::size_t size() const { return items_->size(); }

    private:
        const World& w_;
        std::vector<Instance*>* items_;
    };
    template <class E> void each_async(const E& e, void (Instance::*h)(const E&));
    void ensure_type_slots();
    void note_solid(Instance& inst);
    // With still_met the pair is known to meet: neither moved since the query found it.
    void collide_pair(Instance& self, Instance& other, const CollisionDef& def, bool still_met);
    // The fields a mask's placement comes from, kept and compared.
    static void placement_of(const Instance& i, double* f) {
        f[0] = i.x, f[1] = i.y, f[2] = i.sprite_index, f[3] = i.mask_index;
        f[4] = i.image_xscale, f[5] = i.image_yscale, f[6] = i.image_angle;
    }
    static bool placed_as(const Instance& i, const double* f) {
        return f[0] == i.x && f[1] == i.y && f[2] == i.sprite_index && f[3] == i.mask_index &&
               f[4] == i.image_xscale && f[5] == i.image_yscale && f[6] == i.image_angle;
    }
    std::vector<double> collide_placed_; // where self and each of collide_buf_ stood when met
    void insert_lists(Instance* inst);
    void remove_lists(Instance* inst);
    void replace_in_lists(Instance* old_ptr, Instance* new_ptr);
    // A uniform grid of cells keyed by cell number. Walls live in one that
    // rarely changes, everything else with a mask in another.
    struct CellEntry {
        Instance* inst;
        Box box;    // the mask's bounding box when it was filed: queries test it before the instance
        bool multi; // filed in more than one cell
        bool flat;  // not rotated off the axes: the box is the whole mask
    };
    // Cells by number: open addressing, since queries look cells up by the
    // thousand each frame. Cells are never removed; empty ones stay. Each
    // cell keeps when an entry last came in or changed its box.
    class CellMap {
    public:
        const std::vector<CellEntry>* find(long long key) const {
            if (slots_.empty()) return nullptr;
            for (std::size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
                if (slots_[i] == 0) return nullptr;
                if (keys_[i] == key) return &cells_[slots_[i] - 1];
            }
        }
        std::vector<CellEntry>* find(long long key) {
            return const_cast<std::vector<CellEntry>*>(static_cast<const CellMap*>(this)->find(key));
        }
        // The cell, to change an entry in it at time `now`.
        std::vector<CellEntry>* find_changing(long long key, std::uint64_t now) {
            const std::vector<CellEntry>* v = find(key);
            if (!v) return nullptr;
            const auto n = static_cast<std::size_t>(v - cells_.data());
            stamps_[n] = now;
            return &cells_[n];
        }
        // The cell's lasting index, made empty if new.
        std::uint32_t index_of(long long key) {
            const std::vector<CellEntry>* v = find(key);
            if (!v) {
                if ((cells_.size() + 1) * 2 > slots_.size()) grow();
                std::size_t i = hash(key) & mask_;
                while (slots_[i] != 0) i = (i + 1) & mask_;
                cells_.emplace_back();
                stamps_.push_back(0);
                keys_[i] = key;
                slots_[i] = static_cast<std::uint32_t>(cells_.size());
                return static_cast<std::uint32_t>(cells_.size() - 1);
            }
            return static_cast<std::uint32_t>(v - cells_.data());
        }
        // When the cell last gained or changed an entry.
        std::uint64_t stamp_at(std::uint32_t index) const {
            return index < stamps_.size() ? stamps_[index] : ~std::uint64_t{0};
        }
        // The cell, made if new, to add an entry to at time `now`.
        std::vector<CellEntry>& at(long long key, std::uint64_t now) {
            if ((cells_.size() + 1) * 2 > slots_.size()) grow();
            std::size_t i = hash(key) & mask_;
            for (; slots_[i] != 0; i = (i + 1) & mask_) {
                if (keys_[i] == key) {
                    stamps_[slots_[i] - 1] = now;
                    return cells_[slots_[i] - 1];
                }
            }
            cells_.emplace_back();
            stamps_.push_back(now);
            keys_[i] = key;
            slots_[i] = static_cast<std::uint32_t>(cells_.size());
            return cells_.back();
        }
        std::size_t size() const { return cells_.size(); }
        void clear() {
            keys_.clear(), slots_.clear(), cells_.clear(), stamps_.clear();
            mask_ = 0;
        }
        const std::vector<std::vector<CellEntry>>& all() const { return cells_; }

    private:
        static std::size_t hash(long long k) {
            const std::uint64_t x = static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(x ^ (x >> 29));
        }
        void grow() {
            const std::size_t n = slots_.empty() ? 1024 : slots_.size() * 2;
            std::vector<long long> old_keys(n);
            std::vector<std::uint32_t> old_slots(n, 0);
            old_keys.swap(keys_);
            old_slots.swap(slots_);
            mask_ = n - 1;
            for (std::size_t j = 0; j < old_slots.size(); ++j) {
                if (old_slots[j] == 0) continue;
                std::size_t i = hash(old_keys[j]) & mask_;
                while (slots_[i] != 0) i = (i + 1) & mask_;
                keys_[i] = old_keys[j];
                slots_[i] = old_slots[j];
            }
        }
        std::vector<long long> keys_;
        std::vector<std::uint32_t> slots_; // 0 for empty, else the cell's index + 1
        std::vector<std::vector<CellEntry>> cells_;
        std::vector<std::uint64_t> stamps_; // per cell, as cells_
        std::size_t mask_ = 0;
    };
    struct SpatialHash {
        explicit SpatialHash(double cell_size) : cell(cell_size), inv_cell(1 / cell_size) {}
        double cell, inv_cell; // a power of two
        CellMap cells;
        std::vector<Instance*> members;
        std::vector<CellEntry> big; // too large or not finite for cells
        std::uint64_t big_stamp = 0; // when big last gained an entry
    };
    void hash_add(SpatialHash& h, Instance& inst);
    void hash_remove(SpatialHash& h, Instance& inst);
    void hash_file(SpatialHash& h, Instance& inst);
    void hash_unfile(SpatialHash& h, Instance& inst);
    void hash_refresh(SpatialHash& h, Instance& inst);
    // Wraps f so that each instance comes once per query.
    template <class F> auto entries_once(F& f) const;
    // Calls f once for each entry in the cells `area` covers. With open_far
    // the area excludes its right and bottom edges, as a mask's box does,
    // so boxes that only touch them may be left out.
    template <class F> void hash_candidates(const SpatialHash& h, const Box& area, F&& f, bool open_far = false) const;
    // The entry's box is the instance's mask as it stands (filed since its
    // last change, not rotated): queries use it in place of the sprite.
    static const Box* filed_shape(const CellEntry* e);
    // Cells along a segment, column by column from its start; stops after a
    // column once *stop_t (a hit's parameter along the segment) lies before it.
    template <class F>
    void hash_candidates_line(const SpatialHash& h, double x1, double y1, double x2, double y2, F&& f,
                              const double* stop_t) const;
    // Into (or out of) the wall grid or the other one, by type.
    void file_instance(Instance& inst);
    void unfile_instance(Instance& inst);
    // After an instance's handler: it may have moved, changed mask or turned solid.
    void touched(Instance& inst);
    bool in_grid_type(const Instance& inst) const;
    // How a type relates to the grid: all its instances are filed there, or
    // some of its descendants are.
    bool type_in_grid(const TypeInfo& t) const;
    bool grid_inside(const TypeInfo& t) const;
    template <class Visit, class Pre, class F>
    void candidates_by(const TypeInfo& t, Visit&& visit, Pre&& pre, F&& f) const;
    // Calls f(instance, its grid entry or nullptr) for each active instance
    // of t that may meet the query: those found in a grid pass pre(their
    // filed box) first.
    template <class Pre, class F>
    void candidates(const TypeInfo& t, const Box& area, Pre&& pre, F&& f, bool open_far = false) const;
    template <class Pre, class F>
    void candidates_line(const TypeInfo& t, double x1, double y1, double x2, double y2, Pre&& pre, F&& f,
                         const double* stop_t) const;
    // Runs a handler for the instances of one phase list.
    void run_phase(void (Instance::*handler)(), int list);
    // Re-files moved instances outside the wall grid and notes new solids.
    void refresh_dynamic();
    // Runs the drag gesture of one pointer device; true when a release ends a tap.
    bool run_gestures(int device, bool held, bool pressed, bool released, double ox, double oy);
    // *met_other tells whether any instance but inst came past the grid's
    // box test, so whether a later query can differ only through the grid.
    void collect_place(const Instance& inst, double x, double y, const TypeInfo& t, std::vector<Instance*>& out,
                       bool* met_other = nullptr) const;
    // An instance whose collision queries all met nothing in the wall grid
    // need not query again while it keeps its box and no cell under it
    // changes: they would meet nothing again.
    bool collisions_still_clear(const Instance& inst) const;
    void note_collisions_clear(Instance& inst, std::uint64_t since);
    bool end_phase();
    void do_room_change();
    void run_alarms();
    void run_motion();
    void run_collisions();
    void run_animation();
    void run_pointer_handlers();
    // The live instance of t closest to (or furthest from) a point; ties go to the first.
    Instance* by_distance(double x, double y, const TypeInfo& t, bool furthest) const;
    void free_dead();
    void finish_destroy(Instance& inst);

    std::vector<std::unique_ptr<Instance>> owned_;    // creation order, dead ones freed after the frame
    std::vector<std::vector<Instance*>> by_type_;     // per type id, creation order
    // Per phase, in creation order: the instances whose type has a begin
    // step, a step, an end step, collision handlers, alarm handlers, a draw
    // or overlay handler, pointer enter and leave. Others skip the phase (a
    // type with no alarm handler has no alarms to count).
    enum PhaseList { kBeginList, kStepList, kEndList, kCollideList, kAlarmList, kDrawList, kPointerList, kPhaseLists };
    std::array<std::vector<Instance*>, kPhaseLists> phase_lists_;
    bool in_phase_list(const Instance& inst, int list) const;
    std::vector<int> active_count_;                   // per type id
    std::unordered_map<long long, Instance*> ids_;    // alive instances by id
    std::vector<std::unique_ptr<Instance>> graveyard_; // freed after the frame
    std::uint64_t next_order_ = 1;
    long long next_id_ = 100000;
    long frame_ = 0;
    long phase_counter_ = 0;

    std::vector<Room> rooms_;
    int room_ = -1;
    int pending_room_ = -1;
    bool pending_game_restart_ = false;

    const TypeInfo* grid_type_ = nullptr; // the first grid type
    std::vector<const TypeInfo*> grid_types_;
    SpatialHash grid_{16}; // the grid types (walls): cells of one wall, since segments cross many
    // Every other instance, re-filed at each phase and after its handlers,
    // in one grid per family (the type just below a root): a query for
    // enemies need not walk past every shot in the cells it looks at.
    std::vector<std::unique_ptr<SpatialHash>> dyn_parts_;
    std::vector<int> dyn_part_of_; // by a family's type id: its grid, -1 when none yet
    SpatialHash& dyn_part(Instance& inst);
    // Calls g on each family grid that may hold instances of t.
    template <class G> void dyn_parts_for(const TypeInfo& t, G&& g) const;
    // Types with at most this many instances are scanned, not looked up.
    static constexpr std::size_t kScanMax = 32;
    // Solid instances outside the grid. An instance joins when it is seen
    // solid after any of its handlers; queries skip members no longer solid.
    std::vector<Instance*> solid_others_;
    mutable std::uint64_t query_counter_ = 0;
    std::uint64_t grid_clock_ = 0;    // counts changes to filed entries
    std::uint64_t grid_reset_at_ = 0; // when the grid types last changed
    mutable std::vector<std::unique_ptr<std::vector<Instance*>>> snap_pool_;
    mutable std::size_t snap_depth_ = 0;

    // Pointer gesture state: device 0 is the mouse or the first touch,
    // devices 1-4 the other touches.
    struct DragState {
        bool down = false, active = false;
        Gesture g{};
        long press_frame = 0;
    };
    std::array<DragState, InputState::kTouches> drags_{};

    std::vector<Instance*> dead_;      // destroyed this frame, freed at its end
    std::vector<char> touched_;        // per type: a list to compact
    std::vector<Instance*> collide_buf_;
    std::vector<Instance*> draw_order_;
    struct DrawItem {
        Instance* inst;
        unsigned handlers;
    };
    std::vector<std::pair<double, std::vector<DrawItem>>> draw_buckets_;
    std::vector<Instance*> gui_order_;
    // The depth order of every active instance, visible or not, kept from
    // frame to frame while none comes, goes or changes activation (then
    // draw_dirty_) and none changes depth (draw_depth_ holds each one's).
    std::vector<Instance*> draw_all_;
    std::vector<double> draw_depth_;
    bool draw_dirty_ = true;
    void sort_for_drawing();

public:
    // Pointer gesture thresholds in overlay pixels and frames.
    double drag_threshold = 4, tap_max_move = 8;
    long tap_max_frames = 15;
};

} // namespace hvx

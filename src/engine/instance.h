#pragma once
// The base of every object type: the runtime's built-in fields and the
// handlers, as virtual methods. A child type that does not override a
// handler runs its parent's.
#include "engine/types.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace hvx {

class World;
struct HttpEvent;
struct DialogEvent;
struct Datagram;
struct SystemEvent;

// Instance ids as the game stores them in fields: numbers, never reused.
using InstId = double;
constexpr InstId noone = -4;

class Instance;

// Motion fields kept in step: writing speed or direction recomputes
// hspeed/vspeed and the other way round. They read and write like doubles.
class MotionProp {
public:
    enum class Which : std::uint8_t { Speed, Direction, HSpeed, VSpeed };
    MotionProp(Instance& owner, Which w) : o_(owner), w_(w) {}
    MotionProp(const MotionProp&) = delete;
    operator double() const;
    MotionProp& operator=(double v);
    MotionProp& operator=(const MotionProp& v) { return *this = static_cast<double>(v); }
    MotionProp& operator+=(double v) { return *this = static_cast<double>(*this) + v; }
    MotionProp& operator-=(double v) { return *this = static_cast<double>(*this) - v; }
    MotionProp& operator*=(double v) { return *this = static_cast<double>(*this) * v; }
    MotionProp& operator/=(double v) { return *this = static_cast<double>(*this) / v; }

private:
    Instance& o_;
    Which w_;
};

// Handed to the drag handlers: where the drag began, where it is, and how
// far it moved since the last frame, in overlay coordinates.
struct Gesture {
    double start_x = 0, start_y = 0, x = 0, y = 0, dx = 0, dy = 0;
    int touch = 0; // 0 for the mouse or first touch
};

class Instance {
public:
    Instance();
    virtual ~Instance() = default;
    Instance& operator=(const Instance& other);

    static const TypeInfo& static_type();
    virtual const TypeInfo& object_type() const { return static_type(); }
    const std::string& object_name() const { return object_type().name; }
    int object_index() const { return object_type().id; }
    template <class T> bool is() const { return object_type().is_a(T::static_type()); }

    // Handlers.
    virtual void create() {}
    virtual void destroy() {}
    virtual void cleanup() {}
    virtual void beginStep() {}
    virtual void step() {}
    virtual void endStep() {}
    virtual void alarm(int n) {}
    virtual void draw();
    virtual void drawGuiBegin() {}
    virtual void drawGui() {}
    virtual void drawGuiEnd() {}
    virtual void roomStart() {}
    virtual void roomEnd() {}
    // The program is ending (its window closed, or its run is over).
    virtual void gameEnd() {}
    virtual void animationEnd() {}
    virtual void user(int n) {}
    // Pointer handlers on this instance (hit test against its mask).
    virtual void leftPressed() {}
    virtual void leftReleased() {}
    virtual void tap() {}
    // The pointer moved onto or off the instance (mouse, or the first touch).
    virtual void pointerEnter() {}
    virtual void pointerLeave() {}
    // Pointer handlers for every instance, wherever the pointer is.
    virtual void globalLeftReleased() {}
    virtual void globalDragStart(const Gesture&) {}
    virtual void globalDragging(const Gesture&) {}
    virtual void globalDragEnd(const Gesture&) {}
    // Asynchronous results, handed to every active instance that handles
    // them, in creation order, at the start of the frame they arrive in: a
    // web answer (or a failed request), a dialog's answer, a datagram, and a
    // system event (a phone's volume keys).
    virtual void asyncHttp(const HttpEvent&) {}
    virtual void asyncDialog(const DialogEvent&) {}
    virtual void asyncNetworking(const Datagram&) {}
    virtual void asyncSystem(const SystemEvent&) {}

    // Draws the instance's sprite as the default draw handler does.
    void draw_self();

    // Removes the instance, running its destroy handler if asked. A second
    // call is a no-op. The instance is freed after the frame.
    void instance_destroy(bool run_destroy = true);
    bool exists() const { return alive_; }
    bool is_active() const { return active_; }

    World& world() const { return *world_; }

    // Motion helpers.
    void motion_add(double dir, double spd);
    void motion_set(double dir, double spd);

protected:
    // The start of HVX_OBJECT's check of the parent a class names.
    virtual void hvx_parent_is(Instance*) {}

private:
    friend class World;
    friend class MotionProp;
    // What every pass of the frame reads comes first, so that a pass over
    // thousands of instances touches few cache lines of each.
    bool alive_ = true;
    bool active_ = true;
    bool destroying_ = false;
    bool in_grid_ = false;       // filed in the wall grid
    bool in_dyn_ = false;        // filed in the grid of everything else
    bool in_solid_list_ = false;
    bool grid_big_ = false;      // too large (or not finite) for cells: in its grid's big list
    bool pointer_over_ = false;  // the pointer was over it at the last look
    unsigned handlers_ = ~0u;    // the type's handler_bit mask
    Instance* replaced_by_ = nullptr; // set when a type change replaced this object

public:
    // Built-in fields. Every number is a double.
    InstId id = noone;
    double x = 0, y = 0, xprevious = 0, yprevious = 0;
    // Raw motion state behind the motion fields.
    double speed_ = 0, direction_ = 0, hspeed_ = 0, vspeed_ = 0;
    double friction = 0, gravity = 0, gravity_direction = 270;
    double sprite_index = -1, image_index = 0, image_speed = 1;
    double mask_index = -1;
    double depth = 0;
    bool visible = true;
    bool persistent = false;
    bool solid = false;
    // Pointer handlers hit-test in overlay coordinates instead of the room.
    bool input_in_overlay = false;
    // The alarms are counted by somebody else (the co-op host for enemies).
    bool alarms_external = false;
    double image_xscale = 1, image_yscale = 1, image_angle = 0;

private:
    // What the grid filing was computed from; a difference means re-file.
    double filed_[7]{};

public:
    // Frame alarms: running while above 0; counted down each frame for
    // types that have an alarm handler (a type without one has none to run).
    std::array<double, 12> alarm_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    double xstart = 0, ystart = 0;
    double image_blend = 16777215, image_alpha = 1;
    MotionProp speed{*this, MotionProp::Which::Speed};
    MotionProp direction{*this, MotionProp::Which::Direction};
    MotionProp hspeed{*this, MotionProp::Which::HSpeed};
    MotionProp vspeed{*this, MotionProp::Which::VSpeed};

private:
    World* world_ = nullptr;
    std::uint64_t order_ = 0; // creation order, kept across type changes
    mutable std::uint64_t query_stamp_ = 0; // de-duplicates grid cells in one query
    int grid_x0_ = 0, grid_y0_ = 0, grid_x1_ = -1, grid_y1_ = -1;
    // Its collision queries met nothing in the wall grid as of this grid
    // change (0: not known), with its mask placed as in clear_as_ (as
    // filed_), over these grid cells.
    std::uint64_t clear_since_ = 0;
    double clear_as_[7]{};
    std::uint32_t clear_cells_[4]{};
    int clear_ncells_ = 0;
    std::size_t grid_slot_ = 0; // index in its grid's member list
    int dyn_part_ = -1;         // its family's grid outside the walls, once known
    friend struct MaskMemoAccess;
    // The mask's corners relative to the instance as last worked out, and
    // from what: a turned mask costs a sine and a cosine, and a shot is
    // queried many times between turns (a beam's trace over 300), or
    // shrinks without turning.
    struct MaskMemo {
        const void* table = nullptr;
        std::uint64_t table_changes = 0;
        double as[5]{}; // sprite_index, mask_index, image_xscale, image_yscale, image_angle
        bool known = false, none = false, turned = false, rotated = false;
        double c = 1, sn = 0;                 // of image_angle, kept while only the scale changes
        double l = 0, t = 0, r = 0, b = 0;    // the unturned box's sides
        double xc[4]{}, ys[4]{}, xs[4]{}, yc[4]{}; // corner x * cos, y * sin, x * sin, y * cos
    };
    mutable MaskMemo mask_memo_;
};

// Which handlers a type (or one of its ancestors) overrides, as far as can be
// seen from outside the class: one that cannot be seen counts as overridden.
template <class T> constexpr unsigned handler_mask() {
    unsigned m = 0;
#define HVX_HANDLER_BIT(fn, sig, bit)                                                                                  \
    if constexpr (requires { &T::fn; }) {                                                                              \
        if constexpr (!std::is_same_v<decltype(&T::fn), sig>) m |= bit;                                                \
    } else {                                                                                                           \
        m |= bit;                                                                                                      \
    }
    HVX_HANDLER_BIT(beginStep, void (Instance::*)(), handler_bit::begin_step)
    HVX_HANDLER_BIT(step, void (Instance::*)(), handler_bit::step)
    HVX_HANDLER_BIT(endStep, void (Instance::*)(), handler_bit::end_step)
    HVX_HANDLER_BIT(alarm, void (Instance::*)(int), handler_bit::alarm)
    HVX_HANDLER_BIT(draw, void (Instance::*)(), handler_bit::draw)
    HVX_HANDLER_BIT(drawGuiBegin, void (Instance::*)(), handler_bit::draw_gui_begin)
    HVX_HANDLER_BIT(drawGui, void (Instance::*)(), handler_bit::draw_gui)
    HVX_HANDLER_BIT(drawGuiEnd, void (Instance::*)(), handler_bit::draw_gui_end)
    HVX_HANDLER_BIT(animationEnd, void (Instance::*)(), handler_bit::animation_end)
    HVX_HANDLER_BIT(roomStart, void (Instance::*)(), handler_bit::room_start)
    HVX_HANDLER_BIT(roomEnd, void (Instance::*)(), handler_bit::room_end)
    HVX_HANDLER_BIT(pointerEnter, void (Instance::*)(), handler_bit::pointer_over)
    HVX_HANDLER_BIT(pointerLeave, void (Instance::*)(), handler_bit::pointer_over)
    HVX_HANDLER_BIT(asyncHttp, void (Instance::*)(const HttpEvent&), handler_bit::async)
    HVX_HANDLER_BIT(asyncDialog, void (Instance::*)(const DialogEvent&), handler_bit::async)
    HVX_HANDLER_BIT(asyncNetworking, void (Instance::*)(const Datagram&), handler_bit::async)
    HVX_HANDLER_BIT(asyncSystem, void (Instance::*)(const SystemEvent&), handler_bit::async)
#undef HVX_HANDLER_BIT
    return m;
}

} // namespace hvx

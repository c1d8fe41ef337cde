/*
 * Keeps speed and direction in agreement with hspeed and vspeed: a write through a MotionProp
 * stores one value and recomputes those that depend on it. The raw members ending in an underscore
 * bypass this, so code that sets one directly must finish with a property write. Copying is done
 * field by field, and destruction is handed to the world.
 */
#include "engine/instance.h"

#include "engine/gmath.h"
#include "engine/world.h"

#include <cmath>

namespace hvx {

const TypeInfo& Instance::static_type() { return TypeRegistry::get().root(); }

Instance::Instance() = default;

// The motion properties are bound by reference to their own instance, so the raw values are copied
// instead. A new field is not carried over until it is listed here.
Instance& Instance::operator=(const Instance& o) {
    if (this == &o) return *this;
    id = o.id;
    x = o.x, y = o.y, xprevious = o.xprevious, yprevious = o.yprevious, xstart = o.xstart, ystart = o.ystart;
    speed_ = o.speed_, direction_ = o.direction_, hspeed_ = o.hspeed_, vspeed_ = o.vspeed_;
    friction = o.friction, gravity = o.gravity, gravity_direction = o.gravity_direction;
    sprite_index = o.sprite_index, image_index = o.image_index, image_speed = o.image_speed;
    image_xscale = o.image_xscale, image_yscale = o.image_yscale, image_angle = o.image_angle;
    image_blend = o.image_blend, image_alpha = o.image_alpha, mask_index = o.mask_index, depth = o.depth;
    visible = o.visible, persistent = o.persistent, solid = o.solid;
    alarm_ = o.alarm_;
    input_in_overlay = o.input_in_overlay;
    alarms_external = o.alarms_external;
    // World bookkeeping stays with the destination; World sets it.
    return *this;
}

MotionProp::operator double() const {
    switch (w_) {
    case Which::Speed: return o_.speed_;
    case Which::Direction: return o_.direction_;
    case Which::HSpeed: return o_.hspeed_;
    case Which::VSpeed: return o_.vspeed_;
    }
    return 0;
}

MotionProp& MotionProp::operator=(double v) {
    Instance& o = o_;
    switch (w_) {
    // Direction is left alone, so an instance stopped with speed 0 resumes its old heading when
    // given speed again.
    case Which::Speed:
        o.speed_ = v;
        o.hspeed_ = lengthdir_x(v, o.direction_);
        o.vspeed_ = lengthdir_y(v, o.direction_);
        break;
    case Which::Direction:
        o.direction_ = wrap(v, 360.0);
        o.hspeed_ = lengthdir_x(o.speed_, o.direction_);
        o.vspeed_ = lengthdir_y(o.speed_, o.direction_);
        break;
    case Which::HSpeed:
    case Which::VSpeed:
        (w_ == Which::HSpeed ? o.hspeed_ : o.vspeed_) = v;
        // With hspeed 3 and vspeed 4, speed becomes 5.
        o.speed_ = std::hypot(o.hspeed_, o.vspeed_);
        // A body at rest keeps the direction it last had.
        if (o.hspeed_ != 0 || o.vspeed_ != 0) o.direction_ = point_direction(0, 0, o.hspeed_, o.vspeed_);
        break;
    }
    return *this;
}

void Instance::motion_add(double dir, double spd) {
    double h = hspeed_ + lengthdir_x(spd, dir);
    double v = vspeed_ + lengthdir_y(spd, dir);
    // Written raw so that the one recomputation, on the next line, sees both new components.
    hspeed_ = h;
    vspeed = v; // recomputes speed and direction
}

void Instance::motion_set(double dir, double spd) {
    // Raw as well: assigning speed then derives both components from the new direction.
    direction_ = wrap(dir, 360.0);
    speed = spd;
}

void Instance::instance_destroy(bool run_destroy) {
    if (world_) world_->destroy(*this, run_destroy);
}

void Instance::draw() { draw_self(); }

} // namespace hvx

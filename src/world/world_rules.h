#pragma once
// Small rules the drops, pickups, chests, props and effects share.
#include "engine/instance.h"
#include "engine/world.h"
#include "player/ids.h"

namespace hvx {

class hitme;

// Frames of a sprite number, 0 when it names none.
int sprite_frames(const World& w, double sprite);
// The pickups' and chests' glint, with the automatic animation off: the
// first frame holds a random while, the rest run at 0.4, wrapping.
void glint_step(Instance& self);
// The particles option is on "off" (1): puffs and debris stay hidden.
bool particles_off(World& w);
// A level generator is at work.
bool generating(World& w);
// The run's crown and mutations; none outside a run.
double run_crown(World& w);
bool run_skill(World& w, MutationId id);
bool run_area_is(World& w, double area);
double run_area(World& w);
// The hurt sprite from its first frame, where the thing has one.
void show_hurt(hitme& h);
// A push in a random direction (the runtime's own source).
void fling(Instance& self, double speed);
// A new instance as it stands after its creation (which may have removed it
// or changed its kind), or nullptr.
template <class T> Instance* spawn(World& w, double x, double y) {
    Instance* i = w.create<T>(x, y);
    return i ? w.find(i->id) : nullptr;
}
// A new effect pushed along dir, unless its creation removed it.
template <class T> Instance* spawn_moving(World& w, double x, double y, double dir, double speed) {
    Instance* i = spawn<T>(w, x, y);
    if (i) i->motion_add(dir, speed);
    return i;
}
// A number of things in a ring: the first direction random, then evenly apart.
template <class F> void ring(World& w, int count, F&& each) {
    const double first = w.rand.random(360);
    for (int i = 0; i < count; ++i) each(first + i * 360.0 / count);
}

} // namespace hvx

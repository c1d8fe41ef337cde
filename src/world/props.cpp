/*
 * Creates, updates and breaks the scenery that can be shot. A kind's create picks sprites if it
 * needs special ones, then calls prop::create, which fills in the table row, full hp and the
 * nudge; values that the base also sets must be changed after that call. Each begin step ends the
 * hurt flash, destroys a prop with no hp left and stops the rest from moving. Breaking goes
 * through destroy, where the base leaves the corpse, rads and sound, and the kinds add their own
 * creatures, pickups or debris before or after it.
 */
#include "world/props.h"

#include "core/utils.h"
#include "enemies/kinds.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/drops.h"
#include "world/explosive_props.h"
#include "world/flung_fx.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/pickups.h"
#include "world/puffs.h"
#include "world/world_kinds.h"
#include "world/world_rules.h"

#include <cmath>
#include <string>

namespace hvx {

namespace {
// Props without art of their own still meet the overlap tests.
constexpr char kPropMask[] = "mskBandit";

// PropNudge::own falls through both branches and moves nothing, since such a kind places itself in
// its own create.
void nudge(prop& p, PropNudge how) {
    World& w = p.world();
    RuntimeRandom& r = w.rand;
    auto slide = [&](double dir, double most) {
        // Up to a random distance; no distance is no slide.
        if (most > 0) w.move_contact_solid(p, dir, most);
    };
    if (how == PropNudge::small) {
        // The direction is drawn into a local first because C++ leaves the order of argument
        // evaluation open; two draws inside one call could come out swapped.
        const double dir = r.random(360);
        slide(dir, r.random(12));
        // y grows downward, so this tests the spot 12 px below. If that is blocked, the prop
        // slides up at 45 to 135 degrees, where 90 is straight up.
        if (!w.place_free(p, p.x, p.y + 12)) {
            const double up = r.random_range(45, 135);
            slide(up, r.random(12));
        }
    } else if (how == PropNudge::wide) {
        const double dir = r.random(360);
        slide(dir, r.random(64));
    }
}

// The floor under the point 16 px up and left: its style picks sprite sets.
bool style_b_below(const Instance& i) {
    const Floor* f = i.world().nearest<Floor>(i.x - 16, i.y - 16);
    // With no floor at all the answer is false, so callers fall back to the plain set.
    return f && f->styleb == 1;
}

// One of three sets, "" "2" "3" after the base name.
std::string one_of_three(World& w, std::string_view base) {
    static constexpr const char* kSuffix[] = {"", "2", "3"};
    // The first suffix is empty, so base "CactusB" gives "CactusB", "CactusB2" or "CactusB3", and
    // wear_set then looks for "sprCactusB2Idle" and so on.
    return std::string(base) + kSuffix[w.rand.pick_index(3)];
}

// A rad thrown out of a broken prop: the prop's motion plus a push, then
// slowed by 0.9 as many times as its speed rounds to.
template <class R> void throw_rad(prop& p, double lo, double hi) {
    World& w = p.world();
    Instance* r = spawn<R>(w, p.x, p.y);
    if (!r) return;
    r->hspeed = static_cast<double>(p.hspeed);
    r->vspeed = static_cast<double>(p.vspeed);
    r->motion_add(w.rand.random(360), w.rand.random_range(lo, hi));
    // The count is taken once, before the loop starts lowering the speed. A rad at speed 4 is
    // slowed four times and leaves at about 2.6, so fast rads lose a larger share than slow ones.
    const double n = round_even(r->speed);
    for (double k = 0; k < n; ++k) r->speed *= 0.9;
}

void dust_ring(prop& p) {
    World& w = p.world();
    ring(w, 10, [&](double dir) { spawn_moving<Dust>(w, p.x, p.y, dir, 3); });
}

template <class T> void within(prop& p, int count, double n) {
    World& w = p.world();
    for (int i = 0; i < count; ++i)
        w.create<T>(p.x + w.rand.random_range(-n, n), p.y + w.rand.random_range(-n, n));
}
} // namespace

void wear_set(hitme& h, std::string_view set) {
    const World& w = h.world();
    const std::string base = "spr" + std::string(set);
    h.spr_idle = sprite_named(w, base + "Idle");
    // A negative index means the sprite wasn't found, so kinds with a single picture fall back to
    // the bare name. The hurt and dead sprites have no such fallback.
    if (h.spr_idle < 0) h.spr_idle = sprite_named(w, base);
    h.spr_hurt = sprite_named(w, base + "Hurt");
    h.spr_dead = sprite_named(w, base + "Dead");
}

// ---------------------------------------------------------------- the base

HVX_REGISTER(prop)
HVX_COLLISION(prop, Wall, on_wall)
HVX_COLLISION(prop, WeaponChest, on_chest)
HVX_COLLISION(prop, AmmoChest, on_chest)

void prop::create() {
    World& w = world();
    const PropRow* row = prop_row(object_type());
    if (row) {
        max_hp = row->hp;
        size = row->size;
        // Sprites chosen by the kind before this call are kept; the type name is used when
        // spr_idle is still unset.
        if (spr_idle < 0) wear_set(*this, object_type().name);
    }
    hitme::create();
    if (spr_idle >= 0) {
        sprite_index = spr_idle;
    } else if (sprite_index < 0 && mask_index < 0) {
        // Reached when neither an idle sprite, another sprite nor a mask is set. The shared mask
        // keeps such a prop hittable.
        dress_kind(*this, object_type().name, kPropMask);
    }
    // Full hp comes from max_hp, so a kind without a row has to set max_hp before calling this.
    hp = max_hp;
    team = 0;
    raddrop = 0;
    corpse = 1;
    snd_hurt = 163;
    inframes = 0;
    image_xscale = w.rand.choose({1.0, -1.0});
    image_speed = 0.4;
    if (row) {
        // The row is applied over the defaults above, so a kind that wants another hurt sound sets
        // it after prop::create, as Hydrant does.
        snd_hurt = row->snd_hurt;
        if (!row->corpse) corpse = 0;
        // Comes last because the slides test for contact, which needs the sprite or mask to be in
        // place.
        nudge(*this, row->nudge);
    }
}

void prop::hurt_flash() {
    const bool hurt = spr_hurt >= 0 && sprite_index == spr_hurt;
    // Outside a flash this puts the idle sprite back every step. During one it waits until the
    // frame passes 2: counted from 0 at 0.4 a step, that is the sixth step, at 2.4.
    if (spr_idle >= 0 && (!hurt || image_index > 2)) sprite_index = spr_idle;
}

bool prop::broken_now() {
    // Fractional damage can leave a sliver of hp; 0.4 counts as broken, 0.6 does not. A caller
    // that gets true must return without touching the prop further.
    if (hp > 0.5) return false;
    instance_destroy();
    return true;
}

void prop::count_inframes() {
    if (inframes > 0) inframes -= 1;
}

void prop::beginStep() {
    hurt_flash();
    if (broken_now()) return;
    // Cancels any push picked up since the last step, so props don't drift.
    speed = 0;
    count_inframes();
}

void prop::destroy() {
    World& w = world();
    if (corpse != 0) {
        Corpse* c = w.create<Corpse>(x, y);
        c->size = size;
        c->sprite_index = spr_dead;
        c->image_xscale = image_xscale;
    }
    // Each BigRad stands for 10 of the drop, and the rest falls as single rads. A raddrop of 40
    // goes 30, 20, 10: three big ones, then ten small. At 15 or less there are no big ones. The
    // top push shrinks with what is left, from 18 down to 8 here.
    while (raddrop > 15) {
        raddrop -= 10;
        throw_rad<BigRad>(*this, 3, 3 + raddrop / 2);
    }
    for (double n = raddrop; n > 0; --n) throw_rad<Rad>(*this, 3, 3 + raddrop / 2);
    // A negative snd_dead means the kind has no death sound.
    if (snd_dead >= 0) snd_play_hit(*this, snd_dead, 0.2);
}

void prop::on_wall(Instance&) { world().move_bounce_solid(*this); }

void prop::on_chest(Instance&) {
    const PropRow* row = prop_row(object_type());
    // Destroying it this way runs the kind's destroy, so the corpse and whatever the kind lets out
    // still appear.
    if (row && row->chests) instance_destroy();
}

// ---------------------------------------------------------------- the kinds

HVX_REGISTER(BonePile)
HVX_REGISTER(NightBonePile)
HVX_REGISTER(BigFlower)
HVX_REGISTER(Pillar)
HVX_REGISTER(OasisBarrel)
HVX_REGISTER(Crystal)
HVX_REGISTER(Pipe)
HVX_REGISTER(Torch)
HVX_REGISTER(Terminal)
HVX_REGISTER(PlantPot)
HVX_REGISTER(YVStatue)
HVX_REGISTER(MoneyPile)
HVX_REGISTER(Tube)
HVX_REGISTER(CarVenus)
HVX_REGISTER(ZezezTV)

HVX_REGISTER(Cactus)
void Cactus::create() {
    // Chosen before prop::create, which would otherwise dress the prop by its type name.
    wear_set(*this, one_of_three(world(), style_b_below(*this) ? "CactusB" : "Cactus"));
    prop::create();
}

HVX_REGISTER(NightCactus)
void NightCactus::create() {
    wear_set(*this, one_of_three(world(), "NightCactus"));
    prop::create();
}

HVX_REGISTER(WaterPlant)
void WaterPlant::create() {
    wear_set(*this, "WaterPlant");
    // Half of the plants swap just the idle sprite; the hurt and dead sprites stay those of the
    // first set.
    if (world().rand.random(2) < 1) spr_idle = sprite_named(world(), "sprWaterPlant2Idle");
    prop::create();
}

HVX_REGISTER(Hydrant)
void Hydrant::create() {
    const bool b = style_b_below(*this);
    wear_set(*this, b ? "HydrantB" : "Hydrant");
    prop::create();
    // Set after prop::create, which would overwrite it with the row's 219.
    snd_hurt = b ? 222 : 219;
}

HVX_REGISTER(Tires)
void Tires::create() {
    prop::create();
    snd_dead = 3;
}

HVX_REGISTER(Server)
void Server::create() {
    prop::create();
    World& w = world();
    if (!(w.rand.random(10) < 1)) return;
    // Six is also the hp in Terminal's row. It is set by hand because the type change below runs
    // no handlers, so Terminal's creation never reads that row for this prop.
    max_hp = hp = 6;
    wear_set(*this, "Terminal");
    // prop::create has already put the server's sprite on, so the new idle sprite has to be shown
    // here.
    sprite_index = spr_idle;
    w.change_type(*this, Terminal::static_type(), ChangeMode::NoHandlers);
}

namespace {
void big_shadow(prop& p) { p.spr_shadow = sprite_named(p.world(), "sprShadowBig"); }
} // namespace

HVX_REGISTER(Anchor)
void Anchor::create() {
    prop::create();
    big_shadow(*this);
}
void Anchor::destroy() {
    prop::destroy();
    dust_ring(*this);
}

HVX_REGISTER(BigSkull)
void BigSkull::create() {
    prop::create();
    big_shadow(*this);
}
void BigSkull::destroy() {
    prop::destroy();
    dust_ring(*this);
}

HVX_REGISTER(Cocoon)
void Cocoon::destroy() {
    World& w = world();
    // One cocoon in three holds a Gator; the others give a drop instead, never both.
    if (w.rand.random(3) < 1) w.create<Gator>(x, y);
    else scrDrop(*this, 30, 0);
    prop::destroy();
}

HVX_REGISTER(Bush)
void Bush::destroy() {
    prop::destroy();
    World& w = world();
    const double leaf = sprite_named(w, "sprLeaf");
    // The count is drawn once as the loop starts, giving 3 to 6 feathers redressed as leaves.
    for (double n = w.rand.irandom_range(3, 6); n > 0; --n)
        if (Instance* f = spawn<Feather>(w, x, y)) f->sprite_index = leaf;
}

HVX_REGISTER(SnowMan)
void SnowMan::destroy() {
    within<Bandit>(*this, 3, 4);
    prop::destroy();
    // prop::create leaves raddrop at 0, so the base normally throws no rads and these six are the
    // snowman's own.
    for (int i = 0; i < 6; ++i) throw_rad<Rad>(*this, 2, 5);
}

HVX_REGISTER(PizzaBox)
void PizzaBox::destroy() {
    prop::destroy();
    World& w = world();
    if (w.rand.random(5) < 1)
        if (Instance* slice = spawn<HPPickup>(w, x, y)) slice->sprite_index = sprite_named(w, "sprPizzaSlice");
}

HVX_REGISTER(MutantTube)
void MutantTube::destroy() {
    within<Freak>(*this, 8, 4);
    prop::destroy();
}

HVX_REGISTER(SodaMachine)
void SodaMachine::create() {
    prop::create();
    // Undoes the random mirroring from prop::create, so the machine always faces the same way.
    image_xscale = 1;
}
void SodaMachine::destroy() {
    prop::destroy();
    World& w = world();
    RuntimeRandom& r = w.rand;
    const double can = sprite_named(w, "sprSodaCan");
    for (int i = 0; i < 20; ++i) {
        Instance* s = spawn<Shell>(w, x + r.random_range(-4, 4), y + r.random(16));
        if (!s) continue;
        s->sprite_index = can;
        s->image_index = r.irandom(2);
        // Holds the frame picked above, so a can keeps one look instead of animating.
        s->image_speed = 0;
        s->motion_add(r.random(360), r.random_range(3, 7));
    }
}

HVX_REGISTER(StreetLight)
HVX_COLLISION(StreetLight, Car, on_car)
HVX_COLLISION(StreetLight, StreetLight, on_light)
void StreetLight::create() {
    prop::create();
    World& w = world();
    const double dir = w.rand.choose({0.0, 90.0, -90.0, 180.0});
    // Slides up to 320 px in one of four directions until something solid stops it, then up to 8
    // px upward.
    w.move_contact_solid(*this, dir, 320);
    w.move_contact_solid(*this, 90, 8);
    // Checked after the slides, because only the final spot matters. The return skips the depth of
    // a light that is already gone.
    if (w.place_meeting(*this, x, y, Car::static_type())) {
        instance_destroy();
        return;
    }
    // Lower depth is drawn in front, so a light further down the screen covers one above it: y 200
    // gives depth -200.
    depth = -y;
}
void StreetLight::on_car(Instance&) { instance_destroy(); }
// The id test makes one light of an overlapping pair give way even if both get the event. Changing
// type without handlers skips destroy, so no corpse or sound follows.
void StreetLight::on_light(Instance& other) {
    // The older of the two gives way to the newer.
    if (id < other.id) world().change_type(*this, Breath::static_type(), ChangeMode::NoHandlers);
}

HVX_REGISTER(ZezezCouch)
void ZezezCouch::create() {
    prop::create();
    // The crib's host sits beside the couch.
    world().create<YungCuz>(x + 32, y);
}

HVX_REGISTER(JungleFlower)
HVX_FIELDS(JungleFlower, t) {
    t.number("feed", &JungleFlower::feed).text("name", &JungleFlower::name);
}
void JungleFlower::create() { prop::create(); }

} // namespace hvx

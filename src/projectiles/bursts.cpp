/*
 * Fires a weapon's volley over several frames from a spawner that follows its player. Alarm 0
 * drives every kind: begin_tick() spends one ammo, sets the next alarm and moves the spawner to
 * its creator, then the kind makes its shots, sound and recoil. The spawner destroys itself once
 * ammo runs out. A tick without a creator fires nothing but still counts, so an orphaned burst
 * also ends. The firer supplies creator, team, ammo and time after creation, before the first tick
 * that is to use them.
 */
#include "projectiles/bursts.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/arcs.h"
#include "projectiles/bolts.h"
#include "projectiles/flames.h"
#include "projectiles/pellets.h"
#include "projectiles/plasma.h"
#include "projectiles/recoil.h"
#include "engine/gfx/blend.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "run/tiles.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(Burst)
HVX_FIELDS(Burst, t) {
    burst_fields(t);
}
HVX_REGISTER(HeavyBurst)
HVX_FIELDS(HeavyBurst, t) {
    burst_fields(t);
}
HVX_REGISTER(ROVUBurst)
HVX_FIELDS(ROVUBurst, t) {
    burst_fields(t);
}
HVX_REGISTER(ProjectileBurst)
// `proj` by its type's name (null for none): ids follow the registration order.
HVX_FIELDS(ProjectileBurst, t) {
    burst_fields(t)
        .custom(
            "proj", [](const ProjectileBurst& b) { return b.proj ? Value(b.proj->name) : Value(); },
            [](ProjectileBurst& b, const Value& v) {
                // Null is a valid value and clears the kind. Anything that is not the name of a
                // projectile type returns false and leaves proj as it was.
                if (v.is_null()) {
                    b.proj = nullptr;
                    return true;
                }
                if (!v.is_string()) return false;
                const TypeInfo* kind = TypeRegistry::get().find(v.get_ref<const std::string&>());
                if (!kind || !kind->is_a(projectile::static_type())) return false;
                b.proj = kind;
                return true;
            })
        .number("spd", &ProjectileBurst::spd)
        .number("spread", &ProjectileBurst::spread)
        .asset("snd", &ProjectileBurst::snd);
}
HVX_REGISTER(SlugBurst)
HVX_FIELDS(SlugBurst, t) {
    burst_fields(t);
}
HVX_REGISTER(WaveBurst)
HVX_FIELDS(WaveBurst, t) {
    burst_fields(t);
}
HVX_REGISTER(SawBurst)
HVX_FIELDS(SawBurst, t) {
    burst_fields(t).number("gunangle", &SawBurst::gunangle);
}
HVX_REGISTER(FlameBurst)
HVX_FIELDS(FlameBurst, t) {
    burst_fields(t);
}
HVX_REGISTER(DragonBurst)
HVX_FIELDS(DragonBurst, t) {
    burst_fields(t);
}
HVX_REGISTER(IonBurst)
HVX_FIELDS(IonBurst, t) {
    burst_fields(t).asset("hit_id", &IonBurst::hit_id);
}
HVX_REGISTER(SplinterBurst)
HVX_FIELDS(SplinterBurst, t) {
    burst_fields(t);
}

namespace {
constexpr SoundId kSndMachinegun = 131, kSndROVUBurst = 740, kSndSlug = 699, kSndShotgun = 108, kSndSaw = 54;
constexpr SoundId kSndIon = 195, kSndSplinter = 235;
constexpr double kShotSpeed = 16, kSpread = 2;
} // namespace

// Returns the creator, or nullptr if it is gone, in which case the callers skip the shot. The
// count drops first, so the callers see what is left: a burst of 3 runs its ticks with 2, 1 and 0,
// and ends after the third. Most kinds test for exactly 0, so ammo must start as a whole number of
// at least 1.
Player* BurstSpawner::begin_tick() {
    ammo -= 1;
    // Set even on the last tick, so only the caller's instance_destroy stops the burst.
    alarm_[0] = time;
    Player* c = world().find_as<Player>(creator);
    if (!c) return nullptr;
    x = c->x;
    y = c->y;
    direction = c->wepangle;
    return c;
}

// The kind's own creation has already run when speed, angle, creator and team are set here, so
// these win over its defaults. With `creator` false the shot keeps the creator it was made with;
// the parameter hides the spawner's field of that name.
projectile* BurstSpawner::shoot(const TypeInfo& kind, const Player& c, double dir, double spd, bool creator) {
    Instance* i = world().create_instance(kind, x, y);
    // Gives nullptr if the new instance is already gone or is no projectile, so a caller that uses
    // the result must test it.
    if (!i->exists() || !i->is<projectile>()) return nullptr;
    i->motion_add(dir, spd);
    i->image_angle = dir;
    auto* s = static_cast<projectile*>(i);
    if (creator) s->creator = c.id;
    s->team = team;
    return s;
}

void BurstSpawner::kick(Player& c, double push_dir, double push, double shake, double wkick) {
    World& w = world();
    view_push(w, push_dir, push);
    view_shake(w, shake);
    // Assigned, not added: each tick replaces the kick of the one before.
    c.wkick = wkick;
}

// Points away from the mouse: with the mouse straight to the right, 0 + 180 gives 180. The sum is
// not wrapped and may pass 360. Only the view's push uses it; the shots go by the creator's
// gunangle.
double BurstSpawner::against_pointer() const {
    const World& w = world();
    return point_direction(x, y, w.mouse_world_x(), w.mouse_world_y()) + 180;
}

// ---- Burst, HeavyBurst, ROVUBurst.

const RifleBurstLook& Burst::look() const {
    // In order: sound, shot type, sprite, push against the pointer. The type is held as a function
    // and asked for only when a shot is made.
    static constexpr RifleBurstLook l{kSndMachinegun, &Bullet1::static_type, nullptr, false};
    return l;
}
const RifleBurstLook& HeavyBurst::look() const {
    static constexpr RifleBurstLook l{kSndMachinegun, &HeavyBullet::static_type, nullptr, false};
    return l;
}
const RifleBurstLook& ROVUBurst::look() const {
    // The shot is a plain Bullet1 with its 3 damage. The sprite given here is also what makes
    // Bullet1's destroy() choose the police spark.
    static constexpr RifleBurstLook l{kSndROVUBurst, &Bullet1::static_type, "sprROVUBullet", true};
    return l;
}

void RifleBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        const RifleBurstLook& l = look();
        snd_play(w, l.snd);
        // Off the held angle, not the aim: a gun held at 0 throws it to the left.
        eject_shell(w, x, y, direction + 180 + w.rand.random_range(-25, 25), w.rand.random_range(2, 4));
        // A gun aimed at 90 sends its bullets between 88 and 92.
        projectile* b = shoot(l.shot(), *c, c->gunangle + w.rand.random_range(-kSpread, kSpread), kShotSpeed);
        // Must follow shoot(), because the bullet's creation sets its own sprite.
        if (b && l.shot_sprite) b->sprite_index = sprite_of(w, l.shot_sprite);
        kick(*c, l.push_against_pointer ? against_pointer() : c->gunangle + 180);
    }
    if (ammo == 0) instance_destroy();
}

// ---- ProjectileBurst.

void ProjectileBurst::create() {
    // The creation tick: the firer sets its fields only after creation, so
    // it always finds every one missing, fills the defaults, arms the next
    // tick and fires nothing. The firer then gives its own values.
    time = 3;
    // With the defaults two shots remain: the alarm fires at 2 and at 1, then ends the burst.
    ammo = 3;
    ammo -= 1;
    alarm_[0] = time;
    snd = kSndMachinegun;
    spread = kSpread;
    spd = kShotSpeed;
    // With no Player the creator is noone, and the ticks pass without a shot unless the firer
    // names one.
    const Player* first = world().first<Player>();
    creator = first ? first->id : noone;
    team = team::all;
    proj = &Bullet1::static_type();
}

void ProjectileBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    // With no kind set the tick is silent but still uses up ammo.
    if (Player* c = begin_tick(); c && proj) {
        snd_play(w, snd);
        shoot(*proj, *c, c->gunangle + random_spread(w, spread), spd);
        kick(*c, against_pointer());
    }
    if (ammo <= 0) instance_destroy();
}

// ---- SlugBurst.

void SlugBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        snd_play(w, kSndSlug);
        // Off the aim, unlike the rifle bursts.
        eject_shell(w, x, y, c->gunangle + 180 + w.rand.random_range(-25, 25), w.rand.random_range(2, 4));
        shoot(Slug::static_type(), *c, c->gunangle + w.rand.random_range(-4, 4), 18);
        kick(*c, against_pointer(), 8, 6, 8);
    }
    if (ammo == 0) instance_destroy();
}

// ---- WaveBurst.

void WaveBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        snd_play(w, kSndShotgun);
        // The pair swings apart and together as ammo falls. The sine is in radians and ammo is
        // already reduced: 6 left gives about 2 degrees to each side, 2 left about 13, and 0 left
        // sends both along the aim.
        const double weave = 16 * std::sin(ammo / 2);
        shoot(Bullet2::static_type(), *c, c->gunangle + w.rand.random_range(-2, 2) + weave, 16, false);
        shoot(Bullet2::static_type(), *c, c->gunangle + w.rand.random_range(-2, 2) - weave, 16);
        kick(*c, against_pointer(), 2, 2, 7);
    }
    if (ammo == 0) instance_destroy();
}

// ---- SawBurst.

void SawBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        snd_play(w, kSndSaw);
        gunangle = c->gunangle;
        const Player* first = w.first<Player>();
        const double arms = first && run_has_skill(w, mutation::long_arms) ? 1 : 0;
        const double accuracy = first ? first->accuracy : 1;
        const double reach = 12 * arms;
        // Made here rather than through shoot(), because it starts ahead of the player: 12 px
        // along the aim with LONG ARMS, 0 without. The skill also raises its speed from 4 to 6,
        // through longarms.
        auto* s = w.create<Shank>(x + lengthdir_x(reach, gunangle), y + lengthdir_y(reach, gunangle));
        s->longarms = first ? 2 * arms : 0;
        s->creator = c->id;
        s->motion_add(c->gunangle + w.rand.random_range(-15, 15) * accuracy, 4 + s->longarms);
        s->image_angle = s->direction;
        s->team = team;
        // The second half turn cancels the first, so the view lunges toward the pointer. The
        // negative wkick likewise runs opposite to the other bursts.
        view_push(w, against_pointer() + 180, 6);
        view_shake_at_least(w, 1);
        c->wkick = -8;
    }
    if (ammo == 0) instance_destroy();
}

// ---- FlameBurst and DragonBurst.

namespace {
// A flame of the stream, moved ahead up to 14 px short of a wall.
void stream_flame(BurstSpawner& b, double dir, double spd) {
    World& w = b.world();
    Flame* f = make_flame(w, b.x, b.y, dir, spd, b.team);
    // make_flame may give nothing, and then there is nothing to move.
    if (f) w.move_contact_solid(*f, f->direction, 14);
}
} // namespace

void FlameBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        for (int i = 0; i < 2; ++i) stream_flame(*this, c->gunangle + w.rand.random_range(-5, 5), w.rand.random_range(6, 8));
        kick(*c, against_pointer(), 3, 1, 2);
    }
    if (ammo == 0) instance_destroy();
}

void DragonBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        for (int i = 0; i < 2; ++i) stream_flame(*this, c->gunangle + w.rand.random_range(-5, 5), w.rand.random_range(10, 13));
        // Six flames a tick in all. The middle pair covers -5 to 5 degrees and the side pairs 3 to
        // 13 either way, so they overlap slightly and leave no gap in a fan 26 degrees wide. The
        // side flames are a little slower.
        for (const double side : {8.0, -8.0})
            for (int i = 0; i < 2; ++i)
                stream_flame(*this, c->gunangle + side + w.rand.random_range(-5, 5), w.rand.random_range(9, 12));
        kick(*c, against_pointer(), 3, 1, 4);
    }
    if (ammo == 0) instance_destroy();
}

// ---- IonBurst.

namespace {
// Shared by the strike and the drawing, so that the beam at the pointer obeys the same floor test
// as the impact.
bool on_floor(const World& w, double px, double py) { return w.collision_point(px, py, Floor::static_type()); }
} // namespace

void IonBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        snd_play(w, kSndIon);
        // The creator's own pointer: every peer strikes where that player aims.
        const double px = c->pointer.x, py = c->pointer.y;
        // Off the floor nothing is struck, but the sound, shake, kick and ammo are spent all the
        // same.
        if (on_floor(w, px, py)) {
            auto* p = w.create<PlasmaImpact>(px, py);
            p->hit_id = hit_id;
            p->team = team;
            // These 2 hp come off directly, without hurt(), from everything the impact overlaps at
            // the moment it is made.
            for (Instance* i : w.instance_place_list(*p, p->x, p->y, hitme::static_type()))
                static_cast<hitme*>(i)->hp -= 2;
        }
        view_shake(w, 3);
        c->wkick = 6;
    }
    if (ammo == 0) instance_destroy();
}

void IonBurst::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    const double beam = sprite_of(w, "sprLaser");
    // Returns before the blend mode is touched, so this way out has nothing to restore.
    if (!r || beam < 0) return;
    r->draw_set_blend_mode(BlendMode::Add);
    r->draw_sprite_ext(static_cast<int>(beam), 0, x, y, 1000, 1, 270, c_white, 1);
    // The beam at the pointer waits until fewer than 10 ticks remain: a burst of 20 shows only the
    // one at the spawner until its count reaches 9.
    if (const Player* c = w.find_as<Player>(creator); c && ammo < 10 && on_floor(w, c->pointer.x, c->pointer.y))
        r->draw_sprite_ext(static_cast<int>(beam), 0, c->pointer.x, c->pointer.y, 1000, 1, 270, c_white, 1);
    // Without this, whatever is drawn next would be blended additively too.
    r->draw_set_blend_mode(BlendMode::Normal);
}

// ---- SplinterBurst.

void SplinterBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        snd_play_gun(w, kSndSplinter, 0.1);
        // Accuracy scales the spread: at 0.5 the splinters stay within 8 degrees of the aim
        // instead of 16.
        for (int i = 0; i < 2; ++i)
            shoot(Splinter::static_type(), *c, c->gunangle + w.rand.random_range(-16, 16) * c->accuracy,
                  w.rand.random_range(16, 24), false);
        kick(*c, c->gunangle + 180, 7, 3, 9);
    }
    if (ammo == 0) instance_destroy();
}

} // namespace hvx

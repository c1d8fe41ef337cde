/*
 * Runs a weapon as a loose object that drifts, spins, bounces, hurts when thrown and can return to
 * its thrower. `wep` leads, and `set_weapon` makes name, type and sprite follow it. `mask_index`
 * doubles as the state: resting, thrown, or no shape once a portal has it. `in_flight` reads that
 * state for hits, and `step` turns thrown back to resting when the speed reaches zero.
 */
#include "weapons/wep_pickup.h"

#include "core/print.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/fire.h"
#include "weapons/weapon_table.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(WepPickup)
// `name` and `type` follow `wep`, which is set as a whole weapon.
HVX_FIELDS(WepPickup, t) {
    t.custom(
         "wep", [](const WepPickup& p) { return Value(p.wep); },
         [](WepPickup& p, const Value& v) {
             // The checks run left to right: the value is read as a number only if it is one, and
             // an unknown id is refused before `set_weapon` can print its message.
             return v.is_number() && weapon_row(v.get<double>()) && p.set_weapon(v.get<double>());
         })
        .number("ammo", &WepPickup::ammo, 0, kAnyNumber)
        .flag("curse", &WepPickup::curse)
        .number("creator", &WepPickup::creator)
        .number("team", &WepPickup::team, -1, 3)
        .number("rotspeed", &WepPickup::rotspeed);
}
HVX_COLLISION(WepPickup, WepPickup, on_pickup)
HVX_COLLISION(WepPickup, hitme, on_hitme)
HVX_COLLISION(WepPickup, Portal, on_portal)
HVX_COLLISION(WepPickup, Wall, on_wall)

namespace {
constexpr int kReturnAlarm = 1;
constexpr double kThrownHurts = 4; // above this speed a thrown weapon hurts
} // namespace

double WepPickup::resting_shape(const World& w) { return sprite_named(w, "mskWepPickup"); }
double WepPickup::thrown_shape(const World& w) { return sprite_named(w, "mskPlasma"); }
double WepPickup::no_shape(const World& w) { return sprite_named(w, "mskNone"); }

void WepPickup::create() {
    World& w = world();
    wep = 1;
    name = "REVOLVER";
    type = ammo_type::bullets;
    ammo = 0;
    curse = 0;
    creator = noone;
    team = team::players;
    // Between 1 and 2 in size with either sign, so pickups spin both ways and none stays still
    // while moving.
    rotspeed = w.rand.random_range(1, 2) * w.rand.choose({-1.0, 1.0});
    image_angle = w.rand.random(360);
    image_speed = 0; // it runs its own shine
    if (const WeaponRow* r = weapon_row(wep)) sprite_index = r->wep_sprt;
    friction = 0.4;
    // Against friction 0.4 this nudge dies out within 2 to 4 frames.
    motion_add(w.rand.random(360), w.rand.random_range(0.5, 1.5));
    mask_index = resting_shape(w);
}

// Looks the row up before writing anything, so a refused id leaves the pickup whole. `ammo` and
// `curse` are not touched; callers set those themselves.
bool WepPickup::set_weapon(WeaponId id) {
    const WeaponRow* r = weapon_row(id);
    if (!r) {
        print(world(), "A weapon pickup was asked for weapon " + number_text(id) + ", which does not exist.");
        return false;
    }
    wep = id;
    name = std::string(r->wep_name);
    type = r->wep_type;
    sprite_index = r->wep_sprt;
    return true;
}

// Checks the id before creating, so a bad one never leaves a default revolver on the floor.
// Callers must expect nullptr.
WepPickup* WepPickup::drop(World& w, double x, double y, WeaponId id, double ammo, double curse) {
    if (!weapon_row(id)) {
        print(w, "No weapon pickup for weapon " + number_text(id) + ", which does not exist.");
        return nullptr;
    }
    auto* p = w.create<WepPickup>(x, y);
    p->set_weapon(id);
    p->ammo = ammo;
    p->curse = curse;
    return p;
}

// Tests for not resting rather than for thrown, so any other mask counts as flight too.
bool WepPickup::in_flight() const { return mask_index != resting_shape(world()); }

void WepPickup::step() {
    World& w = world();
    // Long rests on the plain frame, then one run through the shine.
    if (image_index < 1) {
        // Averages 0.02 a frame, so a rest lasts about 50 frames, with a different length each
        // time.
        image_index += w.rand.random(0.04);
    } else {
        image_index += 0.4;
        const SpriteInfo* s = sprite_at(w.sprites, sprite_index);
        if (!s || image_index >= s->frames) image_index = 0;
    }
    // Scaled by speed, so the spin dies with the movement: `rotspeed` 1.5 at speed 4 turns 6
    // degrees a frame.
    if (!w.place_meeting(*this, x, y, Wall::static_type())) image_angle += rotspeed * speed;
    // A cursed pickup has a one in six chance each step of making a Curse effect.
    if (curse > 0 && w.rand.random(6) < 1)
        w.create<Curse>(x + w.rand.random_range(-4, 4), y + w.rand.random_range(-4, 4));
    // Compares with the thrown shape exactly, so a pickup a portal has taken keeps its empty mask.
    if (speed == 0 && mask_index == thrown_shape(w)) mask_index = resting_shape(w);
}

void WepPickup::on_pickup(WepPickup& other) {
    // Pickups at speed 4 or more, and those hidden by a portal, are not pushed apart.
    if (!(speed < 4) || !visible) return;
    // Two on one spot have no direction between them.
    const double dir = (other.x == x && other.y == y) ? world().rand.random(360)
                                                      : point_direction(other.x, other.y, x, y);
    motion_add(dir, 2);
}

// Hurts only a target of another team, and only while a player exists. The 5 hurt frames set below
// stop one throw from taking 19 `hp` again on each frame of contact.
void WepPickup::on_hitme(hitme& t) {
    World& w = world();
    if (!in_flight() || !(speed > kThrownHurts) || t.team == team || !w.exists<Player>()) return;
    if (t.inframes <= 0) {
        t.hp -= 19;
        t.sprite_index = t.spr_hurt;
        snd_play_hit(*this, t.snd_hurt, 0.2);
        t.inframes = 5;
    }
    w.create<ThrowHit>(x, y);
    // Cuts a throw of speed 16 to 3.2, below `kThrownHurts`, so it usually cannot hurt a second
    // target. With the mutation it keeps its speed and can.
    if (!run_has_skill(w, mutation::halvorax_butt)) speed *= 0.2;
}

void WepPickup::on_portal(Portal&) {
    // Persistence carries the pickup into the next room; being hidden also stops pushes and the
    // return to its thrower.
    persistent = true;
    visible = false;
    mask_index = no_shape(world());
}

void WepPickup::on_wall(Wall& wall) {
    World& w = world();
    w.move_bounce_solid(*this);
    const double away = point_direction(wall.x + 8, wall.y + 8, x, y);
    // Steps out of the wall by at most two pixels, stopping as soon as it is clear.
    for (int i = 0; i < 2 && w.place_meeting(*this, x, y, Wall::static_type()); ++i) {
        x += lengthdir_x(1, away);
        y += lengthdir_y(1, away);
    }
    // A throw at speed 8 leaves the wall at 3.2, too slow to hurt.
    speed *= 0.4;
}

void WepPickup::alarm(int n) {
    if (n != kReturnAlarm) return;
    // DETERMINATION: the thrown weapon comes back once it lies still.
    if (speed > 0) {
        alarm_[kReturnAlarm] = 30;
        return;
    }
    World& w = world();
    Player* thrower = w.find_as<Player>(creator);
    // Gives up without re-arming when the thrower is gone, the pickup is hidden or the second hand
    // is full.
    if (!thrower || !visible || thrower->bwep != 0) return;
    // An empty main hand is filled first; otherwise the weapon goes to the second, already known
    // to be empty.
    if (thrower->wep == 0) {
        thrower->wep = wep;
        thrower->reload = 0;
    } else {
        thrower->bwep = wep;
        thrower->breload = 0;
    }
    for (int i = 0; i < 4; ++i) w.create<Dust>(x + w.rand.random_range(-6, 6), y + w.rand.random_range(-6, 6));
    // Two swaps leave both hands as they are and settle what derives from them.
    scrSwapWeps(*thrower);
    scrSwapWeps(*thrower);
    instance_destroy();
}

void WepPickup::roomEnd() {
    // Without this, a pickup made persistent by a portal would outlive the run's players.
    if (!world().exists<Player>()) instance_destroy();
}

void WepPickup::draw() {
    Renderer* r = world().renderer;
    if (!r || !sprite_at(world().sprites, sprite_index)) return;
    const int spr = static_cast<int>(sprite_index);
    const WeaponRow* row = weapon_row(wep);
    // The outline marks a pickup that still carries its ammunition.
    if (image_index > 1 && ammo > 0 && row && row->wep_type != ammo_type::melee) {
        constexpr double kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // Four copies of frame 1, each shifted one pixel, go down before the weapon itself, which
        // then covers all but their edges.
        for (const auto& d : kAround) r->draw_sprite_ext(spr, 1, x + d[0], y + d[1], 1, 1, image_angle, c_white, 1);
    }
    r->draw_sprite_ext(spr, image_index, x, y, 1, 1, image_angle, c_white, 1);
}

} // namespace hvx

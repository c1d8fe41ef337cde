/*
 * Runs the pickups from creation to collection or fading. create() dresses a pickup and starts its
 * life on alarm 0; alarm 1 then blinks it until faded() ends it, which the kinds override with a
 * fade or a blast. Meanwhile step() draws it toward a taker by moving its position, and the
 * collision handlers decide who gets it. Rads feed the run's total, a statue or a horror, while
 * health and ammunition go to players through the payout functions. A collection removes the
 * pickup, so its effects happen once.
 */
#include "world/pickups.h"

#include "bosses/bosses.h"
#include "core/areas.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "player/ultras.h"
#include "projectiles/blasts.h"
#include "projectiles/shot_kinds.h"
#include "render/snd.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/weapon_names.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/payouts.h"
#include "world/props.h"
#include "world/vault.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
constexpr char kPickupMask[] = "mskWepPickup";

void wear(Instance& self) {
    dress_kind(self, self.object_type().name, kPickupMask);
    self.image_speed = 0;
    self.friction = 0.2;
}

bool haste(World& w) { return run_crown(w) == crown::haste; }

// The rads' target test for a statue or a horror: near, in sight and willing.
bool draws_rads(const Instance& rad, const Instance* thing, bool willing) {
    if (!thing || !willing) return false;
    World& w = rad.world();
    return w.distance_to_object(rad, *thing) < 170 &&
           !w.collision_line(rad.x, rad.y, thing->x, thing->y, Wall::static_type());
}

// Strictly below 70%: with a maximum of 100, a statue at 70 hp takes no rads and one at 69 does.
bool statue_hungry(const ProtoStatue& s) { return s.hp < 0.7 * s.max_hp; }

// The other players, for the co-op ultras' shares.
template <class F> void other_players(World& w, const Player& p, F&& f) {
    w.with<Player>([&](Player& o) {
        if (&o != &p) f(o);
    });
}

template <class T> void ammo_pickup_fields(FieldTable<T>& t) {
    Pickup::fields(t);
    t.whole("type", &T::type, 0, ammo_type::count - 1).number("extra", &T::extra);
}
} // namespace

// ---------------------------------------------------------------- life

void Pickup::start_life(double frames, double haste_divisor) {
    World& w = world();
    // Divides the whole life, random part included: a small rad's 150 to 180 frames become 50 to
    // 60 with a divisor of 3.
    if (haste(w) && w.exists<Player>()) frames /= haste_divisor;
    alarm_[0] = frames;
}

void Pickup::alarm(int n) {
    if (n == 0) {
        alarm_[1] = 2;
    } else if (n == 1) {
        visible = !visible;
        // From 30, the count first falls below zero on the 31st toggle. At two frames a toggle
        // that makes 62 frames, and the odd number leaves a pickup that began visible hidden at
        // the end.
        blink -= 1;
        if (blink < 0) faded();
        else alarm_[1] = 2;
    }
}

// ---------------------------------------------------------------- rads

HVX_REGISTER(Rad)
HVX_FIELDS(Rad, t) {
    Pickup::fields(t);
    t.number("target", &Rad::target);
}
HVX_COLLISION(Rad, Player, on_player)
HVX_COLLISION(Rad, Portal, on_portal)
HVX_COLLISION(Rad, HostileHorror, on_horror)
HVX_COLLISION(Rad, ProtoStatue, on_statue)
HVX_COLLISION(Rad, Wall, on_wall)

void Rad::rad_look(double life, double haste_divisor) {
    // Holds what both rad sizes share, because BigRad::create() does not call Rad::create(); the
    // depth set there is therefore not set for big rads.
    wear(*this);
    RuntimeRandom& r = world().rand;
    image_angle = r.random(360);
    image_index = r.irandom(6);
    start_life(life + r.random(30), haste_divisor);
}

void Rad::create() {
    World& w = world();
    rad_look(150, 3);
    depth = depth::rad;
    const Player* first = w.first<Player>();
    if (first && first->race == character::frog && ultra_get(w, 1) && w.rand.irandom(3) == 1)
        w.create<ToxicGas>(x, y);
}

void Rad::step() {
    World& w = world();
    // A thrown rad must slow to 0.5 first. With friction 0.2, one flung at speed 6 needs 28
    // frames, ending at 0.4.
    if (at_rest()) {
        // Chosen afresh each frame at rest, so a target that has left, healed or begun charging is
        // dropped at once.
        target = noone;
        const auto* statue = w.nearest<ProtoStatue>(x, y);
        const auto* horror = w.nearest<HostileHorror>(x, y);
        // The order is the priority: a hungry statue wins over an idle horror, and a player is
        // considered only when neither draws the rad.
        if (draws_rads(*this, statue, statue && statue_hungry(*statue))) {
            target = statue->id;
        } else if (draws_rads(*this, horror, horror && horror->charge == 0)) {
            target = horror->id;
        } else if (const Player* p = w.nearest<Player>(x, y)) {
            const double reach = run_skill(w, mutation::plutonium_hunger) ? 140 : 80;
            // Read from the first player, who need not be the nearest one. The pointer is not null
            // here, since the search above has just found a player.
            const bool calm = w.first<Player>()->horrornorad == 0;
            if ((w.distance_to_object(*this, *p) < reach && calm) || w.exists<Portal>()) target = p->id;
        }
        // This moves the position and not the speed, so the rad still counts as at rest and can be
        // collected on arrival.
        if (const Instance* t = w.find(target)) w.mp_potential_step(*this, t->x, t->y, 12);
    }
    glint_step(*this);
}

const char* Rad::eaten_sprite(bool plutonium) const {
    const bool big = is<BigRad>();
    if (plutonium) return big ? "sprEatBigRadPlut" : "sprEatRadPlut";
    return big ? "sprEatBigRad" : "sprEatRad";
}

void Rad::taken() {
    World& w = world();
    // worth() is virtual, so a big rad adds its 10 through this same path. Without a GameCont the
    // rad is still eaten but counted nowhere.
    if (GameCont* gc = game_cont(w)) gc->rad += worth();
    snd_play(w, "sndRadPickup");
    RadEat* e = w.create<RadEat>(x + w.rand.random_range(-3, 3), y + w.rand.random_range(-3, 3));
    e->sprite_index = sprite_named(w, eaten_sprite(run_skill(w, mutation::plutonium_hunger)));
    instance_destroy();
}

void Rad::on_player(Player&) {
    if (at_rest()) taken();
}

// Unlike a player's touch, this does not wait for the rad to come to rest, and the run still gets
// its worth.
void Rad::on_portal(Instance&) { taken(); }

void Rad::on_horror(Instance& other) {
    // The cast relies on the collision table, which binds this handler to HostileHorror alone;
    // on_statue() depends on its own entry in the same way.
    auto& horror = static_cast<HostileHorror&>(other);
    if (horror.charge != 0) return;
    World& w = world();
    horror.raddrop += worth();
    RadEat* e = w.create<RadEat>(x, y);
    e->sprite_index = sprite_named(w, eaten_sprite(false));
    if (!is<BigRad>()) snd_play(w, "sndRadPickup");
    instance_destroy();
}

void Rad::on_statue(Instance& other) {
    auto& statue = static_cast<ProtoStatue&>(other);
    if (!at_rest() || !statue_hungry(statue)) return;
    World& w = world();
    statue.rad += worth();
    snd_play(w, "sndRadStatue");
    RadEat* e = w.create<RadEat>(x, y);
    e->sprite_index = sprite_named(w, eaten_sprite(false));
    instance_destroy();
}

void Rad::on_wall(Instance&) { world().move_bounce_solid(*this); }

HVX_REGISTER(BigRad)

void BigRad::create() {
    World& w = world();
    // Under haste the divisor is 2 rather than 3, so 170 to 200 frames become 85 to 100.
    rad_look(170, 2);
    const Player* first = w.first<Player>();
    if (first && first->race == character::frog && ultra_get(w, 1))
        for (int i = 0; i < 4; ++i) w.create<ToxicGas>(x, y);
}

// ---------------------------------------------------------------- health and ammunition

void FloorPickup::on_wall(Instance&) { world().move_bounce_solid(*this); }

void FloorPickup::fade_out() {
    World& w = world();
    w.create<SmallChestFade>(x, y);
    snd_play(w, "sndPickupFade");
    instance_destroy();
}

void FloorPickup::magnet_to(const Instance& target) {
    World& w = world();
    const double dir = point_direction(x, y, target.x, target.y);
    const double dx = lengthdir_x(6, dir), dy = lengthdir_y(6, dir);
    // Each axis is tested by itself, and y from the x just reached, so a pickup blocked on one
    // axis slides along the wall on the other. A 45 degree pull moves about 4.2 px on each.
    if (w.place_free(*this, x + dx, y)) x += dx;
    if (w.place_free(*this, x, y + dy)) y += dy;
}

void FloorPickup::pushed_off(const Instance& other, double cap) {
    World& w = world();
    motion_add(point_direction(other.x, other.y, x, y) + w.rand.random_range(-10, 10), 0.4);
    // A negative cap means no limit, which is what CursedPickup passes.
    if (cap >= 0 && speed > cap) speed = cap;
}

namespace {
// The nearest player, when it is close enough to pull the pickup (any
// distance while the exit is open).
const Player* magnet_target(World& w, const Instance& self) {
    const Player* p = w.nearest<Player>(self.x, self.y);
    if (!p) return nullptr;
    const double reach = run_skill(w, mutation::plutonium_hunger) ? 96 : 32;
    // The conditional covers the whole "or": an open portal yields the nearest player at any
    // distance.
    return point_distance(self.x, self.y, p->x, p->y) < reach || w.exists<Portal>() ? p : nullptr;
}

struct AmmoTake {
    bool exactly_full; // a store counts as full only at its maximum itself
    bool viz_rule;     // VIZ OZI's secondary counts as a grenade launcher
    double factor;     // of the type's pickup amount
    bool share;        // the co-op ultra fills the other players too
};

// An ammunition pickup taken by a player: the type, the store and its
// text, the sound, the flash.
template <class P> void take_ammo(P& self, Player& p, const AmmoTake& how) {
    World& w = self.world();
    // Chosen once, from the taker's weapons; in a share the other players receive this same type,
    // whatever they hold.
    self.type = pickup_ammo_type(p, how.exactly_full, how.viz_rule);
    self.extra = haste(w) ? 1 : 0;
    // Worked out per player, since the base amount comes from that player's own table. A factor of
    // 1 skips the rounding; 1.5 turns 10 into 15.
    auto amount = [&](const Player& who) {
        const double base = typ_ammo_of(who, self.type);
        return how.factor == 1 ? base : round_even(base * how.factor);
    };
    // The extra round of haste goes to the taker only; the shares below leave it out.
    gain_ammo(p, self.type, amount(p) + self.extra, self.x, self.y);
    snd_play(w, "sndAmmoPickup");
    // Position and type are read after this call, so the code counts on the object outliving it
    // until the function is done.
    self.instance_destroy();
    w.create<SmallChestPickup>(self.x, self.y);
    const GameCont* gc = game_cont(w);
    if (how.share && gc && gc->coopultra == 1)
        other_players(w, p, [&](Player& o) { add_ammo(o, self.type, amount(o)); });
}
} // namespace

HVX_REGISTER(HPPickup)
HVX_FIELDS(HPPickup, t) {
    Pickup::fields(t);
    t.number("num", &HPPickup::num);
}
HVX_COLLISION(HPPickup, Player, on_player)
HVX_COLLISION(HPPickup, Portal, on_portal)
HVX_COLLISION(HPPickup, HPPickup, on_hp)
HVX_COLLISION(HPPickup, AmmoPickup, on_ammo)
HVX_COLLISION(HPPickup, Wall, on_wall)

void HPPickup::create() {
    World& w = world();
    wear(*this);
    if (run_area_is(w, area::pizza_sewers) && w.exists<Player>()) sprite_index = sprite_named(w, "sprSlice");
    start_life(200 + w.rand.random(30), 3);
}

void HPPickup::step() {
    if (const Player* p = magnet_target(world(), *this)) magnet_to(*p);
    glint_step(*this);
}

void HPPickup::heal(Player& p, bool by_touch) {
    World& w = world();
    // Gives 2, or 4 with the mutation, and one more under haste, so 5 at most. It is kept in the
    // field because the co-op share below uses the same number.
    num = (run_skill(w, mutation::second_stomach) ? 4 : 2) + (haste(w) ? 1 : 0);
    w.create<HealFX>(x, y);
    instance_destroy();
    // A player whose maximum is 1 hp gains nothing and sees no text by touch, though the pickup is
    // still used up. Collection through the portal skips that exception.
    if (!by_touch || p.max_hp > 1) gain_health(p, num, x, y);
    w.create<SmallChestPickup>(x, y);
    snd_play(w, "sndHPPickup");
    const GameCont* gc = game_cont(w);
    // Shares only what was touched, not what the portal collected, and raises hp directly so that
    // no text appears for the others.
    if (by_touch && gc && gc->coopultra == 2)
        other_players(w, p, [&](Player& o) { o.hp = std::min(o.hp + num, std::max(o.hp, o.max_hp)); });
}

void HPPickup::on_player(Player& p) { heal(p, true); }

void HPPickup::on_portal(Instance&) {
    // With no player left, the pickup is not consumed.
    if (Player* p = world().nearest<Player>(x, y)) heal(*p, false);
}

void HPPickup::faded() { fade_out(); }

AmmoType pickup_ammo_type(Player& p, bool exactly_full, bool viz_rule) {
    World& w = p.world();
    const AmmoType first = weapon_ammo_type(p.wep);
    const bool viz = viz_rule && p.race == character::viz_ozi;
    const WeaponId second_wep = viz ? weapon::grenade_launcher : p.bwep;
    const AmmoType second = weapon_ammo_type(second_wep);
    AmmoType t = first;
    // One full store is enough for a random type, even when the other held weapon is short.
    // Otherwise the two types are drawn between, and with no second weapon the first type stands.
    if (ammo_full(p, first, exactly_full) || ammo_full(p, second, exactly_full)) t = random_ammo_type(w);
    else if (second_wep != 0) t = w.rand.choose({first, second});
    // Catches a melee weapon's type coming from either branch above, so a melee fighter still
    // receives ammunition.
    if (t == ammo_type::melee) t = random_ammo_type(w);
    return t;
}

HVX_REGISTER(AmmoPickup)
HVX_FIELDS(AmmoPickup, t) { ammo_pickup_fields(t); }
HVX_COLLISION(AmmoPickup, Player, on_player)
HVX_COLLISION(AmmoPickup, Portal, on_portal)
HVX_COLLISION(AmmoPickup, HPPickup, on_pickup)
HVX_COLLISION(AmmoPickup, AmmoPickup, on_pickup)
HVX_COLLISION(AmmoPickup, Wall, on_wall)

void AmmoPickup::create() {
    World& w = world();
    wear(*this);
    start_life(200 + w.rand.random(30), 3);
    const Player* first = w.first<Player>();
    // Both held weapons must be cursed, and then a random draw decides. The type change stays last
    // in create(), as the object is no longer an AmmoPickup after it.
    if (first && first->curse > 0.5 && first->bcurse > 0.5 && w.rand.irandom(3) == 0)
        w.change_type(*this, CursedPickup::static_type(), ChangeMode::CreateOnly);
}

void AmmoPickup::step() {
    if (const Player* p = magnet_target(world(), *this)) magnet_to(*p);
    glint_step(*this);
}

// By touch, a store at or above its maximum counts as full, the character rule for the second
// weapon applies, and the ultra may share the gain.
void AmmoPickup::on_player(Player& p) { take_ammo(*this, p, {false, true, 1, true}); }

void AmmoPickup::on_portal(Instance&) {
    // Here only a store exactly at its maximum counts as full, so one at 120 of 99 can still be
    // picked as the type to fill. Nothing is shared.
    if (Player* p = world().nearest<Player>(x, y)) take_ammo(*this, *p, {true, false, 1, false});
}

void AmmoPickup::faded() { fade_out(); }

HVX_REGISTER(CursedPickup)
HVX_FIELDS(CursedPickup, t) { ammo_pickup_fields(t); }
// There is no Portal entry, so a portal does not collect this kind; it has to reach a player.
HVX_COLLISION(CursedPickup, Player, on_player)
HVX_COLLISION(CursedPickup, HPPickup, on_pickup)
HVX_COLLISION(CursedPickup, AmmoPickup, on_pickup)
HVX_COLLISION(CursedPickup, Wall, on_wall)

void CursedPickup::create() {
    World& w = world();
    wear(*this);
    snd_play_pitch(w, snd_named(w, "sndCursedPickup"), 0.2);
    start_life(200 + w.rand.random(30), 3);
}

void CursedPickup::step() {
    World& w = world();
    // There is no pull before the portal exists. After that it heads for the first player, not the
    // nearest, without a distance test.
    if (w.exists<Portal>())
        if (const Player* p = w.first<Player>()) magnet_to(*p);
    if (w.rand.irandom(3) == 0)
        if (Instance* c = spawn<Curse>(w, x, y)) c->hspeed = w.rand.random_range(-1, 1);
    glint_step(*this);
}

// The factor makes it worth half as much again as a plain pickup, for the taker and for shared
// players alike.
void CursedPickup::on_player(Player& p) { take_ammo(*this, p, {true, false, 1.5, true}); }

void CursedPickup::faded() {
    // Replaces the harmless fade of the other floor pickups with a blast where it lay.
    World& w = world();
    w.create<SmallExplosion>(x, y);
    snd_play(w, "sndBlastSmall");
    snd_play(w, "sndCursedPickupBreak");
    instance_destroy();
}

} // namespace hvx

/*
 * Moves maggots through their life cycle, from flung or hatched to crawling, and big ones under
 * ground and back. For crawlers and big maggots, alarm 1 picks a direction and the user event
 * pushes along it each step within a speed limit. A flung maggot that lands is replaced by a
 * Maggot, while a dying nest or big maggot leaves a MaggotExplosion that hatches six. BigMaggot
 * and BigMaggotBurrow change into each other in place, carrying their EnemyFields and rage across
 * by hand.
 */
#include "enemies/maggots.h"

#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/props.h"

namespace hvx {

HVX_REGISTER(Maggot)
HVX_REGISTER(RadMaggot)
HVX_REGISTER(FiredMaggot)
HVX_REGISTER(MaggotSpawn)
HVX_REGISTER(MaggotExplosion)
HVX_REGISTER(BigMaggot)
HVX_REGISTER(BigMaggotBurrow)
HVX_COLLISION(Maggot, Wall, on_wall)
HVX_COLLISION(RadMaggot, Wall, on_wall)
HVX_COLLISION(RadMaggot, Barrel, on_barrel)
HVX_COLLISION(RadMaggot, Player, on_player)
HVX_COLLISION(FiredMaggot, Wall, on_wall)
HVX_COLLISION(FiredMaggot, Player, on_player)
HVX_COLLISION(MaggotSpawn, enemy, on_enemy)
HVX_COLLISION(BigMaggot, Barrel, on_barrel)
HVX_COLLISION(BigMaggot, Wall, on_wall)

HVX_FIELDS(BigMaggot, t) { t.flag("rage", &BigMaggot::rage); }
// What it keeps of the maggot, and the timers that bring it up.
HVX_FIELDS(BigMaggotBurrow, t) {
    enemy_fields(t);
    t.numbers("alarm", &BigMaggotBurrow::alarm_)
        .flag("rage", &BigMaggotBurrow::rage)
        .boolean("surfacing", &BigMaggotBurrow::surfacing);
}

namespace {
constexpr EnemyRow kMaggot{
    .hp = 2,
    .rads = 1,
    .bite = 1,
    .size = 0,
    .sprites = {.idle = "sprMaggotIdle", .walk = "sprMaggotIdle", .hurt = "sprMaggotHurt", .dead = "sprMaggotDead"},
    .shadow = "sprShadowSmall",
};
constexpr EnemyRow kRadMaggot{
    .hp = 2,
    .rads = 2,
    .bite = 1,
    .size = 0,
    .sprites = {.idle = "sprRadMaggotIdle",
                .walk = "sprRadMaggotIdle",
                .hurt = "sprRadMaggotHurt",
                .dead = "sprRadMaggotDead"},
    .shadow = "sprShadowSmall",
};
constexpr EnemyRow kFiredMaggot{
    .hp = 1,
    .rads = 1,
    .bite = 1,
    .size = 0,
    .sprites = {.idle = "sprFiredMaggot", .walk = "sprFiredMaggot", .hurt = "sprFiredMaggot", .dead = "sprMaggotDead"},
    .shadow = "sprFiredMaggotShadow",
};
constexpr EnemyRow kMaggotSpawn{
    .hp = 12,
    .rads = 5,
    .size = 2,
    .sprites = {.idle = "sprMaggotSpawnIdle",
                .walk = "sprMaggotSpawnIdle",
                .hurt = "sprMaggotSpawnHurt",
                .dead = "sprMaggotSpawnDead",
                .chrg = "sprMaggotSpawnChrg"},
    .sounds = {.dead = enemy_snd::maggot_spawn_dead},
};
constexpr EnemyRow kBigMaggot{
    .hp = 22,
    .rads = 10,
    .bite = 1,
    .sprites = {.idle = "sprBigMaggotIdle",
                .walk = "sprBigMaggotIdle",
                .hurt = "sprBigMaggotHurt",
                .dead = "sprBigMaggotDead"},
    .shadow = "sprShadowBig",
    .sounds = {.hurt = enemy_snd::big_maggot_hurt,
               .dead = enemy_snd::big_maggot_dead,
               .melee = enemy_snd::big_maggot_melee},
};
} // namespace

// ---------------------------------------------------------------- crawlers

void Crawler::start(const EnemyRow& row) {
    create_with(row);
    alarm_[1] = 10 + r(10);
}

void Crawler::alarm(int n) {
    // The call is virtual, so a Maggot's own tick with its wall check runs here.
    if (n == 1) tick();
    else enemy::alarm(n);
}

void Crawler::tick() {
    scrTarget(*this);
    alarm_[1] = 30 + r(20);
    // Assigning direction turns the speed it already has, while the wander only adds a small push
    // to the present motion. Either way, user keeps pushing along the result until the next tick.
    if (const Player* t = target_player(); t && in_sight(*t)) direction = toward(*t) + pm(10);
    else motion_add(r(360), 0.5);
}

void Crawler::user(int n) {
    if (n != 0) return;
    if (sprite_index != spr_hurt) motion_add(direction, 0.6);
    face_motion();
    // The cap is 2 unless the kind sets its own, as RadMaggot does with 2.5. It also reins in
    // pushes from outside, such as the 4 a hatched maggot starts with.
    if (speed > cap) speed = cap;
}

void Maggot::create() { start(kMaggot); }

void Maggot::tick() {
    Crawler::tick();
    // One that ended up inside a wall crawls on from the nearest floor.
    World& w = world();
    if (!w.place_meeting(*this, x, y, Wall::static_type())) return;
    if (const Floor* f = w.nearest<Floor>(x, y)) {
        // The offset of 16 on both axes puts it inside the tile and not on the tile's origin: a
        // floor at (320, 64) moves it to (336, 80).
        x = f->x + 16;
        y = f->y + 16;
    }
}

void Maggot::on_wall(Wall& wall) {
    reflect();
    // Besides turning back, it is shoved off the wall, so that it does not stay pressed against
    // it.
    push_away(*this, wall.x, wall.y, 1);
}

void RadMaggot::create() {
    cap = 2.5;
    start(kRadMaggot);
}

void RadMaggot::on_barrel(Barrel& b) { push_away(*this, b.x, b.y, 1); }

void RadMaggot::on_player(Player& p) {
    // The base contact comes first, while it still has its health; then hp drops to 0 whatever
    // that contact did, so a rad maggot is spent on the first player it touches.
    enemy::on_player(p);
    hp = 0;
}

// ---------------------------------------------------------------- flung maggot

void FiredMaggot::create() {
    create_with(kFiredMaggot);
    friction = 0;
    walk = 0;
}

void FiredMaggot::user(int n) {
    if (n != 0) return;
    // Set anew each step, so the speed it was flung with lasts only until here; only the direction
    // of the throw matters.
    speed = 7;
    right = hspeed > 0 ? 1 : -1;
    image_angle = direction;
}

void FiredMaggot::draw() { draw_facing(*this, right); }

void FiredMaggot::land() {
    auto* m = world().create<Maggot>(x, y);
    m->motion_add(0, 4);
    // It gives no kill, as with the hatched ones: maggots made by other enemies do not add to the
    // count.
    m->givekill = 0;
    instance_destroy(false);
}

void FiredMaggot::on_wall(Wall&) {
    reflect();
    land();
}

void FiredMaggot::on_player(Player& p) {
    // A player of its own team or one already dead does not stop its flight.
    if (p.team != team && p.hp > 0) land();
}

// ---------------------------------------------------------------- nest

void MaggotSpawn::create() {
    create_with(kMaggotSpawn);
}

void MaggotSpawn::user(int n) {
    if (n != 0) return;
    speed = 0;
    scrTarget(*this);
    const Player* t = target_player();
    // Each pulse costs one hit point and starts the charge sprite, and the next waits until
    // neither that nor the hurt sprite shows. From the row's 12 hp, twelve pulses with no other
    // damage bring it to 0.
    if (t && world().distance_to_object(*this, *t) < 64 && sprite_index != spr_hurt && sprite_index != spr_chrg) {
        hp -= 1;
        sprite_index = spr_chrg;
        image_index = 0;
    }
}

void MaggotSpawn::on_enemy(enemy& other) {
    // Nests keep apart; of a touching pair only the older one gives way.
    if (!other.is<MaggotSpawn>() || id > other.id) return;
    World& w = world();
    const double dir = point_direction(other.x, other.y, x, y) + pm(1);
    const double dx = lengthdir_x(8, dir), dy = lengthdir_y(8, dir);
    // Both axes are tested from the old position and moved on their own, so a wall to one side
    // still lets the nest slide along it.
    const bool free_x = !w.place_meeting(*this, x + dx, y, Wall::static_type());
    const bool free_y = !w.place_meeting(*this, x, y + dy, Wall::static_type());
    if (free_x) x += dx;
    if (free_y) y += dy;
}

void MaggotSpawn::destroy() {
    World& w = world();
    w.create<MaggotExplosion>(x, y);
    speed /= 5;
    enemy::destroy();
    scrDrop(*this, 100, 0);
    scrDrop(*this, 0, 35);
}

void MaggotExplosion::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprMaggotExplosion");
    image_speed = 0.4;
    // Hatching waits 2 steps. At 0.4 images a step the animation has moved on by only 0.8 by then,
    // so alarm 0 comes before animationEnd removes the burst.
    alarm_[0] = 2;
    double a = w.rand.random(360);
    // Six puffs 60 degrees apart close a full circle from a random start, as do the three streaks
    // at 120 below.
    for (int i = 0; i < 6; ++i, a += 60) w.create<Smoke>(x, y)->motion_add(a, 4 + w.rand.random(1));
    a = w.rand.random(360);
    for (int i = 0; i < 3; ++i, a += 120) {
        auto* s = w.create<BloodStreak>(x, y);
        s->motion_add(a, 8);
        s->image_angle = s->direction;
    }
}

void MaggotExplosion::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    double a = w.rand.random(360);
    for (int i = 0; i < 6; ++i, a += 60) {
        auto* m = w.create<Maggot>(x, y);
        m->givekill = 0;
        m->motion_add(a, 4);
        // Spreads them by up to 4 pixels along their own heading, stopping at anything solid, so
        // that they do not all start on one spot.
        w.move_contact_solid(*m, a, w.rand.random(4));
        // Hatched while the level is closing: gone at once.
        if (w.exists<Portal>()) m->hp = 0;
    }
}

void MaggotExplosion::animationEnd() { instance_destroy(); }

// ---------------------------------------------------------------- big maggot

void BigMaggot::create() {
    create_with(kBigMaggot);
    alarm_[1] = 45 + r(10);
    rage = 0;
}

void BigMaggot::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void BigMaggot::tick() {
    World& w = world();
    scrTarget(*this);
    alarm_[1] = 20 + r(20);
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        rage = 1;
        direction = toward(*t) + pm(30);
        return;
    }
    // Only a hurt maggot that has a target but cannot see it may burrow, and then half the time.
    // When the change fails it falls through to the plain wander.
    if (t && hp < max_hp && one_in(2)) {
        // A fresh burrow slides a little too.
        if (BigMaggotBurrow* b = burrow()) {
            // From here the maggot has become the burrow, so only `w` and `b` are used, and the
            // return keeps the lines below from touching the old object.
            b->rage = 0;
            b->motion_add(w.rand.random(360), 1);
            return;
        }
    }
    rage = 0;
    motion_add(r(360), 1);
}

BigMaggotBurrow* BigMaggot::burrow() {
    image_index = 0;
    snd_play(world(), enemy_snd::big_maggot_burrow);
    // Copied before the change, because change_kind replaces the object these fields live in.
    // `rage` belongs to BigMaggot itself, so it is carried separately.
    const EnemyFields kept = *this;
    const double kept_rage = rage;
    auto* b = change_kind<BigMaggotBurrow>(*this);
    if (!b) return nullptr;
    static_cast<EnemyFields&>(*b) = kept;
    b->rage = kept_rage;
    b->speed = 0;
    // Thirty steps until the first try at surfacing.
    b->alarm_[0] = 30;
    b->surfacing = false;
    return b;
}

void BigMaggot::user(int n) {
    if (n != 0) return;
    if (sprite_index != spr_hurt) motion_add(direction, 0.5);
    // The limit is 1 when calm and 3 in rage; the floor of 0.5 below keeps it moving.
    const double cap = 1 + 2 * rage;
    if (speed > cap) speed = cap;
    if (speed < 0.5) speed = 0.5;
    face_motion();
}

void BigMaggot::on_barrel(Barrel& b) { push_away(*this, b.x, b.y, 1); }

void BigMaggot::destroy() {
    enemy::destroy();
    world().create<MaggotExplosion>(x, y);
    scrDrop(*this, 0, 5);
}

// Alarm 0 tries to come up; alarm 1, set once a place is found, only times the sound of emerging.
void BigMaggotBurrow::alarm(int n) {
    if (n == 0) surface();
    else if (n == 1) snd_play(world(), enemy_snd::big_maggot_emerge);
}

void BigMaggotBurrow::surface() {
    World& w = world();
    const Player* p = w.nearest<Player>(x, y);
    if (!p) return;
    const double dir = w.rand.random(360);
    // A point 64 pixels from the nearest player in a random direction; with dir at 0 it lies 64 to
    // the right at the same height.
    const double px = p->x + lengthdir_x(64, dir), py = p->y + lengthdir_y(64, dir);
    // Tried with the body it comes up with.
    const double appear = sprite_named(w, "sprBigMaggotAppear");
    const double hidden_mask = mask_index;
    mask_index = appear;
    // The body must fit there and the point itself must lie on floor, since a spot outside the
    // level could also be free of obstacles.
    if (w.place_free(*this, px, py) && w.collision_point(px, py, Floor::static_type())) {
        snd_play(w, enemy_snd::big_maggot_appear);
        alarm_[1] = 12.5;
        x = px;
        y = py;
        sprite_index = appear;
        image_index = 0;
        visible = true;
        // Back to the mask of the sprite it shows, so it can be hit again while it rises.
        mask_index = -1;
        surfacing = true;
        return;
    }
    // No room there: it takes back its hidden mask and tries a new random direction on the next
    // step.
    mask_index = hidden_mask;
    alarm_[0] = 1;
}

void BigMaggotBurrow::animationEnd() {
    World& w = world();
    // By phase, not by sprite: a shot's hurt sprite would otherwise leave it
    // up for good, holding the level open.
    if (!surfacing) {
        visible = false;
        mask_index = sprite_named(w, "mskNone");
        return;
    }
    // The same hand-over as in burrow, the other way round: fields first, then the change, then a
    // fresh alarm 1 to start the maggot's ticks.
    const EnemyFields kept = *this;
    const double kept_rage = rage;
    auto* m = change_kind<BigMaggot>(*this);
    if (!m) return;
    static_cast<EnemyFields&>(*m) = kept;
    m->rage = kept_rage;
    m->alarm_[1] = 10 + w.rand.random(10);
}

void BigMaggotBurrow::draw() { draw_facing(*this, right); }

} // namespace hvx

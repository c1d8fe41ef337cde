/*
 * Runs a scrap-hidden club fighter, a sniper and two flame throwers. Apart from the disguise, they
 * share one cycle: alarm 1 picks a target and chooses between attack and movement, alarm 2
 * delivers the attack, and user event 0 moves the body and caps its speed. The disguise has no
 * such cycle; it watches from its step and changes into the club fighter in place, handing over
 * its fields. The newer flame thrower shares a single looping sound with all of its kind, so
 * whatever ends a stream has to stop it.
 */
#include "enemies/scrapyard.h"

#include "core/areas.h"
#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/player.h"
#include "projectiles/arcs.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/flames.h"
#include "world/flung_fx.h"
#include "world/fx.h"
#include "world/pickups.h"
#include "world/puffs.h"
#include "world/world_rules.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(MeleeFake)
HVX_REGISTER(MeleeBandit)
HVX_REGISTER(Sniper)
HVX_REGISTER(Salamander)
HVX_REGISTER(SalamanderOLD)
HVX_COLLISION(MeleeBandit, hitme, on_hitme)
HVX_COLLISION(Sniper, Wall, on_wall)
HVX_COLLISION(Salamander, Wall, on_wall)
HVX_COLLISION(SalamanderOLD, Wall, on_wall)

HVX_FIELDS(MeleeFake, t) {
    // The disguise is a prop, not an enemy, so the enemy fields it mixes in are listed by hand.
    enemy_fields(t);
    t.number("wepangle", &MeleeFake::wepangle).number("wepflip", &MeleeFake::wepflip, -1, 1);
}
HVX_FIELDS(MeleeBandit, t) {
    t.number("wepangle", &MeleeBandit::wepangle).number("wepflip", &MeleeBandit::wepflip, -1, 1);
}
HVX_FIELDS(Sniper, t) { t.flag("gonnafire", &Sniper::gonnafire); }
HVX_FIELDS(Salamander, t) { t.number("wave", &Salamander::wave).asset("myloop", &Salamander::myloop); }

namespace {
namespace snd {
constexpr SoundId fake_unmask = 287, pipe_hurt = 285, pipe_dead = 284, lunge = 283;
constexpr SoundId sniper_hurt = 207, sniper_charge = 178, sniper_fire = 168, blast = 61;
constexpr SoundId sala_hurt = 841, sala_dead = 843, sala_melee = 845, sala_start = 842, sala_end = 844;
constexpr SoundId sala_first = 845, sala_loop = 846;
constexpr SoundId old_hurt = 253, old_dead = 252, old_melee = 254;
} // namespace snd

constexpr EnemySprites kPipe{.idle = "sprMeleeBanditIdle",
                             .walk = "sprMeleeBanditWalk",
                             .hurt = "sprMeleeBanditHurt",
                             .dead = "sprMeleeBanditDead"};
constexpr EnemySprites kJunglePipe{.idle = "sprJungleMeleeBanditIdle",
                                   .walk = "sprJungleMeleeBanditWalk",
                                   .hurt = "sprJungleMeleeBanditHurt",
                                   .dead = "sprJungleMeleeBanditDead"};
constexpr EnemyRow kMeleeBandit{
    .hp = 7,
    .rads = 8,
    .sprites = kPipe,
    .sounds = {.hurt = snd::pipe_hurt, .dead = snd::pipe_dead},
};
// The row names no death sound; `destroy` plays the blast instead.
constexpr EnemyRow kSniper{
    .hp = 6,
    .rads = 8,
    .sprites = {.idle = "sprSniperIdle", .walk = "sprSniperWalk", .hurt = "sprSniperHurt", .dead = "sprSniperDead"},
    .sounds = {.hurt = snd::sniper_hurt},
};
constexpr EnemyRow kSalamander{
    .hp = 25,
    .rads = 12,
    .bite = 1,
    .sprites = {.idle = "sprSalamanderIdle",
                .walk = "sprSalamanderWalk",
                .hurt = "sprSalamanderHurt",
                .dead = "sprSalamanderDead",
                .fire = "sprSalamanderFire"},
    .sounds = {.hurt = snd::sala_hurt, .dead = snd::sala_dead, .melee = snd::sala_melee},
};
constexpr EnemyRow kSalamanderOLD{
    .hp = 25,
    .rads = 12,
    .bite = 1,
    .size = 2,
    .sprites = {.idle = "sprSalamanderOLDIdle",
                .walk = "sprSalamanderOLDWalk",
                .hurt = "sprSalamanderOLDHurt",
                .dead = "sprSalamanderOLDDead",
                .fire = "sprSalamanderOLDFire"},
    .sounds = {.hurt = snd::old_hurt, .dead = snd::old_dead, .melee = snd::old_melee},
};

bool in_jungle(World& w) { return run_area_is(w, area::jungle); }

void leaves(Instance& i) {
    World& w = i.world();
    const double leaf = sprite_named(w, "sprLeaf");
    // The sprite is looked up once for the whole handful, and a leaf that could not be spawned is
    // skipped.
    for (double n = 3 + w.rand.irandom(3); n > 0; --n)
        if (Instance* f = spawn<Feather>(w, i.x, i.y)) f->sprite_index = leaf;
}

double set_sprite(World& w, std::string_view name) { return sprite_named(w, name); }

void sprites_from(hitme& h, const EnemySprites& s) {
    World& w = h.world();
    h.spr_idle = set_sprite(w, s.idle);
    h.spr_walk = set_sprite(w, s.walk);
    h.spr_hurt = set_sprite(w, s.hurt);
    h.spr_dead = set_sprite(w, s.dead);
}

// A held weapon along the aim plus an offset, behind the body when aiming up.
template <class Body> void held_behind_or_front(enemy& e, double spr, double yscale, double angle, Body&& body) {
    Renderer* rd = e.world().renderer;
    auto weapon = [&] {
        // `wkick` pulls the weapon back along the aim: at angle 0 and a kick of 7 it is drawn 7 px
        // to the left. Without a renderer or a sprite the weapon is left out and the body's draw
        // still runs.
        if (rd && spr >= 0)
            rd->draw_sprite_ext(static_cast<int>(spr), 0, e.x - lengthdir_x(e.wkick, e.gunangle),
                                e.y - lengthdir_y(e.wkick, e.gunangle), 1, yscale, angle, c_white, e.image_alpha);
    };
    // The two tests are opposites, so the weapon is drawn exactly once. An aim of 90 puts it under
    // the body, 270 over it; 180 itself counts as behind.
    if (e.gunangle <= 180) weapon();
    body();
    if (e.gunangle > 180) weapon();
}

// A flame from (fx, fy) along `angle` at 6 px a frame, on the salamander's
// side; the old kind also names itself its creator.
void flame(enemy& from, double fx, double fy, double angle, bool creator) {
    Instance* made = spawn<TrapFire>(from.world(), fx, fy);
    if (!made) return; // none in the flooded area
    auto& fire = static_cast<TrapFire&>(*made);
    fire.motion_add(angle, 6);
    fire.image_angle = angle;
    if (creator) fire.creator = from.id;
    fire.team = from.team;
    // The victim's `hit_id` gets the thrower's idle sprite, as the pipe's slash does too.
    fire.hit_id = from.spr_idle;
}

// Burning ground around a death, each flame sliding out short of walls.
void flames_out(Instance& i, int n) {
    World& w = i.world();
    for (int k = 0; k < n; ++k)
        if (Instance* f = spawn<GroundFlame>(w, i.x, i.y)) w.move_contact_solid(*f, w.rand.random(360), 4 + w.rand.random(16));
}
} // namespace

// ---------------------------------------------------------------- the laser sight

double laser_sight_length(const World& w, double x, double y, double angle) {
    const double dx = lengthdir_x(2, angle), dy = lengthdir_y(2, angle);
    double px = x, py = y;
    // The point is tested before it moves, so a start inside a wall gives length 0. With no wall
    // it makes 1001 moves of 2 px and returns about 2002, which keeps the loop finite outside the
    // level.
    for (int steps = 0; steps <= 1000; ++steps) {
        if (w.collision_point(px, py, Wall::static_type())) break;
        px += dx;
        py += dy;
    }
    return point_distance(x, y, px, py);
}

void draw_laser_sight(const Instance& from, double angle) {
    const World& w = from.world();
    Renderer* rd = w.renderer;
    const double spr = sprite_named(w, "sprLaserSight");
    if (!rd || spr < 0) return;
    // Measured after the renderer and sprite checks, so nothing walks up to a thousand points for
    // a sight that will not be drawn.
    const double len = laser_sight_length(w, from.x, from.y, angle);
    // The stretch is half the length plus 2: a sight of 100 px is drawn at scale 52.
    rd->draw_sprite_ext(static_cast<int>(spr), 0, from.x, from.y, len / 2 + 2, 1, angle, c_white, 1);
}

// ---------------------------------------------------------------- the disguise

void MeleeFake::create() {
    World& w = world();
    const bool jungle = in_jungle(w);
    max_hp = 8;
    size = 1;
    // Idle and walk share one sprite, so the disguise looks the same in either state. The hurt and
    // dead sprites are already the bandit's.
    spr_idle = spr_walk = sprite_named(w, jungle ? "sprJungleMeleeFake" : "sprMeleeFake");
    spr_hurt = sprite_named(w, jungle ? kJunglePipe.hurt : kPipe.hurt);
    spr_dead = sprite_named(w, jungle ? kJunglePipe.dead : kPipe.dead);
    prop::create();
    sprite_index = spr_idle;
    // Automatic animation is off because `step` advances the frames itself, at two different
    // rates.
    image_speed = 0;
    image_index = 0;
    walk = 0;
    gunangle = w.rand.random(360);
    wepangle = w.rand.choose({140.0, -140.0});
    wepflip = 1;
    friction = 0.4;
    right = w.rand.choose({1.0, -1.0});
    team = team::enemies;
    target = noone;
    meleedamage = 1;
    hp = max_hp; // no loop scaling
    if (w.exists<Player>() && run_skill(w, mutation::scarier_face)) hp = round_even(max_hp * 0.8);
    snd_hurt = enemy_snd::hurt;
    snd_dead = enemy_snd::dead;
}

void MeleeFake::step() {
    World& w = world();
    const Player* t = w.nearest<Player>(x, y);
    target = t ? t->id : noone;
    bool unmasking = false;
    // Close range alone is not enough: a wall in between or an open portal keeps the disguise on.
    if (t && point_distance(x, y, t->x, t->y) < 64 &&
        !w.collision_line(x, y, t->x, t->y, Wall::static_type()) && !w.exists<Portal>())
        unmasking = true;
    // The first frame holds about a hundred steps, the rest run at 0.4.
    if (image_index < 1) image_index += w.rand.random(0.02);
    else {
        image_index += 0.4;
        // Wrapped by hand to frame 0, which starts the long hold again.
        if (image_index >= sprite_frames(w, sprite_index)) image_index = 0;
    }
    // A disguise is not an `enemy` and does not count itself, so a level holding nothing but
    // disguises brings them out. Any damage does as well, whatever the distance.
    if (!w.exists<enemy>() || hp < max_hp) unmasking = true;
    if (!unmasking) return;
    // Last in the step: the object has been changed by the time this returns, so the sound goes
    // through `w`, taken beforehand.
    if (unmask()) snd_play(w, snd::fake_unmask);
}

MeleeBandit* MeleeFake::unmask() {
    World& w = world();
    raddrop = 8;
    meleedamage = 0;
    size = 1;
    image_speed = 0.4;
    sprites_from(*this, in_jungle(w) ? kJunglePipe : kPipe);
    walk = 0;
    gunangle = w.rand.random(360);
    // The fresh bandit gets 90 to 180 frames before its first decision.
    alarm_[1] = 90 + w.rand.random(90);
    wepangle = w.rand.choose({140.0, -140.0});
    wepflip = 1;
    wkick = 0;
    // Copied out before the change, because the bandit is a different C++ object and this one's
    // members are not to be read afterwards. `idle` is saved for the same reason.
    const EnemyFields kept = *this;
    const PipeFields pipe = *this;
    const double idle = spr_idle;
    MeleeBandit* b = change_kind<MeleeBandit>(*this);
    if (!b) return nullptr;
    // The copies go in after the change, so the aim, the pipe's side and the other values set
    // above replace the bandit's own defaults.
    static_cast<EnemyFields&>(*b) = kept;
    static_cast<PipeFields&>(*b) = pipe;
    b->hit_id = idle;
    b->sprite_index = idle;
    b->snd_hurt = snd::pipe_hurt;
    b->snd_dead = snd::pipe_dead;
    return b;
}

void MeleeFake::destroy() {
    World& w = world();
    for (int i = 0; i < 16; ++i) {
        auto* r = w.create<Rad>(x, y);
        r->hspeed = static_cast<double>(hspeed);
        r->vspeed = static_cast<double>(vspeed);
        r->motion_add(w.rand.random(360), 2 + w.rand.random(4));
        // The count is fixed before the loop, so the falling speed does not shorten it. Faster
        // rads lose a larger share: 6 drops to about 3.2 after six cuts, 4 to about 2.6 after
        // four.
        const double n = std::floor(r->speed);
        for (double k = 0; k < n; ++k) r->speed *= 0.9;
    }
    prop::destroy();
    if (in_jungle(w)) leaves(*this);
}

// ---------------------------------------------------------------- the pipe bandit

void MeleeBandit::create() {
    create_with(kMeleeBandit);
    // The row carries the plain sprites, so the jungle ones must replace them before
    // `sprite_index` is read from `spr_idle`.
    if (in_jungle(world())) looks(kJunglePipe);
    sprite_index = spr_idle;
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 90 + r(90);
    wepangle = world().rand.choose({140.0, -140.0});
    wepflip = 1;
}

void MeleeBandit::alarm(int n) {
    if (n == 1) tick();
    else if (n == 0) wepangle = -wepangle;
    else if (n == 2) {
        // The slash uses the aim stored at the lunge, 10 frames earlier, so a target that has
        // moved since can get out of its way.
        auto& s = static_cast<EnemySlash&>(*world().create_instance(EnemySlash::static_type(), x, y));
        s.image_angle = gunangle;
        s.motion_add(gunangle + pm(5), 2);
        s.creator = id;
        s.team = team;
        s.hit_id = spr_idle;
        wepangle = -wepangle;
        // Delays the next decision, but only if one is pending: adding 7 to a stopped alarm at -1
        // would start it.
        if (alarm_[1] > 0) alarm_[1] += 7;
    } else enemy::alarm(n);
}

void MeleeBandit::tick() {
    World& w = world();
    alarm_[1] = 10 + r(5);
    scrTarget(*this);
    Player* t = target_player();
    if (t && in_sight(*t)) {
        if (dist(*t) < 64) {
            // The pipe changes sides three times in an attack: now, at the slash on frame 10 and
            // at alarm 0 on frame 20. From 140 it goes to -140, back to 140 and rests at -140.
            alarm_[0] = 20;
            snd_play(w, snd::lunge);
            wepangle = -wepangle;
            // Along the aim it had: right after unmasking, a random one.
            motion_add(gunangle, 6);
            // The push of 6 outweighs the old motion, so the cap leaves a lunge of at most 3
            // mostly along that aim.
            if (speed > 3) speed = 3;
            aim(*t);
            alarm_[2] = 10;
            w.create<HitWarning>(x, y - 16);
            // Outlasts both attack alarms, 10 and 20, so no new decision cuts into the swing.
            alarm_[1] = 50 + r(6);
        } else {
            back_off(*t);
        }
        face(*t);
    } else if (t ? one_in(4) : one_in(10)) {
        wander_aimed(20 + r(10));
    }
}

void MeleeBandit::on_hitme(hitme& other) {
    if (other.team != team) push_away(*this, other.x, other.y, 4);
}

void MeleeBandit::user(int n) {
    if (n != 0) return;
    if (walk > 0) {
        walk -= 1;
        // No steering while the slash winds up, so the lunge keeps its line. The walk still runs
        // down meanwhile.
        if (!(alarm_[2] > 0)) {
            motion_add(direction, 2);
            // Steps toward the target whatever heading the decision chose, so even a retreat is
            // drawn back to it.
            if (const Player* t = target_player()) world().mp_potential_step(*this, t->x, t->y, 2);
        }
    }
    if (speed > 3) speed = 3;
}

void MeleeBandit::draw() {
    held_behind_or_front(*this, sprite_named(world(), "sprPipe"), wepflip, gunangle + wepangle, [&] { draw_body(); });
}

void MeleeBandit::destroy() {
    givekill = 1;
    scrDrop(*this, 20, 0);
    enemy::destroy();
    if (in_jungle(world())) leaves(*this);
}

// ---------------------------------------------------------------- the sniper

void Sniper::create() {
    create_with(kSniper);
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 60 + r(90);
    wkick = 0;
    gonnafire = 0;
}

void Sniper::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) {
        snd_play(world(), snd::sniper_fire);
        wkick = 7;
        // All three shots use the aim held during the charge, the middle one on the drawn sight
        // and the others 4 degrees to each side. The aim is renewed only after they have left.
        shot<EnemyBullet4>(gunangle + 4, 16);
        shot<EnemyBullet4>(gunangle - 4, 16);
        shot<EnemyBullet4>(gunangle, 16);
        if (const Player* t = target_player()) aim(*t);
        alarm_[1] = 40 + r(5);
        gonnafire = 0;
    } else enemy::alarm(n);
}

void Sniper::tick() {
    alarm_[1] = 20 + r(10);
    scrTarget(*this);
    // A charge in progress is left alone: moving or starting another would break the shot. Alarm 1
    // is already armed again by now.
    if (gonnafire > 0.5) return;
    Player* t = target_player();
    if (t && in_sight(*t)) {
        if (dist(*t) > 96) {
            if (r(3) < 2) {
                snd_play(world(), snd::sniper_charge);
                walk = 0;
                // Longer than the 30 frames of the charge, so the shot comes first and sets alarm
                // 1 itself.
                alarm_[1] = 40;
                alarm_[2] = 30;
                gonnafire = 1;
            } else {
                walk_to(toward(*t) + pm(80), 10 + r(10));
                aim(*t);
            }
        } else {
            back_off(*t);
        }
        face(*t);
    } else if (t ? one_in(4) : one_in(10)) {
        wander(20 + r(10));
        // Built from the walk, so it must follow `wander`: a walk of 20 gives 22 to 27 frames, and
        // the sniper decides again soon after it stops.
        if (t) alarm_[1] = walk + 2 + r(5);
        gunangle = direction;
        face_motion();
    }
}

void Sniper::user(int n) {
    if (n != 0) return;
    // The aim follows for the first 25 charging frames and holds for the last 5.
    if (gonnafire > 0.5 && alarm_[2] > 5)
        if (const Player* t = target_player()) aim(*t);
    motion_step(0.8, 1.5);
}

void Sniper::draw() {
    // The same angle that alarm 2 fires along, so the sight shows the middle shot's path.
    if (gonnafire > 0.5) draw_laser_sight(*this, gunangle);
    draw_gunner(sprite_named(world(), "sprSniperGun"), 0);
}

void Sniper::destroy() {
    World& w = world();
    scrDrop(*this, 40, 0);
    w.create<Explosion>(x, y);
    enemy::destroy();
    snd_play(w, snd::blast);
    flames_out(*this, static_cast<int>(2 + w.rand.irandom(3)));
}

// ---------------------------------------------------------------- the salamander

void Salamander::create() {
    create_with(kSalamander);
    walk = 0;
    alarm_[1] = 60 + r(90);
    // A random phase over nearly a full turn (about 6.28 radians) keeps a group from sweeping in
    // step.
    wave = r(6.2);
    ammo = 0;
    myloop = -1;
}

void Salamander::alarm(int n) {
    World& w = world();
    if (n == 1) tick();
    else if (n == 2) {
        if (ammo > 0) {
            // Must equal the load given in `tick`: this is how the first flame of a stream is
            // known and the loop started once per load.
            if (ammo == 45) {
                snd_play_hit_big(*this, snd::sala_first, 0.1);
                snd_loop(w, snd::sala_loop);
                myloop = snd::sala_loop;
            }
            walk = 0;
            ammo -= 1;
            // A full stream moves the phase by 45 * 0.03 = 1.35 radians, less than a quarter turn.
            // From phase 0 the flames swing from about 2 to 68 degrees off the aim; the next
            // stream goes on from there.
            wave += 0.03;
            alarm_[2] = 1;
            sprite_index = spr_fire;
            const double f = gunangle + 70 * std::sin(wave);
            flame(*this, x + lengthdir_x(12, f), y + lengthdir_y(12, f), f, false);
            w.create<Smoke>(x, y);
        } else {
            snd_play_hit_big(*this, snd::sala_end, 0.1);
            snd_stop(w, snd::sala_loop); // one voice for every salamander
            sprite_index = spr_idle;
            alarm_[1] = 10 + r(10);
        }
    } else enemy::alarm(n);
}

void Salamander::tick() {
    alarm_[1] = 10 + r(10);
    walk = 0;
    scrTarget(*this);
    Player* t = target_player();
    if (!t) {
        if (one_in(10)) {
            wander(10 + r(10));
            face_motion();
        }
        return;
    }
    auto stream = [&](double angle) {
        ammo = 45;
        // The stream needs about 50 frames while alarm 1 keeps its 10 to 20, so later decisions
        // fall inside it and may reload it at a new angle.
        alarm_[2] = 5;
        snd_play_hit_big(*this, snd::sala_start, 0.1);
        gunangle = angle;
    };
    if (in_sight(*t) && one_in(2)) stream(toward(*t) + pm(20));
    else if (one_in(20)) stream(r(360));
    else {
        walk_to(toward(*t) + pm(50), 40 + r(10));
        // Makes the wait 50 to 60 frames against a walk of 40 to 50, so the walk is over before
        // the next decision.
        alarm_[1] += 40;
    }
    face(*t);
}

void Salamander::user(int n) {
    if (n != 0) return;
    // Walks can be fractional: 40.3 gives 40 pushes, and the 0.3 left over is ignored.
    if (walk > 0.5) {
        motion_add(direction, 2);
        walk -= 1;
    }
    if (speed > 2.5) speed = 2.5;
}

void Salamander::destroy() {
    scrDrop(*this, 30, 10);
    enemy::destroy();
    // Death in mid-stream skips the end branch of alarm 2, and the loop would play on.
    snd_stop(world(), snd::sala_loop);
}

void Salamander::roomEnd() { snd_stop(world(), snd::sala_loop); }

// ---------------------------------------------------------------- the old salamander

void SalamanderOLD::create() {
    create_with(kSalamanderOLD);
    walk = 0;
    alarm_[1] = 30 + r(90);
    ammo = 0;
}

void SalamanderOLD::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) {
        if (ammo != 0) {
            // It keeps walking while it burns, so the flame starts from where the current motion
            // will carry it, 12 px out along the aim.
            const double fx = x + hspeed + lengthdir_x(12, gunangle), fy = y + vspeed + lengthdir_y(12, gunangle);
            flame(*this, fx, fy, gunangle, true);
            gunangle += 6;
            sprite_index = spr_fire;
            ammo -= 1;
            alarm_[2] = 1;
        } else {
            sprite_index = spr_idle;
            alarm_[1] = 40 + r(10);
        }
    } else enemy::alarm(n);
}

void SalamanderOLD::tick() {
    alarm_[1] = 30 + r(10);
    scrTarget(*this);
    Player* t = target_player();
    if (!t) {
        if (one_in(10)) {
            wander(10 + r(10));
            face_motion();
        }
        return;
    }
    if (in_sight(*t) && world().distance_to_object(*this, *t) <= 96 && one_in(2)) {
        ammo = 10;
        alarm_[2] = 1;
        // Ten flames at 6 degrees apart run from 30 left of the target's bearing on one side to 24
        // on the other.
        gunangle = toward(*t) - 30;
        alarm_[1] = 30 + r(5);
    }
    // Runs after an attack was started too, so the fan is thrown on the retreat.
    walk_to(away(*t) + pm(15), 10 + r(10));
    face(*t);
}

void SalamanderOLD::user(int n) {
    if (n == 0) motion_step(0.6, 2);
}

} // namespace hvx

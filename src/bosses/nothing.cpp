/*
 * Runs the boss from its first decision to the way out after its death. decide on alarm 1 walks it
 * up or down towards the target or picks an attack: NothingBeam straight down, a burst that volley
 * repeats on alarm 2, or flank shots when mode is 1. user handles the walk, the voice that changes
 * with health and the removal of other enemies. NothingBeam looks up the boss by creator on each
 * step and ends when it is gone. destroy creates NothingDeath, whose alarms lead from random
 * blasts to finale and, when no generator is left, to a portal.
 */
#include "bosses/nothing.h"

#include "bosses/seat_hall.h"
#include "coop/buffer_send.h"
#include "coop/coop_globals.h"
#include "coop/coop_kinds.h"
#include "coop/coop_codec.h"
#include "engine/gmath.h"
#include "core/save.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "world/flames.h"
#include "world/pickups.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(Nothing)
HVX_REGISTER(NothingBeam)
HVX_REGISTER(NothingBeamChargeParticle)
HVX_REGISTER(NothingBeamParticle)
HVX_REGISTER(NothingBeamHit)
HVX_REGISTER(NothingDeath)
HVX_COLLISION(Nothing, prop, on_prop)
HVX_COLLISION(Nothing, Wall, on_wall)
HVX_COLLISION(NothingBeam, hitme, on_hitme)
HVX_COLLISION(NothingBeamParticle, Wall, on_wall)

HVX_FIELDS(Nothing, t) {
    t.number("walkdir", &Nothing::walkdir)
        .flag("introwalk", &Nothing::introwalk)
        .flag("mode", &Nothing::mode)
        .number("addangle", &Nothing::addangle)
        .number("dmg", &Nothing::dmg)
        .number("wave", &Nothing::wave)
        .number("footstep", &Nothing::footstep)
        .asset("flame", &Nothing::flame)
        .number("flanim", &Nothing::flanim)
        .flag("sndhalfhp", &Nothing::sndhalfhp)
        .flag("sndtaunt", &Nothing::sndtaunt)
        .number("tauntdelay", &Nothing::tauntdelay)
        .whole("voice", &Nothing::voice, 0, 2);
}
HVX_FIELDS(NothingBeam, t) {
    t.number("creator", &NothingBeam::creator)
        .number("team", &NothingBeam::team, -1, 3)
        .asset("hit_id", &NothingBeam::hit_id)
        .flag("charge", &NothingBeam::charge)
        .flag("disappear", &NothingBeam::disappear)
        .number("anim", &NothingBeam::anim);
}
HVX_FIELDS(NothingBeamChargeParticle, t) {
    t.number("tx", &NothingBeamChargeParticle::tx).number("ty", &NothingBeamChargeParticle::ty);
}
HVX_FIELDS(NothingDeath, t) {
    t.number("team", &NothingDeath::team, -1, 3)
        .asset("hit_id", &NothingDeath::hit_id)
        .asset("spr_idle", &NothingDeath::spr_idle)
        .asset("spr_dead", &NothingDeath::spr_dead);
}

namespace {

constexpr int kAchievementSeat = 33;
// The boss's four braziers, from its position.
constexpr double kBraziers[4][2] = {{-89, -43}, {91, -43}, {-89, 13}, {91, 13}};

double loops_of(World& w) {
    const GameCont* gc = game_cont(w);
    return gc ? gc->loops : 0;
}

// Holds the shake at a level, so calling it on every step does not build it up.
void shake_at_least(World& w, double amount) {
    w.with<BackCont>([&](BackCont& b) { b.shake = std::max(b.shake, amount); });
}

void break_into_floor(World& w, Instance& wall) {
    // The position is read first, as the wall is destroyed before its floor is made.
    const double wx = wall.x, wy = wall.y;
    wall.instance_destroy();
    w.create<FloorExplo>(wx, wy);
}

// Its health grows with the loops; its voice is named, not numbered.
constexpr EnemyRow kNothing{
    .hp = 1500,
    .rads = 500,
    .bite = 10,
    .size = 8,
    .sprites = {.idle = "sprNothingIdle", .walk = "sprNothingIdle", .hurt = "sprNothingHurt", .dead = ""},
};

template <class F> void remove_shots_of(World& w, double team, F&& also) {
    w.with<projectile>([&](projectile& s) {
        if (s.team == team) s.instance_destroy(false);
    });
    also();
}

} // namespace

// ---------------------------------------------------------------- the boss

void Nothing::create() {
    World& w = world();
    EnemyRow row = kNothing;
    // Loop 3 doubles the health, from 1500 to 3000.
    row.hp *= 1 + loops_of(w) / 3;
    create_with(row);
    hp = max_hp;
    snd_play(w, "sndNothingAppear");
    swap_generators<BigGeneratorInactive, BigGenerator>(w);
    snd_hurt = snd_named(w, "sndNothingHurt");
    snd_dead = snd_named(w, "sndNothingDeath");
    walk = 0;
    mode = 0;
    introwalk = 0;
    ammo = 0;
    dmg = 0;
    alarm_[1] = 30;
    scrTarget(*this);
    friction = 1.7;
    flame = sprite_named(w, "sprHalvoraxFlame");
}

void Nothing::user(int n) {
    if (n != 0) return;
    World& w = world();
    // One stage per call: a drop from 80% straight to 30% brings the first line now and the second
    // on the next call. voice only goes up, so neither line repeats if health rises again.
    if (voice == 0 && hp < max_hp * 0.7) {
        voice = 1;
        snd_hurt = snd_named(w, "sndNothingHurt2");
        snd_play(w, "sndNothingLine70");
    } else if (voice == 1 && hp < max_hp * 0.4) {
        voice = 2;
        snd_hurt = snd_named(w, "sndNothingHurt3");
        snd_play(w, "sndNothingLine40");
    }
    // Other enemies except guardians are removed on each call while the boss lives, and portals
    // with them.
    w.with<enemy>([&](enemy& e) {
        if (&e != this && !e.is<Guardian>()) e.instance_destroy();
    });
    w.destroy_all(Portal::static_type(), false);
    const bool players = w.exists<Player>();
    // A walk pushes by 2 along walkdir up to a speed of 4, and adds one pixel downward whichever
    // way it goes, except on the first frame of a hit. Otherwise the speed is held to 1.
    if (walk > 0 && players) {
        shake_at_least(w, 3);
        if (!(sprite_index == spr_hurt && image_index < 1)) y += 1;
        motion_add(walkdir, 2);
        if (speed > 4) speed = 4;
        walk -= 1;
    } else if (speed > 1) {
        speed = 1;
    }
    // Counts the calls since the hurt sprite last showed; decide turns a long count into flank
    // shots.
    dmg = sprite_index == spr_hurt ? 0 : dmg + 1;
    if (!players) {
        tauntdelay += 1;
        if (tauntdelay > 150 && sndtaunt == 0) {
            sndtaunt = 1;
            snd_play(w, "sndNothingTaunt");
        }
    }
}

void Nothing::alarm(int n) {
    if (n == 1) decide();
    else if (n == 2) volley();
    else enemy::alarm(n);
}

void Nothing::decide() {
    World& w = world();
    walk = 0;
    flame = sprite_named(w, "sprHalvoraxFlame");
    for (InstId wid : run_globals(w).lisUpdateWalls)
        if (Instance* wall = w.find(wid); wall && w.overlaps(*this, x, y, *wall)) break_into_floor(w, *wall);
    const bool low = hp <= max_hp * 0.4;
    alarm_[1] = low ? 70 : 130;
    scrTarget(*this);
    Player* t = target_player();
    if (t) {
        // It walks when the target is over 290 pixels away or not at least 48 below, and on its
        // first turn with a target. Both points share xstart, so the way is straight up or down.
        // The 40 frames of walking match the 40 to the next decision.
        if (dist(*t) > 290 || !(t->y >= y + 48) || introwalk == 0) {
            walkdir = point_direction(xstart, y, xstart, t->y);
            walk = 40;
            alarm_[1] = 40;
            introwalk = 1;
        } else {
            // A target over 140 pixels to the side costs the nearest statue, cuts the pause to a
            // quarter, such as 130 to 32.5, and brings flank shots this turn.
            if (std::abs(t->x - x) > 140) {
                if (Instance* s = w.nearest<HalvoraxStatue>(x, y)) s->instance_destroy();
                alarm_[1] /= 4;
                mode = 1;
            }
            if (mode == 0) {
                // The beam goes straight down, so it is tried with the target within 32 pixels to
                // the side, about 2 times in 3. Failing that, it fires a burst of volleys.
                if (std::abs(t->x - x) <= 32 && r(3) < 2) {
                    auto* b = w.create<NothingBeam>(x, y);
                    b->creator = id;
                    b->team = 1;
                    flame = sprite_named(w, "sprNothingBeamFlame");
                } else if (low) {
                    // On loop 0 three volleys 5 frames apart take 15 of these 20 frames; the
                    // healthier branch below fits eight into 40 of its 60. Each loop adds one
                    // volley to either burst.
                    alarm_[1] = 20;
                    addangle = w.rand.choose({0.0, -10.0, 10.0, 20.0, -20.0, 30.0, -30.0});
                    ammo = 3 + loops_of(w);
                    alarm_[2] = 5;
                } else {
                    alarm_[1] = 60;
                    addangle = w.rand.choose({0.0, -10.0, 10.0, 20.0, -20.0});
                    ammo = 8 + loops_of(w);
                    alarm_[2] = 5;
                }
            }
        }
        // mode may have been set above or left by the last decision, so these shots can also come
        // on a turn that starts a walk.
        if (mode == 1 && w.exists<Player>()) flank_shots(*t);
    }
    // This picks for the next decision. The present mode fills two of the five places, so a 1
    // stays 1 three times in 5 and a 0 turns to 1 once in 5.
    mode = w.rand.choose({mode, mode, 0.0, 0.0, 1.0});
    // This cannot happen until dmg passes 150; at 300 it is about 1 in 4.
    if (r(dmg) > 150 && r(2) < 1) mode = 1;
    if (t && t->y < y) mode = 1;
}

void Nothing::flank_shots(const Instance& t) {
    World& w = world();
    for (double side : {-70.0, 70.0}) {
        auto* b = w.create<BigGuardianBullet>(x + side, y + 10);
        // Each bullet aims from its own side, so the two close in on the target from left and
        // right, each up to 25 degrees off.
        b->motion_add(point_direction(b->x, b->y, t.x, t.y) + pm(25), w.rand.random_range(7, 8));
        b->image_angle = b->direction;
        b->image_xscale = right;
        b->team = 1;
        b->creator = id;
        b->hit_id = hit_id;
    }
}

void Nothing::volley() {
    World& w = world();
    if (ammo <= 0) return;
    snd_play_gun(w, "sndNothingFire");
    const double horror = sprite_named(w, "sprHorrorBullet");
    for (double side : {-1.0, 1.0}) {
        const double offsets[3] = {40, 56, 72};
        const double turns[3] = {addangle + 20, addangle, addangle - 20};
        // The two sides mirror each other around 270, straight down. With addangle 0 the right
        // side sends 250, 270 and 290 from the inside out and the left 290, 270 and 250, so each
        // fan opens. A positive addangle turns both inward.
        for (int i = 0; i < 3; ++i) {
            auto* s = w.create<EnemyBullet2>(x + side * offsets[i], y + 50);
            s->motion_add(270 - side * turns[i], 6);
            s->image_angle = s->direction;
            s->sprite_index = horror;
            s->team = 1;
            s->creator = id;
            s->hit_id = hit_id;
        }
    }
    ammo -= 1;
    if (ammo > 0) alarm_[2] = 5;
}

void Nothing::on_prop(prop& p) {
    // Props are crushed on contact, but not a BigGenerator, whose survival decides the ending in
    // NothingDeath::finale.
    if (!p.is<BigGenerator>()) p.hp = 0;
}

void Nothing::on_wall(Wall& wall) {
    break_into_floor(world(), wall);
    reflect();
}

void Nothing::destroy() {
    World& w = world();
    w.create<NothingDeath>(x, y);
    MusCont::cue(w, MusicCue::boss_cleared);
    snd_play(w, snd_dead);
    scrAchievement(w, kAchievementSeat);
    snd_stop(w, "sndNothingBeamLoop");
    w.with<enemy>([](enemy& e) { e.hp = 0; });
    remove_shots_of(w, team, [&] { w.destroy_all(Guardian::static_type()); });
    // Surviving generators become inactive instead of vanishing, and finale counts either kind.
    swap_generators<BigGenerator, BigGeneratorInactive>(w);
    coop_enemy_died(*this);
}

void Nothing::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (walk > 0 && w.exists<Player>()) {
        // Counted before the renderer check, so footsteps and their shake also run without one.
        // The legs advance 0.4 frames a draw and their rows are 2.75 frames apart, so one step
        // sounds per row. Carrying the remainder over keeps the sound in time.
        wave += 0.05;
        footstep += 0.4;
        if (footstep > 2.75) {
            footstep -= 2.75;
            BackCont::add_shake(w, 2);
            snd_play_pitchvol(w, "sndNothingFootstep", 0, 0.8);
        }
    }
    if (!r) return;
    // The first frame of a hit shows the whole body in white.
    const bool flash = sprite_index == spr_hurt && image_index < 1;
    if (flash) r->draw_set_fog(true, c_white);
    const int leg = static_cast<int>(sprite_named(w, "sprNothingLeg"));
    const double heights[4] = {-24, 0, 24, 48}, phase[4] = {0, 2.75, 5.5, 8.25};
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 4; ++i)
            r->draw_sprite_ext(leg, wave * 8 + phase[i], x + side * 128, y + heights[i], side, 1, 0, c_white, 1);
    for (const char* layer : {"sprNothingBack", "sprNothingMiddle", "sprNothingLeft", "sprNothingRight"})
        r->draw_sprite(static_cast<int>(sprite_named(w, layer)), 0, x, y);
    if (flame >= 0)
        for (const auto& b : kBraziers) r->draw_sprite(static_cast<int>(flame), flanim, x + b[0], y + b[1]);
    if (flash) r->draw_set_fog(false, c_black);
    flanim += 0.4;
}

// ---------------------------------------------------------------- the beam

void NothingBeam::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprNothingBeam");
    mask_index = sprite_named(w, "sprNothingBeamStretch");
    image_speed = 0.4;
    // image_yscale is the beam's length in pixels and stretches the mask too; it stays 0 while
    // charging.
    image_yscale = 0;
    // Alarm 1 fires at 30 and alarm 0 stops it at 90, which leaves about 60 frames of beam.
    alarm_[0] = 90;
    alarm_[1] = 30;
    charge = 1;
    disappear = 0;
    snd_play(w, "sndNothingBeamCharge");
    BackCont::add_shake(w, 3);
    team = 1;
}

double beam_length(World& w, const NothingBeam& beam) {
    // The 1-px rule: the first length that meets a wall. A longer beam
    // holds a shorter one, so halving finds that same length.
    const SpriteInfo* m = sprite_at(w.sprites, beam.mask_index);
    if (!m) return NothingBeam::kMaxLength;
    const double left = beam.x - m->xorigin + m->bbox_left, right = beam.x - m->xorigin + m->bbox_right + 1;
    auto meets = [&](double len) {
        return w.collision_rectangle(left, beam.y, right - 1, beam.y + len - 1, Wall::static_type()) != nullptr;
    };
    // hi is a length that meets a wall, and everything below lo is known to be clear. If 5 is the
    // first to meet and the range were 1 to 8, mid 4 lifts lo to 5, then mids 6 and 5 bring hi
    // down to 5.
    double lo = 1, hi = NothingBeam::kMaxLength;
    if (!meets(hi)) return hi;
    while (lo < hi) {
        const double mid = std::floor((lo + hi) / 2);
        if (meets(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

void NothingBeam::measure() { image_yscale = beam_length(world(), *this); }

void NothingBeam::step() {
    World& w = world();
    const Instance* c = w.find(creator);
    if (!c) {
        instance_destroy();
        return;
    }
    // The beam follows the boss before measure, which starts from this position.
    x = c->x;
    y = c->y + 48;
    if (charge == 1) {
        const double sx = x, sy = y - 16;
        const double a = w.rand.random(360), d = w.rand.random_range(16, 80);
        auto* p = w.create<NothingBeamChargeParticle>(sx + lengthdir_x(d, a), sy + lengthdir_y(d, a));
        p->tx = sx, p->ty = sy;
        return;
    }
    measure();
    w.create<NothingBeamHit>(x + w.rand.random_range(-20, 20), y + image_yscale);
    shake_at_least(w, 3);
    if (disappear == 0) {
        auto* p = w.create<NothingBeamParticle>(x + w.rand.random_range(-20, 20), y);
        p->motion_set(270, w.rand.random_range(12, 22));
    }
    // The alarm restarts the stop sprite at frame 0, so it plays past frame 7 before the beam
    // goes.
    if (disappear == 1 && image_index > 7) instance_destroy();
}

void NothingBeam::alarm(int n) {
    World& w = world();
    if (n == 1) fire();
    else if (n == 0) {
        disappear = 1;
        sprite_index = sprite_named(w, "sprNothingBeamStop");
        image_index = 0;
    }
}

void NothingBeam::fire() {
    World& w = world();
    charge = 0;
    snd_play(w, "sndNothingBeamFire");
    snd_loop(w, "sndNothingBeamLoop");
    BackCont::add_shake(w, 7);
    w.with<NothingBeamChargeParticle>([&](NothingBeamChargeParticle& p) {
        // The angle is taken at the particle's own height, so it flies off flat to the left or
        // right. Having speed also ends the pull in its step.
        p.motion_set(point_direction(x, p.y, p.x, p.y), w.rand.random_range(12, 18));
    });
    // Measured here too, so the beam has its length as soon as it fires and not just from the next
    // step.
    measure();
    for (int i = 0; i < 30; ++i) {
        auto* p = w.create<NothingBeamParticle>(x + w.rand.random_range(-20, 20), y);
        const double fall = w.rand.random_range(12, 22);
        p->motion_set(270, fall);
        // Each particle starts as if it had been falling for up to 60 frames, so the beam looks
        // full at once. Those that end up off the floor are removed.
        p->y += fall * w.rand.random(60);
        if (!w.collision_point(p->x, p->y, Floor::static_type())) p->instance_destroy(false);
    }
}

void NothingBeam::on_hitme(hitme& other) {
    if (disappear != 0 || charge != 0 || other.team == team || other.hp <= 0) return;
    World& w = world();
    const Instance* c = w.find(creator);
    // The boss's own hit_id is blamed while it can be found, the beam's otherwise.
    const double cause = c && c->is<enemy>() ? static_cast<const enemy*>(c)->hit_id : hit_id;
    if (auto* p = dynamic_cast<Player*>(&other)) {
        // A player showing the hurt sprite is skipped, so the next 5 damage waits for that sprite
        // to pass. Other targets take 5 on each contact.
        if (p->sprite_index == p->spr_hurt) return;
        p->last_hit = cause;
    }
    other.sprite_index = other.spr_hurt;
    other.image_index = 0;
    other.hp -= 5;
    snd_play_hit(other, other.snd_hurt, 0.2);
    other.motion_add(270, 12);
    if (other.speed > 16) other.speed = 16;
}

void NothingBeam::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r || charge == 1) return;
    if (disappear == 1) {
        r->draw_sprite(static_cast<int>(sprite_index), image_index, x, y);
        return;
    }
    r->draw_sprite_ext(static_cast<int>(sprite_named(w, "sprNothingBeamStretch")), anim, x, y, 1, image_yscale, 0,
                       c_white, 1);
    r->draw_sprite(static_cast<int>(sprite_index), image_index, x, y);
    anim += 0.4;
}

// Stops the loop here and not in alarm, so a beam that ends early because its boss is gone falls
// silent too.
void NothingBeam::cleanup() {
    World& w = world();
    snd_stop(w, "sndNothingBeamLoop");
    snd_play(w, "sndNothingBeamEnd");
}

void NothingBeamChargeParticle::create() {
    sprite_index = sprite_named(world(), "sprNothingBeamChargeParticle");
    image_speed = 0.2;
}

void NothingBeamChargeParticle::step() {
    if (speed > 0) return; // flung away once the beam fires
    // Each step covers a twentieth of what is left: 80 pixels become 76, then 72.2. It never quite
    // arrives, and animationEnd removes it.
    x += (tx - x) / 20;
    y += (ty - y) / 20;
}

void NothingBeamChargeParticle::animationEnd() { instance_destroy(); }

void NothingBeamParticle::create() {
    sprite_index = sprite_named(world(), "sprNothingBeamParticle");
    image_speed = 0.4;
    alarm_[0] = 300;
}

void NothingBeamParticle::alarm(int n) {
    if (n == 0) instance_destroy();
}

void NothingBeamParticle::animationEnd() { hold_last_frame(*this); }

void NothingBeamParticle::on_wall(Instance&) { instance_destroy(); }

void NothingBeamHit::create() {
    sprite_index = sprite_named(world(), "sprNothingBeamHit");
    image_speed = 0.4;
}

void NothingBeamHit::animationEnd() { instance_destroy(); }

// ---------------------------------------------------------------- the death

void NothingDeath::create() {
    World& w = world();
    spr_idle = sprite_named(w, "sprNothingIdle");
    spr_dead = sprite_named(w, "sprNothingDeath");
    sprite_index = spr_idle;
    hit_id = spr_idle;
    alarm_[0] = 90;
    image_speed = 0.4;
    team = 1;
}

void NothingDeath::step() {
    World& w = world();
    // Blasts come on each step until alarm 0 is under 5, a short pause before finale.
    if (alarm_[0] >= 5) {
        const double bx = x + w.rand.random_range(-128, 128), by = y + w.rand.random_range(-128, 128);
        // The big blast twice as often as the small.
        Instance* b = w.rand.random(3) < 2 ? static_cast<Instance*>(w.create<Explosion>(bx, by))
                                           : static_cast<Instance*>(w.create<SmallExplosion>(bx, by));
        // Holds for both kinds as long as SmallExplosion derives from Explosion.
        static_cast<Explosion*>(b)->hit_id = hit_id;
        snd_play(w, "sndBlastSmall");
    }
    // Repeated on each step, so shots and guardians that appear after the boss's death go as well.
    remove_shots_of(w, team, [&] { w.destroy_all(Guardian::static_type(), false); });
}

void NothingDeath::alarm(int n) {
    if (n == 0) finale();
    else if (n == 1) world().create<BigPortal>(x + 16, y + 16);
}

void NothingDeath::finale() {
    World& w = world();
    snd_play(w, "sndBlastBig");
    snd_play(w, "sndNothingDeathEnd");
    sprite_index = spr_dead;
    image_index = 0;
    for (int i = 0; i < 30; ++i)
        w.create<GreenExplosion>(x + w.rand.random_range(-96, 32), y + w.rand.random_range(-50, 50));
    for (int i = 0; i < 20; ++i)
        w.create<GroundFlame>(x + w.rand.random_range(-120, 120), y + w.rand.random_range(-120, 120));
    for (int i = 0; i < 20; ++i)
        w.create<BigRad>(x, y)->motion_add(w.rand.random_range(200, 340), w.rand.random_range(5, 10));
    // With no generator left the exit is a BigPortal 60 frames later. With one left, active or
    // not, SitDown appears at once and the save is written.
    if (!w.exists<BigGenerator>() && !w.exists<BigGeneratorInactive>()) {
        alarm_[1] = 60;
        return;
    }
    w.create<SitDown>(x, y + 8);
    save_set_val(w, "cgot", "12", 1);
}

void NothingDeath::animationEnd() {
    // The idle sprite keeps looping through the blasts; the death sprite stops on its last frame.
    if (sprite_index == spr_dead) hold_last_frame(*this);
}

} // namespace hvx

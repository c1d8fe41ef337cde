/*
 * Runs the fighters and attacks that work for a player: the ally, the guided missile and the
 * spinning volley. The ally's behaviour is split between decide(), which alarm 1 calls to pick a
 * target, shoot or set a walk, and step(), which carries the walk out, picks the sprite and keeps
 * the ally near its creator. Alarm 2 drains its health, so it dies in time even if unhurt. Missile
 * and volley follow their creator by id; without it the missile flies on along its heading, while
 * the volley ends.
 */
#include "player/allies.h"

#include "core/game.h"
#include "core/progress.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/looks.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/ultras.h"
#include "projectiles/blasts.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(Ally)
HVX_FIELDS(Ally, t) {
    t.number("creator", &Ally::creator)
        .number("target", &Ally::target)
        .number("meleedamage", &Ally::meleedamage)
        .number("gunangle", &Ally::gunangle)
        .number("wkick", &Ally::wkick)
        .number("walk", &Ally::walk)
        .number("right", &Ally::right, -1, 1)
        .asset("spr_appear", &Ally::spr_appear)
        .asset("spr_stand", &Ally::spr_stand)
        .asset("spr_gun", &Ally::spr_gun);
}
HVX_REGISTER(BigDogMissile)
HVX_FIELDS(BigDogMissile, t) {
    t.number("creator", &BigDogMissile::creator);
}
HVX_REGISTER(DogSpinAttack)
HVX_FIELDS(DogSpinAttack, t) {
    t.number("team", &DogSpinAttack::team, -1, 3)
        .whole("ammo", &DogSpinAttack::ammo, 0, kAnyNumber)
        .number("turn", &DogSpinAttack::turn, -1, 1)
        .number("creator", &DogSpinAttack::creator);
}
HVX_COLLISION(Ally, Wall, on_wall)
HVX_COLLISION(Ally, hitme, on_hitme)
HVX_COLLISION(BigDogMissile, enemy, on_enemy)
HVX_COLLISION(BigDogMissile, Wall, on_wall)

namespace {

// The ally loses 1 hp at step 160 and then 1 every 30 steps. Unhurt, one with 12 hp lasts 160 + 11
// * 30 = 490 steps, and one with 30 hp lasts 1030.
constexpr double kAllyRange = 240;
constexpr double kDecayFrom = 160;
constexpr double kDecayEvery = 30;

double spr(const World& w, std::string_view name) { return sprite_named(w, name); }

double dir_to(const Instance& a, const Instance& b) { return point_direction(a.x, a.y, b.x, b.y); }

// A dx of 0 keeps the present facing, so a standing ally doesn't flip.
void face(double& right, double dx) {
    if (dx < 0) right = -1;
    else if (dx > 0) right = 1;
}

} // namespace

// ---- Ally.

void Ally::create() {
    hitme::create();
    World& w = world();
    team = 2;
    max_hp = hp = ultra_get(w, 2) ? 30 : 12;
    raddrop = 5;
    size = 3;
    meleedamage = 0;
    target = noone;
    gunangle = w.rand.random(360);
    wkick = walk = 0;
    right = w.rand.irandom(1) == 0 ? 1 : -1;
    spr_appear = spr(w, "sprAllyAppear");
    spr_stand = spr(w, "sprAllyIdle");
    // spr_idle begins as the appearing sprite and is changed to spr_stand by decide() at the first
    // alarm, or by step() if another sprite is shown before that.
    spr_idle = spr_appear;
    spr_walk = spr(w, "sprAllyWalk");
    spr_hurt = spr(w, "sprAllyHurt");
    spr_dead = spr(w, "sprAllyDead");
    spr_gun = spr(w, "sprAllyGun");
    sprite_index = spr_idle;
    snd_hurt = snd_named(w, "sndAllyHurt");
    snd_dead = snd_named(w, "sndAllyDead");
    friction = 0.4;
    image_speed = 0.4;
    alarm_[1] = 60;
    alarm_[2] = kDecayFrom;
    snd_play_hit_big(*this, snd_named(w, "sndAllySpawn"), 0.2);
}

// Pulls the ally toward the middle of the view and toward its creator. `chance` runs from 0 to 1:
// at 0.75 about three calls in four go through.
void Ally::drift(double chance) {
    World& w = world();
    const Instance* c = w.find(creator);
    if (!c || w.rand.random(1) >= chance) return;
    motion_add(point_direction(x, y, w.view_x + w.view_w / 2, w.view_y + w.view_h / 2), 0.8);
    motion_add(dir_to(*this, *c), 1);
}

// The next decision waits for the walk plus extra_alarm: with base 10, a draw of 4 and 2 extra,
// the ally walks 14 steps and decides again after 16.
void Ally::wander(double base, double extra_alarm, bool toward_creator) {
    World& w = world();
    motion_add(w.rand.random(360), 0.4);
    if (toward_creator) drift(1);
    walk = base + w.rand.random(10);
    alarm_[1] = walk + extra_alarm;
    gunangle = direction;
    face(right, hspeed);
}

void Ally::decide() {
    World& w = world();
    if (sprite_index == spr_appear) spr_idle = sprite_index = spr_stand;
    // Keeps the largest number of allies alive at once, so the count is compared with the stored
    // value, not added to it.
    if (UberCont* uc = uber(w))
        if (double* most = progress_slot(uc->ctot_uniq, character::rebel))
            *most = std::max(*most, static_cast<double>(w.count<Ally>()));
    // This is the default wait of 10 to 15 steps; firing and wandering replace it further down
    // with their own.
    alarm_[1] = 10 + w.rand.random(5);
    if (Instance* e = w.nearest<enemy>(x, y)) target = e->id;
    Instance* t = w.find(target);
    if (!t) {
        if (w.rand.random(10) < 1) wander(20, 5, false);
        return;
    }
    // A clear shot needs both an unblocked line and less than 240 px. The ally then fires nine
    // times in ten and otherwise sidesteps, up to 90 degrees off the target's direction. Without a
    // clear shot it wanders toward its creator three times in four.
    const bool clear = see_object<Wall>(w, t, this) && point_distance(x, y, t->x, t->y) < kAllyRange;
    if (clear) {
        if (w.rand.random(10) < 9 && w.exists<enemy>()) {
            snd_play_hit(*this, snd_named(w, "sndAllyFire"));
            gunangle = dir_to(*this, *t);
            wkick = 4;
            AllyBullet* b = w.create<AllyBullet>(x, y);
            b->motion_add(gunangle + w.rand.random_range(-10, 10), 6);
            b->image_angle = b->direction;
            b->team = team;
            alarm_[1] = run_holds(w, mutation::halvorax_butt) ? 5 : 8;
        } else {
            direction = dir_to(*this, *t) + w.rand.random_range(-90, 90);
            speed = 0.5;
            drift(0.75);
            walk = 10 + w.rand.random(10);
            gunangle = dir_to(*this, *t);
        }
        face(right, t->x - x);
    } else if (w.rand.random(4) < 3) {
        wander(10, 2, true);
    }
}

void Ally::alarm(int n) {
    World& w = world();
    if (n == 1) decide();
    if (n == 2) {
        hp -= 1;
        w.create<AllyDamage>(x, y);
        alarm_[2] = kDecayEvery;
    }
    if (n == 5 || n == 6) snd_play_hit(*this, snd_named(w, "sndAllyEntry"), 0);
}

void Ally::step() {
    World& w = world();
    if (hp <= 0) instance_destroy();
    // Brings the gun's recoil back to 0 by one a step from either side, without passing it: 4, 3,
    // 2, 1, 0.
    wkick = wkick > 0 ? std::max(0.0, wkick - 1) : std::min(0.0, wkick + 1);
    // Health is refilled while the appearing sprite shows, so lighter damage doesn't last. The hp
    // test above comes first, so losing it all within one step still kills. Another sprite, such
    // as the hurt one, ends the appearance early.
    if (appearing()) {
        if (sprite_index != spr_appear) spr_idle = spr_stand;
        else hp = max_hp;
    }
    if (!appearing()) {
        if (sprite_index == spr_hurt) {
            // The hurt sprite is left alone until it is past frame 2; otherwise the choice between
            // standing and walking would replace it at once.
            if (image_index > 2) sprite_index = speed == 0 ? spr_stand : spr_walk;
        } else {
            sprite_index = speed == 0 ? spr_stand : spr_walk;
        }
    }
    if (walk > 0) {
        walk -= 1;
        motion_add(direction, 0.8);
    }
    // Beyond 52 px from its creator the ally gets an extra 1 px step that finds its way around
    // obstacles, on top of its own motion.
    if (!appearing())
        if (Instance* c = w.find(creator); c && point_distance(x, y, c->x, c->y) > 52)
            w.mp_potential_step(*this, c->x, c->y, 1);
    if (speed > 4.5) speed = 4.5;
    // Damage effects grow more frequent as health runs out: about 1 step in 8 at 2 hp, 1 in 4 at 1
    // hp, and each step from 0.25 hp down, where no draw is made.
    if (hp <= 2 && (hp <= 0.25 || w.rand.random(4 * hp) < 1)) w.create<AllyDamage>(x, y);
    // An open portal cuts the wait between health losses to about a step, so allies die off
    // quickly once the level is over.
    if (w.exists<Portal>() && alarm_[2] > 2) alarm_[2] = 1;
}

void Ally::on_wall(Wall&) { slide_off_walls(*this); }

void Ally::on_hitme(hitme& o) {
    if (&o == this) return;
    // Allies push each other apart gently, at 0.5 against 2 for other bodies. The limit of 16
    // covers just this push; step() brings the speed down to 4.5.
    push_away(*this, o.x, o.y, o.is<Ally>() ? 0.5 : 2);
    if (speed > 16) speed = 16;
}

void Ally::destroy() {
    World& w = world();
    scrDrop(*this, 10, 0);
    const double a = w.rand.random(360);
    for (int i = 0; i < 14; ++i) {
        AllyBullet* b = w.create<AllyBullet>(x, y);
        b->motion_add(a + i * 360.0 / 14, 4);
        b->image_angle = b->direction;
        b->team = team;
    }
    Corpse* c = w.create<Corpse>(x, y);
    c->size = size;
    c->mask_index = mask_index;
    c->sprite_index = spr_dead;
    c->image_xscale = right;
    // Damage beyond death throws the body further: hp at -10 adds 2 to the speed. The result is
    // capped at 16 and then divided by size, here 3.
    c->motion_add(direction, speed + std::max(0.0, -hp / 5));
    if (c->speed > 16) c->speed = 16;
    c->speed = c->speed / std::max(1.0, size);
    snd_play_hit(*this, snd_dead);
    for (int i = 0; i < 5; ++i) {
        Rad* r = w.create<Rad>(x, y);
        r->motion_add(direction, speed);
        r->motion_add(w.rand.random(360), 2 + w.rand.random(2.5));
        // The number of slowdowns is fixed before the loop from the whole part of the speed: 4.2
        // is multiplied by 0.9 four times and ends near 2.76, which evens out fast and slow
        // pieces.
        for (int k = static_cast<int>(std::floor(r->speed)); k > 0; --k) r->speed = r->speed * 0.9;
    }
}

void Ally::draw() {
    Renderer* r = world().renderer;
    if (!r) return;
    const bool gun = !appearing();
    auto draw_gun = [&] {
        r->draw_sprite_ext(static_cast<int>(spr_gun), 0, x - lengthdir_x(wkick, gunangle),
                           y - lengthdir_y(wkick, gunangle), 1, right, gunangle, c_white, 1);
    };
    // A gun aimed upward, 0 to 180 degrees, is drawn behind the body, and one aimed downward in
    // front of it. `right` flips it vertically so that it isn't upside down when facing left.
    if (gun && gunangle <= 180) draw_gun();
    r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, right, 1, 0, c_white, 1);
    if (gun && gunangle > 180) draw_gun();
    if (flooded(world())) draw_bubble(*this);
}

// ---- BigDogMissile.

void BigDogMissile::create() {
    World& w = world();
    // Health, sprites and size are in place before enemy::create() runs; raddrop and givekill
    // follow it so that their zeros stand.
    max_hp = 22;
    meleedamage = 5;
    size = 1;
    spr_idle = spr_walk = spr(w, "sprDogMissile");
    spr_hurt = spr(w, "sprDogMissileHurt");
    spr_dead = spr(w, "sprDogMissileDead");
    sprite_index = spr_idle;
    enemy::create();
    raddrop = 0;
    givekill = 0;
    spr_shadow_y = 3;
    const GameCont* gc = game_cont(w);
    if (gc && gc->ultra == 2) alarm_[0] = 7;
}

void BigDogMissile::step() {
    enemy::step();
    if (!exists() || game(*this).is_server <= 0.5) return;
    World& w = world();
    const Player* c = w.find_as<Player>(creator);
    // A push of 0.1 toward the creator's aim, with the speed then set back to 2 or 3, makes the
    // missile turn without gaining speed. At speed 2 and an aim 90 degrees off, it turns by about
    // 3 degrees a step.
    motion_add(c ? c->gunangle : static_cast<double>(direction), 0.1);
    // Alarm 1 is the fuse that destroys the missile: 50 steps from the last one in which it showed
    // its hurt sprite, or 30 after it touches an enemy.
    if (sprite_index == spr_hurt) alarm_[1] = 50;
    speed = run_holds(w, mutation::halvorax_butt) ? 3 : 2;
    if (w.rand.random(4) < 1) w.create<Smoke>(xprevious, yprevious);
}

void BigDogMissile::alarm(int n) {
    World& w = world();
    if (n == 1) instance_destroy();
    if (n != 0) return enemy::alarm(n);
    EnemyBullet1* b = w.create<EnemyBullet1>(x, y);
    b->motion_add(direction, speed + 2);
    b->image_angle = b->direction;
    b->creator = id;
    b->team = team;
    b->hit_id = spr(w, "sprMutant13Idle");
    const GameCont* gc = game_cont(w);
    // Without a completed loop there is no further shot from here. After that the wait is 12 minus
    // the loops, 8 steps at loop 4, and not below 1.
    if (gc && gc->loops > 0) alarm_[0] = std::max(1.0, 12 - gc->loops);
}

void BigDogMissile::on_enemy(enemy& e) {
    if (e.team == team || e.inframes > 0) return;
    World& w = world();
    // The enemy's hurt sprite serves as its protection: it loses 5 hp once and no more while that
    // sprite shows. The missile pays 3 hp for each contact regardless, so 22 hp are used up by the
    // eighth.
    if (e.sprite_index != e.spr_hurt) {
        snd_play_hit(*this, snd_mele);
        e.sprite_index = e.spr_hurt;
        e.image_index = 0;
        e.last_hit = hit_id;
        snd_play_hit(e, e.snd_hurt);
        e.hp -= 5;
        e.motion_add(point_direction(x, y, e.x, e.y), 4);
    }
    hp -= 3;
    alarm_[1] = 30;
    (void)w;
}

void BigDogMissile::on_wall(Wall&) { instance_destroy(); }

void BigDogMissile::destroy() {
    enemy::destroy();
    World& w = world();
    scrDrop(*this, 100, 0);
    snd_play_hit(*this, snd_id::blast);
    w.create<Explosion>(x, y);
}

void BigDogMissile::draw() {
    Renderer* r = world().renderer;
    if (!r) return;
    r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y, 1, 1, direction, c_white, 1);
    r->draw_sprite_ext(static_cast<int>(spr(world(), "sprDogMissileTrail")), image_index, x, y, 1, 1, direction,
                       c_white, 1);
}

// ---- DogSpinAttack.

void DogSpinAttack::create() {
    World& w = world();
    ammo = 15;
    team = 0;
    direction = w.rand.random(360);
    turn = w.rand.irandom(1) == 0 ? 1 : -1;
    // The creator's id has to be set within these 7 steps, as the first alarm destroys an attack
    // whose player can't be found.
    alarm_[0] = 7;
}

void DogSpinAttack::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    Player* c = w.find_as<Player>(creator);
    if (!c) {
        instance_destroy();
        return;
    }
    if (c->race == character::viz_ozi) {
        c->spr_idle = c->spr_walk = spr(w, "sprMutant13Spin");
        c->spr_hurt = spr(w, "sprMutant13SpinHurt");
        c->sprite_index = c->spr_idle;
    }
    x = c->x;
    y = c->y;
    const GameCont* gc = game_cont(w);
    const bool mirrored = gc && gc->ultra == 1;
    // Six bullets 60 degrees apart start on an oval 24 px wide and 16 px high to each side of the
    // player. A sign of -1 negates the angles, giving a mirrored set that turns the other way.
    auto volley = [&](double sign) {
        for (int i = 0; i < 6; ++i) {
            const double d = sign * (static_cast<double>(direction) + 60 * i);
            AllyBullet* b = w.create<AllyBullet>(x + 24 * dcos(d), y - 16 * dsin(d));
            b->creator = id;
            b->motion_add(d, 2);
            b->image_angle = b->direction;
            b->team = team;
        }
    };
    volley(1);
    if (mirrored) volley(-1);
    // Fifteen volleys, 5 steps apart, turn the pattern by 14 * 4 = 56 degrees from first to last
    // and make 90 bullets, or 180 when mirrored.
    direction += 4 * turn;
    ammo -= 1;
    if (ammo <= 0) {
        if (c->race == character::viz_ozi) c->assets_by_name();
        instance_destroy();
        return;
    }
    alarm_[0] = 5;
}

} // namespace hvx

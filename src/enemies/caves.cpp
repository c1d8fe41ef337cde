/*
 * Drives the spiders and crystals through alarms and a per-frame user event. Alarm 1 runs tick,
 * which looks for a target and either steers or, for a crystal, starts a charge by setting ammo
 * and alarm 2. Alarm 2 runs burst, which fires one shot and sets itself again until ammo is gone.
 * The shared bodies hold this cycle, and the concrete kinds supply their stats, shots and drops.
 * Alarm 4 ends a marked crystal with a ring of shots made by its own radial.
 */
#include "enemies/caves.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/beams.h"
#include "projectiles/lightning.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/fx.h"
#include "world/world_rules.h"

namespace hvx {

// The shared bodies are not registered: the concrete kinds name enemy as their parent. That is why
// the wall collision and the fields are listed again for each kind, and a new kind needs its own
// lines here.
HVX_REGISTER(Spider)
HVX_REGISTER(InvSpider)
HVX_REGISTER(LaserCrystal)
HVX_REGISTER(InvLaserCrystal)
HVX_REGISTER(LightningCrystal)
HVX_COLLISION(Spider, Wall, on_wall)
HVX_COLLISION(InvSpider, Wall, on_wall)
HVX_COLLISION(LaserCrystal, Wall, on_wall)
HVX_COLLISION(InvLaserCrystal, Wall, on_wall)
HVX_COLLISION(LightningCrystal, Wall, on_wall)
HVX_FIELDS(Spider, t) { t.number("maxspeed", &Spider::maxspeed); }
HVX_FIELDS(InvSpider, t) { t.number("maxspeed", &InvSpider::maxspeed); }
HVX_FIELDS(LaserCrystal, t) { t.flag("explode", &LaserCrystal::explode); }
HVX_FIELDS(InvLaserCrystal, t) {
    t.flag("explode", &InvLaserCrystal::explode).number("hoptries", &InvLaserCrystal::hoptries);
}
HVX_FIELDS(LightningCrystal, t) { t.flag("explode", &LightningCrystal::explode); }

namespace {
namespace snd {
constexpr SoundId spider_hurt = 222, laser_hurt = 226, laser_dead = 225, lightning_hurt = 1029, lightning_dead = 1028;
constexpr SoundId laser_charge = 224, laser_fire = 195, lightning_charge = 1027, lightning_fire = 879;
constexpr SoundId cursed_hurt[] = {226, 229, 207, 208, 220};
constexpr SoundId cursed_dead[] = {225, 228, 210, 160};
} // namespace snd

constexpr EnemyRow kSpider{
    .hp = 18,
    .rads = 9,
    .bite = 3,
    .sprites = {.idle = "sprSpiderIdle", .walk = "sprSpiderWalk", .hurt = "sprSpiderHurt", .dead = "sprSpiderDead"},
    .sounds = {.hurt = snd::spider_hurt},
};
// The row holds no sounds because cursed_sounds picks them after start has applied it. The cursed
// crystal's row works the same way.
constexpr EnemyRow kInvSpider{
    .hp = 18,
    .rads = 20,
    .bite = 3,
    .sprites = {.idle = "sprInvSpiderIdle",
                .walk = "sprInvSpiderWalk",
                .hurt = "sprInvSpiderHurt",
                .dead = "sprInvSpiderDead"},
};
constexpr EnemyRow kLaserCrystal{
    .hp = 45,
    .rads = 22,
    .bite = 20,
    .size = 2,
    .sprites = {.idle = "sprLaserCrystalIdle",
                .walk = "sprLaserCrystalIdle",
                .hurt = "sprLaserCrystalHurt",
                .dead = "sprLaserCrystalDead",
                .fire = "sprLaserCrystalFire"},
    .sounds = {.hurt = snd::laser_hurt, .dead = snd::laser_dead},
};
constexpr EnemyRow kInvLaserCrystal{
    .hp = 45,
    .rads = 25,
    .bite = 20,
    .size = 2,
    .sprites = {.idle = "sprInvLaserCrystalIdle",
                .walk = "sprInvLaserCrystalIdle",
                .hurt = "sprInvLaserCrystalHurt",
                .dead = "sprInvLaserCrystalDead",
                .fire = "sprInvLaserCrystalFire"},
};
constexpr EnemyRow kLightningCrystal{
    .hp = 45,
    .rads = 25,
    .bite = 20,
    .size = 2,
    .sprites = {.idle = "sprLightningCrystalIdle",
                .walk = "sprLightningCrystalIdle",
                .hurt = "sprLightningCrystalHurt",
                .dead = "sprLightningCrystalDead",
                .fire = "sprLightningCrystalFire"},
    .sounds = {.hurt = snd::lightning_hurt, .dead = snd::lightning_dead},
};

// The cursed kinds pick each of their sounds at creation.
template <std::size_t N> SoundId one_of(World& w, const SoundId (&list)[N]) { return list[w.rand.pick_index(N)]; }
void cursed_sounds(enemy& e) {
    World& w = e.world();
    e.snd_hurt = one_of(w, snd::cursed_hurt);
    e.snd_dead = one_of(w, snd::cursed_dead);
}

// 3 in 4 a frame, a curse particle about the body.
void shed_curse(enemy& e) {
    World& w = e.world();
    if (w.rand.irandom(3) != 0) w.create<Curse>(e.x + w.rand.random_range(-8, 8), e.y + w.rand.random_range(-12, 12));
}

// A charge particle with a motion and a lifetime, after which it vanishes.
void charge_particle(World& w, double x, double y, double dir, double spd, double life) {
    auto* c = w.create<LaserCharge>(x, y);
    c->motion_add(dir, spd);
    c->alarm_[0] = life;
}
} // namespace

// ---------------------------------------------------------------- spiders

void SpiderBody::start(const EnemyRow& row) {
    create_with(row);
    walk = 0;
    alarm_[1] = 30 + r(90);
    maxspeed = 3;
}

void SpiderBody::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void SpiderBody::tick() {
    scrTarget(*this);
    // A default delay; both walking branches replace it with one counted from the length of the
    // walk.
    alarm_[1] = 20 + r(10);
    // Ends the faster cap of an earlier lunge, which otherwise would carry over into ordinary
    // wandering.
    maxspeed = 3;
    Player* t = target_player();
    if (t && in_sight(*t) && dist(*t) < 96) {
        maxspeed = 5;
        walk_to(toward(*t) + pm(40), 15 + r(5));
        // The next decision waits until the lunge is over: a walk of 18 frames puts it at 23.
        alarm_[1] = walk + 5;
    } else if (t ? one_in(2) : one_in(4)) {
        // Reached half the time when a player exists but is hidden or at least 96 away, and a
        // quarter of the time when there is none.
        wander(10 + r(10));
        alarm_[1] = walk + 10 + r(10);
    }
}

void SpiderBody::user(int n) {
    if (n != 0) return;
    if (walk > 0) {
        walk -= 1;
        motion_add(direction, 2);
    }
    face_motion();
    // The cap must come after the push of 2, which would otherwise build up over the walk.
    if (speed > maxspeed) speed = maxspeed;
}

void Spider::create() { start(kSpider); }

void Spider::destroy() {
    scrDrop(*this, 30, 2);
    enemy::destroy();
}

void InvSpider::create() {
    start(kInvSpider);
    cursed_sounds(*this);
}

void InvSpider::user(int n) {
    SpiderBody::user(n);
    if (n == 0) shed_curse(*this);
}

void InvSpider::destroy() {
    World& w = world();
    scrDrop(*this, 30, 2);
    // irandom includes its upper bound, so this is one death in five. The two young are full
    // InvSpiders and can split in turn, but 0.2 × 2 = 0.4 young per death on average lets the line
    // die out.
    if (w.rand.irandom(4) == 0)
        for (int i = 0; i < 2; ++i) {
            auto* s = w.create<InvSpider>(x, y);
            s->raddrop = 0;
            s->givekill = 0;
        }
    enemy::destroy();
}

// ---------------------------------------------------------------- crystals

void CrystalBody::start(const EnemyRow& row, double first_tick) {
    create_with(row);
    spr_shadow_y = 4;
    ammo = 4;
    gunangle = r(360);
    alarm_[1] = first_tick;
    explode = 0;
}

void CrystalBody::mark_for_explosion() {
    // The flag makes user shed particles during the countdown. A second call starts the 40 frames
    // again.
    explode = 1;
    alarm_[4] = 40;
}

// Alarm 3 is left to the base here; InvLaserCrystal takes it for its hop before passing the others
// on.
void CrystalBody::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) burst();
    else if (n == 4) self_destruct();
    else enemy::alarm(n);
}

void CrystalBody::turn_off(const Instance& t) {
    // The new heading lies 90 to 270 degrees off the line to the target, so it never leads closer:
    // with the target at 0 it falls in the half facing 180.
    if (one_in(2)) direction = toward(t) + 90 + r(180);
}

void CrystalBody::idle_tick(bool has_target) {
    if (has_target) {
        // Only the heading changes; user supplies the push. Without a target the crystal gets a
        // small push of its own and a new delay instead.
        if (one_in(3)) direction = r(360);
    } else if (one_in(10)) {
        motion_add(r(360), 0.4);
        alarm_[1] = 10 + r(30);
    }
}

void CrystalBody::user(int n) {
    if (n != 0) return;
    // The fire sprite doubles as the "charging or firing" state, so the crystal gets no thrust
    // until burst puts the idle sprite back.
    if (sprite_index != spr_fire) motion_add(direction, 0.5);
    if (speed > cap()) speed = cap();
    if (explode > 0.5) {
        World& w = world();
        charge_particle(w, x, y, r(360), 2 + r(1), 10 + r(10));
    }
}

void CrystalBody::beam(double angle) {
    World& w = world();
    auto& l = static_cast<EnemyLaser&>(*w.create_instance(EnemyLaser::static_type(), x, y));
    // The angle, team and owner must all be in place before alarm(0) below, since that call traces
    // the beam at once.
    l.image_angle = angle;
    l.team = team;
    l.hit_id = spr_idle;
    l.creator = id;
    l.alarm(0); // traced in the frame it is fired
}

void CrystalBody::self_destruct() {
    World& w = world();
    hp = 0;
    w.create<PortalClear>(x - 48, y);
    w.create<PortalClear>(x + 48, y);
    w.create<PortalClear>(x, y - 48);
    w.create<PortalClear>(x, y + 48);
    snd_play_hit_big(*this, snd::laser_fire, 0.1);
    const GameCont* gc = game_cont(w);
    // Two more shots for each loop: 5 with none, 9 after two. The ring is divided evenly, so 9
    // shots stand 40 degrees apart, turned as a whole by a random angle.
    const int n = 5 + 2 * static_cast<int>(gc ? gc->loops : 0);
    const double first = r(360);
    for (int i = 0; i < n; ++i) radial(first + i * 360.0 / n);
}

// ---- the laser crystals

void LaserCrystalBody::tick() { decide(); }

// The result tells only whether a target existed, not whether a charge began;
// InvLaserCrystal::tick uses it to choose how to face.
bool LaserCrystalBody::decide() {
    alarm_[1] = 30 + r(10);
    scrTarget(*this);
    Player* t = target_player();
    if (!t) {
        idle_tick(false);
        return false;
    }
    if (in_sight(*t) && dist(*t) < 160) {
        // The charge needs a distance above 64 and below 160. Closer in, the crystal only changes
        // its heading.
        if (dist(*t) > 64) {
            ammo = 4;
            alarm_[2] = 30;
            if (cursed()) snd_play(world(), snd::laser_charge);
            else snd_play_hit_big(*this, snd::laser_charge, 0.1);
            // The aim is taken when the charge starts and burst fires along it, so a player who
            // moves during the wind-up can leave the line.
            aim(*t);
            sprite_index = spr_fire;
            // Long enough for the whole volley: beams at about 30, 35, 40 and 45 frames, then a
            // last burst at 50 that finds no ammo and restores the idle sprite. A shorter delay
            // could start a new charge inside the old one.
            alarm_[1] = 90 + r(10);
        } else if (one_in(3)) {
            direction = toward(*t);
        } else {
            turn_off(*t);
        }
    } else {
        idle_tick(true);
    }
    return true;
}

void LaserCrystalBody::burst() {
    if (ammo > 0) {
        alarm_[2] = 5;
        if (cursed()) snd_play(world(), snd::laser_fire);
        else snd_play_hit_big(*this, snd::laser_fire, 0.1);
        sprite_index = spr_fire;
        // A hit during the volley then keeps the fire sprite, which user reads as the sign to hold
        // back its thrust. The final burst restores the real hurt sprite.
        if (!cursed()) spr_hurt = spr_fire;
        beam(gunangle + pm(3));
        ammo -= 1;
    } else {
        sprite_index = spr_idle;
        // Taken from the plain crystal's row, so another uncursed subclass would also end up with
        // this hurt sprite.
        if (!cursed()) spr_hurt = sprite_named(world(), kLaserCrystal.sprites.hurt);
    }
}

void LaserCrystalBody::charge(int lines) {
    World& w = world();
    // Lets particles through during the 30-frame wind-up only; the gaps of 5 between beams stay
    // below the limit.
    if (!(alarm_[2] > 8)) return;
    {
        const double cx = x + pm(48), cy = y + pm(48);
        const double spd = 2 + r(1);
        // The lifetime is the travel time plus one frame, so the particle vanishes at the centre.
        // From an offset of 30 and 40 the distance is 50, and at speed 2 it lives 26 frames.
        charge_particle(w, cx, cy, point_direction(cx, cy, x, y), spd, point_distance(cx, cy, x, y) / spd + 1);
    }
    for (int i = 0; i < lines; ++i) {
        auto* c = w.create<LaserCharge>(x + pm(3), y + pm(3));
        // Slides the particle a random way along the aimed line, up to 480 or the first solid, so
        // the particles trace the path of the coming beams.
        w.move_contact_solid(*c, gunangle, r(480));
        c->motion_add(r(360), 2 + r(1));
        c->alarm_[0] = 2 + r(4);
    }
}

void LaserCrystalBody::user(int n) {
    CrystalBody::user(n);
    if (n == 0) charge(cursed() ? 1 : 2);
}

void LaserCrystal::create() { start(kLaserCrystal, 50 + r(90)); }

void LaserCrystal::destroy() {
    scrDrop(*this, 35, 5);
    enemy::destroy();
}

void InvLaserCrystal::create() {
    start(kInvLaserCrystal, 30 + r(90));
    cursed_sounds(*this);
    hoptries = 0;
}

void InvLaserCrystal::tick() {
    // Kept to find out whether idle_tick gave a push: with no target, the crystal turns to its
    // motion only when that motion has changed.
    const double sx = hspeed, sy = vspeed;
    if (decide()) {
        if (const Player* t = target_player()) face(*t);
    } else if (hspeed != sx || vspeed != sy) {
        face_motion();
    }
    // One decision in five starts the hop countdown, and a countdown already running is left
    // alone.
    if (world().rand.irandom(4) == 0 && !(alarm_[3] > 0)) alarm_[3] = 45;
}

void InvLaserCrystal::alarm(int n) {
    if (n != 3) return CrystalBody::alarm(n);
    World& w = world();
    const double d = r(360), len = r(128);
    const double hx = x + lengthdir_x(len, d), hy = y + lengthdir_y(len, d);
    // The landing spot must touch floor and no wall, as a random point up to 128 away may lie
    // inside rock or outside the level.
    if (!w.place_meeting(*this, hx, hy, Wall::static_type()) && w.place_meeting(*this, hx, hy, Floor::static_type())) {
        x = hx;
        y = hy;
        hoptries = 0;
        // One hop in eight is followed by another 15 frames later.
        if (w.rand.irandom(7) == 0) alarm_[3] = 15;
        return;
    }
    // A blocked hop is tried again each frame for a while, then dropped.
    hoptries += 1;
    // Each retry draws a new random spot. The thirtieth failure in a row clears the count and
    // leaves alarm 3 unset until a later tick sets it.
    if (hoptries < 30) alarm_[3] = 1;
    else hoptries = 0;
}

void InvLaserCrystal::user(int n) {
    LaserCrystalBody::user(n);
    if (n == 0) shed_curse(*this);
}

void InvLaserCrystal::destroy() {
    scrDrop(*this, 0, 5);
    enemy::destroy();
}

// ---- the lightning crystal

void LightningCrystal::create() { start(kLightningCrystal, 50 + r(90)); }

void LightningCrystal::tick() {
    alarm_[1] = 20 + r(10);
    scrTarget(*this);
    Player* t = target_player();
    if (!t) return idle_tick(false);
    if (in_sight(*t) && dist(*t) < 160) {
        // The reverse of the laser crystal: it charges when closer than 96, and between there and
        // 160 it drifts nearer or turns off.
        if (dist(*t) < 96) {
            ammo = 4;
            alarm_[2] = 20;
            snd_play_hit_big(*this, snd::lightning_charge, 0.1);
            aim(*t);
            sprite_index = spr_fire;
            // Covers the volley, whose chains start at about 20, 25, 30 and 35 frames, with the
            // return to idle at 40.
            alarm_[1] = 90 + r(10);
        } else if (one_in(2)) {
            direction = toward(*t) + pm(20);
        } else {
            turn_off(*t);
        }
    } else {
        idle_tick(true);
    }
}

void LightningCrystal::chain(double angle, double links) {
    World& w = world();
    // A null result means there is no shot to place the LightningSpawn on, so none is made.
    // Otherwise it takes the returned shot's position and angle.
    if (LightningShot* l = fire_chain(w, EnemyLightning::static_type(), x, y, angle, links, team, spr_idle, id))
        w.create<LightningSpawn>(l->x, l->y)->image_angle = l->image_angle;
}

void LightningCrystal::burst() {
    if (ammo > 0) {
        ammo -= 1;
        alarm_[2] = 5;
        snd_play_hit_big(*this, snd::lightning_fire, 0.1);
        sprite_index = spr_fire;
        chain(gunangle + pm(15), 6 + r(8));
    } else {
        sprite_index = spr_idle;
    }
}

void LightningCrystal::radial(double angle) { chain(angle, 6 + r(6)); }

void LightningCrystal::user(int n) {
    CrystalBody::user(n);
    // During the first part of the wind-up the two chances combine to 1/4 + 3/4 × 1/20, about 29
    // in 100 a frame; at other times it is 1 in 20, with or without a target.
    if (n != 0) return;
    // Stray lightning, likelier while a charge begins.
    if ((alarm_[2] > 8 && one_in(4)) || one_in(20)) chain(r(360), 2 + r(4));
}

void LightningCrystal::destroy() {
    scrDrop(*this, 45, 5);
    enemy::destroy();
}

} // namespace hvx

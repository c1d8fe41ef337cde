/*
 * Runs the captain's fight from desk to chair as a chain of objects, each created by the one
 * before: breaking LastIntro leaves a LastChair and a Last, the defeated Last becomes a LastDie,
 * and its finished animation a LastExecute, whose destruction arms the chair. Within the fight,
 * alarm 1 picks a dash, a teleport or a volley against the current target; these lead to alarm 5,
 * which restores the standing pose and sets alarm 1 again. The charge field links the dash to
 * movement and wall hits, while drawspr holds the drawn pose, apart from sprite_index.
 */
#include "bosses/captain.h"

#include "bosses/after_win.h"
#include "bosses/boss_intro.h"
#include "enemies/police_unit.h"
#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "frontend/unlocks.h"
#include "player/ability_objects.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/sit_down.h"
#include "run/tiles.h"
#include "world/flames.h"
#include "world/flung_fx.h"
#include "world/puffs.h"

namespace hvx {

HVX_REGISTER(LastIntro)
HVX_FIELDS(LastIntro, t) { t.number("transtime", &LastIntro::transtime, 0, kAnyNumber); }
HVX_REGISTER(Last)
HVX_FIELDS(Last, t) {
    t.asset("drawspr", &Last::drawspr)
        .number("drawimg", &Last::drawimg)
        .whole("charge", &Last::charge, -1, 1)
        .flag("introcharge", &Last::introcharge)
        .whole("attacktype", &Last::attacktype, 0, 1)
        .flag("intro", &Last::intro)
        .flag("sndhalfhp", &Last::sndhalfhp)
        .flag("sndtaunt", &Last::sndtaunt)
        .number("tauntdelay", &Last::tauntdelay);
}
HVX_COLLISION(Last, Wall, on_wall)
HVX_REGISTER(LastChair)
HVX_REGISTER(LastFire)
HVX_REGISTER(LastDie)
HVX_FIELDS(LastDie, t) { t.number("team", &LastDie::team, -1, 3).asset("hit_id", &LastDie::hit_id); }
HVX_REGISTER(LastExecute)

namespace {

constexpr int kAchievementCaptain = 42;

// His action sprites.
namespace look {
constexpr const char* stand = "sprLastIdle";
constexpr const char* dash = "sprLastDash";
constexpr const char* dash_end = "sprLastDashEnd";
constexpr const char* wind_up = "sprLastTeleport";
// end_action compares drawspr with this sprite to tell a teleport from the other actions, so no
// other pose may share its name.
constexpr const char* arrive = "sprLastAppear";
constexpr const char* shoot = "sprLastShoot";
} // namespace look

// His health grows by a third each loop, then by the base's factor.
constexpr EnemyRow kLast{
    .hp = 1100,
    .bite = 10,
    .size = 6,
    .sprites = {.idle = "sprLastIdle", .walk = "sprLastWalk", .hurt = "sprLastHurt", .dead = "sprLastDead"},
    .shadow = "sprLastShadow",
};

double loops_of(World& w) {
    const GameCont* gc = game_cont(w);
    return gc ? gc->loops : 0;
}

void play(World& w, const char* sound) { snd_play(w, snd_named(w, sound)); }

template <class T> void around(World& w, double x, double y, int n, double d) {
    for (int i = 0; i < n; ++i) {
        const double ox = w.rand.random_range(-d, d), oy = w.rand.random_range(-d, d);
        w.create<T>(x + ox, y + oy);
    }
}

PopoExplosion& police_blast(World& w, double x, double y, double team, double hit_id) {
    auto* b = w.create<PopoExplosion>(x, y);
    b->team = team;
    b->hit_id = hit_id;
    return *b;
}

} // namespace

// ---------------------------------------------------------------- the desk

void LastIntro::create() {
    max_hp = 1;
    size = 1;
    wear_set(*this, "LastIntro");
    prop::create();
    image_xscale = 1;
    transtime = 0;
    if (world().exists<Cinematic>()) world().create<Messenger>(x - 40, y + 32);
}

bool LastIntro::seated() const { return spr_idle == sprite_named(world(), "sprLastIntroIdle"); }

void LastIntro::step() {
    World& w = world();
    const bool in_view = x > w.view_x + kMargin && x < w.view_x + w.view_w - kMargin && y > w.view_y + kMargin &&
                         y < w.view_y + w.view_h - kMargin;
    // In the scene after the win the scene turns him.
    if (w.exists<Cinematic>()) return;
    // The count stops out of view but does not start over, so separate glimpses add up; with
    // kNotice at 30, the 31st frame in view turns him.
    if (in_view) transtime += 1;
    if (transtime > kNotice && seated()) turn();
}

void LastIntro::turn() {
    // Changing spr_idle makes seated() false, which keeps step from starting the turn again on the
    // next frame.
    spr_idle = sprite_named(world(), "sprLastIntroTurn");
    sprite_index = spr_idle;
    image_index = 0;
    alarm_[3] = 8;
    alarm_[2] = 12;
}

void LastIntro::alarm(int n) {
    World& w = world();
    if (n == 3) {
        play(w, "sndLastDeskTurn");
    } else if (n == 2 && w.exists<Cinematic>()) {
        // The scene's pose holds its sixth frame.
        spr_idle = sprite_index = sprite_named(w, "sprDeskIdleTurn");
        image_index = 5;
        image_speed = 0;
        play(w, "sndDeskTurnScene");
    } else if (n == 2) {
        spr_idle = sprite_named(w, "sprLastIntroFace");
        if (sprite_index != spr_hurt) sprite_index = spr_idle;
    }
}

// One hit: the chair, the fire, the broken desk, the captain and the pieces.
void LastIntro::destroy() {
    World& w = world();
    w.create<LastChair>(x, y - 32);
    w.create<LastFire>(x, y);
    prop::destroy();
    w.create<Last>(x, y - 24);
    const double debris = sprite_named(w, "sprDeskDebris");
    for (int i = 0; i < 4; ++i) {
        auto* s = w.create<Shell>(x, y);
        s->sprite_index = debris;
        s->image_index = i;
        s->image_speed = 0;
        const double dir = w.rand.random_range(180, 360), spd = w.rand.random_range(3, 9);
        s->motion_add(dir, spd);
    }
}

// ---------------------------------------------------------------- the captain

void Last::create() {
    World& w = world();
    EnemyRow row = kLast;
    // The loop share goes in before create_with: 1100 at loop 0, 2200 at loop 3. loops_of returns
    // a double, so loop 1 already gives about 1467.
    row.hp *= 1 + loops_of(w) / 3;
    create_with(row);
    snd_hurt = snd_named(w, "sndLastHurt");
    snd_dead = snd_named(w, "sndLastDead");
    corpse = 0;
    walk = ammo = attacktype = introcharge = charge = intro = 0;
    sndhalfhp = sndtaunt = tauntdelay = 0;
    gunangle = r(360);
    scrTarget(*this);
    if (const Player* t = target_player()) gunangle = toward(*t);
    show(look::stand);
    alarm_[1] = 1;
    police_blast(w, x, y, team, hit_id);
}

void Last::show(const char* sprite) {
    drawspr = sprite_named(world(), sprite);
    drawimg = 0;
}

void Last::alarm(int n) {
    World& w = world();
    switch (n) {
    case 1: decide(); break;
    case 2: fire(); break;
    case 3: teleport(); break;
    case 4: dash(); break;
    case 5: end_action(); break;
    case 6: // the first dash's intro
        // Each dash sets alarm 6, so intro lets this through only once; alarm 7 then asks for the
        // card two frames later.
        if (intro == 0) {
            intro = 1;
            MusCont::cue(w, MusicCue::boss);
            alarm_[7] = 2;
        }
        break;
    case 7:
        play(w, "sndLastIntro");
        scrBossIntro(w, boss_intro::last);
        break;
    default: enemy::alarm(n);
    }
}

void Last::decide() {
    World& w = world();
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (one_in(5)) {
            wander(10 + r(10));
            face_motion();
        }
        return;
    }
    face(*t);
    // The first decision of the fight is always a dash.
    if (introcharge == 0 || (!in_sight(*t) && one_in(3)) || w.exists<CrystalShield>() ||
        (dist(*t) > 90 && one_in(2))) {
        play(w, "sndLastDash");
        introcharge = 1;
        show(look::dash);
        alarm_[4] = 10;
        alarm_[6] = 16;
    } else if ((dist(*t) > 120 && one_in(2)) || one_in(4)) {
        show(look::wind_up);
        alarm_[3] = 17;
    } else {
        attacktype = w.rand.irandom(1);
        play(w, attacktype == 0 ? "sndLastCross" : "sndLastFan");
        const double off = w.rand.random_range(10, 25);
        gunangle = toward(*t) + off * w.rand.choose({-1.0, 1.0});
        show(look::shoot);
        alarm_[5] = 47;
        // Both attacks start from 30. The cross spends 4 a volley, so eight volleys run 4 frames
        // apart and the ninth call finds -2 and stops; the last falls near frame 36, before the
        // pose ends at 47.
        ammo = 30;
        alarm_[2] = 8;
    }
}

void Last::dash() {
    World& w = world();
    // One alarm serves both ends of the dash: the first call starts it and sets the alarm again,
    // the second, 10 frames later, stops it and leaves 12 frames for the ending pose.
    if (charge == 0) {
        charge = 1;
        alarm_[4] = 10;
        play(w, "sndLastCharge");
        snd_play(w, snd_id::blast);
        police_blast(w, x, y, team, spr_idle);
        scrTarget(*this);
        if (const Player* t = target_player()) {
            face(*t);
            show(look::dash);
            // Aimed once: user() pushes along this angle for the whole dash, so he does not follow
            // a target that moves aside.
            gunangle = toward(*t) + pm(15);
            motion_add(gunangle, 10);
        }
    } else if (charge == 1) {
        show(look::dash_end);
        charge = -1;
        alarm_[5] = 12;
    }
}

// Near the target, not too near him nor it, on free floor; with no such
// spot in its draws he stays, as without a target.
void Last::teleport() {
    World& w = world();
    scrTarget(*this);
    if (const Player* t = target_player()) {
        for (int i = 0; i < kTeleportTries; ++i) {
            const double px = t->x + w.rand.random_range(-160, 160), py = t->y + w.rand.random_range(-160, 160);
            if (point_distance(px, py, t->x, t->y) <= 80 || point_distance(px, py, x, y) <= 60) continue;
            if (!w.collision_point(px, py, Floor::static_type()) || !w.place_free(*this, px, py)) continue;
            if (const Floor* f = w.nearest<Floor>(px, py)) {
                const double fx = f->x + 16, fy = f->y + 16;
                w.with<Last>([&](Last& l) { l.x = fx, l.y = fy; });
            }
            break;
        }
    }
    // Made at his final position, so it also happens where he stands when no spot was found.
    w.create<PortalClear>(x, y);
    play(w, "sndLastTeleport");
    show(look::arrive);
    alarm_[5] = 20;
}

void Last::end_action() {
    World& w = world();
    // Tested before show(look::stand) replaces drawspr, since the arriving pose is the only mark
    // that a teleport just ended; the ball is fired only then.
    if (drawspr == sprite_named(w, look::arrive)) {
        play(w, "sndLastAppear");
        scrTarget(*this);
        if (const Player* t = target_player()) {
            shot<LastBall>(toward(*t), 6);
            face(*t);
        }
    }
    show(look::stand);
    charge = 0;
    // The pause shrinks with his health: 25 frames at full, 17.5 at half, close to 10 near death.
    alarm_[1] = 10 + 15 * hp / max_hp;
}

void Last::fire() {
    World& w = world();
    if (ammo <= 0) return;
    if (attacktype == 0) {
        // A cross turning one way and its mirror the other.
        ammo -= 4;
        alarm_[2] = 4;
        play(w, "sndLastFire");
        // The loop adds four quarter turns and ends facing where it began, so each volley sits 9
        // degrees on from the last, with eight bullets in it.
        gunangle += 9;
        for (int i = 0; i < 4; ++i) {
            shot<ROVUBullet>(gunangle, 4);
            shot<ROVUBullet>(-gunangle, 4);
            gunangle += 90;
        }
        return;
    }
    // A fan narrowing from 161 to 16 degrees.
    ammo -= 1;
    alarm_[2] = 2;
    drawimg -= 0.4; // the pose holds its frame
    // Holds off alarm 5 by a frame per shot: 30 shots two frames apart run to about frame 66, past
    // the 47 set in decide, and this moves the end to about 77.
    alarm_[5] += 1;
    motion_add(gunangle + 180, 0.5);
    play(w, "sndLastFire");
    // ammo is already reduced here: 29 left puts bullets at 161 and 80.5 degrees to both sides, 0
    // left puts them at 16 and 8.
    const double s = 5 * ammo + 16;
    for (double off : {-s, -s / 2, s / 2, s}) shot<ROVUBullet>(gunangle + off, 12);
}

void Last::user(int n) {
    if (n != 0) return;
    World& w = world();
    if (charge == 1) {
        w.create<Dust>(x, y + 8);
        motion_add(gunangle, 6);
        speed = 14;
    } else {
        if (walk > 0) {
            walk -= 1;
            motion_add(direction, 2);
            motion_add(gunangle, 1);
        }
        if (speed > 3) speed = 3;
    }
    if (hp < max_hp / 2 && sndhalfhp == 0) {
        sndhalfhp = 1;
        play(w, "sndLastHalfHP");
    }
    if (!w.exists<Player>()) {
        tauntdelay += 1;
        if (tauntdelay > 50 && sndtaunt == 0) {
            sndtaunt = 1;
            play(w, "sndLastTaunt");
        }
    }
}

void Last::on_wall(Wall& wall) {
    // Only the dash goes through walls; charge is already -1 during its ending pose, so he bounces
    // again from then on.
    if (charge == 1) break_wall(wall);
    else reflect();
}

void Last::draw() {
    World& w = world();
    // Advanced before the renderer check, so the pose keeps its pace without one; fire() takes off
    // the same 0.4 to freeze the fan's pose.
    drawimg += 0.4;
    Renderer* rd = w.renderer;
    if (!rd || drawspr < 0) return;
    // sprite_index is read only for the hurt state, as drawspr is what gets drawn. The fog is
    // turned off again below, or later drawing would stay white.
    const bool flash = sprite_index == spr_hurt && image_index < 1.5;
    if (flash) rd->draw_set_fog(true, c_white);
    rd->draw_sprite_ext(static_cast<int>(drawspr), drawimg, x, y, right, 1, 0, c_white, image_alpha);
    if (flash) rd->draw_set_fog(false, c_black);
}

void Last::destroy() {
    World& w = world();
    MusCont::cue(w, MusicCue::boss_cleared);
    count_rogue_kill(w);
    unlock_boss_skin(w, SkinBoss::captain);
    scrAchievement(w, kAchievementCaptain);
    // LastDie outlives him, so it takes copies of the team and hit_id that its blast needs on
    // alarm 0.
    auto* d = w.create<LastDie>(x, y);
    d->hit_id = hit_id;
    d->team = team;
    d->image_xscale = right;
    enemy::destroy();
}

// ---------------------------------------------------------------- after the fight

void LastChair::create() { sprite_index = sprite_named(world(), "sprLastChair"); }

void LastChair::alarm(int n) {
    if (n == 0) world().create<SitDown>(x, y);
}

void LastFire::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprLastFire");
    image_speed = 0.4;
    around<BlueFlame>(w, x, y, 3, 24);
}

void LastDie::create() {
    sprite_index = sprite_named(world(), "sprLastDie");
    image_speed = 0.4;
    alarm_[0] = 17.5; // on the 18th frame
}

void LastDie::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    police_blast(w, x, y, team, hit_id);
    around<BlueFlame>(w, x, y, 4, 24);
}

void LastDie::animationEnd() {
    World& w = world();
    auto* k = w.create<LastExecute>(x, y);
    k->image_xscale = image_xscale;
    k->team = team;
    instance_destroy();
}

void LastExecute::create() {
    World& w = world();
    max_hp = 1;
    size = 1;
    wear_set(*this, "LastExecute");
    prop::create();
    team = 1;
    snd_dead = snd_named(w, "sndLastDead");
    alarm_[0] = kWait;
}

void LastExecute::alarm(int n) {
    if (n != 0) return;
    hp = 0;
    instance_destroy();
}

// Shot or timed out, the chair is armed.
void LastExecute::destroy() {
    World& w = world();
    // The chair has no alarm running until this point; its SitDown follows 120 frames later.
    w.with<LastChair>([](LastChair& c) { c.alarm_[0] = LastChair::kSeatDelay; });
    prop::destroy();
    scrAchievement(w, kAchievementCaptain);
}

} // namespace hvx

/*
 * Runs a group of standing bosses that pass an acting role among themselves through alarms.
 * decide() re-arms itself and does more only while main is 1: the one nearest the first player
 * starts a revive or turret pose, and later alarms carry out the action and end the pose. A holder
 * that is not nearest gives the role up, and elect() hands it on after a delay. drawspr doubles as
 * state, since decide() branches on the sprite shown. Reviving leaves NecroReviveArea instances,
 * which raise corpses on their own timer.
 */
#include "bosses/techno_mancer.h"

#include "bosses/boss_intro.h"
#include "core/game.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "enemies/turrets.h"
#include "frontend/achievements.h"
#include "frontend/unlocks.h"
#include "player/player.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effects.h"

namespace hvx {

HVX_REGISTER(TechnoMancer)
HVX_FIELDS(TechnoMancer, t) {
    t.flag("main", &TechnoMancer::main)
        .flag("intro", &TechnoMancer::intro)
        .asset("drawspr", &TechnoMancer::drawspr)
        .number("drawimg", &TechnoMancer::drawimg);
}
HVX_REGISTER(NecroReviveArea)
HVX_COLLISION(NecroReviveArea, NecroReviveArea, on_area)

namespace {

constexpr int kAchievementTechnoMancer = 37;

constexpr EnemyRow kTechnoMancer{
    .hp = 350,
    .rads = 50,
    .bite = 0,
    .size = 3,
    .sprites = {.idle = "sprTechnoMancerIdle",
                .walk = "sprTechnoMancerIdle",
                .hurt = "sprTechnoMancerHurt",
                .dead = "sprTechnoMancerFinalDead"},
};

namespace look {
constexpr const char* idle = "sprTechnoMancerIdle";
constexpr const char* active = "sprTechnoMancerActive";
constexpr const char* power_up = "sprTechnoMancerPowerUp";
constexpr const char* stand_down = "sprTechnoMancerStandDown";
constexpr const char* revive = "sprTechnoMancerRevive";
constexpr const char* turret = "sprTechnoMancerTurret";
} // namespace look

// Called once per summoned turret and once per raised corpse; without a GameCont it does nothing.
void lower_kills(World& w) {
    if (GameCont* gc = game_cont(w)) gc->kills -= 1;
}

} // namespace

// One player on loop 0 gives 350 * 1 * 1 = 350; two players on loop 3 give 350 * 1.5 * 2 = 1050.
double TechnoMancer::health(double players, double loops) { return 350 * (players / 2 + 0.5) * (1 + loops / 3); }

void TechnoMancer::create() {
    World& w = world();
    EnemyRow row = kTechnoMancer;
    // Replaces the table's flat 350 before create_with() takes the row.
    row.hp = health(game(w)._KeyCont.players, boss_loops(w));
    create_with(row);
    // Each one starts with the role; at the first decision those not nearest the player hand it
    // on.
    main = 1;
    snd_hurt = snd_named(w, "sndTechnoMancerHurt");
    snd_dead = snd_named(w, "sndTechnoMancerDead");
    for (Instance* wall : w.instance_place_list(*this, x, y, Wall::static_type())) {
        // The position is copied first because the wall is destroyed before the effect is placed
        // there.
        const double wx = wall->x, wy = wall->y;
        wall->instance_destroy();
        w.create<FloorExplo>(wx, wy);
    }
    alarm_[1] = 300;
    intro = 0;
    show(look::idle);
}

void TechnoMancer::show(const char* sprite) {
    drawspr = sprite_named(world(), sprite);
    drawimg = 0;
}

bool TechnoMancer::shows(const char* sprite) const { return drawspr == sprite_named(world(), sprite); }

void TechnoMancer::alarm(int n) {
    switch (n) {
    case 1: decide(); break;
    case 2: revive(); break;
    case 3: scrBossIntro(world(), boss_intro::techno_mancer); break;
    case 4: elect(); break;
    case 5: end_action(); break;
    case 6: summon_turrets(); break;
    default: enemy::alarm(n);
    }
}

void TechnoMancer::decide() {
    World& w = world();
    // Re-armed before any return, so decisions go on while there is no player or no role.
    alarm_[1] = kDecision;
    const Player* first = w.first<Player>();
    if (main != 1 || !first) return;
    // Reached when a decision falls within the 17 frames that elect() gives the power-up: the role
    // is dropped and a new choice follows 9 frames later.
    if (shows(look::power_up)) {
        snd_play(w, "sndTechnoMancerActive");
        show(look::active);
        main = 0;
        alarm_[4] = 9;
        return;
    }
    if (w.nearest<TechnoMancer>(first->x, first->y) == this) {
        const Corpse* c = w.nearest<Corpse>(x, y);
        if (c && in_sight(*c)) {
            snd_play(w, "sndTechnoMancerRevive");
            // revive() runs at 55 and its areas wait 15 more frames, so the corpses rise about
            // when the pose ends at 70.
            alarm_[5] = 70;
            alarm_[2] = 55;
            show(look::revive);
        } else if (w.count<Turret>() < 4 * boss_loops(w)) {
            alarm_[5] = 52;
            alarm_[6] = 35;
            snd_play(w, "sndTechnoMancerTurret");
            show(look::turret);
        }
        return;
    }
    // One already idle keeps that sprite, and resetting drawimg below restarts its animation.
    if (!shows(look::idle)) show(look::stand_down);
    snd_play(w, "sndTechnoMancerStandDown");
    main = 0;
    drawimg = 0;
    alarm_[4] = 22;
}

void TechnoMancer::elect() {
    World& w = world();
    // Must come before the choice: this one may itself be the nearest, and then power_up has to
    // replace idle.
    show(look::idle);
    const Player* first = w.first<Player>();
    if (!first) return;
    TechnoMancer* next = w.nearest<TechnoMancer>(first->x, first->y);
    if (!next) return;
    next->main = 1;
    next->show(look::power_up);
    next->alarm_[5] = 17;
    snd_play(w, "sndTechnoMancerPowerUp");
}

void TechnoMancer::end_action() {
    World& w = world();
    show(look::active);
    const Player* first = w.first<Player>();
    if (!first || intro != 0 || !in_sight(*first)) return;
    alarm_[3] = 2;
    // Set on the whole group, so the intro card and song start once, whichever one first ends an
    // action with the player in sight.
    w.with<TechnoMancer>([](TechnoMancer& t) { t.intro = 1; });
    MusCont::cue(w, MusicCue::boss);
}

void TechnoMancer::revive() {
    World& w = world();
    const Player* p = w.nearest<Player>(x, y);
    if (!p || !w.exists<Corpse>()) return;
    // The angle points from the player to the boss, so the first spot lies behind the boss and the
    // others 80 degrees to either side.
    const double d = point_direction(p->x, p->y, x, y);
    for (double turn : {0.0, 80.0, -80.0}) {
        const double ax = x + lengthdir_x(80, d + turn) + pm(40), ay = y + lengthdir_y(80, d + turn) + pm(40);
        const Corpse* c = w.nearest<Corpse>(ax, ay);
        if (!c || !in_sight(*c)) continue;
        w.create<NecroReviveArea>(c->x, c->y);
        snd_play(w, "sndNecroRevive");
    }
}

void TechnoMancer::summon_turrets() {
    World& w = world();
    // The limit is tested before summoning, so it can be passed: on loop 1, three turrets are
    // under 4 and two more make five.
    const double n = 1 + boss_loops(w);
    for (int i = 0; i < n; ++i) {
        const double a = r(360);
        const double tx = x + lengthdir_x(w.rand.random_range(60, 160), a);
        const double ty = y + lengthdir_y(w.rand.random_range(60, 160), a);
        Turret* t = w.create<Turret>(tx, ty);
        if (const Floor* f = w.nearest<Floor>(t->x, t->y)) t->x = f->x + 16, t->y = f->y + 16;
        lower_kills(w);
    }
}

void TechnoMancer::user(int n) {
    if (n != 0) return;
    speed = 0;
    x = xstart;
    y = ystart;
}

void TechnoMancer::draw() {
    World& w = world();
    drawimg += 0.4;
    Renderer* r = w.renderer;
    if (!r || drawspr < 0) return;
    // The hurt sprite is not drawn; it only times a white flash over drawspr, and the fog is
    // switched off again so later drawing keeps its colours.
    const bool flash = sprite_index == spr_hurt && image_index < 1.5;
    if (flash) r->draw_set_fog(true, c_white);
    r->draw_sprite_ext(static_cast<int>(drawspr), drawimg, x, y, right, 1, 0, c_white, image_alpha);
    if (flash) r->draw_set_fog(false, c_black);
}

void TechnoMancer::destroy() {
    // Removed with health left (the extras at population): nothing at all.
    if (hp > 0.5) return;
    World& w = world();
    // A count of 1 means this is the last of the group, which alone brings the unlock, the
    // achievement and the final death sound.
    if (w.count<TechnoMancer>() == 1) {
        MusCont::cue(w, MusicCue::boss_cleared);
        if (w.exists<Player>()) unlock_boss_skin(w, SkinBoss::techno_mancer);
        scrAchievement(w, kAchievementTechnoMancer);
        snd_dead = snd_named(w, "sndTechnoMancerFinalDead");
    }
    // Makes the group elect on the next alarm step, so the role is not lost with its holder.
    w.with<TechnoMancer>([](TechnoMancer& t) { t.alarm_[4] = 1; });
    enemy::destroy();
    scrDrop(*this, 100, 0);
    scrDrop(*this, 100, 0);
}

// ---------------------------------------------------------------- the revive spot

void NecroReviveArea::create() {
    sprite_index = sprite_named(world(), "sprNecroReviveArea");
    image_speed = 0.4;
    alarm_[0] = kDelay;
}

void NecroReviveArea::on_area(NecroReviveArea& other) {
    // Several spots in revive() can pick the same corpse; of two touching areas the one with the
    // lower id stays.
    if (other.id < id) instance_destroy(false);
}

void NecroReviveArea::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Corpse* c = w.nearest<Corpse>(x, y)) {
        // The enemy mask goes on before both tests, so overlap and free room are measured with
        // that shape and not the corpse's own.
        c->mask_index = sprite_named(w, kEnemyMask);
        if (w.overlaps(*this, x, y, *c) && w.place_free(*c, c->x, c->y)) {
            w.create<ReviveFX>(c->x, c->y)->sprite_index = sprite_named(w, "sprNecroRevive");
            w.change_type(*c, Necromancer::static_type(), ChangeMode::CreateOnly);
            lower_kills(w);
        }
    }
    snd_play(w, "sndNecroRevive");
    instance_destroy();
}

} // namespace hvx

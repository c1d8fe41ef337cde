/*
 * Runs the police van on a chain of alarms. create() turns it toward the player and starts the
 * clock; alarm 0 opens the doors, alarm 1 stops the drive and either unloads the squad or destroys
 * the van, and alarms 2 and 3 carry it on to the empty state. Meanwhile user(0) moves it by right
 * and drivespeed, and the collision handlers break walls and hurt enemies. drawspr holds the art
 * that draw() shows and, together with can_hq, decides whether the van can be boarded.
 */
#include "enemies/van.h"

#include "enemies/grunts.h"
#include "enemies/police_control.h"
#include "enemies/police.h"
#include "enemies/popo_freak.h"
#include "enemies/shielders.h"
#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/flames.h"
#include "world/puffs.h"

namespace hvx {

HVX_REGISTER(Van)
HVX_FIELDS(Van, t) {
    t.flag("can_hq", &Van::can_hq)
        .asset("drawspr", &Van::drawspr)
        .number("drawimg", &Van::drawimg)
        .text("name", &Van::name)
        .flag("drive", &Van::drive)
        .number("drivespeed", &Van::drivespeed, 0, 8)
        .number("break_walls", &Van::break_walls)
        .flag("freak", &Van::freak);
}
HVX_COLLISION(Van, Wall, on_wall)
HVX_COLLISION(Van, enemy, on_enemy)

namespace {

namespace snd {
constexpr SoundId hurt = 645, unload = 646, dead = 452;
} // namespace snd

constexpr EnemyRow kVan{
    .hp = 250,
    .bite = 20,
    .size = 7,
    .sprites = {.idle = "sprVanIdle", .walk = "sprVanWalk", .hurt = "sprVanHurt", .dead = "sprVanDead"},
    .shadow = "sprVanShadow",
    .shadow_y = -8,
    .sounds = {.hurt = snd::hurt},
};

constexpr const char* kOpen = "sprVanOpen";
constexpr const char* kEmpty = "sprVanEmpty";

using Kind = const TypeInfo& (*)();

template <class T> void around(World& w, const Instance& at, int n, double dx, double dy) {
    for (int i = 0; i < n; ++i) {
        // Both offsets are drawn before the call because C++ leaves the evaluation order of
        // arguments open; this way x is always rolled before y.
        const double ox = w.rand.random_range(-dx, dx), oy = w.rand.random_range(-dy, dy);
        w.create<T>(at.x + ox, at.y + oy);
    }
}

} // namespace

void Van::create() {
    World& w = world();
    create_with(kVan);
    team = team::police;
    // The coin is tossed even when a player then overrides it, so the random sequence advances by
    // the same amount either way.
    right = w.rand.choose({1.0, -1.0});
    if (const Player* first = w.first<Player>()) right = first->x < x ? -1 : 1;
    drive = 1;
    break_walls = 24;
    drivespeed = 8;
    alarm_[0] = 40;
    drawspr = spr_idle;
    drawimg = 0;
    const GameCont* gc = game_cont(w);
    // Without a GameCont the van is an ordinary one. can_hq starts as the opposite of freak, so a
    // van due to burst cannot be boarded.
    freak = gc && police_loop(*gc) >= 3 ? 1 : 0;
    can_hq = 1 - freak;
}

// The sprite doubles as the door state, so changing drawspr also changes whether the van can be
// boarded. Testing for >= 0 keeps the unset value -1 from matching.
bool Van::boardable() const { return can_hq > 0.5 && drawspr >= 0 && drawspr == sprite_named(world(), kOpen); }

void Van::user(int n) {
    if (n != 0) return;
    World& w = world();
    speed = 0; // it moves by its drive alone
    // Once drive is 0 the van brakes before it moves: from 8 it covers 7 + 6 + 5 + 4 + 3 + 2 + 1 =
    // 28 more px, then stands still and stops hurting.
    if (drive == 0 && drivespeed > 0) drivespeed -= 1;
    if (drivespeed == 0) meleedamage = 0;
    if (drivespeed > 0) x += right * drivespeed;
    if (freak != 0) {
        around<Smoke>(w, *this, 1, 32, 32);
        around<BlueFlame>(w, *this, 1, 32, 32);
    }
}

void Van::alarm(int n) {
    World& w = world();
    switch (n) {
    case 0: // frame 40: the doors open
        drawspr = sprite_named(w, kOpen);
        drawimg = 0;
        alarm_[1] = 10;
        // The damage ends here, ten frames before the drive does: the van rolls on with its doors
        // open, but on_enemy() now returns at once.
        meleedamage = 0;
        break;
    case 1: // frame 50
        drive = 0;
        // A freak van ends here, and destroy() releases its freaks. The return keeps it from
        // unloading a squad as well.
        if (freak != 0) {
            instance_destroy();
            return;
        }
        unload();
        break;
    case 2: // frame 65
        drawspr = sprite_named(w, kOpen);
        drawimg = 0;
        alarm_[3] = 20;
        break;
    case 3: // frame 85: empty, no more boarding
        drawspr = sprite_named(w, kEmpty);
        drawimg = 0;
        can_hq = 0;
        break;
    case 4: can_hq = 0; break;
    default: enemy::alarm(n);
    }
}

// Plain loops, not the police's: the squad grows with every loop.
void Van::unload() {
    World& w = world();
    snd_play_hit_big(*this, snd::unload, 0.1);
    drawspr = sprite_named(w, kOpen);
    drawimg = 0;
    alarm_[2] = 15;
    const GameCont* gc = game_cont(w);
    const double loops = gc ? gc->loops : 0;
    auto out = [&](const TypeInfo& kind, double n, double back) {
        for (double i = 0; i < n; ++i) {
            // The squad appears behind the van, opposite to its heading, and 5 to 15 px above its
            // y.
            const double uy = y - 5 - w.rand.random(10);
            w.create_instance(kind, x - back * right, uy);
        }
    };
    out(Grunt::static_type(), 3 + loops, 55);
    static constexpr Kind kPlain[] = {&Inspector::static_type, &Shielder::static_type};
    static constexpr Kind kElite[] = {&EliteGrunt::static_type, &EliteInspector::static_type,
                                      &EliteShielder::static_type};
    // An even toss picks plain or elite support, all of one kind. At loop 0 the elite branch adds
    // nobody; at loop 2 the squad is 5 grunts plus either 3 plain or 2 elite police.
    if (w.rand.random(2) < 1) out(kPlain[w.rand.pick_index(2)](), 1 + loops, 50);
    else out(kElite[w.rand.pick_index(3)](), loops, 50);
}

void Van::on_wall(Wall& wall) {
    break_wall(wall);
    break_walls -= 1;
    // The count has to pass below zero, so from 24 it is the 25th wall that stops the drive, and
    // that wall is broken too.
    if (break_walls < 0) drive = 0;
}

// Run over, whatever its team, while the van still hurts.
void Van::on_enemy(enemy& o) {
    if (meleedamage <= 0) return;
    // A meleedamage of 20 takes 2 hp per contact. inframes is set but not tested here, so a
    // further contact hurts again.
    o.hp -= meleedamage / 10;
    o.sprite_index = o.spr_hurt;
    o.image_index = 0;
    o.inframes = 5;
    snd_play(world(), snd_mele);
    snd_play_hit_big(o, snd_hurt, 0.2);
}

void Van::destroy() {
    World& w = world();
    speed /= 20; // the wreck is hardly flung
    enemy::destroy();
    snd_play_hit_big(*this, snd::dead, 0.1);
    for (int i = 0; i < 3; ++i) scrDrop(*this, 100, 0);
    for (int i = 0; i < 3; ++i) {
        const double ox = w.rand.random_range(-20, 20), oy = w.rand.random_range(-10, 10);
        auto* b = w.create<PopoExplosion>(x + ox, y + oy);
        b->team = team;
        // The blasts inherit the van's team and hit_id, so what they hit is put down to the van.
        b->hit_id = hit_id;
    }
    around<BlueFlame>(w, *this, 7, 48, 24);
    if (freak != 0) around<PopoFreak>(w, *this, 3, 8, 8);
    arm_van_triggers(w);
}

void Van::draw() {
    World& w = world();
    // The animation advances before the renderer test, so drawimg runs the same in a headless
    // game.
    drawimg += 0.4;
    Renderer* rd = w.renderer;
    if (!rd || drawspr < 0) return;
    // drawspr is drawn in place of sprite_index, so the hurt sprite itself never shows; its first
    // frames become a white flash instead.
    const bool flash = sprite_index == spr_hurt && image_index < 1.5;
    if (flash) rd->draw_set_fog(true, c_white);
    rd->draw_sprite_ext(static_cast<int>(drawspr), drawimg, x, y, right, 1, 0, c_white, image_alpha);
    if (flash) rd->draw_set_fog(false, c_black);
}

} // namespace hvx

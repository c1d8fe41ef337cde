/*
 * Decides when the bandit boss enters a level and runs its fight. WantBoss compares the living
 * enemies with the number it counted at its creation, and its alarm then searches for a wall near
 * a player from which a boss can break in. BanditBoss is driven by alarms: alarm 1 chooses, alarm
 * 2 fires a burst, and alarms 3, 4 and 5 wind up, run and end a charge. The first charge is its
 * entrance, and intro stays 0 until that is over. Opening all chests early leads to an oasis
 * instead of the usual next area.
 */
#include "bosses/bandit_boss.h"

#include "bosses/boss_intro.h"
#include "core/game.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/area_rows.h"
#include "run/can_oasis.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/decals.h"
#include "world/drops.h"
#include "world/props.h"
#include "world/puffs.h"
#include "world/rad_chest.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(WantBoss)
HVX_REGISTER(CanSpawnBoss)
HVX_REGISTER(BanditBoss)
HVX_COLLISION(BanditBoss, Wall, on_wall)

HVX_FIELDS(WantBoss, t) {
    t.whole("enemies", &WantBoss::enemies, 0, kAnyNumber)
        .whole("number", &WantBoss::number, 0, kAnyNumber)
        .flag("losthope", &WantBoss::losthope)
        .number("treshhold", &WantBoss::treshhold, 0, 1);
}
HVX_FIELDS(BanditBoss, t) {
    t.flag("shot", &BanditBoss::shot)
        .number("chargewait", &BanditBoss::chargewait)
        .whole("charge", &BanditBoss::charge, -1, 1)
        .flag("intro", &BanditBoss::intro)
        .flag("sndhalfhp", &BanditBoss::sndhalfhp)
        .flag("sndtaunt", &BanditBoss::sndtaunt)
        .number("tauntdelay", &BanditBoss::tauntdelay)
        .asset("spr_idle_normal", &BanditBoss::spr_idle_normal)
        .asset("spr_walk_normal", &BanditBoss::spr_walk_normal)
        .asset("spr_fire_normal", &BanditBoss::spr_fire_normal)
        .asset("spr_idle_charge", &BanditBoss::spr_idle_charge)
        .asset("spr_walk_charge", &BanditBoss::spr_walk_charge)
        .asset("spr_fire_charge", &BanditBoss::spr_fire_charge);
}

namespace {

namespace bb_snd {
constexpr SoundId intro_shout = 197, hurt = 198, half_hp = 199, dead = 200, shot_ammo = 202, burst_end = 203,
                  burst_start = 204, taunt = 205, charge_start = 206, charge_wind_up = 216, dead_rebel = 429;
constexpr SoundId enemy_fire = 167;
} // namespace bb_snd

constexpr int kAchievementBanditStopper = 30;

// Its health grows with the loops and the players.
constexpr EnemyRow kBanditBoss{
    .hp = 100,
    .rads = 30,
    .size = 3,
    .sprites = {.idle = "sprBanditBossIdle",
                .walk = "sprBanditBossWalk",
                .hurt = "sprBanditBossHurt",
                .dead = "sprBanditBossDead",
                .fire = "sprBanditBossFire"},
    .shadow = "sprShadowBig",
    .shadow_y = 4,
    .sounds = {.hurt = bb_snd::hurt, .dead = bb_snd::dead},
};

// Without a run state the loop counts as 0.
double loops_of(World& w) {
    const GameCont* gc = game_cont(w);
    return gc ? gc->loops : 0;
}

} // namespace

// ---------------------------------------------------------------- the director

void WantBoss::create() {
    World& w = world();
    visible = false;
    // The thresholds are shares of this count, so the level's enemies must exist before the
    // director does.
    enemies = w.count<enemy>();
    // One boss on loop 0, two on loop 1, four on loop 2.
    number = std::max(2 * loops_of(w), 1.0);
    losthope = 0;
}

// At least one opened chest is required, so a level that never had chests does not qualify.
bool WantBoss::all_chests_open() const {
    const World& w = world();
    return !w.exists<chestprop>() && w.exists<ChestOpen>() && !w.exists<RadChest>() && !w.exists<RadMaggotChest>() &&
           !w.exists<RogueChest>();
}

void WantBoss::step() {
    World& w = world();
    if (!w.exists<enemy>()) {
        instance_destroy();
        return;
    }
    const GameCont* gc = game_cont(w);
    const bool last_level = gc && gc->subarea == 3;
    // With 40 enemies the last level waits until 36 are left, while elsewhere the limit is 39.2
    // and the first kill passes it.
    treshhold = last_level ? 0.9 : 0.98;
    const double left = w.count<enemy>();
    // The bosses it has summoned are not the level's enemies: counted, they
    // would hold the countdown after the first of several.
    const double level_enemies = left - w.count<RadMaggot>() - w.count<BanditBoss>();
    if (!w.exists<CanOasis>() && level_enemies > enemies * treshhold) {
        // Held while the count stays above: the search waits 120 frames
        // after it last fell to the threshold.
        if (last_level) alarm_[0] = 120;
        if (losthope == 0 && all_chests_open()) {
            // Its existence closes this block from the next step on, so the alarm of 1 is not
            // pushed back to 120.
            w.create<CanOasis>(x, y);
            alarm_[0] = 1;
        }
    }
    // Passing the threshold ends the chance of an oasis for good. Skulls still using their plain
    // idle sprite change to the open one, and the flag makes this happen once.
    if (losthope == 0 && left <= enemies * treshhold) {
        const double idle = sprite_named(w, "sprBigSkullIdle");
        const double due_idle = sprite_named(w, "sprBigSkullOpenIdle"), due_hurt = sprite_named(w, "sprBigSkullOpenHurt");
        w.with<BigSkull>([&](BigSkull& s) {
            if (s.spr_idle != idle) return;
            s.spr_idle = due_idle;
            s.spr_hurt = due_hurt;
            if (s.sprite_index == idle) s.sprite_index = due_idle;
        });
        losthope = 1;
    }
}

void WantBoss::alarm(int n) {
    if (n == 0) search();
}

void WantBoss::search() {
    World& w = world();
    const Player* t = w.nearest<Player>(x, y);
    if (!t) {
        alarm_[0] = 5;
        return;
    }
    // The box is built around the director's old place, before it moves to the player. A search
    // that finds nothing runs again next frame, with the box around where the player was just
    // found.
    const double l = x - 213, r = x + 213, top = y - 120, bottom = y + 120;
    x = t->x;
    y = t->y;
    w.destroy_all(Smoke::static_type());
    for (Instance* i : w.collision_rectangle_list(l, top, r, bottom, Wall::static_type())) {
        const Wall& wall = static_cast<const Wall&>(*i);
        // The list holds walls that merely overlap the edge; this keeps those whose own position
        // is inside.
        if (!(wall.x > l && wall.x < r && wall.y > top && wall.y < bottom)) continue;
        const double d = point_distance(wall.x, wall.y, t->x, t->y);
        // Keeps a ring around the player: a wall 110 away passes, one at 90 or 130 does not.
        if (d <= 100 || d >= 124) continue;
        // No other wall may stand between this one and the player.
        if (w.collision_line(wall.x, wall.y, t->x, t->y, Wall::static_type(), &wall)) continue;
        Box b;
        if (!w.bbox(wall, b)) continue;
        // Another wall must lie within 2 pixels, so a lone block is not used.
        if (!w.collision_rectangle(b.left - 2, b.top - 2, b.right + 2, b.bottom + 2, Wall::static_type(), &wall))
            continue;
        const TypeInfo& floor = Floor::static_type();
        // There must be floor 16 pixels away on at least one of the four sides.
        if (!w.collision_point(wall.x - 16, wall.y, floor) && !w.collision_point(wall.x + 16, wall.y, floor) &&
            !w.collision_point(wall.x, wall.y - 16, floor) && !w.collision_point(wall.x, wall.y + 16, floor))
            continue;
        w.create<CanSpawnBoss>(wall.x, wall.y);
    }
    if (w.exists<CanSpawnBoss>()) {
        // Choosing the marker nearest to a shifted point varies the side the boss comes from.
        const double px = t->x + w.rand.random_range(-30, 30), py = t->y + w.rand.random_range(-30, 30);
        if (const CanSpawnBoss* m = w.nearest<CanSpawnBoss>(px, py))
            w.create<BanditBoss>(m->x + w.rand.random_range(-2, 2), m->y + w.rand.random_range(-2, 2));
        // Markers go after each pick, so the next search starts from the player's new position.
        w.destroy_all(CanSpawnBoss::static_type());
        number -= 1;
        if (number <= 0) {
            instance_destroy();
            return;
        }
    }
    alarm_[0] = 1;
}

// ---------------------------------------------------------------- the boss

void BanditBoss::create() {
    World& w = world();
    EnemyRow row = kBanditBoss;
    // Loops are applied first and rounded up, then the players: loop 1 turns 100 into 134, and two
    // players double that to 268.
    row.hp = std::ceil(row.hp * (1 + loops_of(w) / 3));
    const double players = game(w)._KeyCont.players;
    if (players > 1) row.hp = round_even(row.hp * (1 + players / 2));
    create_with(row);
    spr_idle_normal = spr_idle, spr_walk_normal = spr_walk, spr_fire_normal = spr_fire;
    spr_idle_charge = sprite_named(w, "sprBanditBossDash");
    spr_walk_charge = sprite_named(w, "sprBanditBossDashWalk");
    spr_fire_charge = sprite_named(w, "sprBanditBossDashFire");
    ammo = 10;
    walk = 0;
    shot = 0;
    chargewait = 2;
    charge = 0;
    scrTarget(*this);
    const Player* t = target_player();
    gunangle = t ? toward(*t) : r(360);
    intro = 0;
    wkick = 0;
    sndhalfhp = sndtaunt = tauntdelay = 0;
    // The first decision comes at once, and with intro at 0 it leads to the entrance charge.
    alarm_[1] = 1;
}

void BanditBoss::stance(bool charging) {
    spr_idle = charging ? spr_idle_charge : spr_idle_normal;
    spr_walk = charging ? spr_walk_charge : spr_walk_normal;
    spr_fire = charging ? spr_fire_charge : spr_fire_normal;
    sprite_index = spr_idle;
}

void BanditBoss::alarm(int n) {
    switch (n) {
    case 1: decide(); break;
    case 2: fire_burst_shot(); break;
    case 3: wind_up(); break;
    case 4: charge_step(); break;
    case 5: recover(); break;
    default: enemy::alarm(n);
    }
}

void BanditBoss::decide() {
    World& w = world();
    const bool looped = loops_of(w) > 0;
    alarm_[1] = looped ? 20 + r(50) : 30 + r(60);
    meleedamage = 0;
    scrTarget(*this);
    Player* t = target_player();
    if (!t) {
        if (one_in(5)) {
            wander(10 + r(10));
            face_motion();
        }
        return;
    }
    const double d = dist(*t);
    if (d < 240 || intro == 0) {
        // A burst needs a player in sight between 48 and 240 away, the entrance done, and a two in
        // three roll.
        if (in_sight(*t) && d > 48 && intro == 1 && r(3) < 2) {
            snd_play(w, bb_snd::burst_start);
            ammo = looped ? 15 : 10;
            alarm_[2] = 1;
            aim(*t);
            // Longer than the burst itself: 15 shots 4 frames apart finish about 61 frames in, and
            // the end of the burst then sets this alarm anew.
            alarm_[1] = 70 + r(5);
        } else if (shot == 1 || hp < max_hp || intro == 0) {
            // A failed burst roll comes here too.
            chargewait += 1;
            if (d < 96) chargewait += 1;
            if (chargewait >= 2 || intro == 0) {
                alarm_[3] = 1;
                // Decisions stop during a charge; recover starts them again.
                alarm_[1] = -1;
                chargewait = 0;
            }
        }
    }
    // It backs off rather than closing in, with a wider spread of angles and a shorter walk when
    // the player is near.
    if (d > 64) walk_to(away(*t) + pm(45), 40);
    else walk_to(away(*t) + pm(90), 10 + r(10));
    face(*t);
}

void BanditBoss::fire_burst_shot() {
    World& w = world();
    if (ammo <= 0) {
        snd_play(w, bb_snd::burst_end);
        sprite_index = spr_idle;
        alarm_[1] = 60 + r(10);
        return;
    }
    // A burst of 10 plays this on its first shot, a burst of 15 on its sixth.
    if (ammo == 10) snd_play(w, bb_snd::shot_ammo);
    snd_play(w, bb_snd::enemy_fire);
    shot = 1;
    ammo -= 1;
    // The aim is fixed for the burst, except that on later loops it is renewed once, at the eighth
    // of 15 shots.
    if (loops_of(w) > 0 && ammo == 7) {
        scrTarget(*this);
        if (const Player* t = target_player()) aim(*t);
    }
    alarm_[2] = 4;
    sprite_index = spr_fire;
    walk = 0;
    motion_add(gunangle + 180, 1);
    wkick = 5;
    shoot(EnemyBullet1::static_type(), gunangle + seeded_pm(15), 8);
}

void BanditBoss::wind_up() {
    walk = 0;
    stance(true);
    right = (gunangle > 90 && gunangle < 270) ? -1 : 1;
    snd_play(world(), bb_snd::charge_wind_up);
    // The pose is held for 15 frames before the dash, which gives the players a warning.
    alarm_[4] = 15;
}

void BanditBoss::charge_step() {
    // Alarm 4 comes here twice: first to start the dash, then to end it. The value -1 marks the 10
    // frames before recover, when touching it no longer uses the charge damage.
    if (charge != 0) {
        meleedamage = 0;
        charge = -1;
        alarm_[5] = 10;
        return;
    }
    charge = 1;
    meleedamage = 10;
    // The entrance dash lasts 5 frames, later ones 20.
    alarm_[4] = intro == 1 ? 20 : 5;
    snd_play(world(), bb_snd::charge_start);
    scrTarget(*this);
    if (const Player* t = target_player()) aim(*t);
    motion_add(gunangle, 10);
}

void BanditBoss::recover() {
    World& w = world();
    stance(false);
    charge = 0;
    alarm_[1] = 45 + r(30);
    if (!boss_song_playing(w) && w.exists<Player>()) MusCont::cue(w, MusicCue::boss);
    // Closes the entrance: from here walls stop it unless it charges, and bursts become possible.
    // The title display is kept for loop 0.
    if (intro == 0) {
        intro = 1;
        if (loops_of(w) == 0) scrBossIntro(w, boss_intro::bandit);
        snd_play(w, bb_snd::intro_shout);
    }
}

void BanditBoss::user(int n) {
    if (n != 0) return;
    World& w = world();
    // A dash is steered along both its motion and its aim and capped at 5; otherwise the cap is 3,
    // and it pushes itself along only while walk lasts.
    if (charge == 1) {
        w.create<Dust>(x, y + 4 + r(4));
        motion_add(direction, 2);
        motion_add(gunangle, 2);
        inframes = 0;
        if (speed > 5) speed = 5;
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
        snd_play(w, bb_snd::half_hp);
    }
    if (!w.exists<Player>()) {
        tauntdelay += 1;
        if (tauntdelay > 50 && sndtaunt == 0) {
            sndtaunt = 1;
            snd_play(w, bb_snd::taunt);
        }
    }
}

void BanditBoss::on_wall(Wall& wall) {
    // The boss is created at a wall's position, so it must break walls until its entrance is over.
    // The position is copied first because the wall is destroyed before the floor blast is made.
    if (charge == 1 || intro == 0) {
        const double wx = wall.x, wy = wall.y;
        wall.instance_destroy();
        world().create<FloorExplo>(wx, wy);
        return;
    }
    reflect();
}

void BanditBoss::draw() {
    World& w = world();
    if (!w.renderer) return;
    draw_gunner(sprite_named(w, "sprBanditBossGun"), 0);
}

void BanditBoss::destroy() {
    World& w = world();
    scrDrop(*this, 200, 0);
    scrDrop(*this, 200, 0);
    enemy::destroy();
    // This one still counts while it dies.
    if (!w.exists<WantBoss>() && w.count<BanditBoss>() == 1) MusCont::cue(w, MusicCue::boss_cleared);
    GameCont* gc = game_cont(w);
    const Player* first = w.first<Player>();
    if (loops_of(w) == 0 && first && first->race == character::rebel) snd_play(w, bb_snd::dead_rebel);
    // In the oasis case this death ends the level: a portal opens here, the remaining enemies lose
    // all health and the run is pointed at the oasis.
    if (w.exists<CanOasis>()) {
        w.create<Portal>(x, y);
        w.with<enemy>([](enemy& e) { e.hp = 0; });
        if (gc) {
            gc->area = area::oasis;
            gc->subarea = 0;
        }
    }
    scrAchievement(w, kAchievementBanditStopper);
}

} // namespace hvx

// The player's step, in its fixed order: swap, freeze, walk or roll, death,
// aim, fire, reload and the per-step timers, then the ability and footsteps.
#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "core/aim_assist_blacklist.h"
#include "core/game.h"
#include "core/print.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "frontend/screen_kinds.h"
#include "frontend/tutorial.h"
#include "player/footsteps.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "player/powers.h"
#include "projectiles/blasts.h"
#include "projectiles/projectile.h"
#include "projectiles/shot_kinds.h"
#include "render/back_cont.h"
#include "render/wep_swap.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/area_rows.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "weapons/fire.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"
#include "player/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace hvx {

namespace {

// Generation, the level-up screen, the end scene or the seat hold the step.
bool frozen(World& w) {
    if (w.exists<GenCont>() || w.exists<Cinematic>() || w.exists<LevCont>()) return true;
    bool seated = false;
    // A SitDown that exists with sit at 0 does not freeze the player; walk_or_roll relies on that
    // to steer the player to it.
    w.with<SitDown>([&](SitDown& s) { seated = seated || s.sit != 0; });
    return seated;
}

// Starts the 30-step alarm that follows tutorial position `at`. Callers may repeat the call on
// every step: doin is set with the alarm, so a running countdown is not restarted.
void tutorial_moves_on(World& w, double at) {
    if (TutorialCont* t = w.first<TutorialCont>(); t && t->pos == at && t->doin == 0) {
        t->alarm_[0] = 30;
        t->doin = 1;
    }
}

// Where the segment (x1, y1)-(x2, y2) first enters the box, as a fraction of
// its length; nothing when it misses.
std::optional<double> segment_enters(double x1, double y1, double x2, double y2, const Box& b) {
    // Clips the segment against the four sides: t0 is the latest entry so far and t1 the earliest
    // exit. From (0, 0) to (100, 0) with a box from x 20 to 30 around y 0, t0 becomes 0.2 and t1
    // 0.3, so the result is 0.2. A start inside the box gives 0.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {x1 - b.left, b.right - x1, y1 - b.top, b.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // The segment runs parallel to this side: it either lies outside for its whole length
            // or the side sets no limit. Skipping on also avoids a division by zero.
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    return t0;
}

bool blacklisted(double wep) {
    return std::find(kAimAssistBlacklist.begin(), kAimAssistBlacklist.end(), wep) != kAimAssistBlacklist.end();
}

} // namespace

HVX_REGISTER(AimAssist)
HVX_FIELDS(AimAssist, t) {
    t.number("team", &AimAssist::team, -1, 3);
}

// The probe made by aim_assist lasts until its own first step.
void AimAssist::step() { instance_destroy(); }

void Player::step() {
    World& w = world();
    Game& g = game(w);
    KeyCont& k = g._KeyCont;
    const std::size_t s = input_slot(index);

    // Cuts off overkill: a hit of 8 at 3 hp leaves 0 here, not -5, before hp is compared with
    // last_hp and lsthealth.
    if (hp < 0) hp = 0;
    p = index;

    // Swapping comes before the freeze test, so it also works during generation and level-up. A
    // bwep of 0 means there is nothing to swap to.
    if (k.press_swap[s] != 0 && bwep != 0) {
        if (visible) w.create<WepSwap>(x, y)->target = id;
        tutorial_moves_on(w, 2);
        scrSwapWeps(*this);
        // On these screens the press is used up at once, so a flag still set at the next step
        // cannot swap the weapons back.
        if (w.exists<GenCont>() || w.exists<LevCont>() || w.exists<Cinematic>()) k.press_swap[s] = 0;
        if (const auto snd = weapons.wep_swap(wep)) snd_play(w, *snd);
    }

    // With the spirit held, spirit_y climbs by 0.1 and wraps at 6.2, a cycle of about 62 steps.
    // Without it, spirit_index runs up to 8 in about 20 steps. Both move during a freeze too.
    if (spirit == 1) {
        spirit_y += 0.1;
        if (spirit_y >= 6.2) spirit_y = 0;
    } else if (run_holds(w, mutation::strong_spirit) && spirit_index < 8) {
        spirit_index += 0.4;
    }

    // Everything below waits during a freeze, reload and hp timers included. last_hp is not
    // updated either, so hp lost meanwhile is noticed on the first free step.
    if (frozen(w)) {
        speed = 0;
        return;
    }
    if (w.exists<SpiralCont>() && !w.exists<Credits>() && !w.exists<NothingSpiral>())
        w.destroy_all(SpiralCont::static_type());

    if (visible) {
        walk_or_roll();
        chicken_heal();
        if (death_check()) return;
        // The raw aim is taken afresh each step, then aim_assist may bend it, and weapon_handling
        // comes after both so that it works with the corrected angle.
        gunangle = k.dir_fire[s];
        pointer = {k.pointer_x[s], k.pointer_y[s]};
        aim_assist();
        if (!(race == character::crystal && k.hold_spec[s] != 0)) weapon_handling();
        // weapon_handling can end with the player destroyed, so this is asked before its state is
        // used again.
        if (!exists()) return;
        // Facing is held during a roll because walk_or_roll turns the sprite by 40 * right; a flip
        // halfway would reverse the spin.
        if (roll == 0) {
            right = (gunangle > 90 && gunangle < 270) ? -1 : 1;
            back = (gunangle > 0 && gunangle < 180) ? 1 : -1;
        }
    }

    reload_countdown();

    // lsthealth trails the real hp: it rises by up to 1 a step and falls by 0.5, so a drop from 8
    // to 4 takes 8 steps. The fall waits until the hurt sprite is over.
    if (lsthealth < hp) {
        drawlowhp = 30;
        lsthealth = std::min(lsthealth + 1, max_hp);
    }
    if (sprite_index != spr_hurt && lsthealth > hp) {
        if (drawlowhp < 30 && hp <= 4) snd_play(w, snd_lowh);
        drawlowhp = 30;
        lsthealth -= 0.5;
    }

    // Needs full hp as well as can_spirit. Setting spirit and clearing can_spirit here makes the
    // refill happen once each time can_spirit is set.
    if (can_spirit == 1 && spirit == 0 && hp >= max_hp) {
        auto* r = w.create<StrongSpiritRefill>(x, y);
        r->depth = depth - 1;
        r->creator = id;
        spirit = 1;
        snd_play(w, "sndStrongSpiritGain");
        spirit_index = 0;
        can_spirit = 0;
    }

    // This cap must stay ahead of the roll code, which sets its own speed of 6 or 6.5 whatever
    // maxspeed is.
    if (speed > maxspeed) speed = maxspeed;

    const bool butt = run_holds(w, mutation::halvorax_butt);
    // Holding the ability keeps the fish rolling and adds half its velocity straight to the
    // position: an hspeed of 6 shifts x by 3 more.
    if (k.hold_spec[s] != 0 && butt && race == character::fish) {
        roll = 1;
        x += round_even(hspeed / 2);
        y += round_even(vspeed / 2);
    }
    if (roll == 1) speed = butt ? 6.5 : 6;

    friction_by_floor();

    // Compares with the hp of the last completed pass, so 8 falling to 5 reports 3. Healing gives
    // a negative difference and no reaction.
    if (hp != last_hp && last_hp - hp > 0) hurt_reactions(last_hp - hp);
    last_hp = hp;

    if (fingers > 0) fingers = std::max(0.0, fingers - 0.4);

    if (infammo > 0) {
        infammo -= 1;
        if (infammo <= 0) {
            auto* a = w.create<AnimParticle>(x, y);
            a->sprite_index = sprite_named(w, "sprGunWarrantDisappear");
            a->image_speed = 0.4;
            a->depth = depth - 1;
        }
    }

    if (race == character::eyes) {
        if (ultra_get(w, 1) && k.hold_spec[s] != 0) {
            w.with<projectile>([&](projectile& o) {
                if (o.team != team) return;
                // The goal is a point 16 out from the player along the shot's own direction. Each
                // step covers 80% of the gap, so a shot 10 away on one axis ends up 2 away.
                const double tx = x + lengthdir_x(16, o.direction), ty = y + lengthdir_y(16, o.direction);
                o.x += 0.8 * (tx - o.x);
                o.y += 0.8 * (ty - o.y);
            });
        }
        if (ultra_get(w, 2) && k.hold_spec[s] == 0) {
            w.with<enemy>([&](enemy& e) {
                // The direction runs from the player to the enemy, so the enemy is pushed away.
                if (w.distance_to_object(*this, e) <= 96) e.motion_add(point_direction(x, y, e.x, e.y), 1);
            });
        }
    }

    if (show_empty_cooldown > 0) show_empty_cooldown = std::max(0.0, show_empty_cooldown - 1);

    if (curse == 1 && w.rand.random(6) < 1) {
        w.create<Curse>(x + lengthdir_x(10, gunangle) + w.rand.random_range(-3, 3),
                        y + lengthdir_y(10, gunangle) + w.rand.random_range(-3, 3));
    }

    // Counted to 0, never past it, so a fractional count cannot run on.
    if (inframes > 0) inframes = std::max(0.0, inframes - 1);

    if (run_holds(w, mutation::hammer_head)) {
        // Each axis is tested by itself, so sliding along a wall while pressing into it still
        // counts. The count climbs to 15 and drains by 1 a step once contact ends.
        const bool pushing = w.place_meeting(*this, x + hspeed, y, Wall::static_type()) ||
                             w.place_meeting(*this, x, y + vspeed, Wall::static_type());
        if (pushing) hammerhead = std::min(15.0, hammerhead + 1);
        else if (hammerhead > 0) hammerhead -= 1;
    }

    // A failure in the ability is printed and the step carries on, so the horn and footsteps still
    // run.
    try {
        scrPowers(*this);
    } catch (const std::exception& e) {
        print(w, e.what());
    }
    if (!exists()) return;

    // Runs late because frog_gas sets speed outright and must have the last word over walking and
    // the cap above.
    if (visible && race == character::frog) frog_gas();

    if (race == character::horror && w.exists<ButtonActive>() && k.hold_spec[s] == 0) horrortime = 0;
    if (horrornorad > 0) horrornorad = std::max(0.0, horrornorad - 1);

    horn();
    debug_keys();
    scrFootSteps(*this);
}

void Player::walk_or_roll() {
    World& w = world();
    const KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(index);
    if (roll == 0 && canwalk == 1) {
        if (k.moving[s] > 0 && speed < maxspeed) {
            // Adds a whole maxspeed and then cuts back, so a player at rest reaches full speed in
            // one step.
            motion_add(k.dir_move[s], maxspeed);
            if (speed > maxspeed) speed = maxspeed;
            tutorial_moves_on(w, 0);
        }
        // Touching NothingDeath while a seat exists overrides the input and walks the player to
        // the seat.
        if (const SitDown* seat = w.first<SitDown>(); seat && w.place_meeting(*this, x, y, NothingDeath::static_type())) {
            direction = point_direction(x, y, seat->x, seat->y);
            speed = maxspeed;
        }
    } else if (roll == 1) {
        if (!run_holds(w, mutation::halvorax_butt)) {
            w.create<Dust>(x + w.rand.random_range(-3, 3), y + w.rand.random_range(0, 6));
            angle += 40 * right;
            // At 40 degrees a step from 0, the roll ends on the 14th step, at 560; the 13th only
            // reaches 520.
            if (std::abs(angle) >= 540) angle = 0, roll = 0;
        } else {
            // With this mutation the roll has no fixed length: the angle follows the direction of
            // travel, and the roll goes on until the ability is released.
            angle = direction - 90;
            if (race == character::fish) {
                const SoundId loop = snd_named(w, "sndFishRollUpgLoop");
                if (!snd_is_playing(w, loop)) snd_loop(w, loop);
                auto* b = w.create<FishBoost>(x, y);
                b->motion_set(direction + 180 + w.rand.random_range(-15, 15), w.rand.random_range(1, 2));
            }
            if (k.hold_spec[s] == 0) {
                roll = 0;
                angle = 0;
                snd_stop(w, snd_named(w, "sndFishRollUpgLoop"));
            }
            // Mostly steers: while the roll lasts, step sets the speed back to 6.5 afterwards.
            if (k.moving[s] > 0) motion_add(k.dir_move[s], 4);
        }
    } else {
        // Standing with canwalk off leaves the sprite as it is.
        return;
    }
    if (sprite_index == spr_hurt) {
        // The hurt sprite holds until its frame passes 2, then gives way to idle; the next step
        // chooses by speed again.
        if (image_index > 2) sprite_index = spr_idle;
    } else {
        sprite_index = speed == 0 ? spr_idle : spr_walk;
    }
}

void Player::aim_assist() {
    World& w = world();
    const KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(index);
    const WeaponRow* row = row_of(wep);
    const bool steroids = race == character::steroids;
    const bool special_aims = race == character::plant || race == character::zu || steroids ||
                              race == character::skeleton;
    // Aim is bent only when a shot is wanted: a fresh press, a hold with an automatic weapon or as
    // steroids, a buffered click, or an ability press by a race listed in special_aims.
    const bool intent = k.press_fire[s] != 0 || (k.hold_fire[s] != 0 && ((row && row->wep_auto) || steroids)) ||
                        clicked != 0 || (k.press_spec[s] != 0 && special_aims);
    if (!intent || k.aimassist[s] == 0 || !row || row->wep_type == ammo_type::melee || blacklisted(wep)) return;

    const double vw = game(w).load.view_width_val, vh = 240;
    auto* probe = w.create<AimAssist>(x, y);
    probe->image_xscale = vw;
    probe->image_angle = gunangle;
    probe->team = team;
    // The reach is the view's width sideways and 240 vertically, so angle 0 ends vw to the right
    // and angle 90 ends 240 up; y grows downward, hence the minus.
    const double ex = x + vw * dcos(gunangle), ey = y - vh * dsin(gunangle);

    // The players' own side is left out; of the rest the one nearest the
    // player along the segment is taken.
    const Instance* candidate = nullptr;
    // Hits lie between 0 and 1, so starting at 2 lets the first one win.
    double best = 2;
    w.with<hitme>([&](hitme& h) {
        if (h.team == team) return;
        Box b;
        if (!w.bbox(h, b)) return;
        if (const auto t = segment_enters(x, y, ex, ey, b); t && *t < best) best = *t, candidate = &h;
    });
    // With nothing on the line, the nearest enemy in any direction stands in. The tests below can
    // refuse the candidate, and no second one is tried.
    if (!candidate) candidate = w.nearest<enemy>(x, y);
    if (!candidate || candidate->is<Nothing>() || candidate->is<Nothing2>()) return;
    if (w.collision_line(x, y, candidate->x, candidate->y, Wall::static_type())) return;
    if (!(std::abs(candidate->x - x) < 240 && std::abs(candidate->y - y) < 180)) return;
    const double dir = point_direction(x, y, candidate->x, candidate->y);
    // The difference wraps around 360: an aim of 350 with a target at 10 is 20 off and snaps,
    // while a target at 40 is 50 off and is left alone.
    if (std::abs(angle_difference(dir, gunangle)) <= 32) gunangle = dir;
}

void Player::friction_by_floor() {
    World& w = world();
    if (run_holds(w, mutation::extra_feet)) {
        // During a roll with both mutations, friction keeps whatever value it had.
        if (!(roll == 1 && run_holds(w, mutation::halvorax_butt))) friction = 0.45;
        return;
    }
    friction = 0.45;
    const GameCont* gc = game_cont(w);
    if (!gc || w.exists<GenCont>() || w.exists<LevCont>() || w.exists<FloorMaker>()) return;
    const double b = area_row(gc->area).friction_b;
    // An area whose friction_b is 0 has no special floor, so the 0.45 set above stands.
    if (b == 0) return;
    if (const Floor* f = w.nearest<Floor>(x - 16, y - 16); f && f->styleb == 1) friction = b;
}

// Reacts to `lost`, the hp that went since the last pass. Enemies strictly inside the view turn on
// the player and get a bite of twice the loss, 6 for 3 hp. A failure there is printed, so the
// rogue's blast still follows.
void Player::hurt_reactions(double lost) {
    World& w = world();
    if (run_holds(w, mutation::sharp_teeths)) {
        try {
            const UberCont* uc = uber(w);
            const double vx = uc ? uc->view_xview_val : w.view_x, vy = uc ? uc->view_yview_val : w.view_y;
            w.with<enemy>([&](enemy& e) {
                if (!(e.x > vx && e.x < vx + w.view_w && e.y > vy && e.y < vy + w.view_h)) return;
                e.target = id;
                auto* bite = w.create<SharpTeeth>(e.x, e.y);
                bite->damage = 2 * lost;
                bite->target = e.id;
            });
        } catch (const std::exception& e) {
            print(w, e.what());
        }
    }
    if (race == character::rogue) {
        auto blast = [&](double bx, double by) {
            auto* b = w.create<PopoExplosion>(bx, by);
            b->image_xscale = b->image_yscale = 0.5;
            b->team = team;
        };
        blast(x, y);
        snd_play(w, "sndRogueBlastArmor");
        // The ultra adds three scattered blasts to the first, four in all.
        if (ultra_get(w, 2))
            for (int i = 0; i < 3; ++i) blast(x + w.rand.random_range(-2, 2), y + w.rand.random_range(-2, 2));
    }
}

void Player::frog_gas() {
    World& w = world();
    const KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(index);
    const bool second = ultra_get(w, 2);
    if (second && w.rand.random(3) < 1) w.create<ToxicGas>(x, y);
    speed = maxspeed;
    const bool butt = run_holds(w, mutation::halvorax_butt);
    const SoundId loop = snd_named(w, "sndFrogGasChargeLoop"), loop_b = snd_named(w, "sndFrogGasChargeUpgLoop");
    if (k.hold_spec[s] != 0) {
        // A count of 0 marks the first step of a charge, so the start sound and its loop begin
        // once.
        if (froggas == 0) {
            snd_play(w, butt ? "sndFrogGasChargeUpg" : "sndFrogGasCharge");
            snd_loop(w, butt ? loop_b : loop);
        }
        froggas = std::min(30.0, froggas + 1);
        if (second && w.rand.random(2) < 1) w.create<ToxicGas>(x, y);
        speed = 0;
        sprite_index = spr_idle;
    } else if (froggas > 0) {
        // Both loops are stopped because the mutation may have changed since the charge began.
        snd_stop(w, loop);
        snd_stop(w, loop_b);
        // One cloud for each step charged, up to 30; from 25 on, the release sounds play as well.
        for (int i = 0; i < froggas; ++i) w.create<ToxicGas>(x, y);
        if (froggas >= 25) {
            snd_play(w, "sndFrogGasRelease");
            snd_play(w, butt ? "sndFrogGasReleaseUpg" : "sndFrogGasReleaseBig");
        }
        froggas = 0;
    }
}

void Player::horn() {
    World& w = world();
    KeyCont& k = game(w)._KeyCont;
    if (k.press_horn[input_slot(index)] == 0 || race != character::zu) return;
    BackCont::add_shake(w, 5);
    const GameCont* gc = game_cont(w);
    const UberCont* uc = uber(w);
    // The oasis comes first, so its horn sounds there even on a birthday.
    if (gc && gc->area == area::oasis) snd_play(w, "sndHornUnderwater");
    else if (uc && uc->birthday != 0) snd_play(w, "sndHornBirthday");
    else snd_play(w, "sndHorn");
    w.with<YungCuz>([&](YungCuz& c) {
        c.sprite_index = sprite_named(w, "sprCuzHorn");
        snd_play(w, "sndCuzHorn");
    });
}

} // namespace hvx

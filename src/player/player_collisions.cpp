// What the player does on touching walls, props, enemies, shots, weapon
// pickups and the level's act prompts.
#include "core/game.h"
#include "weapons/weapon_names.h"
#include "core/localisation.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "frontend/tutorial.h"
#include "player/player.h"
#include "player/player_drops.h"
#include "projectiles/projectile.h"
#include "projectiles/shot_kinds.h"
#include "render/popup_text.h"
#include "render/wep_swap.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/decor.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/world_kinds.h"
#include "world/venus_cars.h"
#include "world/jungle_flower.h"

#include <algorithm>

namespace hvx {

HVX_COLLISION(Player, Wall, on_wall)
HVX_COLLISION(Player, prop, on_prop)
HVX_COLLISION(Player, enemy, on_enemy)
HVX_COLLISION(Player, projectile, on_projectile)
HVX_COLLISION(Player, WepPickup, on_weppickup)
HVX_COLLISION(Player, JungleFlower, on_flower)
HVX_COLLISION(Player, CarVenusFixed, on_car)
HVX_COLLISION(Player, Van, on_van)

namespace {

// Reads the slot through `p`, the copy of `index` kept for collision handlers. The press stays set
// until something clears it; on_weppickup does so after a swap.
bool pick_pressed(const Player& p) { return game(p.world())._KeyCont.press_pick[input_slot(p.p)] != 0; }

// Every enemy dies where it stands and an exit opens at the player.
void leave_level(Player& p, double portal_type) {
    World& w = p.world();
    w.with<enemy>([](enemy& e) { e.hp = 0; });
    w.create<Portal>(p.x, p.y)->type = portal_type;
}

// Up to the wall along the motion (at least 1 px, at most the walking
// speed), then each blocked axis loses half its speed, or all of it.
void slide_along(Player& p) {
    World& w = p.world();
    // The reach is clamped between 1 and maxspeed: with maxspeed 4, a speed of 0.5 probes 1 px and
    // a speed of 7 probes 4 px.
    w.move_contact_solid(p, p.direction, std::max(1.0, std::min(p.maxspeed, static_cast<double>(p.speed))));
    // Each axis is tested with the other left at its present position, so a diagonal run into a
    // flat wall keeps the component along the wall. With hspeed 4 and a gap of 3 px, 4 is blocked,
    // 2 fits, and 2 is kept.
    if (!w.place_free(p, p.x + p.hspeed, p.y)) {
        p.hspeed /= 2;
        if (!w.place_free(p, p.x + p.hspeed, p.y)) p.hspeed = 0;
    }
    if (!w.place_free(p, p.x, p.y + p.vspeed)) {
        p.vspeed /= 2;
        if (!w.place_free(p, p.x, p.y + p.vspeed)) p.vspeed = 0;
    }
}

} // namespace

void Player::on_wall(Wall& o) {
    World& w = world();
    const bool bounces = roll == 1 || race == character::frog;
    // Tested first and left by its own return, so an InvisiWall never reaches the wall breaking
    // below. Bouncing off one also keeps just 30% of the speed: 10 becomes 3.
    if (o.is<InvisiWall>()) {
        if (bounces) {
            speed = speed * 0.3;
            w.move_bounce_solid(*this);
        } else {
            slide_along(*this);
        }
        return;
    }
    if (bounces) {
        w.move_bounce_solid(*this);
        // A whole turn leaves the drawn angle as it was and only adds rotation to unwind, in the
        // direction the player faces.
        if (roll == 1) angle += 360 * right;
        return;
    }
    slide_along(*this);
    // Breaking needs both a charge in hammerheads and the hammerhead counter at 12 or more.
    // Rolling players and FROG returned above, so they don't spend charges here.
    if (hammerheads > 0 && hammerhead >= 12) {
        auto* a = w.create<AnimParticle>(o.x, o.y);
        a->sprite_index = sprite_named(w, "sprHammerHeadBreak");
        a->image_speed = 0.4;
        a->depth = o.depth - 1;
        w.create<FloorExplo>(o.x, o.y);
        // The wall goes after the particle and the floor explosion have taken its position and
        // depth.
        o.instance_destroy();
        hammerheads -= 1;
        // Chosen after the decrement, so the last charge plays the End sound.
        snd_play(w, hammerheads <= 0 ? "sndHammerHeadEnd" : "sndHammerHeadProc");
    }
}

void Player::on_prop(prop& o) {
    World& w = world();
    // The jitter of up to 1 px gives a player standing exactly on the prop's centre a varying push
    // direction instead of a fixed one.
    motion_add(point_direction(o.x + w.rand.random_range(-1, 1), o.y + w.rand.random_range(-1, 1), x, y), 1);
}

// The push grows with the enemy: size 3 adds a speed of 1.5, directed from the enemy to the
// player.
void Player::on_enemy(enemy& o) { motion_add(point_direction(o.x, o.y, x, y), o.size / 2); }

void Player::on_projectile(projectile& o) {
    // With cantoxic at 0 the gas leaves no trace, so it can't be named as the last hit.
    if (o.is<ToxicGas>() && cantoxic == 0) return;
    if (o.hit_id < 0) o.hit_id = -1;
    // This handler takes no health; it notes the source of the hit, which destroy() copies into
    // the run. Shots from the own team, shots met during inframes and ids of 0 or below keep the
    // earlier value.
    if (inframes <= 0 && o.team != team && o.hit_id > 0) last_hit = o.hit_id;
}

void Player::on_weppickup(WepPickup& o) {
    World& w = world();
    if (can_pick == 0) return;
    bool taken = false;
    // When several pickups overlap, only the nearest answers the press. A cursed primary can be
    // exchanged for another cursed weapon, or moved into an empty secondary slot; otherwise the
    // press just plays the reminder.
    if (pick_pressed(*this) && o.visible && w.nearest<WepPickup>(x, y) == &o) {
        // In co-op the swing side below is drawn from the shared seed once co-op exists.
        if (curse == 0 || o.curse == 1 || bwep == 0) {
            w.create<WepSwap>(x, y);
            if (o.wep == weapon::guitar) {
                snd_play(w, "sndGuitarPickup");
            } else {
                refresh_weapon_table(*this);
                const auto name = weapons.wep_name(o.wep).value_or("");
                snd_play(w, name.find("GOLD") != std::string_view::npos ? "sndGoldPickup" : "sndWeaponPickup");
            }
            // Setting doin keeps a second pickup from restarting the tutorial's 30-step timer.
            if (TutorialCont* t = w.first<TutorialCont>(); t && t->pos == 1 && t->doin == 0) {
                t->alarm_[0] = 30;
                t->doin = 1;
            }
            // With a free secondary slot nothing is dropped: the primary and its curse move over.
            // Otherwise the primary lands where the pickup lay. Both must happen before wep and
            // curse are overwritten below.
            if (bwep == 0) {
                bwep = wep;
                bcurse = curse;
            } else {
                drop_weapon(*this, o.x, o.y, wep, curse);
            }
            wep = o.wep;
            curse = o.curse;
            can_shoot = 1;
            reload = 0;
            if (curse != 0) snd_play(w, "sndCursedPickup");
            if (const auto snd = weapons.wep_swap(wep)) snd_play(w, *snd);
            PopupText::show(w, x, y, loc(w, weapons.wep_name(wep).value_or("")) + "!");
            swing_angle_for(*this);
            taken = true;
            // One press takes one weapon: the next nearest must wait for another.
            game(w)._KeyCont.press_pick[input_slot(p)] = 0;
        } else {
            snd_play(w, "sndCursedReminder");
        }
    }
    // Independent of the press: touching a pickup is enough to collect its ammunition. Weapons put
    // down by drop_weapon carry 0 and so give nothing.
    if (o.ammo != 0 && o.type != ammo_type::melee) {
        GameCont* gc = game_cont(w);
        if (gc && gc->crown == crown::protection) {
            // Under this crown ammunition becomes health. At 7 of 8 with a gain of 2, hp stops at
            // 8 and the popup reads MAX HP.
            const double gain = run_holds(w, mutation::second_stomach) ? 2 : 1;
            hp = std::min(hp + gain, max_hp);
            if (is_me != 0) PopupText::show(w, x, y, hp >= max_hp ? "MAX HP" : "+" + number_text(gain) + " HP");
            w.create<HealFX>(x, y);
        } else if (const auto per = weapons.typ_ammo(o.type)) {
            const auto t = static_cast<std::size_t>(o.type);
            // A pickup is worth twice the type's table figure. A figure of 10 gives 20; holding 90
            // with a limit of 99 ends at 99 and shows the MAX text.
            const double most = weapons.typ_amax(o.type).value_or(0), amount = 2 * *per;
            ammo[t] = std::min(ammo[t] + amount, most);
            if (is_me != 0) {
                const std::string type_name = loc(w, weapons.typ_name(o.type).value_or(""));
                std::string text;
                if (ammo[t] >= most) {
                    text = loc_sfmt(w, "MAX %", {type_name});
                } else {
                    // The text is translated with its % still in place, and the number is put in
                    // afterwards, so one translation serves each amount. With amount 20 and type
                    // SHELLS the result is "+20 SHELLS".
                    text = loc(w, "% " + type_name);
                    if (const auto at = text.find('%'); at != std::string::npos) text.replace(at, 1, number_text(amount));
                    text = "+" + text;
                }
                PopupText::show(w, x, y, text);
            }
        }
        // Emptied so that staying in contact doesn't pay out again on the next step.
        o.ammo = 0;
    }
    // Left to the end because the ammunition branch still reads the pickup.
    if (taken) o.instance_destroy();
}

void Player::on_flower(JungleFlower& o) {
    World& w = world();
    if (!pick_pressed(*this)) return;
    // irandom includes its upper bound, so there are 2 to 4 streaks. Gaps of 60 to 90 degrees span
    // at most 270, which keeps the last clear of the first.
    const int streaks = 2 + static_cast<int>(w.rand.irandom(2));
    double dir = w.rand.random(360);
    for (int i = 0; i < streaks; ++i) {
        w.create<BloodStreak>(x, y)->motion_set(dir, 5);
        dir += w.rand.random_range(60, 90);
    }
    // Inframes aren't consulted, so a press costs 1 hp even while they run. Reaching 0 is not
    // handled here.
    hp -= 1;
    inframes = 5;
    sprite_index = spr_hurt;
    snd_play_pitch(w, snd_hurt, 0.2);
    last_hit = o.spr_idle;
    o.feed += 1;
}

void Player::on_car(CarVenusFixed& o) {
    World& w = world();
    if (!pick_pressed(*this) || is_me == 0) return;
    // The car becomes a Wind in place; `o` must not be used as a car after this.
    w.change_type(o, Wind::static_type(), ChangeMode::NoHandlers);
    leave_level(*this, 1);
    if (GameCont* gc = game_cont(w)) {
        // Leaving the crib, or a level with a YungCuz, leads back to the stored area. The subarea
        // is set one below the stored one: lastsubarea 3 gives 2.
        if (gc->area == area::crib || w.exists<YungCuz>()) {
            gc->area = gc->lastarea;
            gc->subarea = gc->lastsubarea - 1;
        } else {
            gc->area = area::zezez;
            gc->subarea = 0;
        }
    }
    snd_stop(w, kCarEngineLoop);
}

void Player::on_van(Van& o) {
    World& w = world();
    // Only while its doors stand open.
    if (!pick_pressed(*this) || is_me == 0 || !o.boardable()) return;
    GameCont* gc = game_cont(w);
    // Once headquarters has been visited and left, a van gives no ride: it loses its hp and no
    // portal opens.
    if (gc && gc->triedhq != 0) {
        o.hp = 0;
        return;
    }
    snd_play(w, "sndVanBoard");
    if (gc) {
        // The first ride leads into headquarters. A ride taken there leads back to hqarea and
        // hqsubarea and sets triedhq, which closes the branch above for later vans.
        if (gc->area != area::headquarters) {
            gc->area = area::headquarters;
            gc->subarea = 0;
        } else {
            gc->area = gc->hqarea;
            gc->subarea = gc->hqsubarea;
            gc->triedhq = 1;
        }
    }
    // The van is removed before the sweep over enemies, so that loop doesn't deal with it.
    o.instance_destroy(false);
    w.with<enemy>([](enemy& e) { e.hp = 0; });
    inframes = 5;
    w.create<Portal>(x, y)->type = 2;
}

} // namespace hvx

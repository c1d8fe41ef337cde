// When the player's weapons fire, what an empty or unaffordable one shows,
// and the reload with its ready feedback.
#include "core/game.h"
#include "weapons/weapon_names.h"
#include "core/localisation.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/player_kinds.h"
#include "render/overlay_kinds.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "weapons/fire.h"
#include "weapons/weapon_ids.h"
#include "world/effect_kinds.h"

#include <algorithm>

namespace hvx {

namespace {

// What a weapon's next shot can be paid with, judged separately for rads and ammunition so that
// weapon_handling can show a different refusal for each.
struct Affords {
    bool rads = false, ammo = false;
};

// An id without a row costs no ammunition and so passes that test. A positive infammo passes both.
// A shot that needs rads fails when there is no GameCont to take them from.
Affords affords(const Player& p, double w) {
    const WeaponRow* row = p.row_of(w);
    const GameCont* gc = game_cont(p.world());
    const double rads = p.weapons.wep_rads(w), cost = row ? row->wep_cost : 0;
    Affords a;
    a.rads = p.infammo > 0 || rads == 0 || (gc && gc->rad >= rads);
    const auto type = row ? static_cast<std::size_t>(row->wep_type) : 0;
    a.ammo = p.infammo > 0 || cost == 0 || (row && type < p.ammo.size() && p.ammo[type] >= cost);
    return a;
}

// Unlike affords, this looks at ammunition only, and melee weapons or ids without a row never
// count as empty. With a cost of 2, holding 1 is empty and holding 2 is not.
bool empty_for(const Player& p, double w) {
    const WeaponRow* row = p.row_of(w);
    if (!row || row->wep_type == ammo_type::melee) return false;
    const auto type = static_cast<std::size_t>(row->wep_type);
    return type < p.ammo.size() && p.ammo[type] < row->wep_cost;
}

} // namespace

bool Player::shielding() const {
    bool up = false;
    world().with<CrystalShield>([&](CrystalShield& c) {
        // A shield already playing its disappear sprite no longer counts, so the player can fire
        // again before the instance is gone.
        up = up || (c.creator == id && c.sprite_index != c.spr_disappear);
    });
    return up;
}

void Player::weapon_handling() {
    World& w = world();
    const KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(index);
    const WeaponRow* row = row_of(wep);
    const bool melee = !row || row->wep_type == ammo_type::melee;
    const bool automatic = row && row->wep_auto;
    const bool steroids = race == character::steroids;
    const Affords can = affords(*this, wep);

    // Remembers a press made shortly before the weapon is ready. Bullet and melee weapons take it
    // during the reload: at reload 6 the press waits in clicked, at 12 it is dropped. Other types
    // take it only once can_shoot is 1.
    if (k.press_fire[s] != 0 && !steroids && !automatic &&
        (melee || (row && row->wep_type == ammo_type::bullets) || can_shoot == 1) && reload < 10)
        clicked = 1;
    // Both blood weapons are automatic, which the queue above leaves out; a
    // ready one that is dry still takes the press or hold, to pay in blood.
    const bool blood = wep == weapon::blood_launcher || wep == weapon::blood_cannon;
    if (blood && !can.ammo && can_shoot == 1 && (k.press_fire[s] != 0 || k.hold_fire[s] != 0)) clicked = 1;

    if (clicked == 1) {
        if (!can.ammo && !melee) {
            // A row is certain to exist here, because melee is also true when there is none.
            if (blood) {
                // Paid in blood: the shot goes off next step, when the ammunition test passes.
                ammo[static_cast<std::size_t>(row->wep_type)] += row->wep_cost;
                // clicked stays 1 through this branch; that is what carries the shot over to the
                // next step, since can was worked out before the payment.
                hp -= 1;
                sprite_index = spr_hurt;
                image_index = 0;
                last_hit = row->wep_sprt;
                snd_play_pitch(w, snd_hurt, 0.2);
            } else {
                scrEmpty(*this);
                clicked = 0;
                show_empty_cooldown = 30;
            }
        } else if (!can.rads && show_empty_cooldown == 0) {
            wkick = 4;
            PopupText::show(w, x, y, loc(w, "NOT ENOUGH RADS"));
            snd_play_pitch(w, snd_named(w, "sndUltraEmpty"), 0.2);
            show_empty_cooldown = 30;
            clicked = 0;
        }
    }

    const bool shield = shielding();
    const UberCont* uc = uber(w);
    // The same condition as touch_path in zu_pop, apart from the weapon test. There the fire press
    // triggers the special, so a weapon that can pop must not also fire normally from it.
    const bool pop_press = race == character::zu && uc && uc->opt_gamepad == 0 && uc->opt_keyboard == 0 &&
                           k.activeforever[s] != 0 && k.press_fire[s] != 0;
    const bool popped = pop_press && scrYVCanPop(wep);
    const bool wants = clicked == 1 || k.press_fire[s] != 0 ||
                       (k.hold_fire[s] != 0 && (automatic || steroids) && !pop_press);
    if (can_shoot == 1 && !shield && can.ammo && can.rads && !popped && wants) {
        scrFire(*this, wep, 1);
        clicked = 0;
    }

    // The off hand is tested after the main shot, so it sees the ammunition that shot left.
    // scrFire works on the held weapon, hence the swap before it and the swap back.
    if (steroids && bcan_shoot == 1 && k.hold_spec[s] != 0) {
        const Affords b = affords(*this, bwep);
        if (b.ammo && b.rads) {
            scrSwapWeps(*this);
            scrFire(*this, wep, 1);
            scrSwapWeps(*this);
            bcan_shoot = 0;
        }
    }
}

// The tests are independent, so one weapon can set off several sounds. kick is the caller's wkick
// or bwkick, and only shell weapons change it.
void Player::ready_feedback(double w_id, double& kick) {
    World& w = world();
    const WeaponRow* row = row_of(w_id);
    if (!row) return;
    const std::string_view name = row->wep_name;
    if (row->wep_type == ammo_type::melee) snd_play(w, "sndMeleeReady");
    if (row->wep_type == ammo_type::bolts) snd_play(w, "sndCrossReload");
    if (name.starts_with("PLASMA"))
        snd_play(w, run_holds(w, mutation::laser_brain) ? "sndPlasmaReloadUpg" : "sndPlasmaReload");
    if (name.find("GRENADE") != std::string_view::npos) snd_play(w, "sndNadeReload");
    if (row->wep_type == ammo_type::shells) {
        for (int i = 0; i < row->wep_cost; ++i) {
            auto* shell = w.create<Shell>(x, y);
            shell->sprite_index = sprite_named(w, "sprShotShell");
            // Casings leave sideways from the gun: with gunangle 0 and right 1 they fly at 80 to
            // 120 degrees.
            shell->motion_set(gunangle + right * 100 + w.rand.random_range(-20, 20), w.rand.random_range(2, 4));
        }
        kick = w_id == weapon::double_shotgun ? -2 : -1;
        snd_play(w, "sndShotReload");
    }
}

void Player::reload_countdown() {
    World& w = world();
    const bool steroids = race == character::steroids;
    if (reload > 0) {
        reload -= 1;
        if (race == character::zu) {
            // Z.U. counts down 1.2 a step, or 1.6 with ultra 1, so a reload of 12 takes 10 or 8
            // steps.
            reload -= 0.2;
            if (ultra == 1) reload -= 0.4;
        }
        if (run_holds(w, mutation::stress)) {
            // The missing share of health is added to the countdown: at 2 of 8 hp stress is 0.75,
            // so reload falls by 1.75 and sweat has a 37.5% chance. The floor of 1 avoids dividing
            // by zero.
            const double stress = 1 - hp / std::max(1.0, max_hp);
            reload -= stress;
            if (steroids && breload > 0) breload -= stress;
            if (w.rand.random(1) < stress / 2) {
                auto* sweat = w.create<Shell>(x, y);
                sweat->sprite_index = sprite_named(w, "sprSweat");
                sweat->image_index = w.rand.irandom(2);
                sweat->image_speed = 0;
                sweat->depth = depth - 1;
                sweat->alarm_[0] = 8;
                sweat->friction = 0.25;
                sweat->motion_set(gunangle + 180 + w.rand.random_range(-45, 45), w.rand.random_range(2, 4));
            }
        }
        if (reload <= 0) {
            can_shoot = 1;
            if (empty_for(*this, wep) && show_empty_cooldown == 0) {
                scrEmpty(*this);
                show_empty_cooldown = 30;
                // Drops the remembered press, which would otherwise reach weapon_handling with
                // nothing to fire.
                clicked = 0;
            }
            wepflip = -wepflip;
            ready_feedback(wep, wkick);
        }
    }
    if (steroids && breload > 0) {
        breload -= 1;
        if (breload <= 0) {
            bcan_shoot = 1;
            bwepflip = -bwepflip;
            // Both hands share show_empty_cooldown, so if both come up empty in one step only the
            // main hand shows it.
            if (empty_for(*this, bwep) && show_empty_cooldown == 0) {
                scrEmptyB(*this);
                clicked = 0;
                show_empty_cooldown = 30;
            }
            ready_feedback(bwep, bwkick);
        }
    }
}

} // namespace hvx

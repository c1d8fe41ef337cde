/*
 * Carries out a trigger pull from the weapon's table row: it starts the reload, applies the
 * mutation effects, takes ammunition and rads, and then hands over to the firing blocks for the
 * shot itself. The same code exchanges the two held weapons and shows the message when one cannot
 * fire. Everything works on the Player's own fields, where the secondary weapon's state mirrors
 * the primary's under names starting with b. Random draws come from the world's shared generator,
 * so adding, removing or reordering a draw changes the results of later ones.
 */
#include "weapons/fire.h"

#include "core/game.h"
#include "core/localisation.h"
#include "engine/gmath.h"
#include "frontend/screen_kinds.h"
#include "player/player.h"
#include "projectiles/projectile.h"
#include "projectiles/recoil.h"
#include "render/back_cont.h"
#include "render/overlay_kinds.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "weapons/fire_blocks.h"
#include "weapons/weapon_names.h"
#include "world/effect_kinds.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace hvx {

namespace {

constexpr SoundId kSndEmpty = 148, kSndWaterSwing = 689;

// Checks no range, so a type of doubtful origin must pass ammo_type_ok first or the index may fall
// outside the ammo array.
std::size_t slot(AmmoType t) { return static_cast<std::size_t>(t); }

// Accepts whole numbers from 0 up to, but not including, the count. A fraction such as 2.5 fails
// because its floor is 2.
bool ammo_type_ok(AmmoType t) { return t >= 0 && t < ammo_type::count && t == std::floor(t); }

// The camera as the shot found it, to be put back for a remote player.
struct CameraState {
    // Stays noone when there is no BackCont to remember.
    InstId id = noone;
    double viewx2 = 0, viewy2 = 0, shake = 0;
};

CameraState remember_camera(World& w) {
    CameraState s;
    if (const BackCont* b = w.first<BackCont>()) s = {b->id, b->viewx2, b->viewy2, b->shake};
    return s;
}

void restore_camera(World& w, const CameraState& s) {
    // Looks the camera up by its remembered id rather than taking the first one, so the old values
    // go back to the same object they were read from. If it is gone, nothing is written.
    if (auto* b = w.find_as<BackCont>(s.id)) {
        b->viewx2 = s.viewx2;
        b->viewy2 = s.viewy2;
        b->shake = s.shake;
    }
}

// STEROIDS with HALVORAX BUTT: a shot may refill the other weapon's type.
void steroids_refill(Player& p, const WeaponRow& fired) {
    World& w = p.world();
    if (p.race != character::steroids || !run_has_skill(w, mutation::halvorax_butt)) return;
    const double pickup = p.weapons.typ_ammo(fired.wep_type).value_or(0);
    // The chance is the cost over the type's pickup amount: a cost of 1 against a pickup of 32
    // passes once in 32 shots. A weapon that costs nothing cannot pass, since the draw is not
    // below 0.
    if (!(w.rand.random(pickup) < fired.wep_cost)) return;
    // Passes half the time when the other weapon is ready and every time when it is not. The draw
    // stands first, so it is made in both cases.
    if (!(w.rand.random(2) < 1 || p.bcan_shoot == 0)) return;
    if (!(w.rand.random(3) < 2)) return;
    const WeaponRow* other = weapon_row(p.bwep);
    if (!other || !(other->wep_type > 0)) return;
    const AmmoType t = other->wep_type;
    // Half a pickup, rounded down: a pickup of 7 gives 3.
    const double amount = std::floor(p.weapons.typ_ammo(t).value_or(0) / 2);
    const std::string type_name = loc(w, p.weapons.typ_name(t).value_or(""));
    std::string text = "+" + number_text(amount) + " " + type_name;
    double& held = p.ammo[slot(t)];
    held += amount;
    // Without a known maximum the fallback is the amount just reached, so nothing is cut. With a
    // maximum of 255, holding 250 and gaining 16 reaches 266, is cut to 255, and the popup changes
    // to the MAX text.
    if (const double most = p.weapons.typ_amax(t).value_or(held); held > most) {
        held = most;
        text = loc_sfmt(w, "MAX %", {type_name});
    }
    PopupText::show(w, p.x, p.y, text);
}

// LASER BRAIN: one spark per energy spent.
void laser_brain_sparks(Player& p, const WeaponRow& fired) {
    World& w = p.world();
    if (fired.wep_type != ammo_type::energy || !run_has_skill(w, mutation::laser_brain)) return;
    const double spr = sprite_of(w, "sprLaserBrain");
    // Counts from 0 while below the cost, so a cost of 2 gives two sparks and a cost of 0 gives
    // none.
    for (double i = 0; i < fired.wep_cost; ++i) {
        auto* a = w.create<AnimParticle>(p.x, p.y);
        a->image_speed = 0.4 - w.rand.random(0.1);
        a->creator = p.id;
        a->image_angle = w.rand.random(360);
        a->depth = p.depth - 1;
        a->sprite_index = spr;
    }
}

void pay(Player& p, const WeaponRow& fired, double pay_flag) {
    // Free ammunition waives the rads as well as the ammunition, but only when the flag is 1; any
    // other flag pays in full.
    if (p.infammo > 0 && pay_flag == 1) return;
    if (ammo_type_ok(fired.wep_type)) p.ammo[slot(fired.wep_type)] -= fired.wep_cost;
    // No floor: the callers have made sure enough is held. Rads are taken
    // only when there are enough.
    const double rads = p.weapons.wep_rads(fired.id);
    if (GameCont* gc = game_cont(p.world()); gc && gc->rad >= rads) gc->rad -= rads;
}

// The held pose of the weapon in hand: melee weapons (and the energy
// blades) swing from one side, guns point straight.
void melee_pose(Player& p) {
    const WeaponRow* r = weapon_row(p.wep);
    const bool melee = r && (r->wep_type == ammo_type::melee || p.wep == weapon::energy_sword ||
                             p.wep == weapon::energy_hammer || p.wep == weapon::energy_screwdriver);
    // A gun's angle is reset to 0. A melee weapon at 0 gets a random side, because swing merely
    // flips the sign and 0 would stay 0; an angle already set is kept.
    if (!melee) p.wepangle = 0;
    else if (p.wepangle == 0) p.wepangle = p.world().rand.choose({120.0, -120.0});
}

// The message when the weapon `wep` cannot fire, and its kick.
void empty_feedback(Player& p, WeaponId wep, double& kick) {
    World& w = p.world();
    p.clicked = 0;
    snd_play(w, kSndEmpty);
    std::string text = loc(w, "EMPTY");
    if (const WeaponRow* r = weapon_row(wep); r && ammo_type_ok(r->wep_type)) {
        const GameCont* gc = game_cont(w);
        const double rads = p.weapons.wep_rads(wep);
        // Some ammunition held, but too little, names the type: holding 3 for a cost of 5 reads
        // NOT ENOUGH. The rads message is reached only when none of that type is held, and EMPTY
        // stands if neither case applies.
        if (p.ammo[slot(r->wep_type)] > 0)
            text = loc_sfmt(w, "NOT ENOUGH %", {loc(w, p.weapons.typ_name(r->wep_type).value_or(""))});
        else if (rads > 0 && gc && gc->rad < rads)
            text = loc(w, "NOT ENOUGH RADS");
    }
    PopupText::show(w, p.x, p.y, text);
    // Written through the reference, so the caller decides whether the primary or the secondary
    // weapon shows the kick.
    kick = -2;
}

} // namespace

void scrFire(Player& p, WeaponId wep, double pay_flag) {
    World& w = p.world();
    const WeaponRow* fired = p.weapons.row(wep);
    // Cleared ahead of the row check, so even an id without a row uses up the readiness to fire.
    p.can_shoot = 0;
    // An id without a row cannot be held; it costs and fires nothing.
    p.reload = fired ? fired->wep_load : 0;
    if (!fired) return;
    // Taken before the firing block runs, since its recoil moves the view.
    const CameraState camera = remember_camera(w);
    // Runs before payment, so if both weapons share a type, the refill is capped first and the
    // cost comes off afterwards: from a full 255, a cost of 1 leaves 254.
    steroids_refill(p, *fired);
    laser_brain_sparks(p, *fired);
    pay(p, *fired, pay_flag);
    if (fired->wep_type != ammo_type::melee) p.drawempty = 10;
    const GameCont* gc = game_cont(w);
    if (gc && gc->area == area::oasis && fired->wep_type == ammo_type::melee) snd_play_gun(w, kSndWaterSwing);
    // The result is ignored: reload and payment stand whatever the block returns.
    fire_bullet_block(p, wep);
    // Every peer runs every player's step: only the local player's own
    // shots move the local camera.
    if (p.index != game(w).load.index) restore_camera(w, camera);
}

// Each swapped field belongs to one weapon of the pair. A new per-weapon field must be added here
// too, or it would stay behind with the wrong weapon.
void scrSwapWeps(Player& p) {
    std::swap(p.wep, p.bwep);
    std::swap(p.curse, p.bcurse);
    std::swap(p.reload, p.breload);
    std::swap(p.wkick, p.bwkick);
    std::swap(p.wepflip, p.bwepflip);
    std::swap(p.wepangle, p.bwepangle);
    std::swap(p.can_shoot, p.bcan_shoot);
    p.clicked = 0;
    // Replaces the value just swapped in with one worked out from the reload: 4 frames left gives
    // 0, while 0 or less gives 1.
    p.can_shoot = p.reload <= 0 ? 1 : 0;
    // Must follow the swaps, as it reads the weapon and angle now in the primary place.
    melee_pose(p);
    p.drawempty = 30;
    World& w = p.world();
    // Setting doin to 1 makes the condition false, so further swaps do not restart the 30-frame
    // alarm.
    if (auto* t = w.first<TutorialCont>(); t && t->pos == 2 && t->doin == 0) {
        t->alarm_[0] = 30;
        t->doin = 1;
    }
}

void scrEmpty(Player& p) { empty_feedback(p, p.wep, p.wkick); }

void scrEmptyB(Player& p) { empty_feedback(p, p.bwep, p.bwkick); }

void weapon_post(Player& p, double dir, double push, double shake, double kick) {
    World& w = p.world();
    view_push(w, dir + 180, push);
    view_shake(w, shake * opt_shake(w));
    // Assigned, not added, so rapid shots do not pile up the kick.
    p.wkick = kick;
}

// An unknown id gives false. The two blades are named because their ammunition type is energy, so
// the melee test lets them through.
bool scrYVCanPop(WeaponId w) {
    const WeaponRow* r = weapon_row(w);
    return r && r->wep_type != ammo_type::melee && w != weapon::energy_sword && w != weapon::energy_hammer;
}

} // namespace hvx

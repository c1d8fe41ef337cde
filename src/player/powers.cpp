/*
 * Runs the special ability of the player's character. scrPowers gathers the player, world, keys
 * and upgrade flag into one Ctx, finds the race in a table and calls its function, which tests its
 * own input and price before it acts. These functions are called with the button up as well, which
 * the looping sounds of telekinesis and the beam rely on to stop. Abilities work by creating
 * instances and by changing the player's health, ammunition, weapon slots and reload, so they
 * share state with the normal firing and reload code. The strike function is also open to outside
 * callers.
 */
#include "player/powers.h"
#include "frontend/unlock_screen.h"

#include "core/game.h"
#include "core/progress.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"
#include "frontend/screen_kinds.h"
#include "frontend/unlocks.h"
#include "player/ability_objects.h"
#include "player/allies.h"
#include "frontend/tutorial.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "render/back_cont.h"
#include "render/popup_text.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "weapons/fire.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/rad_chest.h"
#include "world/world_kinds.h"

#include <cmath>
#include <string_view>

namespace hvx {

namespace {

// Half the box around the player that telekinesis and the corpse blast reach.
constexpr double kBoxW = 213, kBoxH = 120;

// Built anew for each scrPowers call and holding references, so it must not be kept beyond it.
// scrPowers fills it by position, which ties that initialiser to the order of these fields.
struct Ctx {
    Player& p;
    World& w;
    const KeyCont& k;
    std::size_t s;
    bool butt;

    bool pressed() const { return k.press_spec[s] != 0; }
    bool held() const { return k.hold_spec[s] != 0; }
};

// Compares origins, not sprite bounds, and the edge itself is outside: a distance of exactly 213
// across or 120 down is not reached.
bool in_box(const Player& p, const Instance& i) {
    return std::abs(i.x - p.x) < kBoxW && std::abs(i.y - p.y) < kBoxH;
}

// Adds one per call, so the caller decides what a use is: telekinesis counts every held step, the
// corpse blast every body. Without an UberCont or a slot for the race nothing is counted.
void count_use(World& w, CharacterId race) {
    if (UberCont* uc = uber(w))
        if (double* n = progress_slot(uc->ctot_uniq, race)) *n += 1;
}

const WeaponRow* primary(const Player& p) { return p.row_of(p.wep); }

bool starts_with(std::string_view s, std::string_view pre) { return s.substr(0, pre.size()) == pre; }

void show_hurt(Player& p) {
    p.sprite_index = p.spr_hurt;
    p.image_index = 0;
}

// FISH: a special press starts a roll along the aim when standing, or
// keeps one going; the step runs the roll itself.
void fish_roll(const Ctx& c) {
    Player& p = c.p;
    if (!c.pressed() || !p.visible || p.canwalk != 1) return;
    // A standing player has no useful direction of travel, so the aim supplies one. A moving
    // player keeps the current heading.
    if (p.speed < p.friction) p.direction = c.k.dir_fire[c.s];
    p.speed = 4;
    p.roll = 1;
    if (p.is_me != 0) count_use(c.w, character::fish);
    // The upgraded sound plays at every accepted press, the plain one only when angle is 0.
    if (c.butt) snd_play(c.w, "sndFishRollUpg");
    else if (p.angle == 0) snd_play(c.w, "sndRoll");
}

void crystal_shield(const Ctx& c) {
    if (!c.pressed()) return;
    bool mine = false;
    // Ownership goes by id, so each player can have a shield. One that is disappearing still
    // blocks a new one here, although Player::shielding already ignores it.
    c.w.with<CrystalShield>([&](CrystalShield& s) { mine = mine || s.creator == c.p.id; });
    if (!mine) c.w.create<CrystalShield>(c.p.x, c.p.y)->take_owner(c.p);
}

// A pull by `str` toward the player, each axis only where no wall stops it.
void pull(World& w, const Player& p, Instance& i, double str) {
    const double d = point_direction(i.x, i.y, p.x, p.y);
    const double dx = lengthdir_x(str, d), dy = lengthdir_y(str, d);
    // Testing the axes one after the other lets an instance slide along a wall instead of sticking
    // to it. The second test uses the x that the first may have moved.
    if (!w.place_meeting(i, i.x + dx, i.y, Wall::static_type())) i.x += dx;
    if (!w.place_meeting(i, i.x, i.y + dy, Wall::static_type())) i.y += dy;
}

void eyes_telekinesis(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    const SoundId loop = snd_named(w, c.butt ? "sndEyesTelekinesisUpgLoop" : "sndEyesTelekinesisLoop");
    if (c.held()) {
        // This runs on every held step, so the check keeps the loop from being started over and
        // over. On a step without the button the loop is stopped and nothing is pulled.
        if (!snd_is_playing(w, loop)) snd_loop(w, loop);
    } else {
        snd_stop(w, loop);
        return;
    }
    count_use(w, character::eyes);
    const double str = c.butt ? 2 : 1;
    // A kind listed twice (a big rad is a rad too) is pulled each time.
    const TypeInfo* kinds[] = {&enemy::static_type(),     &Rad::static_type(),        &WepPickup::static_type(),
                               &BigRad::static_type(),    &HPPickup::static_type(),   &AmmoPickup::static_type(),
                               &RadChest::static_type(),  &RadChestBig::static_type(), &BigRad::static_type(),
                               &chestprop::static_type()};
    // BigRad has two entries of its own, so at strength 1 those alone move it 2 pixels a step,
    // before the pull through Rad. Removing a repeated entry would slow that kind down.
    for (const TypeInfo* t : kinds)
        w.with(*t, [&](Instance& i) {
            if (in_box(p, i)) pull(w, p, i, str);
        });
    w.with<projectile>([&](projectile& o) {
        if (o.team == p.team || !in_box(p, o)) return;
        // The angle runs from the player to the projectile, the reverse of pull, so shots of other
        // teams are pushed away. Walls are not tested here.
        const double d = point_direction(p.x, p.y, o.x, o.y);
        o.x += lengthdir_x(str, d);
        o.y += lengthdir_y(str, d);
    });
}

void melting_blast(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    // With activeforever set the blast needs no press and goes off on any step that finds a
    // fitting body.
    const bool permanent = c.k.activeforever[c.s] != 0;
    if (!c.pressed() && !permanent) return;
    w.with<Corpse>([&](Corpse& body) {
        // Only bodies whose animation has stopped can be blown up. They also need an enemy or a
        // portal somewhere in the world, so in a level with neither they stay.
        if (!in_box(p, body) || body.image_speed != 0) return;
        if (!w.exists<enemy>() && !w.exists<Portal>()) return;
        // Position and size are copied first, because the body is destroyed before the blast is
        // made. A size of 2 or more asks for the big blast.
        const double bx = body.x, by = body.y, size = body.size;
        body.instance_destroy();
        melt_blast(w, bx, by, size >= 2);
        count_use(w, character::melting);
    });
    if (p.ultra != 1) return;
    // BRAIN CAPACITY: weak enemies too, never the last one.
    w.with<enemy>([&](enemy& e) {
        // The count is taken again for each enemy, which is what spares the last one: of three
        // weak enemies in the box, two go. Taking it once before the loop would let all three be
        // destroyed.
        if (!in_box(p, e) || e.hp > 5 || w.count<enemy>() <= 1) return;
        const double ex = e.x, ey = e.y;
        e.instance_destroy();
        w.create<Scorchmark>(ex, ey);
        melt_blast(w, ex, ey, false);
        count_use(w, character::melting);
    });
}

void plant_snare(const Ctx& c) {
    World& w = c.w;
    // A seed in flight blocks the ability, whoever planted it. Once it is gone, a new press clears
    // the old tangles, so snares do not pile up.
    if (!c.pressed() || w.exists<TangleSeed>()) return;
    w.destroy_all(Tangle::static_type());
    w.destroy_all(TangleSeed::static_type());
    TangleSeed* s = w.create<TangleSeed>(c.p.x, c.p.y);
    s->motion_add(c.p.gunangle, 12);
    s->image_angle = s->direction;
    s->team = c.p.team;
}

// Fires a burst of 2 shots, or 4 with the upgrade, and pays for it with a longer reload. It starts
// from the special button, or from the fire press when neither keyboard nor gamepad is in use.
void zu_pop(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    const UberCont* uc = uber(w);
    const bool keys = uc && (uc->opt_keyboard || uc->opt_gamepad);
    const bool touch_path = !keys && scrYVCanPop(p.wep) && c.k.activeforever[c.s] != 0 && c.k.press_fire[c.s] != 0;
    if (p.can_shoot == 0 || !((keys && c.pressed()) || touch_path)) return;
    // Only the special button can get here with an unsuitable weapon, since touch_path already
    // includes this test. Touch players therefore get a normal shot instead of the refusal sound.
    if (!scrYVCanPop(p.wep)) {
        snd_play(w, "sndAbilityRefused");
        return;
    }
    const WeaponRow* row = primary(p);
    if (!row) return;
    const double shots = c.butt ? 4 : 2;
    const std::size_t t = static_cast<std::size_t>(row->wep_type);
    const double rads = game_cont(w) ? game_cont(w)->rad : 0;
    // The whole burst must be covered in advance: a weapon costing 2 needs 4 rounds, or 8 with the
    // upgrade. There are no partial bursts.
    const bool ammo_ok = t < p.ammo.size() && p.ammo[t] >= shots * row->wep_cost;
    if (rads < row->wep_rads) return;
    if (!ammo_ok) {
        scrEmpty(p);
        return;
    }
    // Ultra 2 puts one extra shot in front and gives its ammunition back, making 3 or 5 shots at
    // the price of 2 or 4.
    if (p.ultra == 2) {
        scrFire(p, p.wep, 1);
        p.ammo[t] += row->wep_cost;
        p.can_shoot = 1;
    }
    for (int i = 0; i < shots; ++i) {
        scrFire(p, p.wep, 1);
        // Made ready again between shots; the weapon is closed only after the whole burst, below.
        p.can_shoot = 1;
    }
    // Capped before the recoil is added, so a fast player does not carry full speed into the push
    // backwards.
    if (p.speed > 5) p.speed = 5;
    p.can_shoot = 0;
    snd_play(w, c.butt ? "sndPopPopUpg" : "sndPopPop");
    // Scales the reload standing after the shots: 10 becomes 20, or 34 with the upgrade.
    p.reload *= c.butt ? 3.4 : 2;
    p.motion_add(p.gunangle + 180, 4);
    if (BackCont* b = w.first<BackCont>()) {
        b->viewx2 += lengthdir_x(8, p.gunangle);
        b->viewy2 += lengthdir_y(8, p.gunangle);
        b->shake += 1;
    }
    // The same fire press may have been remembered in clicked, and would then bring a further shot
    // after the reload.
    if (touch_path) p.clicked = 0;
}

// One drop of an eaten weapon: health when the player is missing some.
void robot_drop(World& w, const Player& p) {
    // The chance of health equals the missing share: at 2 of 8 hp it is 75%, and at full health
    // the drop is ammunition.
    if (w.rand.random(p.max_hp) > p.hp) w.create<HPPickup>(p.x, p.y);
    else w.create<AmmoPickup>(p.x, p.y);
}

// Eats the held weapon and brings the second one to hand. With an empty second slot it does
// nothing, so the player is not left without a weapon.
void robot_eat(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    if (!c.pressed() || p.bwep == 0) return;
    const WeaponRow* row = primary(p);
    const std::string_view name = row ? row->wep_name : std::string_view{};
    // These four come on top of the normal drop further down, so a golden weapon gives at least
    // five.
    if (starts_with(name, "GOLD"))
        for (int i = 0; i < 4; ++i) robot_drop(w, p);
    UberCont* uc = uber(w);
    double* skin = uc ? progress_slot(uc->cskingot, character::robot) : nullptr;
    // The slot is set to 1 at once, so the popup, card and achievement come only for the first
    // such weapon.
    if (starts_with(name, "HYPER") && skin && *skin == 0) {
        *skin = 1;
        const CharacterRow* r = p.races.row(character::robot);
        show_unlock_popup(w, std::string(r ? r->race_name : "ROBOT") + " B-SKIN UNLOCKED#FOR EATING HYPER WEAPON");
        UnlockScreen* card = w.create<UnlockScreen>(0, 0);
        card->race = character::robot;
        card->skin = 1;
        scrAchievement(w, 17);
    }
    // A 40% chance of a chest as well. Health needs missing hp and then a two in three roll: at
    // half health that is one chest in three. The rest split evenly between ammunition and
    // weapons, and crown::love turns every result into an ammunition chest.
    if (p.ultra == 2 && w.rand.random(1) <= 0.4) {
        const GameCont* gc = game_cont(w);
        const bool love = gc && gc->crown == crown::love;
        if (w.rand.random(p.max_hp) > p.hp && w.rand.random(3) < 2) {
            if (love) w.create<AmmoChest>(p.x, p.y);
            else w.create<HealthChest>(p.x, p.y);
        } else if (love || w.rand.irandom(1) == 0) {
            w.create<AmmoChest>(p.x, p.y);
        } else {
            w.create<WeaponChest>(p.x, p.y);
        }
    }
    w.create<RobotEat>(p.x, p.y)->image_xscale = p.right;
    robot_drop(w, p);
    // Eating a cursed weapon lifts the curse but costs 7 health.
    if (p.curse != 0) {
        p.curse = 0;
        p.hp -= 7;
        for (int i = 0; i < 10; ++i)
            w.create<Curse>(p.x + w.rand.random_range(-8, 8), p.y + w.rand.random_range(-8, 8));
    }
    // The swap moves the eaten weapon to the second slot, where it is then erased. Clearing before
    // swapping would destroy the weapon that should be kept.
    scrSwapWeps(p);
    p.bwep = 0;
    snd_play(w, c.butt ? "sndRobotEatUpg" : "sndRobotEat");
    if (c.butt) w.create<AmmoPickup>(p.x, p.y);
    p.breload = 0;
    w.create<Smoke>(p.x, p.y);
    count_use(w, character::robot);
}

void chicken_throw(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    if (!c.pressed() || p.wep == 0) return;
    // A cursed weapon cannot be thrown away; the press only gives the refusal sound.
    if (p.curse != 0) {
        snd_play(w, "sndAbilityRefused");
        return;
    }
    snd_play(w, "sndChickenThrow");
    WepPickup* t = w.create<WepPickup>(p.x, p.y);
    t->set_weapon(p.wep);
    t->curse = 0;
    t->motion_add(p.gunangle, 16);
    t->team = p.team;
    t->ammo = 0;
    t->image_angle = t->direction;
    if (p.ultra == 2) t->alarm_[1] = 90;
    t->creator = p.id;
    t->mask_index = sprite_named(w, "mskPlasma");
    p.reload = 0;
    // Emptied before the swap, so the second weapon comes to hand and the empty slot goes behind
    // it. If both are empty, the test at the top stops the next press.
    p.wep = 0;
    scrSwapWeps(p);
}

void rebel_allies(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    if (!c.pressed()) return;
    // Read before the new allies are made, because it sets the price: 1 health for a first ally
    // without riot, otherwise 2.
    const bool any = w.exists<Ally>();
    if (!(any ? p.hp > 2 : p.hp > 1)) return;
    const bool riot = ultra_get(w, 2);
    if (c.butt) snd_play(w, "sndRebelCue");
    // Allies already present are healed, have their alarm restarted and pass to this player. It
    // runs before the new ones are created, so they are not touched.
    w.with<Ally>([&](Ally& a) {
        w.create<HealFX>(a.x, a.y);
        a.alarm_[2] = 120;
        a.hp = a.max_hp;
        a.creator = p.id;
    });
    show_hurt(p);
    p.hp -= (!any && !riot) ? 1 : 2;
    for (int i = 0; i < (riot ? 2 : 1); ++i) w.create<Ally>(p.x, p.y)->creator = p.id;
    snd_play_hit(p, p.snd_hurt, 0.2);
    w.create<Dust>(p.x, p.y);
}

// Stops both loops, so it does not matter which version was started. The is_me test keeps another
// player's beam from silencing this one's sound.
void stop_beam(World& w, const Player& p) {
    if (p.is_me == 0) return;
    snd_stop(w, snd_named(w, "sndHorrorBeamLoop"));
    snd_stop(w, snd_named(w, "sndHorrorBeamUpgLoop"));
}

void horror_beam(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    GameCont* gc = game_cont(w);
    if (!gc) return;
    // The price grows with the time held: 1 rad on the first step, 2 while horrortime is above 0
    // and up to 1, then 3. Letting go resets the time and so the price.
    const double cost = std::ceil(p.horrortime) + 1;
    if (c.pressed()) snd_play(w, gc->rad < cost ? "sndHorrorEmpty" : "sndHorrorBeamStart");
    if (!c.held() || gc->rad < cost) {
        p.horrortime = 0;
        stop_beam(w, p);
        return;
    }
    p.horrortime += 0.03;
    p.horrornorad = 40;
    // The beam thickens as it is held: one bullet a step at first, two once horrortime passes 0.5.
    // Their starting points also scatter wider with time.
    const int n = static_cast<int>(round_even(p.horrortime + 1));
    for (int i = 0; i < n; ++i) {
        const double off = w.rand.irandom(2 + p.horrortime), dir = w.rand.random(360);
        HorrorBullet* b = w.create<HorrorBullet>(p.x + lengthdir_x(off, dir), p.y + lengthdir_y(off, dir));
        b->motion_add(p.gunangle, 12);
        b->image_angle = b->direction;
        if (p.bskin == 1) b->sprite_index = sprite_named(w, "sprHorrorBullet2");
        b->team = p.team;
    }
    // Tied to the run's timer, so it heals at most 1 health every 30 frames, and only after
    // roughly ten steps of unbroken beam.
    if (c.butt && std::fmod(gc->tottimer, 30) == 0 && p.horrortime > 0.3) {
        p.hp = std::min(p.max_hp, p.hp + 1);
        PopupText::show(w, p.x, p.y, p.hp >= p.max_hp ? "MAX HP" : "+1 HP");
        AnimParticle* a = w.create<AnimParticle>(p.x, p.y);
        a->sprite_index = sprite_named(w, "sprHorrorHeal");
        a->image_speed = 0.4;
        a->creator = p.id;
    }
    gc->rad -= cost;
    if (gc->rad < cost) {
        snd_play(w, "sndHorrorEmpty");
        stop_beam(w, p);
    }
    if (p.is_me != 0) {
        const SoundId loop = snd_named(w, c.butt ? "sndHorrorBeamUpgLoop" : "sndHorrorBeamLoop");
        if (!snd_is_playing(w, loop)) snd_loop(w, loop);
    }
}

} // namespace

// Takes the charge only when a strike is really made, and hands the strike back so that the caller
// can go on working with it.
PortalStrike* rogue_strike_at(World& w, Player& p, double x, double y) {
    if (p.rogue_ammo <= 0) {
        const SoundId no = snd_named(w, "sndRogueNoStrike");
        if (!snd_is_playing(w, no)) snd_play(w, no);
        return nullptr;
    }
    auto* s = w.create<PortalStrike>(x, y);
    s->creator = p.id;
    p.rogue_ammo -= 1;
    return s;
}

namespace {

void rogue_strike(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    const UberCont* uc = uber(w);
    if (!uc || !(uc->opt_keyboard || uc->opt_gamepad) || !c.pressed()) return;
    double sx = w.mouse_world_x(), sy = w.mouse_world_y();
    // A gamepad has no pointer, so its strike lands a fixed 64 pixels from the player along the
    // aim.
    if (c.k.gamepad[c.s] != 0) {
        sx = p.x + lengthdir_x(64, c.k.dir_fire[c.s]);
        sy = p.y + lengthdir_y(64, c.k.dir_fire[c.s]);
    }
    rogue_strike_at(w, p, sx, sy);
}

void viz_missiles(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    // All three missiles are paid for together, so with 2 explosives left nothing is launched.
    if (!c.pressed() || p.ammo[ammo_type::explosives] < 3) return;
    for (int i = 0; i < 3; ++i) {
        BigDogMissile* m = w.create<BigDogMissile>(p.x, p.y);
        m->team = p.team;
        m->creator = p.id;
        m->motion_add(w.rand.random(360), 2);
        // Moves each missile up to 14 pixels along its random heading, stopping at a solid, so
        // they start apart and outside walls.
        w.move_contact_solid(*m, m->direction, 14);
    }
    p.ammo[ammo_type::explosives] -= 3;
    snd_play(w, "sndDogMissile");
}

void skeleton_gamble(const Ctx& c) {
    World& w = c.w;
    Player& p = c.p;
    const WeaponRow* row = primary(p);
    // Weapons without an ammunition cost are left out, because the cost is what the gamble is
    // rolled against.
    if (!c.pressed() || p.can_shoot != 1 || p.reload != 0 || !row || row->wep_cost == 0) return;
    scrFire(p, p.wep, 0);
    const std::size_t t = static_cast<std::size_t>(row->wep_type);
    // Gives back what the shot used: this ability is paid for with the risk of losing health.
    if (t < p.ammo.size()) p.ammo[t] += row->wep_cost;
    p.can_shoot = 0;
    p.reload = row->wep_load;
    // The floor of 1 matters: reload_countdown makes the weapon ready only when it counts down
    // from above 0, so a reload of 0 would leave can_shoot at 0.
    if (p.ultra == 2) p.reload = std::max(1.0, p.reload / 5);
    // The chance of being hurt is the cost divided by these odds. A typ_ammo of 8 and a cost of 2
    // give one in four, and the upgrade's 12 makes it one in ten. With odds of 0 the roll always
    // hurts.
    const double odds = p.weapons.typ_ammo(row->wep_type).value_or(0) + (c.butt ? 12 : 0);
    if (w.rand.random(odds) < row->wep_cost) {
        show_hurt(p);
        p.hp -= 1;
        for (int i = 0; i < 3; ++i) {
            BloodStreak* b = w.create<BloodStreak>(p.x, p.y);
            b->motion_add(w.rand.random(360), 2);
            b->image_angle = b->direction;
        }
        snd_play_hit(p, p.snd_hurt);
    }
    snd_play(w, "sndBloodGamble");
}

using Power = void (*)(const Ctx&);

// Ties a race to its function. A new ability needs only a row in the table, as long as it takes a
// Ctx.
struct PowerRow {
    CharacterId race;
    Power run;
};

// STEROIDS and FROG act in the player's step itself.
constexpr PowerRow kPowers[] = {
    {character::fish, fish_roll},          {character::crystal, crystal_shield}, {character::eyes, eyes_telekinesis},
    {character::melting, melting_blast},   {character::plant, plant_snare},      {character::zu, zu_pop},
    {character::robot, robot_eat},         {character::chicken, chicken_throw},  {character::rebel, rebel_allies},
    {character::horror, horror_beam},      {character::rogue, rogue_strike},     {character::viz_ozi, viz_missiles},
    {character::skeleton, skeleton_gamble},
};

} // namespace

void scrPowers(Player& p) {
    World& w = p.world();
    const Ctx c{p, w, game(w)._KeyCont, input_slot(p.index), run_holds(w, mutation::halvorax_butt)};
    for (const PowerRow& r : kPowers)
        if (r.race == p.race) r.run(c);
    // The ability may have removed the player, in which case the tutorial is left alone.
    if (!p.exists()) return;
    // The tutorial's ability prompt moves on at a special press.
    TutorialCont* t = w.first<TutorialCont>();
    // This stands outside the table, so a press counts for every race. Setting doin keeps later
    // presses from restarting the alarm.
    if (t && t->pos == 3 && t->doin == 0 && c.pressed()) {
        t->alarm_[0] = 30;
        t->doin = 1;
    }
}

} // namespace hvx

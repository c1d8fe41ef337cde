// The player's death: the last chances (STRONG SPIRIT, the headless
// CHICKEN, MELTING into SKELETON), going down in co-op, the destroy
// handler's drops and the run's records, and the revive by touch.
#include "bosses/scene_kinds.h"
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/necromancer.h"
#include "enemies/police.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"
#include "frontend/unlock_screen.h"
#include "frontend/run_history.h"
#include "frontend/unlocks.h"
#include "player/ability_objects.h"
#include "player/footsteps.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "player/player_drops.h"
#include "player/crown_companion.h"
#include "player/revive.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

// A Revive is a co-op player lying down. go_down() changes the Player into it, its alarms drain
// the players still standing, and on_player() changes it back when one of them touches it.
HVX_REGISTER(Revive)
HVX_FIELDS(Revive, t) {
    t.number("starttimer", &Revive::starttimer);
}
HVX_COLLISION(Revive, Player, on_player)
HVX_COLLISION(Revive, Wall, on_wall)

namespace {

// The number of death_check() calls a headless CHICKEN outlasts, since bleed rises by one per
// call.
constexpr double kBleedFrames = 150;

// The death sprite is left out, so a later fling_corpse() with spr_dead still shows the ordinary
// body.
void headless_set(Player& p) {
    World& w = p.world();
    const std::string set = p.bskin == 1 ? "sprMutant9BHeadless" : "sprMutant9Headless";
    p.spr_idle = sprite_named(w, set + "Idle");
    p.spr_hurt = sprite_named(w, set + "Hurt");
    p.spr_walk = sprite_named(w, set + "Walk");
    p.spr_gosit = sprite_named(w, set + "GoSit");
    p.spr_sit = sprite_named(w, set + "Sit");
}

// A body flung from the player: size 1, its mask, its motion and facing.
void fling_corpse(PlayerBase& p, double sprite) {
    World& w = p.world();
    auto* c = w.create<CorpseActive>(p.x, p.y);
    c->size = 1;
    c->mask_index = p.mask_index;
    // The body keeps the player's direction, with its speed capped: 20 becomes 16.
    c->motion_set(p.direction, std::min(16.0, static_cast<double>(p.speed)));
    c->sprite_index = sprite;
    c->image_xscale = p.right;
}

void remove_corpses_showing(World& w, double sprite) {
    // Corpses are recognised by sprite alone, so each one showing it goes, whoever it came from.
    w.with<Corpse>([&](Corpse& c) {
        if (c.sprite_index == sprite) c.instance_destroy();
    });
}

WepPickup* toss(Player& p, double wep, double curse) {
    World& w = p.world();
    WepPickup* pick = drop_weapon(p, p.x, p.y, wep, curse);
    pick->motion_set(p.direction, p.speed);
    // The random push separates two weapons tossed in the same step. From a player at rest, a
    // weapon leaves at 2 * 0.8 = 1.6.
    pick->motion_add(w.rand.random(360), 2);
    pick->speed = pick->speed * 0.8;
    return pick;
}

void set_stat(CharArray& stat, double race, double value) {
    // A race without a slot is skipped silently.
    if (double* b = progress_slot(stat, race)) *b = value;
}

} // namespace

void Player::chicken_heal() {
    World& w = world();
    // Applies to a CHICKEN that lost its head and has since been raised above 0 hp. Setting bleed
    // to 0 gives the next loss its full allowance again; the max_hp paid for the head isn't
    // returned.
    if (bleed <= 0 || hp <= 0) return;
    snd_stop(w, snd_named(w, "sndChickenHeadlessLoop"));
    snd_play(w, "sndChickenRegenHead");
    bleed = 0;
    headless_set(*this);
    remove_corpses_showing(w, sprite_named(w, "sprMutant9HeadIdle"));
    remove_corpses_showing(w, sprite_named(w, "sprMutant9BHeadIdle"));
}

// The rescues are tried in a fixed order, and the first that applies ends the check. On true the
// Player has been destroyed or changed, so the caller must stop using it.
bool Player::death_check() {
    World& w = world();
    if (hp > 0) return false;
    // The spirit is spent here in exchange for 1 hp and 30 steps of inframes. roomEnd() may later
    // set can_spirit again.
    if (spirit == 1) {
        hp = 1;
        snd_play(w, "sndStrongSpiritLost");
        inframes = 30;
        spirit = 0;
        return false;
    }
    // hp stays at or below 0 while the headless run lasts. Calls with bleed from 0 to 149 return
    // false; the next one, at 150, falls through to the checks below.
    if (race == character::chicken && bleed < kBleedFrames) {
        // The head comes off on the first call alone, because bleed is raised further down.
        if (bleed == 0) {
            snd_play(w, "sndChickenLoseHead");
            snd_loop(w, snd_named(w, "sndChickenHeadlessLoop"));
            for (int i = 0; i < 12; ++i) {
                auto* b = w.create<BloodStreak>(x, y);
                b->motion_set(w.rand.random(360), w.rand.random_range(2, 5));
                b->image_angle = b->direction;
            }
            // The lost head costs two points of maximum health, 8 becoming 6, and headloses keeps
            // the tally.
            headloses += 2;
            if (max_hp != 0) max_hp -= 2;
            const int feathers = 9 + static_cast<int>(w.rand.irandom(4));
            for (int i = 0; i < feathers; ++i)
                w.create<Feather>(x, y)->sprite_index = sprite_named(w, "sprChickenFeather");
            headless_set(*this);
            fling_corpse(*this, sprite_named(w, bskin == 1 ? "sprMutant9BHeadIdle" : "sprMutant9HeadIdle"));
        }
        // About one call in twelve spurts blood upwards, between 45 and 135 degrees.
        if (w.rand.random(12) < 1) {
            auto* b = w.create<BloodStreak>(x, y - 4);
            b->motion_set(w.rand.random_range(45, 135), w.rand.random_range(2, 5));
        }
        bleed += 1;
        if (UberCont* uc = uber(w))
            if (double* n = progress_slot(uc->ctot_uniq, character::chicken)) *n += 1;
        return false;
    }
    // Comes after the CHICKEN's branch, so the headless run can start even when can_die is not 1.
    if (can_die != 1) {
        hp = 1;
        return false;
    }
    // Open to solo runs only, while the player stands in a ReviveCircle. hp is lifted to 1 before
    // the change, so the player isn't at 0 when it turns.
    if (race == character::melting && !w.exists<CoopController>() &&
        w.place_meeting(*this, x, y, ReviveCircle::static_type())) {
        hp = 1;
        scrTurnIntoSkeleton(*this);
        return false;
    }
    // With several players in the game the loser goes down instead of being destroyed, and the win
    // streak below isn't reset.
    if (game(w)._KeyCont.players > 1) {
        go_down();
        return true;
    }
    if (UberCont* uc = uber(w))
        if (double* n = progress_slot(uc->ctot_strk, race)) *n = 0;
    instance_destroy();
    return true;
}

void Player::go_down() {
    World& w = world();
    // The change runs Player::destroy, which still needs wep and bwep to toss the weapons; they
    // are cleared on the Revive afterwards. Sprites and health survive because they live in
    // PlayerBase.
    Revive* r = w.change_type<Revive>(*this, ChangeMode::DestroyAndCreate);
    if (!r || !r->is<Revive>()) return;
    r->sprite_index = r->spr_hurt;
    r->image_speed = 0.4;
    r->image_alpha = 0.5;
    r->curse = r->bcurse = r->reload = r->breload = 0;
    r->wep = r->bwep = 0;
    // on_player() later finds this body by its spr_dead sprite and removes it.
    fling_corpse(*r, r->spr_dead);
}

void Player::destroy() {
    World& w = world();
    Game& g = game(w);
    GameCont* gc = game_cont(w);
    UberCont* uc = uber(w);
    const std::size_t s = input_slot(index);
    snd_stop(w, snd_named(w, "sndFishRollUpgLoop"));
    // The flag is read before it is cleared on the next line; swapping the two would lose the
    // ghost.
    if (race == character::melting && g._KeyCont.activeforever[s] != 0) w.create<MeltGhost>(x, y);
    g._KeyCont.activeforever[s] = 0;
    if (is_me != 0 && gc) gc->last_hit = last_hit;
    if (gc && gc->crown == crown::death) {
        snd_play(w, "sndExplosionL");
        // Ten rounds of two make 20 explosions, each within 1 px of the player on either axis.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 2; ++j)
                w.create<Explosion>(x + w.rand.random_range(-1, 1), y + w.rand.random_range(-1, 1));
    }
    snd_play(w, snd_dead);
    // No weapon in hand drops nothing, as with the secondary.
    if (wep > 0) toss(*this, wep, curse);
    if (bwep > 0) toss(*this, bwep, bcurse);
    // While another Player is counted the run goes on, so everything below belongs to the last
    // one: stopping loops and music, unlocks, records and spilled rads.
    if (w.count<Player>() > 1) return;

    snd_stop(w, snd_named(w, "sndFrogGasChargeLoop"));
    snd_stop(w, snd_named(w, "sndFrogGasChargeUpgLoop"));
    // Null without an UberCont or a slot for the race; the condition below tests it before
    // reading.
    const double* skeleton_got = uc ? progress_slot(uc->cgot, character::skeleton) : nullptr;
    if (race == character::skeleton && is_me != 0 && skeleton_got && *skeleton_got == 0 && gc && gc->level >= 10) {
        uc->cgot[static_cast<std::size_t>(character::skeleton)] = 1;
        show_unlock_popup(w, "@wSKELETON UNLOCKED@s#FOR REACHING LEVEL ULTRA");
        auto* card = w.create<UnlockScreen>(0, 0);
        card->race = character::skeleton;
        card->skin = 0;
        scrAchievement(w, 26); // "Unstoppable"
    }
    if (race == character::frog) {
        // Fourteen bullets, 360 / 14 or about 25.7 degrees apart, form a ring with a random start.
        // They carry the player's team.
        const double from = w.rand.random(360);
        for (int i = 0; i < 14; ++i) {
            auto* b = w.create<EnemyBullet1>(x, y);
            b->team = team;
            b->dmg = 2;
            b->motion_set(from + i * 360.0 / 14, 4);
            b->image_angle = b->direction;
            b->sprite_index = sprite_named(w, "sprScorpionBullet");
        }
    }
    for (const char* loop : {"sndEyesTelekinesisLoop", "sndEyesTelekinesisUpgLoop", "sndChickenHeadlessLoop",
                             "sndHorrorBeamLoop"})
        snd_stop(w, snd_named(w, loop));
    if (race == character::viz_ozi) w.create<BigDogExplo>(x, y);
    else fling_corpse(*this, spr_dead);
    // The ambience is looped only if it isn't already playing, so it doesn't sound twice.
    w.with<MusCont>([&](MusCont& m) {
        snd_stop(w, m.song);
        if (m.amb >= 0 && !snd_is_playing(w, m.amb)) snd_loop(w, m.amb);
    });
    // Without persistence the crown companions stay behind when the room changes.
    w.with<Crown>([](Crown& c) { c.persistent = false; });

    if (uc && gc) {
        const auto r = race;
        if (double* n = progress_slot(uc->ctot_dead, r)) *n += 1;
        const bool hard = run_globals(w).hardmode != 0;
        // The best run by kills: of plain runs, of daily ones, of hard mode.
        auto best = [&](CharArray& kill, CharArray& race_, CharArray& area, CharArray& loop, CharArray& suba) {
            // A tie keeps the older record, as does a race without a slot. The details are written
            // together with the kill count, so they describe the same run.
            const double* b = progress_slot(kill, r);
            if (!b || gc->kills <= *b) return;
            set_stat(race_, r, gc->race);
            set_stat(area, r, gc->area);
            set_stat(loop, r, gc->loops);
            set_stat(suba, r, gc->subarea);
            set_stat(kill, r, gc->kills);
        };
        // A daily run outside hard mode competes here as well as on the daily board below.
        if (!hard) best(uc->cbst_kill, uc->cbst_race, uc->cbst_area, uc->cbst_loop, uc->cbst_suba);
        if (!hard && uc->daily_run != 0 && uc->weekly_run == 0)
            best(uc->dbst_kill, uc->dbst_race, uc->dbst_area, uc->dbst_loop, uc->dbst_suba);
        if (hard) best(uc->hbst_kill, uc->hbst_race, uc->hbst_area, uc->hbst_loop, uc->hbst_suba);
        // The kill total grows in each mode, record or not.
        if (double* n = progress_slot(uc->ctot_kill, r)) *n += gc->kills;
    }
    scrUnlock(*this);
    if (!gc || gc->win == 0) scrSendDailyData(w);

    if (race == character::horror && gc) {
        auto fling = [&](Instance& rad) {
            // A rad leaves with the player's motion plus a random push, then is slowed by 0.9 per
            // whole unit of speed. At speed 10 the factor is about 0.35, leaving 3.5; at 2 it is
            // 0.81, leaving 1.6. Fast ones are thus reined in hardest.
            rad.motion_set(direction, speed);
            rad.motion_add(w.rand.random(360), 3 + w.rand.random(gc->rad / 2));
            const double slow = std::pow(0.9, std::floor(static_cast<double>(rad.speed)));
            rad.speed = rad.speed * slow;
        };
        // Big rads are worth 10 and small ones 1. With 37 the loop runs at 37, 27 and 17, making
        // three big ones, and the remaining 7 become small ones. A stock of 15 is spilled as small
        // ones alone.
        while (gc->rad > 15) {
            gc->rad -= 10;
            fling(*w.create<BigRad>(x, y));
        }
        // Whole rads only: a fraction left over stays unspent.
        while (gc->rad >= 1) {
            gc->rad -= 1;
            fling(*w.create<Rad>(x, y));
        }
    }
    if (gc && gc->area == area::oasis && race != character::fish && race != character::robot)
        w.create<Wind>(x, y)->sprite_index = sprite_named(w, "sprPlayerBubblePop");
    // Comes last because the card may have been made further up in this handler.
    if (UnlockScreen* card = w.first<UnlockScreen>()) card->alarm_[0] = 45;
}

// ---------------------------------------------------------------- Revive

void Revive::create() {
    const GameCont* gc = game_cont(world());
    // Together with the 30 checked in on_player(), this delays the first revive by 40 ticks:
    // downed at 100, starttimer is 110 and a touch counts from 140.
    starttimer = (gc ? gc->tottimer : 0) + 10;
    alarm_[4] = 300;
}

void Revive::step() {
    World& w = world();
    // The countdown is held at 300 while either of these exists, so the drain doesn't begin then.
    if (w.exists<GenCont>() || w.exists<LevCont>()) alarm_[4] = 300;
}

void Revive::alarm(int n) {
    World& w = world();
    // Alarm 4 ends the grace period and starts alarm 5, which re-arms itself. From then on each
    // standing player loses 1 hp every 30 steps for as long as this Revive exists, inframes or
    // not.
    if (n == 4) alarm_[5] = 1;
    if (n != 5) return;
    // In creation order, all in the same frame.
    w.with<Player>([&](Player& p) {
        p.sprite_index = p.spr_hurt;
        p.image_index = 0;
        snd_play_hit_big(p, p.snd_hurt, 0.2);
        p.hp -= 1;
    });
    alarm_[5] = 30;
}

void Revive::roomStart() {
    World& w = world();
    x = 10016, y = 10016;
    if (UberCont* uc = uber(w)) uc->view_xview_val = 10016, uc->view_yview_val = 10016;
    const GameCont* gc = game_cont(w);
    // A new room allows more time than create(): with the 30 in on_player(), a touch counts after
    // 60 ticks.
    starttimer = (gc ? gc->tottimer : 0) + 30;
    alarm_[4] = 300;
}

void Revive::on_wall(Wall&) { world().move_bounce_solid(*this); }

void Revive::on_player(Player& reviver) {
    World& w = world();
    const GameCont* gc = game_cont(w);
    const double now = gc ? gc->tottimer : 0;
    // The inframes given below also keep one player from reviving two others in the same moment. A
    // headless CHICKEN can't revive.
    if (now - starttimer < 30 || reviver.inframes > 0 || reviver.bleed > 0) return;
    // Must precede the halving of the reviver's hp. The revived player gets half rounded up, the
    // reviver keeps half rounded to even: 5 splits into 3 and 2. The inner max keeps the upper
    // bound at 1 or more, as std::clamp needs bounds in order.
    hp = std::clamp(std::ceil(reviver.hp / 2), 1.0, std::max(1.0, max_hp));
    reviver.inframes = 10;
    reviver.sprite_index = reviver.spr_hurt;
    reviver.image_index = 0;
    snd_play_pitch(w, reviver.snd_hurt, 0.2);
    reviver.hp = round_even(reviver.hp / 2);
    if (reviver.speed < 4) reviver.motion_add(point_direction(x, y, reviver.x, reviver.y), 4);
    // Done while this is still a Revive. After the change below, the player is reached through `p`
    // only.
    remove_corpses_showing(w, spr_dead);

    Player* p = w.change_type<Player>(*this, ChangeMode::NoHandlers);
    // Takes up to two weapons, at whatever distance. The first fills the empty primary; the second
    // pushes it into the secondary slot. A taken pickup is destroyed, so the next search finds
    // another, while a cursed one stays and is skipped again.
    for (int i = 0; i < 2; ++i) {
        auto* pick = w.nearest<WepPickup>(p->x, p->y);
        if (!pick || pick->curse != 0) continue;
        if (p->wep != 0) p->bwep = p->wep;
        p->wep = pick->wep;
        pick->instance_destroy();
    }
    p->inframes = 10;
    p->sprite_index = p->spr_hurt;
    p->image_index = 0;
    if (p->speed < 4) p->motion_add(point_direction(reviver.x, reviver.y, p->x, p->y), 4);
    // Granted afresh at each revive, even if the spirit had been spent before.
    if (run_holds(w, mutation::strong_spirit)) {
        p->spirit = 1;
        p->can_spirit = 1;
        p->spirit_index = 0;
    }
    p->reload = p->breload = 1;
    snd_play(w, p->snd_lowh);
    p->image_alpha = 1;
    // Undoes the downed look: go_down() had made the player half transparent.
    p->mask_index = p->own_mask();
    p->visible = true;
}

} // namespace hvx

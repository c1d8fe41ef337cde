#include "run/sit_down.h"
#include "frontend/unlock_screen.h"

#include "core/areas.h"
#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "frontend/credits.h"
#include "frontend/screen_kinds.h"
#include "frontend/run_history.h"
#include "frontend/unlocks.h"
#include "modding/console.h"
#include "player/ids.h"
#include "player/player.h"
#include "player/races.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/top_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"

#include <algorithm>
#include <string>

namespace hvx {

HVX_REGISTER(SitDown)
HVX_FIELDS(SitDown, t) {
    t.flag("sit", &SitDown::sit)
        .flag("do_thing", &SitDown::do_thing)
        .flag("force_sit", &SitDown::force_sit)
        .asset("spr_gosit", &SitDown::spr_gosit)
        .asset("spr_sit", &SitDown::spr_sit)
        .asset("weapon", &SitDown::weapon)
        .asset("bweapon", &SitDown::bweapon);
}

namespace {

constexpr int kAchievementImpossible = 28;
constexpr int kAchievementCrownLife = 22;

bool in_office(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->area == area::headquarters;
}

double weapon_sprite(const Player& p, double wep) {
    const WeaponRow* row = p.row_of(wep);
    return row ? row->wep_sprt : -1;
}

} // namespace

void SitDown::create() {
    sit = do_thing = force_sit = 0;
    spr_gosit = spr_sit = -1;
    weapon = bweapon = -1;
    sprite_index = -1;
    image_speed = 0;
    copy_looks();
    if (in_office(world())) alarm_[3] = 560;
}

void SitDown::copy_looks() {
    if (const Player* me = find_local_player(world())) {
        spr_sit = me->spr_sit;
        spr_gosit = me->spr_gosit;
    }
}

void SitDown::step() {
    World& w = world();
    bool reached = false;
    w.with<Player>([&](Player& p) { reached = reached || point_distance(p.x, p.y, x, y) <= 2; });
    if (reached) seat_players();
    if (do_thing == 1) {
        if (sit == 0) start_sitting();
        // The touch controls stay hidden from here on, once they exist.
    }
    if (force_sit == 1)
        w.with<Player>([&](Player& p) {
            p.motion_add(point_direction(p.x, p.y, x, y), p.maxspeed);
            p.speed = p.maxspeed;
        });
}

void SitDown::seat_players() {
    World& w = world();
    w.with<Player>([&](Player& p) {
        p.inframes = 30;
        p.can_shoot = p.bcan_shoot = 0;
        p.x = x, p.y = y;
        if (p.race == character::chicken) p.bleed = 0;
        p.angle = 0;
        p.roll = 0;
        if (UberCont* uc = uber(w)) {
            uc->view_xview_val = p.x - w.view_w / 2;
            uc->view_yview_val = p.y - w.view_h / 2;
        }
        scrUnlock(p);
    });
    do_thing = 1;
}

void SitDown::start_sitting() {
    World& w = world();
    // Won first, so the result posted says so.
    if (GameCont* gc = game_cont(w)) gc->win = 1;
    if (const UberCont* uc = uber(w); uc && (uc->daily_run != 0 || uc->weekly_run != 0)) scrSendDailyData(w);
    sit = 1;
    w.with<Player>([](Player& p) {
        p.visible = false;
        p.canwalk = 0;
    });
    copy_looks();
    if (const Player* me = find_local_player(w)) {
        weapon = weapon_sprite(*me, me->wep);
        bweapon = weapon_sprite(*me, me->bwep);
    }
    sprite_index = spr_gosit;
    image_index = 0;
    image_speed = 0.4;
    alarm_[0] = 345;
    alarm_[1] = 120;
    alarm_[2] = 10;
}

void SitDown::animationEnd() {
    // Only a sit-down in progress completes: a seat nobody took has
    // nothing to finish.
    if (sit == 1 && (sprite_index != spr_sit || alarm_[2] > 0)) complete();
}

void SitDown::complete() {
    World& w = world();
    sprite_index = spr_sit;
    image_index = 0;
    alarm_[0] = kCreditsAfter;
    const Player* first = w.first<Player>();
    if (first) snd_play(w, in_office(w) ? first->snd_cptn : first->snd_hvrx);
    GameCont* gc = game_cont(w);
    UberCont* uc = uber(w);
    if (first && gc && uc) {
        const double race = first->race;
        if (double* wins = progress_slot(uc->ctot_wins, race)) *wins += 1;
        double* streak = progress_slot(uc->ctot_strk, race);
        double* best = progress_slot(uc->cbst_strk, race);
        if (streak) *streak += 1;
        if (streak && best && *streak > *best) *best = *streak;
        if (double* fast = progress_slot(uc->cbst_fast, race); fast && (*fast == 0 || *fast > gc->tottimer))
            *fast = gc->tottimer;
    }
    if (sprite_index == sprite_named(w, "sprMutant9HeadlessSit")) scrAchievement(w, kAchievementImpossible);
    const Player* me = find_local_player(w);
    if (me && gc && uc && gc->crown > 1) {
        double* got = progress_slot(uc->crowngot, me->race, gc->crown);
        if (got && *got == 0) {
            *got = 1;
            if (double* rc = progress_slot(uc->race_crown, me->race, gc->crown)) *rc = 1;
            const auto crown = gc->crowns.row(gc->crown);
            const CharacterRow* who = scrRaces().row(me->race);
            show_unlock_popup(w, std::string(crown ? crown->crown_name : "") + "#UNLOCKED FOR " +
                                     std::string(who ? who->race_name : ""));
            scrAchievement(w, kAchievementCrownLife);
        }
    }
    alarm_[2] = -1;
    if (!in_office(w)) alarm_[1] = 15;
}

void SitDown::speech() {
    World& w = world();
    const Player* first = w.first<Player>();
    if (!first || in_office(w)) return;
    if (snd_is_playing(w, first->snd_spch) || snd_is_playing(w, first->snd_hvrx)) {
        alarm_[1] = 15;
        return;
    }
    snd_play(w, first->snd_spch);
}

void SitDown::to_credits() {
    World& w = world();
    UberCont* uc = uber(w);
    if (uc) {
        double* rogue = progress_slot(uc->cgot, character::rogue);
        if (rogue && *rogue == 0) {
            *rogue = 1;
            show_unlock_popup(w, "ROGUE UNLOCKED#FOR DEFEATING THE HALVORAX");
            auto* card = w.create<UnlockScreen>(0, 0);
            card->race = character::rogue;
            card->skin = 0;
            save_set_val(w, "cgot", "12", 1);
        }
    }
    if (Player* me = find_local_player(w)) scrUnlock(*me);
    if (uc) scrSave(*uc);
    for (Instance* i : w.snapshot(w.all())) {
        if (!i->exists()) continue;
        if (i->is<UberCont>() || i->is<GameCont>() || i->is<TopCont>() || i->is<BackCont>() || i->is<Player>() ||
            i->is<MusCont>() || i->is<Console>())
            continue;
        i->instance_destroy(false);
    }
    w.create<Credits>(0, 0);
}

void SitDown::alarm(int n) {
    switch (n) {
    case 0: to_credits(); break;
    case 1: speech(); break;
    case 2:
        if (sit == 1) complete();
        break;
    case 3: force_sit = 1; break;
    default: break;
    }
}

void SitDown::draw() {
    Renderer* r = world().renderer;
    if (!r) return;
    if (weapon >= 0) r->draw_sprite_ext(static_cast<int>(weapon), 0, x, y, 1, 1, 75, c_white, 1);
    if (bweapon >= 0) r->draw_sprite_ext(static_cast<int>(bweapon), 0, x, y, 1, 1, 110, c_white, 1);
    if (sprite_index >= 0) draw_self();
}

void SitDown::drawGui() {
    Renderer* r = world().renderer;
    if (!r || alarm_[0] <= 0) return;
    const double a = 1 - alarm_[0] / kFade;
    if (a < 0) return;
    const int colour = r->draw_get_colour();
    const double alpha = r->draw_get_alpha();
    r->draw_set_colour(c_black);
    r->draw_set_alpha(a);
    r->draw_rectangle(0, 0, world().gui_w, world().gui_h, false);
    r->draw_set_colour(colour);
    r->draw_set_alpha(alpha);
}

} // namespace hvx

#include "run/game_cont.h"
#include "core/areas.h"
#include "run/run_globals.h"

#include "core/game.h"
#include "core/localisation.h"
#include "engine/gmath.h"
#include "engine/log.h"
#include "player/crowns.h"
#include "player/races.h"
#include "run/gen_cont.h"
#include "run/run_links.h"
#include "run/run_start.h"
#include "world/chests.h"
#include "world/rad_chest.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(GameCont)

GameCont* game_cont(World& w) { return w.first<GameCont>(); }

namespace {
bool holds_cursed_weapon(World& w) {
    for (Instance* p : players(w))
        if (player_get(*p, "curse") != 0 || player_get(*p, "bcurse") != 0) return true;
    return false;
}

std::string race_name(double race) {
    const CharacterRow* r = scrRaces().row(race);
    return r ? std::string(r->race_name) : std::string();
}

bool is_int_array(const Value& v) {
    if (!v.is_array() || v.size() > 100000) return false;
    for (const auto& e : v)
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
    return true;
}
} // namespace

void GameCont::create() {
    persistent = true;
    // A second run record removes itself before it sets anything.
    if (world().count<GameCont>() > 1) {
        instance_destroy(false);
        return;
    }
    has_skills = true;
    Game& g = game(*this);
    if (uber_get(world(), "continued_run") == 0) rng_init(world());
    if (run_globals(g).hardmode != 0) {
        loops = 1;
        hard = 13;
    }
    crowns = scrCrowns(world().rand);
    gocrib = openminds = win = level_end = 0;
    if (value_number(save_get_val(world(), "etc", "saving_tip", 0)) == -1) save_set_val(world(), "etc", "saving_tip", 1);
}

double GameCont::level_threshold() const {
    double t = level * 60;
    if (race == 11 && ultra == 3) t *= 2;
    return t;
}

void GameCont::step() {
    World& w = world();
    if (!w.exists<GenCont>() && !exists_named(w, "SitDown") && !exists_named(w, "Credits") && player_exists(w)) {
        timer += 1;
        tottimer += 1;
    }
    if (timer >= 30) {
        timer = 0;
        seconds += 1;
        if (seconds >= 60) {
            minutes += 1;
            seconds = 0;
        }
    }
    if (area != area::headquarters && area != area::vault && area != area::pizza_sewers) {
        hqarea = area;
        hqsubarea = subarea;
    }
    const double threshold = level_threshold();
    if (rad <= threshold) return;
    Instance* me = local_player(w);
    if (!me) return;
    if (level < 9) {
        run_sound(w, "sndLevelUp");
        rad -= threshold;
        level += 1;
        run_popup(w, me->x, me->y, loc_sfmt(w, "LEVEL %!", {number_text(level)}));
        create_named(w, "LevelUp", me->x, me->y);
        skillpoints += 1;
    } else if (ultrapoints == 0 && player_get(*me, "ultra") == 0 && coopultra == 0) {
        rad -= threshold;
        level = 10;
        run_sound(w, "sndLevelUltra");
        ultrapoints += 1;
        run_achievement(w, 23, "Ultra Time");
        run_popup(w, me->x, me->y, "LEVEL ULTRA!");
        create_named(w, "LevelUp", me->x, me->y);
        if (player_get(*me, "race") == 14) {
            if (uber_get(w, "cgot", 14) == 0) {
                uber_set(w, "cgot", 1, 14);
                if (auto& l = run_globals(w).links; l.unlock_popup)
                    l.unlock_popup("@wSKELETON UNLOCKED@s#FOR REACHING LEVEL ULTRA");
                create_named(w, "UnlockScreen", 0, 0);
            }
            run_achievement(w, 26, "Unstoppable");
        }
    } else {
        rad = threshold;
    }
}

void GameCont::add_waypoint(double a, double s, double l) {
    waypnt.push_back(a);
    waysub.push_back(s);
    waylps.push_back(l);
}

void GameCont::advance() {
    World& w = world();
    if (subarea < 3 && area != area::night && area != area::sewers && area != area::caves &&
        area != area::labs) {
        subarea += 1;
        return;
    }
    if (area >= area::vault) return; // side areas lead back by their own rules
    if (area < area::palace) {
        area += 1;
        if (player_exists(w)) {
            Instance* p = first_player(w);
            const bool roll = w.rand.irandom(20) == 0 || (p && player_get(*p, "hp") <= 1);
            proto = (roll && crownvisits < 3) ? 1 : 0;
            if (loops == 0 && (area == area::desert || area == area::palace)) proto = 0;
        } else {
            proto = 0;
        }
        if (area == area::caves && holds_cursed_weapon(w)) area = area::cursed_caves;
    } else {
        const int r = static_cast<int>(race);
        uber_set(w, "ctot_loop", uber_get(w, "ctot_loop", r) + 1, r);
        loops += 1;
        run_achievement(w, 41, "The Struggle Continues");
        const int c = static_cast<int>(crown);
        if (crown > 1 && race != 13 && race != 14 && race != 15 && uber_get(w, "crowngot", r, c) == 0) {
            uber_set(w, "crowngot", 1, r, c);
            uber_set(w, "race_crown", 1, r, c);
            if (auto& l = run_globals(w).links; l.unlock_popup)
                l.unlock_popup("@w" + (crowns.row(crown) ? std::string(crowns.row(crown)->crown_name) : std::string()) + "@sUNLOCKED#FOR @w" + race_name(race));
            run_achievement(w, 22, "Crown Life");
        }
        if (loops > uber_get(w, "cbst_loop", r)) uber_set(w, "cbst_loop", loops, r);
        area = area::night;
    }
    subarea = 1;
}

void GameCont::roomEnd() {
    World& w = world();
    Game& g = game(w);
    const int r = static_cast<int>(race);
    uber_set(w, "race_skin", uber_get(w, "cskingot", r), r);
    fromcrib = 0;
    gonna_oasis = want_oasis = spawn_vans = vans = 0;
    if (area < area::vault) {
        lastarea = area;
        lastsubarea = subarea;
    } else if (subarea == 1) {
        if (area == area::crib)
            area = hqarea, subarea = hqsubarea, fromcrib = 1;
        else if (area == area::jungle)
            area = area::frozen_city, subarea = 2;
        else if (area == area::cursed_caves)
            area = area::frozen_city, subarea = 0;
        else if (area == area::zezez)
            area = area::scrapyard, subarea = 2;
        else if (area == area::pizza_sewers)
            area = area::scrapyard, subarea = 0;
        else if (area == area::oasis)
            area = area::scrapyard, subarea = 2;
    }
    if (gocrib != 0) {
        gocrib = 0;
        area = area::crib;
        subarea = 1;
        add_waypoint(107, 1, loops);
    }
    advance();
    hard += 1;
    if (run_globals(g).hardmode != 0) hard += 1;
    add_waypoint(area, subarea, loops);
    waypoints += 1;
    if (hard > uber_get(w, "cbst_diff", r)) uber_set(w, "cbst_diff", hard, r);
    if (!(area == area::desert && subarea == 1)) {
        if (w.exists<WeaponChest>()) nochest += 1;
        if (player_exists(w) && (w.exists<RadChest>())) noradch += 1;
    }
    if (run_globals(g).hardmode != 0 && race == 9 && area == area::sewers &&
        uber_get(w, "cskingot", 9) == 0) {
        uber_set(w, "cskingot", 1, 9);
        if (auto& l = run_globals(g).links; l.unlock_popup) l.unlock_popup("@wCHICKEN B-SKIN UNLOCKED@s#FOR REACHING 2-1 IN HARDMODE");
        create_named(w, "UnlockScreen", 0, 0);
        run_achievement(w, 18, "Way Of The Chicken");
    }
    if (uber_get(w, "hardgot") == 0 && loops >= 2) {
        save_set_val(w, "etc", "hard", 1);
        uber_set(w, "hardgot", 1);
        run_achievement(w, 39, "Go Hard");
        if (auto& l = run_globals(g).links; l.unlock_popup) l.unlock_popup("@wHARDMODE UNLOCKED@s#FOR REACHING LOOP 2");
    }
    g.rng.rng_reset(area, subarea, loops);
    if (!exists_named(w, "CoopController") && uber_get(w, "opt_console") == 0) {
        // Paused players are deactivated; the snapshot needs them.
        std::vector<Instance*> asleep;
        if (uber_get(w, "paused") != 0)
            if (const TypeInfo* pt = player_type(w))
                for (Instance* p : w.snapshot(*pt))
                    if (p->exists() && !p->is_active()) w.activate(*p), asleep.push_back(p);
        if (level_end != 0) {
            level_end = 0;
            if (run_globals(g).links.game_save) run_globals(g).links.game_save();
        }
        if (player_exists(w) && run_globals(g).links.game_save_info) run_globals(g).links.game_save_info();
        for (Instance* p : asleep) w.deactivate(*p);
    }
    level_end = 0;
}

void GameCont::roomStart() {
    novans = (loops == 0 || is_final_room(area, subarea) || area == area::vault || area == area::night ||
              area == area::crib)
                 ? 1
                 : 0;
    if (area == area::vault) crownvisits += 1;
}

void GameCont::cleanup() {
    skills.clear();
    has_skills = false;
}

const FieldTable<GameCont>& GameCont::fields() {
    static const FieldTable<GameCont> table = [] {
        FieldTable<GameCont> t;
        using G = GameCont;
        const std::pair<const char*, double G::*> numbers[] = {
            {"area", &G::area}, {"subarea", &G::subarea}, {"loops", &G::loops}, {"hard", &G::hard},
            {"lastarea", &G::lastarea}, {"lastsubarea", &G::lastsubarea}, {"hqarea", &G::hqarea},
            {"hqsubarea", &G::hqsubarea}, {"triedhq", &G::triedhq}, {"gocrib", &G::gocrib}, {"proto", &G::proto},
            {"novans", &G::novans}, {"crownvisits", &G::crownvisits}, {"level_end", &G::level_end},
            {"waypoints", &G::waypoints}, {"race", &G::race}, {"bskin", &G::bskin}, {"level", &G::level},
            {"rad", &G::rad}, {"skillpoints", &G::skillpoints}, {"ultrapoints", &G::ultrapoints},
            {"crownpoints", &G::crownpoints}, {"ultra", &G::ultra}, {"coopultra", &G::coopultra},
            {"crown", &G::crown}, {"patiencepick", &G::patiencepick}, {"patienceskill", &G::patienceskill},
            {"patient", &G::patient}, {"destiny", &G::destiny}, {"heavyheart", &G::heavyheart},
            {"wantheavy", &G::wantheavy}, {"wasskeleton", &G::wasskeleton}, {"openminds", &G::openminds},
            {"kills", &G::kills}, {"enemies", &G::enemies}, {"nochest", &G::nochest}, {"noradch", &G::noradch},
            {"horror", &G::horror}, {"blacksword", &G::blacksword}, {"popolevel", &G::popolevel}, {"win", &G::win},
            {"last_hit", &G::last_hit}, {"timer", &G::timer}, {"seconds", &G::seconds}, {"minutes", &G::minutes},
            {"tottimer", &G::tottimer}, {"crownrad", &G::crownrad}, {"banditbosses", &G::banditbosses},
            {"guitar", &G::guitar}, {"vans", &G::vans}, {"spawn_vans", &G::spawn_vans}, {"start", &G::start},
            {"want_oasis", &G::want_oasis}, {"gonna_oasis", &G::gonna_oasis}, {"fromcrib", &G::fromcrib},
            {"route", &G::route}, {"maxskill", &G::maxskill},
        };
        for (const auto& [name, member] : numbers) t.number(name, member);
        t.value("waypnt", &G::waypnt, is_int_array);
        t.value("waysub", &G::waysub, is_int_array);
        t.value("waylps", &G::waylps, is_int_array);
        t.custom(
            "skills",
            [](const G& g) {
                Value v = Value::array();
                for (double id : g.skills.ids()) v.push_back(id);
                return v;
            },
            [](G& g, const Value& v) {
                if (!v.is_array() || v.size() > 64) return false;
                SkillList list;
                for (const auto& e : v) {
                    if (!e.is_number() || !list.add(e.get<double>())) return false;
                }
                g.skills = list;
                return true;
            });
        return t;
    }();
    return table;
}

} // namespace hvx

/*
 * Keeps the record of a run and moves it on from level to level. Each frame step() runs the clock
 * and turns rads into levels. At room end, roomEnd() first maps side areas back to the main route,
 * then advance() picks the next area and subarea, and only after that are difficulty, route,
 * unlocks, random streams and the snapshot brought up to date. roomStart() then reads the new
 * position. The field table at the end checks what a snapshot may put back into the record.
 */
#include "run/game_cont.h"
#include "core/areas.h"
#include "run/run_globals.h"

#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/gmath.h"
#include "engine/log.h"
#include "frontend/achievements.h"
#include "frontend/screen_kinds.h"
#include "frontend/unlocks.h"
#include "player/crowns.h"
#include "player/player.h"
#include "player/races.h"
#include "render/level_up.h"
#include "render/popup_text.h"
#include "render/run_clock.h"
#include "render/snd.h"
#include "run/gen_cont.h"
#include "run/run_kinds.h"
#include "run/run_start.h"
#include "run/snapshot.h"
#include "world/chests.h"
#include "world/rad_chest.h"

#include <cmath>
#include <tuple>

namespace hvx {

HVX_REGISTER(GameCont)

GameCont* game_cont(World& w) { return w.first<GameCont>(); }

namespace {
// Looks at both curse fields of the players and is true if one of them is non-zero. With no player
// it is false.
bool holds_cursed_weapon(World& w) {
    bool cursed = false;
    w.with<Player>([&](Player& p) { cursed = cursed || p.curse != 0 || p.bcurse != 0; });
    return cursed;
}

// A best-so-far statistic of the character.
void keep_best(CharArray& best, double race, double v) {
    // The slot is null when the table has no place for this character, and then nothing is kept.
    // An equal value leaves the record as it is.
    if (double* b = progress_slot(best, race); b && v > *b) *b = v;
}

std::string race_name(double race) {
    // An unknown character gives an empty name, so callers can join the result into a message
    // without a check.
    const CharacterRow* r = scrRaces().row(race);
    return r ? std::string(r->race_name) : std::string();
}

// NaN fails the comparisons, so it is refused along with fractions: in the range 0 to 3, 2 passes
// while 2.5 and 4 do not.
bool whole_in(double v, double lo, double hi) { return v >= lo && v <= hi && v == std::floor(v); }

// A route column: whole numbers in a range (areas when `areas`).
auto route_column(double lo, double hi, bool areas = false) {
    // Returns a checker that captures the bounds by value, so it can outlive this call. An empty
    // column is refused, as is one with more than 100000 entries or a single bad entry.
    return [=](const Value& v) {
        if (!v.is_array() || v.empty() || v.size() > 100000) return false;
        for (const auto& e : v) {
            if (!e.is_number()) return false;
            const double d = e.get<double>();
            if (areas ? !is_area_id(d) : !whole_in(d, lo, hi)) return false;
        }
        return true;
    };
}
} // namespace

void GameCont::create() {
    persistent = true;
    // A second run record removes itself before it sets anything.
    if (world().count<GameCont>() > 1) {
        // The count above includes this instance. Leaving here keeps has_skills false on the
        // duplicate and the random streams of the running record untouched.
        instance_destroy(false);
        return;
    }
    has_skills = true;
    Game& g = game(*this);
    // A continued run skips the fresh random setup. This stands before scrCrowns(), which takes
    // the world's random source.
    if (const UberCont* uc = uber(world()); !uc || uc->continued_run == 0) rng_init(world());
    // Hard mode starts as if one loop were done, so rules that test loops > 0 apply from the first
    // level.
    if (run_globals(g).hardmode != 0) {
        loops = 1;
        hard = 13;
    }
    crowns = scrCrowns(world().rand);
    gocrib = openminds = win = level_end = 0;
    if (value_number(save_get_val(world(), "etc", "saving_tip", 0)) == -1) save_set_val(world(), "etc", "saving_tip", 1);
}

// Level 4 needs 240 rads, or 480 for horror with ultra 3. Computed on demand, so a change of level
// or ultra counts at once.
double GameCont::level_threshold() const {
    double t = level * 60;
    if (race == character::horror && ultra == 3) t *= 2;
    return t;
}

void GameCont::step() {
    World& w = world();
    // The clock stands still while a level is generated, during SitDown and Credits, and when no
    // player exists.
    if (!w.exists<GenCont>() && !w.exists<SitDown>() && !w.exists<Credits>() && w.exists<Player>()) {
        timer += 1;
        tottimer += 1;
    }
    // Thirty counted steps make one second. timer and seconds wrap, while tottimer keeps the full
    // count of steps.
    if (timer >= 30) {
        timer = 0;
        seconds += 1;
        if (seconds >= 60) {
            minutes += 1;
            seconds = 0;
        }
    }
    // Remembers the last place outside these three areas. roomEnd() uses it to send the run back
    // from the crib.
    if (area != area::headquarters && area != area::vault && area != area::pizza_sewers) {
        hqarea = area;
        hqsubarea = subarea;
    }
    // Taken once, before level changes, so the amount subtracted below is the one that was
    // reached. At level 3 with 200 rads, 180 are paid, 20 stay and level 4 begins. At most one
    // level is gained per frame; what is left over is tested again in the next.
    const double threshold = level_threshold();
    // The threshold must be passed, not just met: exactly 180 rads at level 3 do nothing yet.
    if (rad <= threshold) return;
    Player* me = find_local_player(w);
    if (!me) return;
    if (level < 9) {
        snd_play(w, "sndLevelUp");
        rad -= threshold;
        level += 1;
        PopupText::show(w, me->x, me->y, loc_sfmt(w, "LEVEL %!", {number_text(level)}));
        w.create<LevelUp>(me->x, me->y);
        skillpoints += 1;
    } else if (ultrapoints == 0 && me->ultra == 0 && coopultra == 0) {
        // From level 9 on, the step to ultra is open only while no ultra point is waiting and no
        // ultra is held, the player's own or the co-op one.
        rad -= threshold;
        level = 10;
        snd_play(w, "sndLevelUltra");
        ultrapoints += 1;
        scrAchievement(w, 23); // "Ultra Time"
        PopupText::show(w, me->x, me->y, "LEVEL ULTRA!");
        w.create<LevelUp>(me->x, me->y);
        if (me->race == character::skeleton) {
            UberCont* uc = uber(w);
            double* got = uc ? progress_slot(uc->cgot, character::skeleton) : nullptr;
            // The slot doubles as the mark that the unlock was shown, so the popup and card appear
            // once.
            if (got && *got == 0) {
                *got = 1;
                show_unlock_popup(w, "@wSKELETON UNLOCKED@s#FOR REACHING LEVEL ULTRA");
                unlock_card(w, character::skeleton, 0);
            }
            scrAchievement(w, 26); // "Unstoppable"
        }
    } else {
        // No further level to gain: the surplus is cut off, so rads rest at the threshold.
        rad = threshold;
    }
}

// The three columns are parallel, with one index for each stop on the route. Pushing them together
// keeps them the same length.
void GameCont::add_waypoint(double a, double s, double l) {
    waypnt.push_back(a);
    waysub.push_back(s);
    waylps.push_back(l);
}

void GameCont::advance() {
    World& w = world();
    // Most main areas run through subareas 1 to 3. The four named here are left after a single
    // level.
    if (subarea < 3 && area != area::night && area != area::sewers && area != area::caves &&
        area != area::labs) {
        subarea += 1;
        return;
    }
    if (area >= area::vault) return; // side areas lead back by their own rules
    if (area < area::palace) {
        area += 1;
        if (const Player* p = w.first<Player>()) {
            // The draw comes first in the test, so the random source moves on by the same amount
            // whatever the player's hp.
            const bool roll = w.rand.irandom(20) == 0 || p->hp <= 1;
            proto = (roll && crownvisits < 3) ? 1 : 0;
            // area has already moved on here, so this looks at the area being entered, not the one
            // left.
            if (loops == 0 && (area == area::desert || area == area::palace)) proto = 0;
        } else {
            proto = 0;
        }
        // The swap comes after the proto choice and replaces only the area; the subarea still
        // becomes 1 below.
        if (area == area::caves && holds_cursed_weapon(w)) area = area::cursed_caves;
    } else {
        // Reached from the last main area: the loop is closed and the run goes on in the night
        // area.
        UberCont* uc = uber(w);
        if (uc)
            if (double* n = progress_slot(uc->ctot_loop, race)) *n += 1;
        loops += 1;
        scrAchievement(w, 41); // "The Struggle Continues"
        double* got = uc ? progress_slot(uc->crowngot, race, crown) : nullptr;
        const bool extra =
            race == character::viz_ozi || race == character::skeleton || race == character::frog;
        // Crowns 0 and 1 earn no unlock, and neither do the three characters above. A non-null got
        // also means uc is set, which the writes below rely on.
        if (crown > 1 && !extra && got && *got == 0) {
            *got = 1;
            *progress_slot(uc->race_crown, race, crown) = 1;
            show_unlock_popup(
                w, "@w" + (crowns.row(crown) ? std::string(crowns.row(crown)->crown_name) : std::string()) +
                       "@sUNLOCKED#FOR @w" + race_name(race));
            scrAchievement(w, 22); // "Crown Life"
        }
        if (uc) keep_best(uc->cbst_loop, race, loops);
        area = area::night;
    }
    subarea = 1;
}

void GameCont::roomEnd() {
    World& w = world();
    Game& g = game(w);
    UberCont* uc = uber(w);
    // The chosen skin follows the unlocked one at each room end, where the character has a slot.
    if (uc)
        if (double* skin = progress_slot(uc->race_skin, race)) *skin = *progress_slot(uc->cskingot, race);
    fromcrib = 0;
    gonna_oasis = want_oasis = spawn_vans = vans = 0;
    // Side areas do not overwrite lastarea, so it keeps naming the last main area. For side areas
    // the branch sets the place just before the wanted one, because advance() still runs: jungle
    // gives frozen city 2, which becomes 3, and cursed caves give 0, which becomes 1.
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
    // Counted after advance() and before the best difficulty is kept. In hard mode a level adds 2.
    hard += 1;
    if (run_globals(g).hardmode != 0) hard += 1;
    add_waypoint(area, subarea, loops);
    waypoints += 1;
    if (uc) keep_best(uc->cbst_diff, race, hard);
    // Chests still standing at room end count as passed over. The test uses the new position, so
    // entering the first desert level counts nothing.
    if (!(area == area::desert && subarea == 1)) {
        if (w.exists<WeaponChest>()) nochest += 1;
        if (w.exists<Player>() && (w.exists<RadChest>())) noradch += 1;
    }
    double* chicken_b = uc ? progress_slot(uc->cskingot, character::chicken) : nullptr;
    if (run_globals(g).hardmode != 0 && race == character::chicken && area == area::sewers && chicken_b &&
        *chicken_b == 0) {
        *chicken_b = 1;
        show_unlock_popup(w, "@wCHICKEN B-SKIN UNLOCKED@s#FOR REACHING 2-1 IN HARDMODE");
        unlock_card(w, character::chicken, 1);
        scrAchievement(w, 18); // "Way Of The Chicken"
    }
    // hardgot guards the save, the achievement and the popup, so later levels of the same loop do
    // not repeat them.
    if (uc && uc->hardgot == 0 && loops >= 2) {
        save_set_val(w, "etc", "hard", 1);
        uc->hardgot = 1;
        scrAchievement(w, 39); // "Go Hard"
        show_unlock_popup(w, "@wHARDMODE UNLOCKED@s#FOR REACHING LOOP 2");
    }
    // Keyed to the new position, so it must follow advance(). It also precedes the snapshot below.
    g.rng.rng_reset(area, subarea, loops);
    if (!w.exists<CoopController>() && (!uc || uc->opt_console == 0)) {
        // Paused players are deactivated; the snapshot needs them.
        std::vector<Instance*> asleep;
        if (uc && uc->paused != 0)
            for (Instance* p : w.snapshot(Player::static_type()))
                if (p->exists() && !p->is_active()) w.activate(*p), asleep.push_back(p);
        // level_end marks that a level was really finished. Without it the full save is skipped,
        // though the info is still written if a player exists.
        if (level_end != 0) {
            level_end = 0;
            scrGameSave(w);
        }
        if (w.exists<Player>()) scrGameSaveInfo(w);
        // Puts back to sleep exactly those players woken above, so the pause carries on unchanged.
        for (Instance* p : asleep) w.deactivate(*p);
    }
    level_end = 0;
}

void GameCont::roomStart() {
    novans = (loops == 0 || is_final_room(area, subarea) || area == area::vault || area == area::night ||
              area == area::crib)
                 ? 1
                 : 0;
    // Counts on entry. The proto roll in advance() and the statue rule in GenCont both stop at 3.
    if (area == area::vault) crownvisits += 1;
}

void GameCont::drawGui() { scrGameContDrawGUI(world(), run_clock_view(*this)); }

void GameCont::cleanup() {
    skills.clear();
    has_skills = false;
}

HVX_FIELDS(GameCont, t) {
    using G = GameCont;
    // Fields that index tables or name places: whole numbers in their domains.
    constexpr double kMany = 1e15;
    // Each entry gives name, member, lowest and highest value. A value outside its range is
    // refused before the member is written, so a level of 11 or a crown of 1.5 never reaches the
    // record.
    const std::tuple<const char*, double G::*, double, double> wholes[] = {
        {"subarea", &G::subarea, 0, 3}, {"lastsubarea", &G::lastsubarea, 0, 3},
        {"hqsubarea", &G::hqsubarea, 0, 3}, {"loops", &G::loops, 0, kMany}, {"hard", &G::hard, 0, kMany},
        {"waypoints", &G::waypoints, 0, kMany}, {"race", &G::race, 0, 15}, {"bskin", &G::bskin, 0, 1},
        {"level", &G::level, 1, 10}, {"skillpoints", &G::skillpoints, 0, kMany},
        {"ultrapoints", &G::ultrapoints, 0, kMany}, {"crownpoints", &G::crownpoints, 0, kMany},
        {"ultra", &G::ultra, 0, 3}, {"coopultra", &G::coopultra, 0, 2}, {"crown", &G::crown, 0, 13},
        {"kills", &G::kills, 0, kMany},
    };
    // Init-captures: clang 14 (the fuzz build) cannot capture a structured binding.
    for (const auto& [name, member, lo, hi] : wholes)
        t.custom(
            name, [m = member](const G& g) { return Value(g.*m); },
            [m = member, l = lo, h = hi](G& g, const Value& v) {
                if (!v.is_number() || !whole_in(v.get<double>(), l, h)) return false;
                g.*m = v.get<double>();
                return true;
            });
    // Area ids are not one unbroken range, so is_area_id() decides instead of two bounds.
    const std::pair<const char*, double G::*> areas[] = {
        {"area", &G::area}, {"lastarea", &G::lastarea}, {"hqarea", &G::hqarea}};
    for (const auto& [name, member] : areas) {
        t.custom(
            name, [m = member](const G& g) { return Value(g.*m); },
            [m = member](G& g, const Value& v) {
                if (!v.is_number() || !is_area_id(v.get<double>())) return false;
                g.*m = v.get<double>();
                return true;
            });
    }
    const std::pair<const char*, double G::*> numbers[] = {
        {"triedhq", &G::triedhq}, {"gocrib", &G::gocrib}, {"proto", &G::proto},
        {"novans", &G::novans}, {"crownvisits", &G::crownvisits}, {"level_end", &G::level_end},
        {"rad", &G::rad}, {"patiencepick", &G::patiencepick}, {"patienceskill", &G::patienceskill},
        {"patient", &G::patient}, {"destiny", &G::destiny}, {"heavyheart", &G::heavyheart},
        {"wantheavy", &G::wantheavy}, {"wasskeleton", &G::wasskeleton}, {"openminds", &G::openminds},
        {"enemies", &G::enemies}, {"nochest", &G::nochest}, {"noradch", &G::noradch},
        {"horror", &G::horror}, {"blacksword", &G::blacksword}, {"popolevel", &G::popolevel}, {"win", &G::win},
        {"last_hit", &G::last_hit}, {"timer", &G::timer}, {"seconds", &G::seconds}, {"minutes", &G::minutes},
        {"tottimer", &G::tottimer}, {"crownrad", &G::crownrad}, {"banditbosses", &G::banditbosses},
        {"guitar", &G::guitar}, {"vans", &G::vans}, {"spawn_vans", &G::spawn_vans}, {"start", &G::start},
        {"want_oasis", &G::want_oasis}, {"gonna_oasis", &G::gonna_oasis}, {"fromcrib", &G::fromcrib},
        {"route", &G::route}, {"maxskill", &G::maxskill},
    };
    for (const auto& [name, member] : numbers) t.number(name, member);
    // Each column is checked by itself; equal lengths are not tested here.
    t.value("waypnt", &G::waypnt, route_column(0, 0, true));
    t.value("waysub", &G::waysub, route_column(0, 3));
    t.value("waylps", &G::waylps, route_column(0, kMany));
    t.custom(
        "skills",
        [](const G& g) {
            Value v = Value::array();
            for (double id : g.skills.ids()) v.push_back(id);
            return v;
        },
        [](G& g, const Value& v) {
            if (!v.is_array() || v.size() > 64) return false;
            // Filled aside and copied over only when every id was accepted, so a refused list
            // leaves the current skills as they were.
            SkillList list;
            for (const auto& e : v) {
                if (!e.is_number() || !list.add(e.get<double>())) return false;
            }
            g.skills = list;
            return true;
        });
}

} // namespace hvx

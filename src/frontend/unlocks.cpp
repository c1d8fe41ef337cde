/*
 * Turns what a run has achieved into lasting unlocks in the controller's progress arrays.
 * scrUnlock gathers the run's state and walks two rule tables, while the smaller entry points each
 * test one condition of their own. Most character and skin grants pass through locked, which hands
 * out a slot while it is still 0, and then grant, which fills the slot and announces it; a check
 * repeated later therefore finds nothing left to grant. Without the controller no unlock is
 * recorded.
 */
#include "frontend/unlocks.h"

#include "core/save.h"
#include "core/uber_cont.h"
#include "frontend/achievements.h"
#include "frontend/unlock_screen.h"
#include "player/player.h"
#include "player/races.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/run_kinds.h"
#include "weapons/weapon_names.h"
#include "weapons/weapon_table.h"

#include <array>
#include <optional>
#include <string_view>

namespace hvx {

namespace {

constexpr int kNoAchievement = -1; // granted again at the next start instead

// A character of the table (1-15); the random pick and anything else is none.
bool is_character(double race) { return id_index(race, 1, 15).has_value(); }

// An id without a row gives an empty name, so a banner built from it simply lacks the name.
std::string race_name(CharacterId race) {
    const CharacterRow* r = scrRaces().row(race);
    return r ? std::string(r->race_name) : std::string();
}

// The comparison is case-sensitive. A name shorter than the prefix yields a shorter piece and
// fails to match, and an id without a row is false.
bool name_begins(WeaponId wep, std::string_view prefix) {
    const WeaponRow* row = weapon_row(wep);
    return row && row->wep_name.substr(0, prefix.size()) == prefix;
}

// The character's slot of an unlock array while it is still 0; nullptr for
// one unlocked already or an id that names no character.
double* locked(CharArray& a, CharacterId race) {
    if (!is_character(race)) return nullptr;
    double* slot = progress_slot(a, race);
    return slot && *slot == 0 ? slot : nullptr;
}

// The slot is a reference into the controller's arrays, so the first assignment is the unlock
// itself; the rest announces it. Callers must have checked that the slot was still 0.
void grant(World& w, double& slot, CharacterId race, double skin, const std::string& banner, int achievement) {
    slot = 1;
    show_unlock_popup(w, banner);
    unlock_card(w, race, skin);
    if (achievement != kNoAchievement) scrAchievement(w, achievement);
}

void grant_character(World& w, UberCont& uc, CharacterId race, const std::string& banner, int achievement) {
    if (double* got = locked(uc.cgot, race)) grant(w, *got, race, 0, banner, achievement);
}

void grant_skin(World& w, UberCont& uc, CharacterId race, const std::string& banner, int achievement) {
    if (double* got = locked(uc.cskingot, race)) grant(w, *got, race, 1, banner, achievement);
}

// What the rules of the check read of the run.
struct RunState {
    // The struct holds references to the world and the run, so it must not outlive the check that
    // builds it.
    World& w;
    const GameCont& gc;
    double loops; // this run's loops, not counting the hard-mode start
    bool sitting;
};

// The conditions are plain function pointers, so the lambdas in the tables cannot capture
// anything: whatever a rule needs has to be a member of RunState.
struct CharacterRule {
    CharacterId race;
    bool (*earned)(const RunState&);
    const char* banner;
    int achievement;
};

// Table order shows when several rules hold in one check: each grant leaves its own card, but the
// banner text is replaced each time, so the last one granted stays on screen.
constexpr std::array<CharacterRule, 8> kCharacterRules{{
    {character::eyes, [](const RunState& s) { return s.gc.area == area::sewers; },
     "@wEYES UNLOCKED#@sFOR REACHIN THE SEWERS", 1},
    {character::melting,
     [](const RunState& s) {
         const Player* first = s.w.first<Player>();
         return first && first->hp <= 0;
     },
     "@wMELTING UNLOCKED#@sFOR DYING", 0},
    {character::plant, [](const RunState& s) { return s.gc.area == area::scrapyard; },
     "@wPLANT UNLOCKED#@sFOR REACHING THE SCRAPYARD", 2},
    {character::robot, [](const RunState& s) { return s.gc.area == area::frozen_city; },
     "@wROBOT UNLOCKED#@sFOR REACHING THE FROZEN CITY", 5},
    {character::zu, [](const RunState& s) { return s.gc.area == area::zezez; }, "@wYUNG ZEZEZ UNLOCKED#@sWELCOME 2 ZEZEZ",
     3},
    {character::steroids, [](const RunState& s) { return s.gc.area == area::labs; },
     "@wSTEROIDS UNLOCKED#@sFOR REACHING THE LABS", 4},
    {character::rebel, [](const RunState& s) { return s.loops >= 1 && s.gc.area != area::night; },
     "@wREBEL UNLOCKED#@sFOR LOOPING PAST THE HALVORAX", 7},
    {character::chicken, [](const RunState& s) { return s.gc.area == area::jungle; },
     "@wCHICKEN UNLOCKED#@sFOR REACHING THE JUNGLES", 6},
}};

// The second-skin rules of the check; the banner follows the character's name.
constexpr std::array<CharacterRule, 4> kSkinRules{{
    {character::crystal, [](const RunState& s) { return s.gc.area == area::cursed_caves; },
     " B-SKIN UNLOCKED#@sFOR REACHING CURSED CRYSTAL CAVES", 11},
    {character::eyes, [](const RunState& s) { return s.gc.area == area::pizza_sewers; },
     " B-SKIN UNLOCKED#@sFOR REACHING PIZZA SEWERS", 13},
    {character::melting,
     [](const RunState& s) {
         // Either a completed loop or sitting on the seat satisfies the first half; holding just
         // one of the two mutations is enough to fail the second.
         return (s.loops >= 1 || s.sitting) && !skill_get(&s.gc.skills, mutation::rhino_skin) &&
                !skill_get(&s.gc.skills, mutation::strong_spirit);
     },
     " B-SKIN UNLOCKED#@sFOR DEFEATING THE HALVORAX WITHOUT#RHINO SKIN AND STRONG SPIRIT", 12},
    {character::plant, [](const RunState& s) { return (s.loops >= 1 || s.sitting) && s.gc.tottimer <= 18000; },
     " B-SKIN UNLOCKED#@sFOR DEFEATING THE HALVORAX#IN UNDER 10 MINUTES", 14},
}};

// The character of the instance running the check. The controller's own
// character field (set by a daily run's death) comes with the daily runs;
// until then it holds none.
CharacterId caller_race(const Instance& caller) {
    // The cast relies on the is<Player>() test before it. For other callers the result matches no
    // entry of kSkinRules.
    return caller.is<Player>() ? static_cast<const Player&>(caller).race : character::random;
}

// The golden weapon in the local player's hands, stored for its character
// when it differs from the one stored.
void store_golden_weapon(World& w, UberCont& uc) {
    Player* me = find_local_player(w);
    if (!me || me->hp <= 0 || me->race == character::skeleton || me->race == character::frog) return;
    if (!is_character(me->race)) return;
    // The dereference depends on the character check above it, since progress_slot can return a
    // null pointer.
    double& stored = *progress_slot(uc.cwep, me->race);
    // The last condition stops a weapon already stored from being announced and saved again at
    // each check.
    auto qualifies = [&](WeaponId wep) {
        return wep != weapon::none && name_begins(wep, "GOLD") &&
               !(wep == weapon::golden_revolver && me->race == character::zu) && wep != stored;
    };
    // The main weapon has priority. If it is golden but already stored, a different golden weapon
    // in the second slot is taken instead.
    const WeaponId pick = qualifies(me->wep) ? me->wep : qualifies(me->bwep) ? me->bwep : weapon::none;
    if (pick == weapon::none) return;
    // The array is updated along with the save keys, because the all-characters test in scrUnlock
    // reads the array.
    stored = pick;
    snd_play(w, "sndGoldStored");
    save_set_val(w, "cwep", me->race, pick);
    save_set_val(w, "cswep", me->race, 1);
    show_unlock_popup(w, std::string(weapon_row(pick)->wep_name) + "#@sSTORED");
    scrAchievement(w, 24);
    if (pick == weapon::golden_nuke_launcher || pick == weapon::golden_disc_gun) scrAchievement(w, 25);
}

// Covers characters 1-12 and stops at the first that fails, so 13-15 are not needed for the skins
// earned over all runs.
template <class F> bool every_character(F&& holds) {
    for (int c = 1; c <= 12; ++c)
        if (!holds(c)) return false;
    return true;
}

} // namespace

void show_unlock_popup(World& world, std::string text) {
    UberCont* uc = uber(world);
    if (!uc) return;
    uc->unlock_text = std::move(text);
    uc->draw_unlock = 1;
    uc->alarm_[1] = 90; // its handler hides the banner
}

// The fields are set after create has run, because create resets race to 1 and skin to 0.
void unlock_card(World& w, CharacterId race, double skin) {
    UnlockScreen* card = w.create<UnlockScreen>(0, 0);
    card->race = race;
    card->skin = skin;
}

// The steps run in a fixed order: characters, the golden weapon, the caller's skin, then the skins
// that count every character. The weapon has to come before the last group so that one stored in
// this very check already counts there.
void scrUnlock(Instance& caller) {
    World& w = caller.world();
    UberCont* uc = uber(w);
    const GameCont* gc = game_cont(w);
    if (!uc || !gc) return;
    // A run with loops at 1 and hardmode at 1 counts as 0 loops, so the hard-mode start does not
    // satisfy the loop rules by itself.
    const RunState s{w, *gc, gc->loops - run_globals(w).hardmode, w.exists<SitDown>()};

    // The slot is tested before the rule, so conditions of characters already unlocked are not
    // evaluated.
    for (const CharacterRule& rule : kCharacterRules)
        if (uc->cgot[static_cast<std::size_t>(rule.race)] == 0 && rule.earned(s))
            grant_character(w, *uc, rule.race, rule.banner, rule.achievement);

    store_golden_weapon(w, *uc);

    // The run's character must still lack its skin; the rule tests the caller's.
    if (locked(uc->cskingot, gc->race)) {
        const CharacterId race = caller_race(caller);
        for (const CharacterRule& rule : kSkinRules)
            if (rule.race == race && rule.earned(s))
                grant_skin(w, *uc, race, "@w" + race_name(race) + rule.banner, rule.achievement);
    }

    // On the seat the check ends here, leaving the skins that look at all characters for a call
    // made off the seat.
    if (s.sitting) return;
    if (locked(uc->cskingot, character::zu) &&
        every_character([&](int c) { return name_begins(uc->cwep[static_cast<std::size_t>(c)], "GOLD"); }))
        grant_skin(w, *uc, character::zu, "@wZ.U. B-SKIN UNLOCKED#@sFOR UNLOCKING GOLDEN WEAPON WITH EVERY CHARACTER",
                   15);
    if (locked(uc->cskingot, character::fish) &&
        every_character([&](int c) { return uc->ctot_loop[static_cast<std::size_t>(c)] > 0; }))
        grant_skin(w, *uc, character::fish, "@wFISH B-SKIN UNLOCKED#@sFOR LOOPING WITH EVERY CHARACTER", 10);
}

// Repeated defeats do nothing once the slot is filled, as the grant goes through locked.
void unlock_horror_defeated(World& w) {
    if (UberCont* uc = uber(w)) grant_character(w, *uc, character::horror, "@wHORROR UNLOCKED@s#HORROR DEFEATED", 8);
}

void unlock_rogue_for_win(World& w) {
    UberCont* uc = uber(w);
    // Tested here as well as inside grant_character, so that a later win does not write the save
    // again.
    if (!uc || !locked(uc->cgot, character::rogue)) return;
    grant_character(w, *uc, character::rogue, "ROGUE UNLOCKED#FOR DEFEATING THE HALVORAX", kNoAchievement);
    save_set_val(w, "cgot", character::rogue, 1);
    scrSave(*uc);
}

// Only the save key is written. The array slot stays 0, so unlock_rogue_for_win still finds the
// character locked and can show the banner and the card.
void store_rogue_key(World& w) {
    UberCont* uc = uber(w);
    if (uc && locked(uc->cgot, character::rogue)) save_set_val(w, "cgot", character::rogue, 1);
}

void unlock_viz_ozi(World& w) {
    UberCont* uc = uber(w);
    if (!uc || uc->april_fools == 0) return;
    // Writes the slot directly instead of going through grant, so there is a banner but no card
    // and no achievement.
    uc->cgot[static_cast<std::size_t>(character::viz_ozi)] = 1;
    show_unlock_popup(w, "@wVIZ OZI UNLOCKED@s#FOR BEATING VIZ OZI");
}

// The boss picks the row and the first player's character has to match it; any other character
// gets nothing. The skin still goes through locked, so a second kill is silent.
void unlock_boss_skin(World& w, SkinBoss boss) {
    struct Row {
        SkinBoss boss;
        CharacterId race;
        const char* banner;
        int achievement;
    };
    static constexpr Row kRows[] = {
        {SkinBoss::techno_mancer, character::steroids, "@wSTEROIDS B-SKIN UNLOCKED@s#FOR DEFEATING THE TECHNOMANCER",
         kNoAchievement},
        {SkinBoss::ball_mum, character::rebel, "@wREBEL B-SKIN UNLOCKED#@sFOR DEFEATING BALL MUM", 19},
        {SkinBoss::hyper_crystal, character::horror, "@wHORROR B-SKIN UNLOCKED#@sFOR DEFEATING HYPER CRYSTAL", 20},
        {SkinBoss::captain, character::rogue, "@wROGUE B-SKIN UNLOCKED@s#FOR DEFEATING THE CAPTAIN", 21},
    };
    UberCont* uc = uber(w);
    const Player* first = w.first<Player>();
    if (!uc || !first) return;
    for (const Row& row : kRows)
        if (row.boss == boss && first->race == row.race) grant_skin(w, *uc, row.race, row.banner, row.achievement);
}

void unlock_robot_skin(Player& robot, WeaponId eaten) {
    World& w = robot.world();
    UberCont* uc = uber(w);
    // The character is tested as well as the weapon, so a call for any other character changes
    // nothing.
    if (!uc || robot.race != character::robot || !name_begins(eaten, "HYPER")) return;
    grant_skin(w, *uc, character::robot, race_name(character::robot) + " B-SKIN UNLOCKED#FOR EATING HYPER WEAPON", 17);
}

void unlock_sit_crown(World& w) {
    UberCont* uc = uber(w);
    const GameCont* gc = game_cont(w);
    const Player* me = find_local_player(w);
    // The comparison shuts out crown values 0 and 1, and written this way it also rejects a NaN.
    if (!uc || !gc || !me || !(gc->crown > 1)) return;
    double* got = progress_slot(uc->crowngot, me->race, gc->crown);
    double* offered = progress_slot(uc->race_crown, me->race, gc->crown);
    const auto crown = gc->crowns.row(gc->crown);
    // The pointer tests must stay ahead of *got. Both slots have to exist because both are set
    // together below.
    if (!got || !offered || !crown || *got != 0 || !is_character(me->race)) return;
    *got = *offered = 1;
    show_unlock_popup(w, std::string(crown->crown_name) + "#UNLOCKED FOR " + race_name(me->race));
    scrAchievement(w, 22);
}

} // namespace hvx

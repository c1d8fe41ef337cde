/*
 * Turns the stored player records into live players and starts a run with them. scrRunStart seeds
 * the generator, makes sure a GameCont exists and sets its crown; scrSpawnPlayers then settles
 * each record's character, writes the record back and has scrSpawnPlayer build the player. The
 * order matters, because random characters are drawn from the seeded generator and each new player
 * copies its crown from GameCont. Weapon and ammo from the record go on top of the finished
 * player, and the room restarts last.
 */
#include "player/spawn.h"
#include "weapons/weapon_names.h"

#include "coop/buffer_send.h"
#include "coop/coop_codec.h"
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "frontend/char_select.h"
#include "frontend/screen_kinds.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/run_globals.h"

#include <vector>

namespace hvx {

namespace {


// A weekly run outranks a daily one: with both flags set this is false.
bool daily_only(const UberCont* uc) { return uc && uc->daily_run != 0 && uc->weekly_run == 0; }

// Without an UberCont, or for a race that has no progress slot, the character counts as locked.
double unlocked(const UberCont* uc, double race) {
    const double* got = uc ? progress_slot(uc->cgot, race) : nullptr;
    return got ? *got : 0;
}

// A character for a record that asked for a random one: never VIZ OZI,
// never a locked one. CRYSTAL and FISH are always unlocked, so it ends.
double draw_character(World& w, const UberCont* uc) {
    for (;;) {
        double race = 1 + w.rand.irandom(14);
        // The replacement still has to pass the unlock test below, so a locked one leads to
        // another draw.
        if (race == character::viz_ozi) race = w.rand.irandom(2) == 0 ? character::rogue : character::skeleton;
        if (unlocked(uc, race) != 0) return race;
    }
}

// Adds three times the type's typ_ammo to what is there, so a type giving 32 adds 96, and two
// weapons of one type add up. A weapon without a row adds nothing.
void give_start_ammo(Player& p, double w) {
    const WeaponRow* row = p.row_of(w);
    if (!row) return;
    const auto type = static_cast<std::size_t>(row->wep_type);
    if (type < p.ammo.size()) p.ammo[type] += 3 * p.weapons.typ_ammo(row->wep_type).value_or(0);
}

} // namespace

std::vector<CharacterId> player_races(World& w) {
    std::vector<CharacterId> out;
    w.with<Player>([&](Player& p) { out.push_back(p.race); });
    return out;
}

SkillContext skill_context(World& w) {
    return {w, w.exists<GameCont>(), w.exists<CoopController>(), player_races(w)};
}

Player* scrSpawnPlayer(World& w, double x, double y, double index, double race, double skin) {
    Player& p = *w.create<Player>(x, y);
    GameCont* gc = game_cont(w);
    const UberCont* uc = uber(w);
    p.index = index;
    p.is_me = 1;
    p.gunangle = 0;
    p.p = 0;
    p.team = 2;
    p.size = 5;
    p.cantoxic = 1;
    // Must be set before the tables are built: scrWeapons and scrSkills get the races of the
    // existing players, and this one is already among them.
    p.race = race;
    if (gc) {
        // Clears the crown on GameCont itself, so the whole run loses it and not just this player.
        if (daily_only(uc)) gc->crown = crown::none;
        p.crown = gc->crown;
    }
    p.races = scrRaces();
    p.weapons = scrWeapons(player_races(w), gc && skill_get(&gc->skills, mutation::back_muscle));
    p.crowns = scrCrowns(w.rand);
    p.ultras = scrUltras();
    p.mutations = scrSkills(skill_context(w));
    p.ultra = 0;
    p.bwep = 0;
    p.curse = p.bcurse = 0;
    p.reload = p.breload = 0;
    p.fingers = 0;
    p.spirit = p.can_spirit = 0;
    p.accuracy = 1;
    // Sets the base that later steps add to: VIZ OZI's extra ammo below and the start ammo from
    // scrSpawnPlayers.
    p.ammo = {999, 0, 0, 0, 0, 0};
    p.max_hp = 8;
    p.maxspeed = 4;
    p.footextra = p.footstep = 0;
    p.level = 1;
    p.bskin = skin;
    p.assets_by_name();
    p.last_hit = -1;
    p.inframes = 0;
    p.clicked = 0;
    p.wepflip = p.bwepflip = 1;
    p.angle = 0;
    p.wkick = p.bwkick = 0;
    p.bwepangle = 0;
    p.bleed = p.headloses = 0;
    p.can_shoot = 1;
    p.bcan_shoot = race == character::steroids ? 1 : 0;
    p.right = p.wepright = p.back = 1;
    p.wave = 0;
    p.roll = 0;
    p.drawempty = p.drawlowhp = 0;
    p.spirit_y = p.spirit_index = 0;
    p.infammo = 0;
    p.show_empty_cooldown = 0;
    p.rogue_ammo = 1;
    p.rogue_ammo_max = 3;
    p.hammerhead = p.hammerheads = 0;
    p.alarm_[11] = 1;
    p.canwalk = 1;
    p.froggas = 0;
    p.horrortime = p.horrornorad = 0;

    // The character rows.
    if (race == character::crystal) p.max_hp = 10;
    if (race == character::melting) p.max_hp = 2;
    if (race == character::plant) p.maxspeed = 4.5;
    // The second weapon also makes scrSpawnPlayers hand out start ammo for it.
    if (race == character::steroids) p.bwep = weapon::revolver, p.accuracy = 1.8;
    if (race == character::chicken) p.spr_dead = sprite_named(w, "sprMutant9HeadlessDead");
    if (race == character::viz_ozi) {
        p.spr_gosit = p.spr_walk;
        p.snd_hurt = snd_named(w, "sndVizOziHurt");
        p.snd_lowh = snd_named(w, "sndVizOziLowH");
        p.snd_lowa = p.snd_wrld = snd_named(w, "sndVizOziLowA");
        p.snd_dead = snd_named(w, "sndVizOziDead");
        p.snd_hvrx = p.snd_cptn = p.snd_spch = snd_named(w, "sndVizOziSpch");
        p.max_hp = 300;
        p.maxspeed = 2;
        p.spr_shadow = sprite_named(w, "sprShadowBig");
        p.ammo[static_cast<std::size_t>(ammo_type::bullets)] += 255;
        p.ammo[static_cast<std::size_t>(ammo_type::explosives)] += 55;
        p.can_pick = 0;
    }
    if (race == character::skeleton) p.maxspeed = 3, p.accuracy = 1.5, p.max_hp = 4;
    // For a player spawned from a record this weapon is replaced by the record's cwep afterwards.
    if (race == character::frog) p.wep = weapon::golden_frog_pistol, p.cantoxic = 0;
    p.mask_index = p.own_mask();
    p.sprite_index = p.spr_idle;
    // Comes after the character rows so that every health value starts from the final maximum, 2
    // for MELTING and 300 for VIZ OZI.
    p.hp = p.lsthealth = p.last_hp = p.max_hp;
    return &p;
}

void scrSpawnPlayers(World& w, double local) {
    UberCont* uc = uber(w);
    GameCont* gc = game_cont(w);
    const bool coop = w.exists<CoopController>();
    const bool daily = uc && uc->daily_run != 0, weekly = uc && uc->weekly_run != 0;
    for (PlayerInstance rec : playerinstances(w)) {
        if (rec.race == character::random || rec.randchar == 1) {
            rec.race = draw_character(w, uc);
            // The drawn race is written back to the record, so this flag is what makes the next
            // start draw again.
            rec.randchar = 1;
            if (!coop && uc) {
                const auto r = static_cast<std::size_t>(rec.race);
                if (!daily) {
                    // The saved cswep flag picks between the character's stored cwep and its
                    // race_swep. A daily run takes race_swep, and with daily and weekly both set
                    // the record keeps its weapon.
                    const bool won = value_number(save_get_val(w, "cswep", rec.race, 0)) != 0;
                    rec.cwep = won ? uc->cwep[r] : uc->race_swep[r];
                } else if (!weekly) {
                    rec.cwep = uc->race_swep[r];
                }
            }
            if (!daily) {
                const double c = value_number(save_get_val(w, "ccrown", rec.race, 1));
                if (Menu* m = w.first<Menu>()) m->loadout_crown = c;
                // scrRunStart has copied the menu's crown before this point, so changing the menu
                // alone would not reach this run.
                if (gc) gc->crown = c;
            }
        }
        // A locked SKELETON is swapped for MELTING, but only outside co-op and weekly runs.
        if (rec.race == character::skeleton && !coop && !weekly && unlocked(uc, character::skeleton) == 0)
            rec.race = character::melting;
        // Tested after the swap above, so this weapon decides the character whatever was chosen
        // before.
        if (rec.cwep == weapon::golden_frog_pistol) rec.race = character::frog;
        playerinstance_set(w, rec);

        Player& p = *scrSpawnPlayer(w, 0, 0, rec.index, rec.race, rec.skin);
        // scrSpawnPlayer marks each player as the local one; the mark is taken away here and given
        // back only to the matching record.
        p.is_me = 0;
        if (rec.index == local) {
            if (gc) gc->race = rec.race;
            p.is_me = 1;
            if (uc) {
                // The counters move for the local player alone, and one start can raise several: a
                // daily run in hard mode that is not weekly raises all three.
                if (double* n = progress_slot(uc->ctot_days, rec.race); n && daily && !weekly) *n += 1;
                if (double* n = progress_slot(uc->ctot_hard, rec.race); n && run_globals(w).hardmode != 0) *n += 1;
                if (double* n = progress_slot(uc->ctot_runs, rec.race)) *n += 1;
            }
        }
        p.wep = rec.cwep;
        give_start_ammo(p, p.wep);
        if (p.bwep != 0) give_start_ammo(p, p.bwep);
    }
}

void scrRunStart(World& w) {
    Game& g = game(w);
    UberCont* uc = uber(w);
    // Converting through a wide integer first makes the seed wrap to 32 bits, so -1 becomes
    // 4294967295; casting an out-of-range floating value directly would be undefined.
    w.rand.set_seed(static_cast<std::uint32_t>(static_cast<long long>(g.rng.seed())));
    GameCont* gc = game_cont(w);
    if (!gc) gc = w.create<GameCont>(0, 0);
    const Menu* menu = w.first<Menu>();
    gc->crown = menu ? menu->loadout_crown : crown::none;
    scrSpawnPlayers(w, g.load.index);
    // Read after the spawn, since a random character or a daily run may have changed the crown.
    g.crownpick = gc->crown;
    w.with<Player>([&](Player& p) {
        p.snd_cnfm = p.race == character::viz_ozi ? snd_named(w, "sndVizOziCnfm")
                                                   : snd_named(w, "sndMutant" + number_text(p.race) + "Cnfm");
        // Players spawned early may have copied a crown that a later record replaced, so all get
        // the final one.
        p.crown = gc->crown;
        snd_play(w, p.snd_cnfm);
    });
    if (daily_only(uc)) save_set_val(w, "etc", "seed", uc->daily_seed);
    // Only the host sends the seed, and it does so before its own room restarts.
    if (w.exists<CoopController>() && g.is_server != 0) {
        ByteBuffer msg;
        write_seed_message(msg, coop_kind::run_start, g.rng.seed());
        buffer_send(w, msg.written());
    }
    w.room_restart();
}

} // namespace hvx

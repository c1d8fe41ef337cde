/*
 * Applies decoded co-op messages to this peer's world. A game start clears the old controllers and
 * seeds the random streams; later messages overwrite input, players and enemies with what the
 * sender reported. Enemies are matched by their co-op number, never by instance id, because ids
 * differ between peers. Events run here can destroy instances, so the enemy sync looks its enemy
 * up again by id after running them.
 */
#include "coop/coop_receive.h"

#include "coop/coop_globals.h"
#include "coop/coop_menu.h"
#include "core/gpad_bindings.h"
#include "core/uber_cont.h"
#include "engine/gmath.h"
#include "enemies/enemy.h"
#include "frontend/char_select.h"
#include "frontend/menu_gen.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "player/spawn.h"
#include "world/decals.h"

#include <unordered_map>

namespace hvx {

// The same seed goes to the run's streams and to the world's own generator, so neither is left at
// a local value. Record 0 is set first, then one blank record for each slot in the message.
void coop_receive_game_start(World& w, const GameStartMessage& m) {
    Game& g = game(w);
    w.destroy_all(GameCont::static_type(), false);
    w.create<GameCont>(0, 0);
    playerinstance_set(w, PlayerInstance(0, 0, 0));
    for (double s : m.slots) playerinstance_set(w, PlayerInstance(s, 0, 0));
    g.rng.rng_set_delivered_seed(Value(m.seed));
    w.rand.set_seed(static_cast<std::uint32_t>(m.seed));
    w.destroy_all(SpiralCont::static_type());
    if (UberCont* uc = uber(w)) uc->daily_run = uc->weekly_run = 0;
    w.create<MenuGen>(0, 0);
    w.destroy_all(FloorMaker::static_type());
    w.destroy_all(ChestOpen::static_type());
    w.destroy_all(CoopMenu::static_type());
}

// Stores the seed and raises a flag only; the restart itself does not happen inside this call.
void coop_receive_run_restart(World& w, double seed) {
    game(w).rng.rng_set_delivered_seed(Value(seed));
    if (UberCont* uc = uber(w)) uc->want_restart = 1;
}

// Both generators are seeded before scrRunStart, so anything it draws already comes from the
// delivered seed.
void coop_receive_run_start(World& w, double seed) {
    game(w).rng.rng_set_delivered_seed(Value(seed));
    w.rand.set_seed(static_cast<std::uint32_t>(seed));
    scrRunStart(w);
}

void coop_receive_player_choice(World& w, const PlayerChoiceMessage& m) {
    auto rec = playerinstance_get(w, m.index);
    if (!rec) CoopReader::fail("no player record " + number_text(m.index));
    // The old values are kept because reading the message into the record replaces them, and the
    // tests below need both.
    const double race = rec->race, skin = rec->skin;
    ByteBuffer body;
    body.write_u8(static_cast<std::uint8_t>(m.race));
    body.write_u8(static_cast<std::uint8_t>(m.skin));
    body.write_u16(static_cast<std::uint16_t>(m.cwep));
    // Writing left the position at the end; the record's reader has to start at the race byte.
    // Race, skin and cwep go in the order in which it takes them.
    body.seek(0);
    if (!rec->read(body)) CoopReader::fail("a character choice out of range");
    playerinstance_set(w, *rec);
    // A repeated message with the same choice moves no port and plays no sound.
    if (rec->race != race || rec->skin != skin)
        if (Menu* menu = w.first<Menu>()) menu->ports_x[input_slot(m.index)] = 150;
    if (rec->race != race)
        snd_play(w, rec->race == character::viz_ozi ? std::string("sndVizOziSlct")
                                                    : "sndMutant" + number_text(rec->race) + "Slct");
}

enemy* coop_enemy(World& w, double index) {
    enemy* found = nullptr;
    w.with<enemy>([&](enemy& e) {
        // The first match is kept if two enemies share a number.
        if (!found && e.index == index) found = &e;
    });
    return found;
}

void coop_apply_enemy_sync(World& w, const EnemySyncMessage& m) {
    std::unordered_map<double, InstId> by_index;
    // Built once, so each record costs a lookup instead of a walk over the enemies. emplace keeps
    // the first enemy of a duplicate number, as coop_enemy does.
    w.with<enemy>([&](enemy& e) { by_index.emplace(e.index, e.id); });
    for (const EnemyRecord& r : m.records) {
        const auto it = by_index.find(r.index);
        if (it == by_index.end()) continue; // not here: the whole record is skipped
        enemy* e = w.find_as<enemy>(it->second);
        if (!e) continue;
        const InstId id = e->id;
        // Alarms 3 to 11 are counted down here, while 0 to 2 come from the record. The lookup in
        // the condition ends the loop if an alarm event destroyed the enemy.
        for (int n = 3; n < 12 && (e = w.find_as<enemy>(id)); ++n) {
            double& a = e->alarm_[static_cast<std::size_t>(n)];
            if (!(a > 0)) continue;
            a -= 1;
            if (a <= 0) {
                // Disarmed before the event runs, so the event can set the same alarm again. An
                // alarm at 1 drops to 0 and fires now; one at 5 just becomes 4.
                a = -1;
                e->alarm(n);
            }
        }
        if (!(e = w.find_as<enemy>(id))) continue;
        // Moves the kick one unit towards zero without crossing it: 3 gives 2, -0.5 gives 0.
        e->wkick = e->wkick > 0 ? std::max(0.0, e->wkick - 1) : std::min(0.0, e->wkick + 1);
        e->sprite_state();
        e->x = r.x, e->y = r.y, e->hp = r.hp;
        e->motion_set(r.direction, r.speed);
        for (int a = 0; a < 3; ++a) e->alarm_[static_cast<std::size_t>(a)] = r.alarms[static_cast<std::size_t>(a)];
        if (e->inframes > 0) e->inframes -= 1;
        scrTarget(*e);
        e->user(0);
        // The user event may have removed the enemy, so the old pointer can't be used for the
        // move. The step is added to the received position: x 100 with hspeed 4 ends at 104.
        if (!(e = w.find_as<enemy>(id))) continue;
        e->x += e->hspeed;
        e->y += e->vspeed;
    }
}

void coop_apply_player_input(World& w, const PlayerInputMessage& m) {
    KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(m.slot);
    k.dir_move[s] = m.dir_move, k.dir_fire[s] = m.dir_fire, k.moving[s] = m.moving;
    k.gamepad[s] = m.gamepad, k.aimassist[s] = m.aimassist;
    for (std::size_t a = 0; a < kInputActions; ++a) {
        const auto act = static_cast<InputAction>(a);
        // Three values per action, in the order press, release, hold: action 2 reads entries 6, 7
        // and 8.
        k.press(act)[s] = m.buttons[3 * a];
        k.release(act)[s] = m.buttons[3 * a + 1];
        k.hold(act)[s] = m.buttons[3 * a + 2];
    }
    k.crosshair[s] = m.crosshair, k.activeforever[s] = m.activeforever;
    // A negative player number means the message carries input only.
    if (m.player < 0) return;
    Player* p = player_of_index(w, m.player);
    // The player controlled on this device keeps its own state; only remote ones are overwritten.
    if (!p || p->is_me > 0.5) return;
    // Checked before any field of the player is written, so a bad weapon id leaves the player as
    // it was.
    if (!is_start_weapon(m.wep) || !is_start_weapon(m.bwep))
        CoopReader::fail("a weapon that is not in the table");
    p->x = m.x, p->y = m.y, p->hp = m.hp, p->spirit = m.spirit;
    p->wep = m.wep, p->bwep = m.bwep, p->curse = m.curse, p->bcurse = m.bcurse;
    p->ammo[0] = 0;
    // The message has five ammo counts for types 1 to 5; type 0 is held at zero.
    for (std::size_t t = 0; t < 5; ++t) p->ammo[t + 1] = m.ammo[t];
    // Both hp and spirit must be at most 0.5: hp 0 with spirit 1 gives 0.
    p->can_die = m.hp <= 0.5 && m.spirit <= 0.5 ? 1 : 0;
    // The remote pointer stands along the aim, as a stick's does.
    k.pointer_x[s] = p->x + lengthdir_x(kPadPointerReach, m.dir_fire);
    k.pointer_y[s] = p->y + lengthdir_y(kPadPointerReach, m.dir_fire);
}

void coop_apply_enemy_list_fix(World& w, const EnemyListFixMessage& m) {
    CoopGlobals& cg = coop_globals(w);
    if (cg.coopenemylist.contains(m.index)) {
        w.with<enemy>([&](enemy& e) {
            if (number_text(e.index) == m.index) e.instance_destroy(false);
        });
    }
    // The client keeps its own ids under the host's live numbers.
    std::map<std::string, InstId> live;
    // Numbers absent from the live list drop out; unknown ones and the removed one map to noone.
    // With 3 and 5 listed, index 5 and live 3 and 7, the result is 3 with its old id and 7 with
    // noone.
    for (const std::string& key : m.live) {
        const auto it = cg.coopenemylist.find(key);
        live[key] = it == cg.coopenemylist.end() || key == m.index ? noone : it->second;
    }
    cg.coopenemylist = std::move(live);
}

void coop_receive_enemy_died(World& w, const EnemyDiedMessage& m) {
    enemy* e = coop_enemy(w, m.index);
    if (!e) return;
    // The sender's last position, motion and hp are set before the destroy, so code it runs sees
    // those values.
    e->x = m.x, e->y = m.y;
    e->motion_set(m.direction, m.speed);
    e->hp = m.hp;
    coop_globals(w).coopenemylist.erase(number_text(m.index));
    e->instance_destroy();
}

} // namespace hvx

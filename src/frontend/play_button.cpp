/*
 * Offers the run modes after PLAY and starts the chosen one. scrPlayChoice makes a button for each
 * mode from offered_run_modes, or goes straight to the campfire when a single mode is left;
 * otherwise a press ends in act(). Both routes write the daily and weekly flags and the local
 * player's record before start_campfire, since the run state reads the run flags when it is
 * created.
 */
#include "frontend/play_button.h"

#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "frontend/back_button.h"
#include "frontend/daily_list.h"
#include "frontend/main_menu.h"
#include "frontend/menu_gen.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/run_globals.h"

namespace hvx {

HVX_REGISTER(PlayButton)
HVX_FIELDS(PlayButton, t) {
    MenuButtonLooks::fields(t);
    t.number("wait", &PlayButton::wait);
}

namespace {

// Records are keyed by the local player's index as text, so a second call replaces the record.
// Anything in playerinstances that is not an object is discarded first.
void set_local_record(World& w, Value record) {
    UberCont* uc = uber(w);
    if (!uc) return;
    if (!uc->playerinstances.is_object()) uc->playerinstances = Value::object();
    uc->playerinstances[number_text(game(w).load.index)] = std::move(record);
}

void clear_daily(World& w) {
    if (UberCont* uc = uber(w)) uc->daily_run = uc->weekly_run = 0;
}

// The run state first (it reads the run flags), then the campfire scene.
void start_campfire(World& w) {
    w.destroy_all(GameCont::static_type(), false);
    w.create<GameCont>(0, 0);
    w.create<MenuGen>(0, 0);
}

// Brings a string and a number to the same form, so a seed stored as either compares equal.
std::string as_text(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return number_text(v.get<double>());
    return v.dump();
}

} // namespace

Value new_player_record(double index, double race, double skin) {
    return Value{{"index", index}, {"race", race}, {"skin", skin}, {"cwep", 1}, {"hp", 1}, {"randchar", 0}};
}

// With online features off the daily and weekly modes are still offered,
// greyed: no seed ever comes.
bool has_connection(World& world) { return game(world).host->network_available(); }

// Normal goes in first and the tutorial trim comes last, so the trim leaves exactly the normal
// mode whatever was added in between.
std::vector<RunMode> offered_run_modes(World& world) {
    const UberCont* uc = uber(world);
    std::vector<RunMode> modes{RunMode::normal};
    if (has_connection(world)) modes.insert(modes.end(), {RunMode::daily, RunMode::weekly});
    if (uc && uc->hardgot == 1) modes.push_back(RunMode::hard);
    if (uc && uc->showtutorial == 1) modes.resize(1);
    return modes;
}

void scrPlayChoice(World& w) {
    Game& g = game(w);
    UberCont* uc = uber(w);
    g.is_server = 1;
    remove_main_menu(w);
    w.create<BackButton>(0, 0);

    const std::vector<RunMode> modes = offered_run_modes(w);
    const double n = static_cast<double>(modes.size());
    if (uc && uc->showtutorial == 1) {
        clear_daily(w);
        set_local_record(w, new_player_record(g.load.index));
    }
    const double cx = w.view_x + w.view_w / 2;
    // Rows are 24 apart around the view's middle: four modes start 48 above it and sit at -48,
    // -24, 0 and 24.
    double y = w.view_y + w.view_h / 2 - 24 * round_even(n / 2);
    // Each button starts with 8 more hover than the one before: 8, 16, 24, 32.
    double drop = 8;
    for (RunMode m : modes) {
        auto* b = w.create<PlayButton>(cx, y);
        b->image_index = static_cast<int>(m);
        if (m == RunMode::daily && (!uc || uc->can_daily == 0)) b->available = 0;
        if (m == RunMode::weekly && (!uc || uc->can_weekly == 0)) b->available = 0;
        b->hover = drop;
        drop += 8;
        y += 24;
    }
    if (n > 1) return;
    // One mode is no choice: a normal run. The back button stays for the campfire.
    clear_daily(w);
    set_local_record(w, new_player_record(g.load.index));
    remove_main_menu(w);
    w.destroy_all(SpiralCont::static_type());
    start_campfire(w);
    // Also removes the single button that the loop above has just made.
    w.destroy_all(PlayButton::static_type());
}

void PlayButton::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprPlayButtons");
    image_speed = 0;
    // may_act() refuses presses until this has counted down to 0, one per step.
    wait = 7;
    game(w).load.col_unavailable_val = make_colour_rgb(96, 96, 96);
}

void PlayButton::step() {
    MenuButtonLooks::step();
    if (wait > 0) wait -= 1;
    // Greys an open choice when the connection drops; this step does not turn it on again if the
    // connection returns.
    if ((mode() == RunMode::daily || mode() == RunMode::weekly) && available && !has_connection(world()))
        available = 0;
}

void PlayButton::act() {
    World& w = world();
    Game& g = game(w);
    UberCont* uc = uber(w);
    // Everything an earlier choice may have set is reset before the mode is looked at. The early
    // returns below therefore leave an ordinary run set up and the choice still usable.
    g.load.index = 0;
    run_globals(g).hardmode = 0;
    g.coop = 0;
    g.is_server = 1;
    clear_daily(w);
    set_local_record(w, new_player_record(0));

    switch (mode()) {
    case RunMode::daily:
        if (!has_connection(w)) {
            show_message(w, kNoConnectionMessage);
            return;
        }
        // scrSendDailyData saves the daily seed under this key, so a match means today's run was
        // played. The "-1" stands in when nothing was saved.
        if (uc && as_text(save_get_val(w, "etc", "seed", "-1")) == as_text(Value(uc->daily_seed))) {
            // Today's daily is played already: its results instead.
            w.create<DailyList>(0, 0);
            snd_play(w, "sndUiClick");
            w.destroy_all(PlayButton::static_type());
            return;
        }
        if (uc) uc->daily_run = 1;
        break;
    case RunMode::weekly:
        if (!has_connection(w)) {
            show_message(w, kNoConnectionMessage);
            return;
        }
        if (!uc || !uc->weekly_data.is_object() || !uc->weekly_data.contains("seed")) {
            available = 0;
            return;
        }
        // A weekly run counts as a daily one too; code that must tell them apart has to test
        // weekly_run.
        uc->weekly_run = uc->daily_run = 1;
        break;
    case RunMode::hard:
        run_globals(g).hardmode = 1;
        break;
    case RunMode::normal:
        break;
    }
    start_campfire(w);
    remove_main_menu(w);
    w.destroy_all(SpiralCont::static_type());
    // This button is destroyed here as well, so only the local w is used afterwards.
    w.destroy_all(PlayButton::static_type());
    snd_play(w, "sndUiClick");
}

} // namespace hvx

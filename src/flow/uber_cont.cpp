#include "core/uber_cont.h"
#include "run/run_globals.h"

#include "core/game.h"
#include "engine/data/files.h"
#include "core/gpad_bindings.h"
#include "core/localisation.h"
#include "core/options.h"
#include "core/save.h"
#include "core/uber_dates.h"
#include "core/view_size.h"
#include "engine/gmath.h"
#include "engine/os/datetime.h"
#include "engine/os/services.h"
#include "engine/os/system.h"
#include "flow/init.h"
#include "flow/remote_requests.h"
#include "frontend/achievements.h"
#include "frontend/hb_api.h"
#include "frontend/loadout.h"
#include "frontend/pause_button.h"
#include "modding/resource_packs.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/depths.h"
#include "weapons/weapon_table.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(UberCont)

namespace {

bool starts_with_gold(UberCont& uc, double w) {
    const auto name = uber_weapons(uc.world()).wep_name(w);
    return name && name->substr(0, 4) == "GOLD";
}

// Achievements that the unlocks already earned, granted again so that a
// save without them (a converted one) gets them.
void regrant_achievements(UberCont& uc) {
    World& w = uc.world();
    if (uc.cgot[3]) scrAchievement(w, 1);
    if (uc.cgot[4]) scrAchievement(w, 0);
    for (int c = 5; c <= 12; ++c)
        if (uc.cgot[c]) scrAchievement(w, c - 3);
    if (uc.cgot[14]) scrAchievement(w, 26);
    if (uc.cskingot[1]) scrAchievement(w, 10);
    if (uc.cskingot[2]) scrAchievement(w, 11);
    if (uc.cskingot[3]) scrAchievement(w, 13);
    if (uc.cskingot[4]) scrAchievement(w, 12);
    for (int c = 5; c <= 12; ++c)
        if (uc.cskingot[c]) scrAchievement(w, c + 9);
    bool all_gold = true;
    for (int c = 1; c <= 12; ++c) {
        const bool differs = uc.cwep[c] != uc.race_swep[c];
        const bool gold = differs && starts_with_gold(uc, uc.cwep[c]);
        if (gold) scrAchievement(w, 24);
        if (differs && (uc.cwep[c] == 122 || uc.cwep[c] == 123)) scrAchievement(w, 25);
        all_gold = all_gold && gold;
    }
    if (all_gold) scrAchievement(w, 15);
    if (uc.hardgot) scrAchievement(w, 39);
}

} // namespace

void UberCont::create() {
    World& w = world();
    Game& g = game(w);
    persistent = true;
    depth = depth::uber_cont;
    w.input.pad_deadzone = kPadDeadZone;
    font = 2;
    snd_open_emitter(*this);
    g.string_split_list.clear();
    is_public = g.load.pc_build ? 0 : 1;
    paused = want_pause = 0;
    alarm_[0] = 30;
    playerinstances = Value::object();
    g.locale_code = "en";
    AllLocales = Value::object();
    AllLocales["en"] = Value::object();
    scrLoadLocalizations(*this);
    saving = saving_index = 0;
    scrInit(w, *this, this);
    uber_weapons(w) = scrWeapons({}, false);
    tot_time = save_get_num(w, "data", "tot_time", 0);
    checksettings = save_get_num(w, "etc", "checksettings", 0);

    ideal_width = w.view_w;
    ideal_height = 240;
    view_xview_val = view_yview_val = 0;
    const bool display = g.platform.display_w > 0 && g.platform.display_h > 0;
    max_view_width = round_even(240 * (display ? g.platform.display_w / g.platform.display_h : 4.0 / 3.0));
    scr_apply_view_size(w, true);

    cgot[0] = 1;
    draw_unlock = 0;
    unlock_text.clear();
    DateTime d = datetime_now();
    if (g.platform.fixed_day) d.day = g.platform.fixed_day, d.month = g.platform.fixed_month, d.year = g.platform.fixed_year;
    set_date_flags(*this, d);

    daily_run = weekly_run = 0;
    daily_time = 0;
    weekly_data = nullptr;
    get_daily_times = get_weekly_times = 0;
    daily_seed = -1;
    seedoffset = 0;
    daily_request = hb_api(w, "daily");
    weekly_request = hb_api(w, "weekly");
    getpauseimg = can_daily = can_weekly = splat_index = 0;

    local_id = device_id(DataFolders(g.data_dir()));
    save_set_val(w, "etc", "local_id", local_id);

    pausespr = -1;
    g.coop = g.is_server = 0;
    showtutorial = save_get_num(w, "game", "tutorial", 1);
    run_globals(g).hardmode = 0;
    dont_save = want_restart = want_menu = want_menu2 = show_results = 0;
    run_globals(g).lisUpdateWalls.clear();
    g.floor_screen.clear();
    boss = bossintro = bossnamex = bossx = 0;

    regrant_achievements(*this);

    localcoop = gamepad_sel = 0;
    update_request = opt_updates ? request_update_info(w) : -1;
    update_info = nullptr;
    update_message = -1;
    rp_bl_req = request_pack_extra_list(w);
    rp_unlisted = -1;
    rp_approved = -1;
    if (g.remote.data_base.empty()) {
        // No address to fetch the hidden-pack list from: it is empty.
        rp_bl_req = -1;
        rp_unlisted = Value::array();
        rp_approved = Value::array();
    }
    touch_duration = {0, 0, 0, 0};
    volqueue = volume_keys_platform(w) ? 1 : -1;
    volume_events.clear();
    g.time = 0;
    g.crownpick = 1;
    g.platform.fullscreen = save_get_num(w, "other", "fullscreen", 1) != 0;
    continued_run = 0;

    // Writes cut short by a kill leave their temporary files behind.
    for (const auto& folder : {data_file(w, ""), work_file(w, "")})
        if (folder) remove_stale_temps(*folder);
    resourcepack_temp_cleanup(w);
    load_resourcepacks(*this);
    // The saved language may come from a pack: choose it now that they are
    // in, and only now store a fallback if it is still missing.
    scrLanguageSet(*this, opt_language, true);
}

void UberCont::alarm(int n) {
    if (n == 0) {
        tot_time += 1;
        // The local player's per-character play time is counted here once players exist.
        if (daily_time != 0) daily_time -= 1;
        alarm_[0] = 30;
    } else if (n == 1) {
        draw_unlock = 0;
        splat_index = 0;
    } else if (n == 2) {
        // The card is over. A pause asked for while it showed (its player
        // died in the card's first frame) is dropped too, or a later frame
        // would be frozen as a pause with no backdrop.
        world().activate_all();
        free_pause_picture(*this);
        paused = 0;
        bossintro = 0;
        want_pause = 0;
        getpauseimg = 0;
    }
}

void UberCont::asyncHttp(const HttpEvent& e) { scrUberContHttp(*this, e); }

void UberCont::asyncDialog(const DialogEvent& e) { scrUberContDialog(*this, e); }

void UberCont::asyncSystem(const SystemEvent& e) {
    if (opt_gamepad != 0 || volqueue < 0) return;
    volume_events.emplace_back(e.type, e.volume);
}

namespace {
// What every save of a room end or of the program's end records first.
void note_window_and_time(UberCont& uc) {
    World& w = uc.world();
    save_set_val(w, "other", "fullscreen", game(w).platform.fullscreen ? 1 : 0);
    save_set_val(w, "data", "tot_time", uc.tot_time);
}
} // namespace

void UberCont::roomEnd() {
    World& w = world();
    note_window_and_time(*this);
    game(w).time = 0;
    game(w)._KeyCont.players = playerinstances.is_object() ? static_cast<double>(playerinstances.size()) : 0;
    if (dont_save == 1) {
        dont_save = 0;
        return;
    }
    scrSave(*this);
}

void UberCont::gameEnd() {
    note_window_and_time(*this);
    if (dont_save == 1) return;
    scrSave(*this);
}

void UberCont::roomStart() {
    World& w = world();
    if (w.exists<Player>()) {
        if (volume_keys_platform(w)) game(w).host->set_volume_control(volume_control_option(w));
        return;
    }
    // The menus hand the volume keys back to the system.
    game(w).host->set_volume_control(false);
    run_globals(*this).hardmode = 0;
    scrLoadLoadout(world(), *this);
}

void UberCont::cleanup() {
    pausespr = -1;
    discard_custom_sounds(world());
    discard_custom_sprites(world());
    resourcepack_temp_cleanup(world());
}

} // namespace hvx

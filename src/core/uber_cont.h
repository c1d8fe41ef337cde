#pragma once
// The one persistent controller: the main-save map and the options, the
// unlocks and statistics, the run's player records, the daily and weekly
// state, the remote requests, and the request flags other code sets.
#include "core/progress.h"
#include "engine/fields.h"
#include "engine/instance.h"
#include "engine/value.h"

#include <array>
#include <deque>
#include <utility>
#include <string>
#include <vector>

namespace hvx {

class UberCont : public Instance, public ProgressFields {
    HVX_OBJECT(UberCont, Instance)
public:
    void create() override;
    void beginStep() override;
    void step() override;
    void endStep() override;
    void alarm(int n) override;
    void roomStart() override;
    void roomEnd() override;
    // Closing the program saves as a room end does: a run that ended on
    // the game-over screen keeps its totals and unlocks.
    void gameEnd() override;
    void cleanup() override;
    // The pause screen and the boss card; the side art; the unlock popup,
    // build number or seed, touch pause button, saving icon and paused HUD;
    // the mouse crosshair.
    void draw() override;
    void drawGuiBegin() override;
    void drawGui() override;
    void drawGuiEnd() override;
    // The answers to the start-up requests and to the update question.
    void asyncHttp(const HttpEvent& e) override;
    void asyncDialog(const DialogEvent& e) override;
    // The volume keys, queued to be handed on one a frame.
    void asyncSystem(const SystemEvent& e) override;

    double font = 2;
    double mainvol = 1;
    double mainsound = -1; // the sound emitter, once the audio layer makes one
    double is_public = 0;  // `public`: 1 on phone builds
    double paused = 0, want_pause = 0;
    double _pause_old = 0; // `paused` at the last end step
    double getpauseimg = 0, pausespr = -1;
    double saving = 0, saving_index = 0;
    Value playerinstances = Value::object();
    Value AllLocales = Value::object();
    double ideal_width = 320, ideal_height = 240;
    double view_xview_val = 0, view_yview_val = 0;
    double max_view_width = 320;
    double draw_unlock = 0;
    std::string unlock_text;
    double date_day = 1, date_month = 1, date_year = 2000;
    double april_fools = 0, xmas = 0, halloween = 0, birthday = 0;
    double daily_run = 0, weekly_run = 0;
    double daily_request = -1, weekly_request = -1, get_daily_times = 0, daily_seed = -1, seedoffset = 0,
           daily_time = 0;
    Value weekly_data; // null: none
    double get_weekly_times = 0; // weekly answers received, as get_daily_times counts daily ones
    double can_daily = 0, can_weekly = 0;
    double update_request = -1, update_message = -1;
    Value update_info; // null: none yet
    double rp_bl_req = -1;
    Value rp_unlisted = -1, rp_approved = -1;
    double splat_index = 0;
    std::string local_id;
    double showtutorial = 1, checksettings = 0;
    double dont_save = 0, want_restart = 0, want_menu = 0, want_menu2 = 0, show_results = 0, continued_run = 0;
    double boss = 0, bossintro = 0, bossnamex = 0, bossx = 0;
    double localcoop = 0, gamepad_sel = 0;
    // Only the old option widgets use these.
    double opt_fulscrn = 0, opt_fitscrn = 0, opt_autoaim = 1, opt_mousecp = 0;
    std::array<double, 4> touch_duration{};
    // 1 where the platform hands the volume keys to the game (phones): the
    // queue `volume_events` exists then; -1 on desktops, where none come.
    double volqueue = -1;
    std::deque<std::pair<std::string, std::string>> volume_events;
    // Set when an unreadable save could not be moved aside: nothing may
    // write over it then.
    bool save_blocked = false;
};

// The program's build number, shown on screen and compared with the
// remote update information.
inline constexpr double kBuildNumber = 2527;

enum class ControlMode { keyboard, gamepad, touch };
// The gamepad option wins over the keyboard option; neither means touch.
inline ControlMode control_mode(const UberCont& uc) {
    if (uc.opt_gamepad) return ControlMode::gamepad;
    if (uc.opt_keyboard) return ControlMode::keyboard;
    return ControlMode::touch;
}

// The controller, or nullptr before the boot object made it.
UberCont* uber(World& world);
// Applies the view size from the display and the controller's options.
void scr_apply_view_size(World& world, bool resize_window);

} // namespace hvx

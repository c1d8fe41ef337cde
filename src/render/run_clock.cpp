/*
 * Draws the run clock and the row of mutation icons from a RunClockView, a plain copy of the few
 * values they need. One builder fills it from the live run, the other from a saved record, so both
 * look the same on screen. The clock and the row have separate conditions, and either can show
 * without the other.
 */
#include "render/run_clock.h"

#include "core/uber_cont.h"
#include "core/rooms.h"
#include "core/utils.h"
#include "frontend/char_select.h"
#include "frontend/game_over.h"
#include "frontend/menu_gen.h"
#include "frontend/screen_kinds.h"
#include "player/player.h"
#include "player/ultras.h"
#include "render/overlay_sprites.h"
#include "render/pen.h"
#include "run/game_cont.h"

#include <cmath>

namespace hvx {

RunClockView run_clock_view(const GameCont& run) {
    RunClockView v;
    v.minutes = run.minutes, v.seconds = run.seconds, v.timer = run.timer;
    v.coopultra = run.coopultra, v.ultra = run.ultra, v.race = run.race;
    v.skills = run.skills.ids();
    v.patienceskill = run.patienceskill;
    return v;
}

RunClockView run_clock_view(const Value& record, const Value& skills) {
    auto num = [&](const char* key) {
        const double v = record.is_object() && record.contains(key) ? value_number(record[key], 0) : 0;
        return std::isfinite(v) ? v : 0.0;
    };
    RunClockView v;
    v.minutes = num("minutes"), v.seconds = num("seconds"), v.timer = num("timer");
    v.coopultra = num("coopultra"), v.ultra = num("ultra"), v.race = num("race");
    v.patienceskill = num("patienceskill");
    // The order of the list is kept, because the row is drawn in it.
    if (skills.is_array())
        for (const Value& m : skills)
            if (m.is_number() && id_index(m.get<double>(), 1, 29)) v.skills.push_back(m.get<double>());
    return v;
}

std::string run_clock_text(const RunClockView& run) {
    // timer / 30 * 100 turns frames into hundredths: 15 gives 50 and 29 gives 96.7, shown as 97.
    // The highest frame thus stays at two digits.
    return scrAddZero(run.minutes, 1) + ":" + scrAddZero(run.seconds, 1) + "." +
           scrAddZero(round_even(run.timer / 30 * 100), 1);
}

void scrGameContDrawGUI(World& world) {
    if (const GameCont* gc = game_cont(world)) scrGameContDrawGUI(world, run_clock_view(*gc));
}

void scrGameContDrawGUI(World& w, const RunClockView& run) {
    Pen pen(w);
    const OverlaySprites& s = overlay_sprites(w);
    const UberCont* uc = uber(w);
    const double gw = w.gui_w, gh = w.gui_h;
    const Credits* credits = w.first<Credits>();
    // Without an UberCont the timer option counts as on.
    if (!w.exists<Menu>() && (!uc || uc->opt_timer != 0) && (!credits || !credits->visible))
        pen.shadow(gw - 1, gh - 10, run_clock_text(run), c_white, HAlign::Right);

    const bool boot_room = in_room(w, RoomId::romInit);
    // The row needs a game-over screen, a player, a pause or the boot room; otherwise the function
    // ends with the clock.
    if (!(w.exists<GameOver>() || w.exists<Player>() || (uc && uc->paused != 0) || boot_room)) return;
    double slot = 0;
    // Each call uses up a slot, from the right edge leftward: gw - 12, gw - 28, gw - 44. Call it
    // once per icon and only for an icon that is drawn, or a gap appears.
    auto next_x = [&] { return gw - 12 - 16 * slot++; };
    // A co-op ultra takes the place of the character's own. Its values 1 and 2 are frames 0 and 1.
    if (run.coopultra == 1 || run.coopultra == 2) {
        pen.sprite(s.ultra_icon_coop, run.coopultra - 1, next_x(), 13);
    } else if (const UltraRow* u =
                   run.ultra >= 1 && run.ultra <= 3 ? scrUltras().row(run.race, run.ultra) : nullptr) {
        pen.sprite(s.ultra_icon, u->ultr_indx, next_x(), 13);
    }
    for (const double m : run.skills) {
        if (m == run.patienceskill) continue; // shown on PATIENCE's icon
        // Held in a variable because PATIENCE draws two sprites in one slot: the chosen mutation
        // and its own mark over it.
        const double x = next_x();
        if (m == mutation::patience && run.patienceskill != 0) {
            pen.sprite(s.skill_icon, run.patienceskill, x, 12);
            pen.sprite(s.patience_icon, 0, x, 12);
        } else {
            pen.sprite(s.skill_icon, m, x, 12);
        }
    }
}

} // namespace hvx

#include "core/options.h"

#include "core/game.h"
#include "core/save.h"

#include <algorithm>

namespace hvx {

using P = ProgressFields;
using C = OptionCheck;

const std::array<OptionRow, 22> kOptionRows = {{
    {"options", "gamepad", &P::opt_gamepad, 0},
    {"options", "music", &P::opt_musvol, 1, C::at_most_one},
    // AMBIENCE sets both: the effects volume is only a passing copy.
    {"options", "sfx", &P::opt_ambvol, 1, C::at_most_one},
    {"options", "sfx", &P::opt_sfxvol, 1, C::at_most_one},
    // The volume code limits the master volume when it applies it.
    {"options", "sound", &P::opt_sndvol, 1},
    {"options", "pausebutton", &P::opt_pausebutton, 1, C::none, 0, 0, false, 0},
    {"options", "sideart", &P::opt_sideart, 1, C::index, 0, 8},
    {"visual", "simplify", &P::opt_simplify, 0},
    {"visual", "particles", &P::opt_prtcls, 0, C::above_one_off},
    {"visual", "bloom", &P::opt_bloom, 1},
    {"visual", "walls", &P::opt_walls, 1},
    {"visual", "timer", &P::opt_timer, 1},
    {"visual", "screenshake", &P::opt_shake, 1},
    {"visual", "hud", &P::opt_hud, 1},
    {"visual", "resolution", &P::opt_resolution, 1},
    {"visual", "bossintro", &P::opt_bossintro, 1},
    {"visual", "activecam", &P::opt_activecam, 1},
    {"visual", "crosshair", &P::opt_crosshair, 0, C::index, 0, 8, true},
    {"controls", "assist", &P::opt_assist, 1},
    {"controls", "scale", &P::opt_controls_scale, 0.5},
    {"controls", "firemode", &P::opt_firemode, 0},
    {"controls", "assistpos", &P::opt_assistpos, 1, C::none, 0, 0, true},
}};

void read_option_fields(World& world, ProgressFields& self, bool at_start) {
    const bool desktop = game(world).load.pc_build != 0;
    for (const OptionRow& r : kOptionRows) {
        if (r.start_only && !at_start) continue;
        const double fallback = desktop && r.desktop_fallback >= 0 ? r.desktop_fallback : r.fallback;
        double v = 0;
        switch (r.check) {
        case C::index:
            v = save_get_index(world, r.section, r.name, fallback, r.lo, r.hi);
            break;
        case C::at_most_one:
            v = std::min(save_get_num(world, r.section, r.name, fallback), 1.0);
            break;
        case C::above_one_off:
            v = save_get_num(world, r.section, r.name, fallback);
            if (v > 1) v = 0;
            break;
        case C::none:
            v = save_get_num(world, r.section, r.name, fallback);
            break;
        }
        self.*r.field = v;
    }
    self.opt_language = save_get_text(world, "etc", "language", "null");
}

} // namespace hvx

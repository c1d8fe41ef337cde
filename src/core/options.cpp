/*
 * Copies saved options into the fields of ProgressFields, driven by one table that pairs a save
 * key with a field and a check. read_option_fields walks the table, picks each key's default for
 * the build, applies the check and stores the result through the member pointer. The volume key
 * questions are answered apart from the table.
 */
#include "core/options.h"

#include "core/game.h"
#include "core/save.h"

#include <algorithm>

namespace hvx {

using P = ProgressFields;
using C = OptionCheck;

// The array size must match the rows: a missing row would be value-initialised, leaving null key
// names and a null member pointer for the read loop to use.
const std::array<OptionRow, 22> kOptionRows = {{
    {optkey::gamepad, &P::opt_gamepad},
    {optkey::music, &P::opt_musvol, C::at_most_one},
    // AMBIENCE sets both: the effects volume is only a passing copy.
    {optkey::sfx, &P::opt_ambvol, C::at_most_one},
    {optkey::sfx, &P::opt_sfxvol, C::at_most_one},
    // The volume code limits the master volume when it applies it.
    {optkey::sound, &P::opt_sndvol},
    {optkey::pausebutton, &P::opt_pausebutton},
    {optkey::sideart, &P::opt_sideart, C::index, 0, 8},
    {optkey::simplify, &P::opt_simplify},
    {optkey::particles, &P::opt_prtcls, C::above_one_off},
    {optkey::bloom, &P::opt_bloom},
    {optkey::walls, &P::opt_walls},
    {optkey::timer, &P::opt_timer},
    {optkey::screenshake, &P::opt_shake},
    {optkey::hud, &P::opt_hud},
    {optkey::resolution, &P::opt_resolution},
    {optkey::bossintro, &P::opt_bossintro},
    {optkey::activecam, &P::opt_activecam},
    {optkey::crosshair, &P::opt_crosshair, C::index, 0, 8, true},
    {optkey::assist, &P::opt_assist},
    {optkey::scale, &P::opt_controls_scale},
    {optkey::firemode, &P::opt_firemode},
    {optkey::assistpos, &P::opt_assistpos, C::none, 0, 0, true},
}};

void read_option_fields(World& world, ProgressFields& self, bool at_start) {
    const bool desktop = game(world).load.pc_build != 0;
    for (const OptionRow& r : kOptionRows) {
        if (r.start_only && !at_start) continue;
        // Only pausebutton differs by build: 1 on phones, 0 on desktop.
        const double fallback = option_default(r.key, desktop);
        const char* section = r.key.section;
        const char* name = r.key.name;
        double v = 0;
        switch (r.check) {
        case C::index:
            v = save_get_index(world, section, name, fallback, r.lo, r.hi);
            break;
        case C::at_most_one:
            v = std::min(save_get_num(world, section, name, fallback), 1.0);
            break;
        case C::above_one_off:
            v = save_get_num(world, section, name, fallback);
            // 2 reads as 0, while 1 and 0.5 stay as they are.
            if (v > 1) v = 0;
            break;
        case C::none:
            v = save_get_num(world, section, name, fallback);
            break;
        }
        self.*r.field = v;
    }
    // The fallback is "null", not the key's own "en", so that scrLanguageSet can take a missing
    // choice as none and try the system language first.
    self.opt_language = save_get_text(world, optkey::language.section, optkey::language.name, "null");
}

bool volume_keys_platform(World& world) { return game(world).load.pc_build == 0; }

bool volume_control_option(World& world) {
    return save_get_num(world, optkey::volumecontrol.section, optkey::volumecontrol.name,
                        optkey::volumecontrol.fallback) != 0;
}

} // namespace hvx

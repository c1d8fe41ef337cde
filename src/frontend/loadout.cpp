/*
 * Loads the crowns and second skins that each character has unlocked, and runs the loadout corner
 * of the character select. The panel rereads the saved choices into the menu, applies a press,
 * moves the slide, tests the crown grid and draws last, so a press shows in the same frame. A
 * choice goes to both the menu and the save, and weapon and skin also go to the local player
 * record. Crowns and skins take their positions from LoadoutPlaces both when pressed and when
 * drawn, which keeps the two in step.
 */
#include "frontend/loadout.h"

#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"
#include "coop/buffer_send.h"
#include "coop/coop_codec.h"
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "engine/gfx/renderer.h"
#include "frontend/char_select.h"
#include "player/ids.h"
#include "render/snd.h"
#include "weapons/weapon_table.h"

#include <algorithm>
#include <cstdint>

namespace hvx {

// Stops at the smaller of racemax and kCharacterMax. Each row is cleared before it is read, so no
// crown from an earlier load stays behind.
void scrLoadLoadout(World& world, ProgressFields& self) {
    const UberCont* uc = uber(world);
    const int last = static_cast<int>(self.racemax);
    bool any_crown = false;
    for (int c = 1; c <= last && c <= kCharacterMax; ++c) {
        const std::string section = "crowngot" + number_text(c);
        bool every_crown = true;
        self.race_crown[c].fill(0);
        // Crowns 0 and 1 are open without being won, so the loop starts at 2 and neither counts
        // towards the achievements.
        self.race_crown[c][0] = self.race_crown[c][1] = 1;
        for (int k = 2; k <= kCrownMax; ++k) {
            self.race_crown[c][k] = save_get_num(world, section, k, 0);
            const bool won = self.race_crown[c][k] != 0;
            // A single zero spoils every_crown for this character only, while any_crown carries
            // over from one character to the next.
            every_crown = every_crown && won;
            any_crown = any_crown || won;
        }
        self.race_skin[c] = uc ? uc->cskingot[c] : 0;
        if (every_crown) scrAchievement(world, 38);
    }
    if (any_crown) scrAchievement(world, 22);
}

} // namespace hvx

// ---------------------------------------------------------------- the panel

namespace hvx {

namespace {

bool regular(double race) { return race >= 1 && race <= 12; }

// A race without a slot reads as 0, which the panel takes as locked or as no golden weapon.
double slot(const CharArray& a, double race) {
    const double* v = progress_slot(a, race);
    return v ? *v : 0;
}

// The art a weapon shows here: its loadout art, else its in-hand art drawn
// twice as large and turned (`big`).
struct WeaponArt {
    // Below zero means there is no art, and draw_art then draws nothing.
    double sprite = -1;
    bool big = false;
};
WeaponArt art_of(World& w, double wep, bool force_hand) {
    const WeaponTable& t = uber_weapons(w);
    const double lout = t.wep_lout(wep);
    if (!force_hand && lout > 0) return {lout, false};
    return {t.wep_sprt(wep).value_or(-1), true};
}

void draw_art(Renderer& r, const WeaponArt& a, double x, double y, int colour) {
    if (a.sprite < 0) return;
    const double s = a.big ? 2 : 1;
    r.draw_sprite_ext(static_cast<int>(a.sprite), 0, x, y, s, s, a.big ? 30 : 0, colour, 1);
}

bool near(double px, double py, double x, double y, double reach) { return point_distance(px, py, x, y) <= reach; }

// Overwrites both the text and the alarm, so a new hint replaces the last one and starts its own
// count.
void hint(Menu& m, const std::string& text, double frames) {
    m.hint = text;
    m.alarm_[11] = frames;
}

} // namespace

double LoadoutPlaces::crown_x(int crown) const {
    if (crown <= 1) return W - 56;
    // Four columns 32 apart: crown 7 gives (7 - 2) % 4 = 1, so W - 88.
    return W - 120 + 32 * ((crown - 2) % 4);
}
double LoadoutPlaces::crown_y(int crown) const {
    if (crown <= 1) return H / 2 - 86;
    // Integer division picks the row: crown 7 gives 5 / 4 = 1, so H / 2 - 22, while crowns 2 to 5
    // stay on row 0.
    return H / 2 - 54 + 32 * ((crown - 2) / 4);
}

void loadout_panel(Menu& m) {
    World& w = m.world();
    UberCont* uc = uber(w);
    if (!uc) return;
    const double race = m.race, y = m.dailylistfavor;
    const double vx = w.view_x, vy = w.view_y;
    const LoadoutPlaces at{w.view_w, w.view_h};
    const double W = at.W, H = at.H;
    const bool weekly = uc->weekly_run != 0 || m.weekly == 1;
    const bool daily = uc->daily_run != 0 && !weekly;
    const bool coop = w.exists<CoopController>();
    Renderer* r = w.renderer;
    const double swep = slot(uc->race_swep, race), gold = slot(uc->cwep, race);
    // A golden weapon equal to the start weapon would be no real choice, so it is not offered.
    const bool has_gold = regular(race) && gold != swep && gold != 0;

    // These values are read again on each call, so a press below must write the save too, or the
    // next frame would undo it. A daily run shows the start weapon whatever was saved. In daily
    // and co-op runs the crown is not reread, and the menu's own value stands.
    if (!weekly && regular(race)) {
        m.loadout_skin = save_get_index(w, "cskin", race, 0, 0, 1);
        m.loadout_wep = daily ? 0 : save_get_index(w, "cswep", race, 0, 0, 1);
        if (!daily && !coop) m.loadout_crown = save_get_index(w, "ccrown", race, 1, 0, kCrownMax);
    }

    // Presses, in view pixels.
    const TouchState& t0 = w.input.touch(0);
    const bool pressed = w.input.mouse_pressed(mb::left) || t0.state.pressed;
    // A touch that began this frame gives the position ahead of the mouse.
    const double px = t0.state.pressed ? t0.x : w.input.mouse_x(), py = t0.state.pressed ? t0.y : w.input.mouse_y();
    const bool may_press = pressed && !daily && !weekly && regular(race);
    if (may_press) {
        Value* rec = local_player_record(w);
        bool skin_changed = false;
        // The targets form one chain, so a press changes at most one of them. The arrow comes
        // first, and the others answer only while the panel is open.
        if (px >= at.arrow_left() && px <= W && py >= H - 64 && py <= H - 32) {
            m.loadout = m.loadout == 1 ? 0 : 1;
            snd_play(w, m.loadout == 1 ? "sndUiClose" : "sndUiBack");
        } else if (m.loadout == 1) {
            // Only the weapon not in use answers. The record takes the weapon itself, the save
            // just 0 for start or 1 for golden.
            if (m.loadout_wep == 1 && near(px, py, at.start_wep_x(), at.wep_y(), 24)) {
                if (rec) (*rec)["cwep"] = swep;
                save_set_val(w, "cswep", race, 0);
                m.loadout_wep = 0;
                if (const auto s = uber_weapons(w).wep_swap(swep)) snd_play(w, *s);
            } else if (has_gold && m.loadout_wep == 0 && near(px, py, at.gold_wep_x(), at.wep_y(), 24)) {
                if (rec) (*rec)["cwep"] = gold;
                save_set_val(w, "cswep", race, 1);
                m.loadout_wep = 1;
                snd_play(w, "sndLoadoutGold");
            } else if (m.loadout_skin == 1 && near(px, py, at.skin_x(), at.skin_a_y(), 24)) {
                m.loadout_skin = 0;
                save_set_val(w, "cskin", race, 0);
                snd_play(w, "sndLoadoutSkinA");
                m.port_x = 150;
                skin_changed = true;
            } else if (m.loadout_skin == 0 && near(px, py, at.skin_x(), at.skin_b_y(), 24)) {
                if (slot(uc->race_skin, race) != 0) {
                    m.loadout_skin = 1;
                    save_set_val(w, "cskin", race, 1);
                    snd_play(w, "sndLoadoutSkinB");
                    m.port_x = 150;
                    skin_changed = true;
                } else if (const CharacterRow* row = m.races.row(race)) {
                    hint(m, "locked#" + std::string(row->skin_lock), Menu::kHintFrames);
                }
            }
        }
        // The record must hold the new skin before it is handed on to the co-op partner.
        if (skin_changed && rec) {
            (*rec)["skin"] = m.loadout_skin;
            if (coop) send_player_choice(w, *rec);
        }
    }

    // One step a frame between 0 and 4; a reversal midway carries on from the current step.
    if (m.loadout == 1)
        m.loadout_frame = std::min(m.loadout_frame + 1, 4.0);
    else
        m.loadout_frame = std::max(m.loadout_frame - 1, 0.0);

    // The crown grid answers from the slide's second frame on, this frame's slide counted.
    if (may_press && m.loadout == 1 && m.loadout_frame > 1) {
        for (int c = 1; c <= kCrownMax; ++c) {
            // Crowns are 32 apart with a reach of 16, so a press exactly midway touches two; the
            // break gives it to the lower number.
            if (!near(px, py, at.crown_x(c), at.crown_y(c), 16)) continue;
            const double* may = progress_slot(uc->race_crown, race, c);
            if (may && *may != 0) {
                save_set_val(w, "ccrown", race, c);
                m.loadout_crown = c;
                snd_play(w, "sndLoadoutCrown");
                if (coop) {
                    ByteBuffer msg;
                    write_levelup(msg, coop_kind::crown_chosen, game(w).load.index, c);
                    buffer_send(w, msg.written());
                }
            } else {
                hint(m, "locked", 45);
            }
            break;
        }
    }

    // Presses and the slide are handled by now, so they work without a renderer.
    if (!r) return;
    if (!weekly && regular(race))
        r->draw_sprite(r->sprite_find("sprLoadoutArrow"), m.loadout, vx + W + 2 * y, vy + H - 32);
    r->draw_sprite(r->sprite_find("sprLoadoutSplat"), m.splat_index, vx + W + y, vy + H - 31);
    if (m.loadout_frame > 0) r->draw_sprite(r->sprite_find("sprLoadout"), m.loadout_frame, vx + W, vy + H - 36);

    // The own start weapon's loadout art; without one, and in a weekly run,
    // the in-hand art of what the record holds (a daily run holds the own one).
    const Value* rec = local_player_record(w);
    const double held = !daily && rec && rec->contains("cwep") ? value_number(rec->at("cwep"), swep) : swep;
    const double start_lout = uber_weapons(w).wep_lout(swep);
    const WeaponArt start = !weekly && start_lout > 0 ? WeaponArt{start_lout, false} : art_of(w, held, true);
    const WeaponArt golden = art_of(w, gold, false);
    if (m.loadout == 1 && m.loadout_frame > 1 && !weekly && regular(race)) {
        draw_art(*r, start, vx + W - 96, vy + H - 60, m.loadout_wep == 1 ? c_gray : c_white);
        if (has_gold) draw_art(*r, golden, vx + W - 48, vy + H - 60, m.loadout_wep == 1 ? c_white : c_gray);
        r->draw_sprite_ext(r->sprite_find("sprLoadoutCharIcon"), race, vx + at.skin_x(), vy + at.skin_a_y(), 1, 1, 0,
                           m.loadout_skin == 1 ? c_gray : c_white, 1);
        if (slot(uc->race_skin, race) != 0)
            r->draw_sprite_ext(r->sprite_find("sprLoadoutSkin"), race, vx + at.skin_x(), vy + at.skin_b_y(), 1, 1, 0,
                               m.loadout_skin == 1 ? c_white : c_gray, 1);
        else
            r->draw_sprite_ext(r->sprite_find("sprLoadoutSkinLocked"), 0, vx + at.skin_x(), vy + at.skin_b_y(), 1, 1,
                               0, c_gray, 1);
        const int icon = r->sprite_find("sprLoadoutCrown"), locked = r->sprite_find("sprLoadoutCrownLocked");
        for (int c = 1; c <= kCrownMax; ++c) {
            const double* may = progress_slot(uc->race_crown, race, c);
            const bool open = may && *may != 0;
            r->draw_sprite_ext(open ? icon : locked, open ? c : 0, vx + at.crown_x(c), vy + at.crown_y(c), 1, 1, 0,
                               m.loadout_crown == c ? c_white : c_gray, 1);
        }
    } else {
        // The closed panel shows just the chosen weapon, moving with the slide offset y.
        const WeaponArt& shown = m.loadout_wep == 1 && has_gold ? golden : start;
        draw_art(*r, shown, vx + W + 2 * y - 48, vy + H - 56, c_white);
        // The second copy appears only for the start weapon, and only when it has loadout art.
        if (race == character::steroids && !shown.big && m.loadout_wep != 1)
            draw_art(*r, shown, vx + W + 2 * y - 24, vy + H - 56, c_white);
        if (m.loadout_crown > 1)
            r->draw_sprite(r->sprite_find("sprLoadoutCrown"), m.loadout_crown, vx + W + 2 * y - 56, vy + H - 76);
    }
}

} // namespace hvx

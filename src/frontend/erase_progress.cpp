/*
 * Runs the confirmation pages for erasing progress and for resetting options, and does the wipe
 * itself. confirmation_screen draws a page, then reads the pointer, and keeps its state in
 * MenuOptions: press counts accepted YES clicks, wait spaces them out and funnysound marks the
 * drone stage. An options reset needs one YES. An erase needs five: the third swaps the music for
 * a drone, and after the fifth alarm 1 is armed and the screen stays black while it runs. NO
 * undoes the drone and clears the count.
 */
#include "frontend/erase_progress.h"

#include "core/game.h"
#include "core/rooms.h"
#include "core/save.h"
#include "engine/data/files.h"
#include "modding/console.h"
#include "core/localisation.h"
#include "core/print.h"
#include "core/text.h"
#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/back_button.h"
#include "frontend/menu_options.h"
#include "frontend/options_update.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"

#include <algorithm>
#include <cmath>

namespace hvx {

void scrEraseProgress(UberCont& uc) {
    World& w = uc.world();
    // Read before saveData is replaced below, which would lose it; -1 stands for no seed.
    const Value seed = save_get_val(w, "etc", "seed", -1);
    uc.saveData = Value::object();
    uc.saveData["etc_seed"] = seed;
    // The file is cut down to an empty object, so at this point the seed lives on only in memory.
    if (const auto save = data_file(w, kMainSaveName); save && !uc.save_blocked) file_write_text(*save, "{}");
    uc.dont_save = 1;
    // Walks a snapshot, since destroying instances would disturb a walk over the live list. uc is
    // not used from here on.
    for (Instance* i : w.snapshot(w.all()))
        if (!i->is<Console>()) w.destroy(*i, false);
    room_goto(w, RoomId::romInit);
}

} // namespace hvx

// ---------------------------------------------------------------- the confirmation

namespace hvx {

namespace {

void hold_music(World& w) {
    // Tops the alarm up to at least 5; repeated each frame, this keeps it from running out while
    // the drone or the black screen lasts.
    w.with<MusCont>([](MusCont& m) { m.alarm_[0] = std::max(m.alarm_[0], 5.0); });
}

void each_song(World& w, void (Audio::*act)(int)) {
    if (!w.audio) return;
    w.with<MusCont>([&](MusCont& m) {
        // A negative handle means that nothing is playing in that slot.
        for (const double s : {m.song, m.amb})
            if (s >= 0) (w.audio->*act)(snd_handle(s));
    });
}

void start_drone(MenuOptions& m) {
    World& w = m.world();
    w.with<SpiralCont>([](SpiralCont& s) { s.visible = false; });
    each_song(w, &Audio::pause);
    const SoundId drone = custom_sound_check(w, "sndNothingSielence");
    if (w.audio && drone >= 0) {
        w.audio->set_sound_pitch(snd_handle(drone), 0.5);
        w.audio->play(snd_handle(drone), 1000, true);
    }
    // The sound itself: stopping it stops every copy.
    m.funnysound = std::max(drone, 0.0);
    print(w, "the erase drone starts");
}

void reset_options(MenuOptions& m) {
    World& w = m.world();
    // stores() is asked first, as key is only followed for entries that have a saved value. The
    // keys must go before build() and scrOptionsUpdate run, so that these no longer find the old
    // settings.
    for (auto& page : m.options)
        for (const OptionEntry& e : page)
            if (e.stores()) save_delete_val(w, e.key->section, e.key->name);
    save_set_val(w, "etc", "rp_warning", 0);
    m.build();
    if (UberCont* uc = uber(w)) {
        scrOptionsUpdate(*uc);
        scrSave(*uc);
    }
    snd_play(w, "sndUiOpen");
    snd_play(w, "sndUiReset");
}

} // namespace

void undo_drone(MenuOptions& m) {
    World& w = m.world();
    // Below 0 the drone never started, so a NO before the third YES changes neither picture nor
    // music.
    if (m.funnysound < 0) return;
    w.with<SpiralCont>([](SpiralCont& s) { s.visible = true; });
    if (w.renderer) w.renderer->draw_clear(c_black);
    each_song(w, &Audio::resume);
    snd_stop(w, m.funnysound);
    m.funnysound = -1;
}

void erase_now(MenuOptions& m) {
    if (UberCont* uc = uber(m.world())) {
        // Taken before the wipe, so the sound below needs neither m nor uc once the instances are
        // destroyed.
        World& w = m.world();
        scrEraseProgress(*uc);
        snd_play(w, "sndZezez");
    }
}

void confirmation_screen(MenuOptions& m) {
    World& w = m.world();
    Renderer* r = w.renderer;
    const double W = w.gui_w, H = w.gui_h;
    const bool erase = m.erasing_progress == 1;
    const bool timer = m.alarm_[1] > 0;
    if (m.funnysound >= 0 || timer) {
        hold_music(w);
        if (r) {
            r->draw_set_colour(c_black);
            r->draw_rectangle(0, 0, W, H, false);
        }
        // While alarm 1 runs there is only black: no text, and no clicks are read.
        if (timer) return;
    }
    if (r) {
        r->draw_set_halign(HAlign::Centre);
        r->draw_set_valign(VAlign::Top);
        r->draw_set_colour(c_ltgray);
        draw_text_shadow(w, W / 2, 8, loc(w, erase ? "ERASE PROGRESS" : "RESET OPTIONS"));
        double dx = 0, dy = 0;
        // The warning shakes harder with each YES: up to 1 pixel either way at three presses, 2 at
        // four.
        if (erase && m.press >= 3) {
            dx = w.rand.random_range(-(m.press - 2), m.press - 2);
            dy = w.rand.random_range(-(m.press - 2), m.press - 2);
        }
        draw_text_hvx(w, W / 2 + dx, H / 2 - 64 + dy,
                      erase ? "@rWARNING!!!##@sTHIS ACTION WILL COMPLETELY RESET ALL OF YOUR#CHARACTERS, UNLOCKS, "
                              "STATS, ACHIEVEMENTS AND#IT IS UNDOABLE.###ARE YOU SURE?@w"
                            : "@wWARNING!!!##@sTHIS ACTION WILL COMPLETELY RESET#ALL OF YOUR PREFERENCES.###ARE YOU "
                              "SURE?@w");
        const std::string tone = m.wait > 0 ? "@d" : "@w";
        std::string yes = tone + loc(w, "YES");
        if (erase) yes += " (" + number_text(5 - m.press) + ")";
        draw_text_hvx(w, W / 2, H / 2 + 32, yes);
        draw_text_hvx(w, W / 2, H / 2 + 48, tone + loc(w, "NO"));
        r->draw_set_halign(HAlign::Left);
    }
    // Acts on the frame after the deciding click, as press is raised further down.
    if (m.press >= (erase ? 5 : 1)) {
        if (!erase) {
            reset_options(m);
            return;
        }
        if (m.alarm_[1] <= 0) m.alarm_[1] = 60;
        w.destroy_all(BackButton::static_type());
        if (m.funnysound >= 0) snd_stop(w, m.funnysound);
        m.funnysound = -1;
        snd_stop_all(w);
        return;
    }
    if (options_released(w) && m.wait <= 0) {
        const double mx = options_pointer_x(w), my = options_pointer_y(w);
        if (std::abs(mx - W / 2) < 10 && std::abs(my - (H / 2 + 32)) < 8) {
            snd_play(w, "sndUiClick");
            // Both buttons are dimmed and dead while wait runs. With one taken off per frame, the
            // next click counts 30 frames later.
            m.wait = 30;
            m.press += 1;
            if (erase && m.press == 3) start_drone(m);
        } else if (mx > W / 2 - 10 && mx < W / 2 + 10 && my > H / 2 + 44 && my < H / 2 + 52) {
            snd_play(w, "sndUiBack");
            print(w, "progress kept");
            undo_drone(m);
            m.erasing_progress = 0;
            m.press = 0;
        }
    }
    if (m.wait > 0) m.wait -= 1;
}

} // namespace hvx

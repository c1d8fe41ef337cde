/*
 * Runs the settings screen: draws the current page's rows and turns pointer, touch and gamepad
 * input into option values. drawGui calls user(0), which shows the notice, confirmation or editing
 * state if one is active and otherwise lets handle_rows place, draw and operate the rows. Changed
 * values go through store into the save map and are applied by scrOptionsUpdate; closing the
 * screen saves them. create parks the view at (0, 0) and shifts the pause buttons along, and
 * destroy reverses both.
 */
#include "frontend/menu_options.h"

#include "core/game.h"
#include "core/localisation.h"
#include "core/print.h"
#include "core/save.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/audio/audio.h"
#include "engine/fields.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/os/dialogs.h"
#include "frontend/back_button.h"
#include "frontend/main_menu.h"
#include "frontend/menu_button.h"
#include "frontend/options_update.h"
#include "frontend/pause_button.h"
#include "render/mobile_controls.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/depths.h"
#include "run/game_cont.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(MenuOptions)
HVX_FIELDS(MenuOptions, t) {
    // category indexes the options array directly, so its range ends at the last page, 6.
    t.whole("category", &MenuOptions::category, 0, kOptionPages - 1)
        .number("pointed_item", &MenuOptions::pointed_item)
        .number("wait", &MenuOptions::wait)
        .flag("clickable", &MenuOptions::clickable)
        .flag("ingame", &MenuOptions::ingame)
        .flag("restart", &MenuOptions::restart)
        .number("default_viewx", &MenuOptions::default_viewx)
        .number("default_viewy", &MenuOptions::default_viewy)
        .number("rp_warning", &MenuOptions::rp_warning)
        .number("sliderheld", &MenuOptions::sliderheld)
        .flag("editing_mode", &MenuOptions::editing_mode)
        .number("remap_pos", &MenuOptions::remap_pos)
        .whole("erasing_progress", &MenuOptions::erasing_progress, 0, 2)
        .number("press", &MenuOptions::press);
}

namespace {

constexpr double kNoticeFrames = 90;

// The position is held in the world and in UberCont; both are written so that neither keeps the
// old one.
void set_view(World& w, double x, double y) {
    w.view_x = x;
    w.view_y = y;
    if (UberCont* uc = uber(w)) {
        uc->view_xview_val = x;
        uc->view_yview_val = y;
    }
}

void move_pause_buttons(World& w, double dx, double dy) {
    w.with<PauseButton>([&](PauseButton& b) {
        b.x += dx;
        b.y += dy;
    });
}

// The label's height: its lines at the font's line height.
double label_height(World& w, const std::string& text) {
    // The caller's font is put back after measuring. Without a renderer each line counts as 8 px
    // and # starts a new one, so "A#B" gives 16 and rows can still be placed.
    if (Renderer* r = w.renderer) {
        const int font = r->draw_get_font();
        r->draw_set_font(kStandardFont);
        const double h = r->string_height(loc(w, text));
        r->draw_set_font(font);
        return h;
    }
    return 8.0 * (1 + static_cast<double>(std::count(text.begin(), text.end(), '#')));
}

double half_rows(std::size_t n) {
    return std::round(static_cast<double>(n) / 2 + 1e-9); // 1.5 gives 2
}

} // namespace

bool options_released(World& w) { return w.input.mouse_released(mb::left) || w.input.touch(0).state.released; }

bool options_gamepad(World& w) {
    const UberCont* uc = uber(w);
    return uc && uc->opt_gamepad != 0;
}

double options_pointer_x(World& w) {
    const TouchState& t = w.input.touch(0);
    // The touch position also counts in the frame the finger lifts, because that is when
    // options_released reports the press.
    return t.state.held || t.state.released ? t.x : w.input.mouse_x();
}
double options_pointer_y(World& w) {
    const TouchState& t = w.input.touch(0);
    return t.state.held || t.state.released ? t.y : w.input.mouse_y();
}

std::string clean_nickname(std::string text) {
    // The cuts are made in this order and the blanks come last: "a&b+c" becomes "ab c".
    for (const std::string cut : {"<br>", "&", "?", "\\"}) {
        for (std::size_t at = text.find(cut); at != std::string::npos; at = text.find(cut, at)) text.erase(at, cut.size());
    }
    std::replace(text.begin(), text.end(), '+', ' ');
    return text;
}

std::size_t text_length(const std::string& utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // such as "é" counts once.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// ---------------------------------------------------------------- life

void MenuOptions::build() {
    World& w = world();
    // "en" comes first and the other codes follow in sorted order. The list must be complete
    // before build_option_pages, which copies it into the LANGUAGE entry.
    languages = {"en"};
    if (const UberCont* uc = uber(w); uc && uc->AllLocales.is_object()) {
        std::vector<std::string> codes;
        for (const auto& [code, table] : uc->AllLocales.items())
            if (code != "en") codes.push_back(code);
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        languages.insert(languages.end(), codes.begin(), codes.end());
    }
    // With clickable at 0 and wait at 1, a category opens only after alarm 0 has fired and a press
    // has cleared wait in user().
    pointed_item = rp_warning = clickable = category = editing_mode = press = erasing_progress = sliderheld = 0;
    wait = 1;
    alarm_[0] = 5;
    // Forgetting open requests makes asyncDialog ignore answers to dialogs from before a rebuild.
    async_options.clear();
    options = build_option_pages(*this);
    // During a run the root page loses RESOURCEPACKS and DATA. They are matched by the page number
    // in their value, so the order of the root entries does not matter here.
    if (w.exists<GameCont>()) {
        auto& root = options[0];
        root.erase(std::remove_if(root.begin(), root.end(),
                                  [](const OptionEntry& e) {
                                      const double p = value_number(e.value);
                                      return p == static_cast<double>(OptionsCategory::resourcepacks) ||
                                             p == static_cast<double>(OptionsCategory::data);
                                  }),
                   root.end());
        print(w, "removed some options");
    }
}

void MenuOptions::create() {
    World& w = world();
    depth = depth::back_button + 1;
    // An existing BackButton marks a restart, in which case the view and the pause buttons are not
    // moved again.
    restart = w.exists<BackButton>() ? 1 : 0;
    if (!restart) w.create<BackButton>(0, 0);
    build();
    ingame = w.exists<GameCont>() ? 1 : 0;
    const UberCont* uc = uber(w);
    // Read before set_view below, because destroy returns to this position.
    default_viewx = uc ? uc->view_xview_val : w.view_x;
    default_viewy = uc ? uc->view_yview_val : w.view_y;
    if (!restart) {
        // Shifting by minus the view position keeps the buttons in place on the screen: with the
        // view at 1000, a button at 1054 goes to 54. This has to happen before set_view clears the
        // position it reads.
        move_pause_buttons(w, -w.view_x, -w.view_y);
        set_view(w, 0, 0);
    }
    scrVolume(w);
}

void MenuOptions::destroy() {
    World& w = world();
    if (UberCont* uc = uber(w)) {
        scrOptionsUpdate(*uc);
        scrSave(*uc);
    }
    // The view goes back first, since the shift below reads the restored position: 54 becomes 1054
    // again.
    set_view(w, default_viewx, default_viewy);
    move_pause_buttons(w, w.view_x, w.view_y);
}

// Alarm 0, set to 5 by build, lets categories react to presses. Alarm 1 is the erase countdown;
// while it runs with erasing_progress at 1, step leaves the view alone.
void MenuOptions::alarm(int n) {
    if (n == 0) clickable = 1;
    if (n == 1) erase_now(*this);
}

void MenuOptions::step() {
    World& w = world();
    // Held where it is, whatever the camera would do.
    if (erasing_progress != 1 || alarm_[1] <= 0) set_view(w, 0, 0);
    if (w.input.key_pressed(vk::backspace)) {
        back();
        // The key is the pause key too: it must not resume the run under the screen.
        Game& g = game(w);
        g._KeyCont.press_paus[input_slot(g.load.index)] = 0;
    }
}

// The pointer leads into options and is good only until build replaces the pages. The aimbot entry
// is also matched by key, because a press changes its name.
OptionEntry* MenuOptions::entry_named(const std::string& name) {
    for (auto& pg : options)
        for (OptionEntry& e : pg)
            if (e.name == name || (name == "360 AIMBOT" && e.key == &optkey::aimbot)) return &e;
    return nullptr;
}

void MenuOptions::store(OptionEntry& e) {
    World& w = world();
    // Entries without a key or with a null value end here, so handle_rows can call store after any
    // button.
    if (!e.stores()) return;
    save_set_val(w, e.key->section, e.key->name, e.value);
    if (UberCont* uc = uber(w)) scrOptionsUpdate(*uc);
}

void MenuOptions::ask_text(const std::string& caption, const std::string& default_text, int pg, int index) {
    const double id = game(world()).host->get_string(caption, default_text);
    // A negative id leaves nothing to wait for. The entry is noted by page and index, so no
    // pointer into options has to stay valid while the dialog is open.
    if (id >= 0) async_options[id] = {pg, index};
}

void MenuOptions::asyncDialog(const DialogEvent& e) {
    const auto it = async_options.find(e.id);
    if (it == async_options.end()) return;
    const auto [pg, index] = it->second;
    // Removed before the callback runs, because a rejected nickname calls ask_text again and adds
    // a new request to this map. An answer with a false status reaches the callback as an empty
    // text.
    async_options.erase(it);
    auto& rows = options[static_cast<std::size_t>(pg)];
    if (index < 0 || index >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(index)].callback) return;
    rows[static_cast<std::size_t>(index)].callback(*this, e.status ? e.result : std::string(), e.id);
}

// ---------------------------------------------------------------- back

void MenuOptions::back() {
    World& w = world();
    // Each call goes back one level: out of editing, then from a page to the root, then out of the
    // screen. Leaving the editor returns early, so the resets at the end are not reached.
    if (editing_mode != 0) {
        end_editing(*this);
        return;
    }
    const bool had_drone = funnysound >= 0;
    if (category != 0) {
        wait = 1;
        category = 0;
        snd_play(w, "sndUiBack");
    } else if (!w.exists<GameCont>()) {
        set_view(w, 0, 0);
        show_main_menu(w);
        w.destroy_all(BackButton::static_type());
        if (UberCont* uc = uber(w)) {
            scrOptionsUpdate(*uc);
            scrSave(*uc);
        }
        // This branch has saved the options itself and set the view to (0, 0); the in-run branch
        // below leaves both saving and view to destroy().
        instance_destroy(false);
        snd_play(w, "sndUiBack");
    } else {
        if (!w.exists<PauseButton>()) {
            const UberCont* uc = uber(w);
            // The view is parked; the destroy handler moves them with it.
            const double vx = w.view_x, vy = w.view_y, W = w.view_w, H = w.view_h;
            auto make = [&](double x, double y, PauseButtonKind k) {
                PauseButton* b = make_pause_button(w, x, y, k);
                b->hover = 4;
                b->visible = true;
                b->depth -= 1;
            };
            // A daily run leaves RETRY out; a weekly one, which is daily too, keeps it.
            if (!(uc && uc->daily_run && !uc->weekly_run)) make(vx + 54, vy + H - 32, PauseButtonKind::retry);
            make(vx + 45, vy + H - 64, PauseButtonKind::menu);
            make(vx + W - 72, vy + H - 64, PauseButtonKind::settings);
            make(vx + W - 72, vy + H - 32, PauseButtonKind::resume);
        }
        w.destroy_all(BackButton::static_type());
        // destroy() shifts the pause buttons by the restored view position, so the ones made above
        // must exist before this call.
        instance_destroy();
        snd_play(w, "sndUiBack");
    }
    // These writes may follow instance_destroy, so the object has to stay in memory until back
    // returns.
    rp_warning = 0;
    erasing_progress = 0;
    press = 0;
    if (had_drone) undo_drone(*this);
    if (const UberCont* uc = uber(w)) game(w).host->reset_display(0, uc->opt_resolution != 0);
    if (!w.exists<GameCont>() && w.audio) w.audio->resume_all();
}

// ---------------------------------------------------------------- drawing and presses

void MenuOptions::drawGui() {
    World& w = world();
    // The touch layout and the back button are drawn after user(0), so they lie on top of the page
    // and its dimming.
    user(0);
    if (editing_mode != 0 && !options_gamepad(w)) scrDrawMobileControls(w, noone);
    w.with<BackButton>([](BackButton& b) { b.drawGui(); });
}

void MenuOptions::notice() {
    World& w = world();
    const double W = w.gui_w, H = w.gui_h;
    if (Renderer* r = w.renderer) {
        r->draw_set_halign(HAlign::Centre);
        r->draw_set_valign(VAlign::Top);
        r->draw_set_colour(c_white);
        draw_text_hvx(w, W / 2, H / 2 - 44, "@yWARNING");
        const int font = r->draw_get_font();
        r->draw_set_font(0);
        draw_text_hvx(w, W / 2, H / 2 - 16,
                      "@sRESOURCEPACKS ARE ONLY UNIQUE TO THIS RECREATION.#THEY ARE MADE BY COMMUNITY, SOLEY TO "
                      "MAKE THE GAME#LOOK FRESH IF YOU GET BORED.##USING RESOURCEPACKS WASN'T INTENDED BY "
                      "CREATORS,#SO IT MAY AFFECT YOUR EXPERIENCE.");
        r->draw_set_font(font);
        // Counts down in units of 30 frames: at rp_warning 1 the label shows ceil(89 / 30) = 3, at
        // 60 it shows 1, and at 90 it is plain OK.
        const std::string ok =
            rp_warning < kNoticeFrames
                ? "@sOK (" + number_text(std::ceil((kNoticeFrames - rp_warning) / 30)) + "S.)"
                : std::string("OK");
        draw_text_hvx(w, W / 2, H / 2 + 16, ok);
        r->draw_set_halign(HAlign::Left);
    }
    // rp_warning is both switch and frame counter: 0 is off, and counting stops at 90. Until then
    // the press test below is not reached.
    if (rp_warning < kNoticeFrames) {
        rp_warning += 1;
        return;
    }
    if (w.input.mouse_released(mb::left) &&
        point_distance(options_pointer_x(w), options_pointer_y(w), W / 2, H / 2) <= 16) {
        snd_play(w, "sndUiBack");
        // Once this is stored, the RESOURCEPACKS entry no longer starts the notice. Setting the
        // counter to 0 lets user() show the rows again.
        save_set_val(w, "etc", "rp_warning", 1);
        rp_warning = 0;
    }
}

void MenuOptions::user(int n) {
    if (n != 0) return;
    World& w = world();
    Renderer* r = w.renderer;
    const double W = w.gui_w, H = w.gui_h;
    // The rows' pitch follows the font: always the standard one here.
    if (r) r->draw_set_font(kStandardFont);
    if (ingame && r) {
        r->draw_set_colour(c_black);
        r->draw_set_alpha(0.7);
        r->draw_rectangle(0, 0, W, H, false);
        r->draw_set_alpha(1);
    }
    // The notice, the confirmation and the editing state each return early, so no row sees a press
    // while one of them is active.
    if (rp_warning > 0) {
        notice();
        return;
    }
    if (erasing_progress != 0) {
        confirmation_screen(*this);
        return;
    }
    if (r) {
        r->draw_set_halign(HAlign::Centre);
        r->draw_set_valign(VAlign::Top);
        r->draw_set_colour(c_ltgray);
        draw_text_shadow(w, W / 2, 8, loc(w, category == 5 ? "RESOURCEPACKS" : "SETTINGS"));
    }
    if (sliderheld > 0) {
        // A drag sets sliderheld back to 2 in every frame, after this countdown. It reaches 0, and
        // the release sound plays, two frames after the last dragged one.
        sliderheld -= 1;
        if (sliderheld <= 0) snd_play(w, "sndSliderRelease");
    }
    if (editing_mode != 0) {
        if (options_gamepad(w)) remap_prompt(*this);
        return;
    }
    const bool pad = options_gamepad(w);
    bool pressed = options_released(w);
    if (pad) {
        pressed = pressed || w.input.pad_pressed(gp::face1);
        const int step = (w.input.pad_pressed(gp::padd) ? 1 : 0) - (w.input.pad_pressed(gp::padu) ? 1 : 0);
        if (step != 0 && !page().empty()) {
            const double n = static_cast<double>(page().size());
            // Adding n keeps the sum from going negative: on the six-row root page, up from row 0
            // gives fmod(0 - 1 + 6, 6) = 5.
            pointed_item = std::fmod(pointed_item + step + n, n);
            snd_play(w, "sndUiHover");
        }
    }
    handle_rows(pressed, pad);
    // wait is cleared by a press, not counted down. As this comes after handle_rows, the first
    // press after build reaches no row and only clears wait; the next one acts.
    if (pressed && clickable == 1 && wait != 0) wait = 0;
}

RowPlace MenuOptions::row_place(int i) const {
    World& w = world();
    const auto& rows = options[static_cast<std::size_t>(category)];
    const double W = w.gui_w, H = w.gui_h, x = W / 2, R = half_rows(rows.size());
    RowPlace p;
    // An index outside the page gets an empty place at (0, 0).
    if (i < 0 || i >= static_cast<int>(rows.size())) return p;
    const OptionEntry& e = rows[static_cast<std::size_t>(i)];
    if (e.type == EntryType::category) {
        // The first four rows are 24 px apart, the later ones 16, with 12 px more between the
        // groups. With six rows and H = 240, rows 3, 4 and 5 lie at 138, 166 and 182.
        const double v = i < 4 ? 24 : 16;
        p.x = x;
        p.y = H / 2 - R * v + i * v + 18 + (i >= 4 ? 12 : 0);
        p.left = x - 60, p.right = x + 60, p.top = p.y - 0.4 * v, p.bottom = p.y + 0.4 * v;
    } else if (e.type == EntryType::slider) {
        // Sliders use a pitch 5 px larger than the plain rows, and the -4 brings them back near
        // the same grid. With 8-px labels, row 5 of 8 lies at H/2 + 19, between plain rows at H/2
        // and H/2 + 36.
        const double xs = x - 4, h = label_height(w, e.name) + 15;
        p.x = xs;
        p.y = H / 2 - R * h + i * h - 4;
        p.left = xs, p.right = xs + 136, p.top = p.y - 10, p.bottom = p.y + 10;
    } else {
        const double h = label_height(w, e.name) + 10;
        p.x = x;
        p.y = H / 2 - R * h + i * h;
        p.left = x - 48, p.right = x + 48, p.top = p.y - 8, p.bottom = p.y + 8;
    }
    return p;
}

void MenuOptions::handle_rows(bool pressed, bool pad) {
    World& w = world();
    const double mx = options_pointer_x(w), my = options_pointer_y(w);
    // Remembers the page this pass began with: if a press changes category, page() and row_place
    // refer to other rows and the loop must end.
    const int shown = static_cast<int>(category);
    for (int i = 0; i < static_cast<int>(page().size()) && static_cast<int>(category) == shown; ++i) {
        OptionEntry& e = page()[static_cast<std::size_t>(i)];
        const RowPlace p = row_place(i);
        const bool over = mx >= p.left && mx <= p.right && my >= p.top && my <= p.bottom;
        const bool pointed = over || (pad && pointed_item == i);
        if (over && pointed_item != i) {
            pointed_item = i;
            snd_play(w, "sndUiHover");
        }
        // Drawn before the press is handled, so a changed value shows in the next frame.
        draw_row(e, i, pointed);
        if (!pointed || e.unavailable) continue;
        const bool may = wait == 0 && (e.type != EntryType::category || clickable == 1);
        if (e.type == EntryType::slider) {
            if (wait != 0) continue;
            double v = value_number(e.value);
            if (pad) {
                // A held direction moves the value by 0.01 per frame, so the full range takes
                // about 100 frames.
                v += 0.01 * ((w.input.pad_held(gp::padr) ? 1 : 0) - (w.input.pad_held(gp::padl) ? 1 : 0));
            } else if (w.input.mouse_held(mb::left) || w.input.touch(0).state.held) {
                // The track begins 16 px right of p.x and is 120 px long: with p.x at 156, a
                // pointer at 232 gives (232 - 172) / 120 = 0.5. Positions left of the track go
                // negative and are clamped to 0.
                v = (mx - (p.x + 16)) / 120;
                sliderheld = 2;
            }
            v = std::clamp(v, 0.0, 1.0);
            // A slider held still is not stored and applied again in every frame.
            if (v != value_number(e.value)) {
                e.value = v;
                store(e);
            }
            continue;
        }
        if (!pressed || !may) continue;
        if (e.type != EntryType::input) snd_play(w, "sndUiClick");
        switch (e.type) {
        case EntryType::category:
            if (!e.onClick || e.onClick(*this, e)) {
                category = value_number(e.value);
                wait = 5;
                // The old index could lie past the end of the new page.
                pointed_item = 0;
            }
            break;
        case EntryType::toggle:
            e.value = value_number(e.value) != 0 ? 0.0 : 1.0;
            store(e);
            break;
        case EntryType::list:
            if (!e.list.empty()) {
                e.pos = (e.pos + 1) % static_cast<int>(e.list.size());
                e.value = e.list[static_cast<std::size_t>(e.pos)];
                store(e);
            }
            break;
        case EntryType::input:
            // Nothing is stored yet; the value changes when the answer reaches the callback
            // through asyncDialog.
            ask_text(e.message, e.value.is_string() ? e.value.get<std::string>() : std::string(), shown, i);
            break;
        case EntryType::button:
            // e is used again after the callback, so a button's onClick must not rebuild the
            // pages. RESET OPTIONS, for one, only sets a flag.
            if (e.onClick) e.onClick(*this, e);
            store(e);
            break;
        case EntryType::slider:
            break;
        }
        // A press acts on one row; the page may be another one now.
        break;
    }
}

void MenuOptions::draw_row(OptionEntry& e, int i, bool pointed) {
    World& w = world();
    // Covers 40 percent of the remaining distance per frame: 0, 1.6, 2.56 and on towards 4 while
    // pointed, then back towards 0. It advances without a renderer too.
    if (e.type == EntryType::category) e.splat += ((pointed ? 4 : 0) - e.splat) * 0.4;
    Renderer* r = w.renderer;
    if (!r) return;
    const RowPlace p = row_place(i);
    const double lift = pointed ? 1 : 0;
    const double x = p.x, y = p.y - lift;
    const int colour = e.unavailable ? unavailable_colour(w)
                       : pointed && e.type != EntryType::slider ? c_white
                                                                : c_ltgray;
    r->draw_set_colour(colour);
    r->draw_set_valign(VAlign::Middle);
    switch (e.type) {
    case EntryType::category: {
        if (e.splat > 0) r->draw_sprite(r->sprite_find("sprMenuButtonSplat"), e.splat, x - 16, y - 6);
        const double pg = value_number(e.value);
        // Pages 1 to 4 use frames 0 to 3 of the button sprite; the other categories show their
        // name as text.
        if (pg >= 1 && pg <= 4) {
            draw_button(w, r->sprite_find("sprOptionButtons"), pg - 1, x, y, colour);
        } else {
            r->draw_set_halign(HAlign::Centre);
            draw_text_shadow(w, x, y, loc(w, e.name));
        }
        break;
    }
    case EntryType::slider: {
        const double v = value_number(e.value);
        const int track = r->sprite_find("sprOptionSlider");
        const double tw = r->sprite_get_width(track) - 6;
        r->draw_set_halign(HAlign::Right);
        draw_text_shadow(w, x - 4, y, loc(w, e.name) + ": " + number_text(round_even(v * 100)) + "%");
        r->draw_sprite(track, 0, x + 64, y);
        r->draw_sprite_part(track, 1, 0, 0, static_cast<int>(tw * v + 1), r->sprite_get_height(track), x + 4, y - 9);
        // tw is the knob's travel: at v = 0.5 it sits at x + 62, and at 0 or 1 half of tw to the
        // left or right of that.
        r->draw_sprite(r->sprite_find("sprSliderEnd"), 0, x + 62 + tw * v - tw / 2, y);
        break;
    }
    default:
        // A custom drawing comes first; an entry that stores nothing shows just its name, and the
        // rest show name and value.
        if (e.onDraw) {
            e.onDraw(*this, e, x, y);
        } else if (!e.stores()) {
            r->draw_set_halign(HAlign::Centre);
            draw_text_shadow(w, x, y, loc(w, e.name));
        } else {
            const bool list = e.type == EntryType::list || e.type == EntryType::input;
            r->draw_set_halign(HAlign::Right);
            draw_text_shadow(w, x - 4, y, loc(w, e.name) + (list ? ":" : ": "));
            r->draw_sprite(r->sprite_find("sprScoreSplat"), 2, x + 32, y);
            r->draw_set_halign(HAlign::Centre);
            std::string shown;
            if (list) {
                shown = upper(e.value.is_string() ? e.value.get<std::string>() : number_text(value_number(e.value)));
            } else {
                // invert swaps only the word shown, not the stored value: PARTICLES saved as 0
                // reads ON.
                const bool on = (value_number(e.value) != 0) != e.invert;
                shown = on ? "ON" : "OFF";
            }
            draw_text_shadow(w, x + 32, y, shown);
        }
        break;
    }
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);
}

} // namespace hvx

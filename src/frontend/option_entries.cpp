// The settings screen's entry table: seven pages, each entry a record the
// screen's code draws and handles by its type.
#include "core/game.h"
#include "core/localisation.h"
#include "core/utils.h"
#include "core/save.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/menu_options.h"
#include "modding/pack_manager.h"
#include "run/game_cont.h"

#include <algorithm>

namespace hvx {

namespace {

using T = EntryType;

// The value is the number of the page to open. With no key set, stores() is false, so the save
// pass in build_option_pages leaves it alone.
OptionEntry category(const char* name, OptionsCategory page) {
    OptionEntry e;
    e.name = name;
    e.type = T::category;
    e.value = static_cast<double>(page);
    return e;
}

OptionEntry keyed(const char* name, T type, const OptionKey& key) {
    OptionEntry e;
    e.name = name;
    e.type = type;
    // Entries are told apart by comparing this address, as for the aimbot, so the key must be a
    // lasting object and not a temporary copy.
    e.key = &key;
    // The fallback doubles as the default when the save is read at the end of build_option_pages.
    e.value = key.text_fallback ? Value(key.text_fallback) : Value(key.fallback);
    return e;
}

// With no key set, the store call that follows a press has no effect.
OptionEntry button(const char* name, std::function<bool(MenuOptions&, OptionEntry&)> on_click) {
    OptionEntry e;
    e.name = name;
    e.type = T::button;
    e.onClick = std::move(on_click);
    return e;
}

// The label, its separator and the value's splat, as the custom rows start.
void draw_label(MenuOptions& m, const OptionEntry& e, double x, double y, const char* sep = ":") {
    World& w = m.world();
    Renderer* r = w.renderer;
    if (!r) return;
    r->draw_set_halign(HAlign::Right);
    draw_text_shadow(w, x - 4, y, loc(w, e.name) + sep);
    // The alignment stays centred on return, so callers can write the value straight onto the
    // splat at x + 32.
    r->draw_set_halign(HAlign::Centre);
    r->draw_sprite(r->sprite_find("sprScoreSplat"), 2, x + 32, y);
}

double number_of(const OptionEntry& e) { return value_number(e.value); }

// A press adds 1; past 8 it starts again at 0.
double cycle_of_nine(double v) { return v >= 8 ? 0 : v + 1; }

void nickname_answer(MenuOptions& m, const std::string& answer, double) {
    // A dialog that ends without a result arrives as an empty text and leaves the name as it was.
    if (answer.empty()) return;
    const std::string text = clean_nickname(answer);
    const std::size_t n = text_length(text);
    // The length is checked after cleaning and in characters, with 3 to 15 allowed: "a&b" becomes
    // "ab" and is too short.
    if (n <= 2 || n >= 16) {
        const char* first = n <= 2 ? "This nickname is too short." : "This nickname is too long (maximum 15 symbols).";
        const std::string seeker = "Seeker" + scrAddZero(m.world().rand.irandom(999), 2);
        // Asks again with a generated name as the default. The 2 is NICKNAME's position on the
        // GAME page, through which asyncDialog finds this callback again, so it has to change if
        // entries are added or moved before it.
        m.ask_text(std::string(first) + "\nEnter valid nickname", seeker, static_cast<int>(OptionsCategory::game), 2);
        return;
    }
    if (OptionEntry* e = m.entry_named("NICKNAME")) {
        e->value = text;
        m.store(*e);
    }
}

} // namespace

// A page's position in the array must match its OptionsCategory number. Entries start with their
// fallbacks, saved values replace them near the end, and corrections that depend on saved values
// come last. m.languages must be filled before the call.
OptionPages build_option_pages(MenuOptions& m) {
    World& w = m.world();
    OptionPages p;
    auto& root = p[0];
    root.push_back(category("AUDIO", OptionsCategory::audio));
    root.push_back(category("VIDEO", OptionsCategory::video));
    root.push_back(category("GAME", OptionsCategory::game));
    root.push_back(category("CONTROLS", OptionsCategory::controls));
    OptionEntry packs = category("RESOURCEPACKS", OptionsCategory::resourcepacks);
    packs.onClick = [](MenuOptions& s, OptionEntry&) {
        // Starts the notice until its OK has stored this flag. Answering true opens the page as
        // well, so the notice appears over it and the rows follow once it is dismissed.
        if (save_get_num(s.world(), "etc", "rp_warning", 0) == 0) s.rp_warning = 1;
        return true;
    };
    root.push_back(std::move(packs));
    root.push_back(category("DATA", OptionsCategory::data));

    auto& audio = p[1];
    audio.push_back(keyed("MASTER VOLUME", T::slider, optkey::sound));
    audio.push_back(keyed("MUSIC", T::slider, optkey::music));
    audio.push_back(keyed("AMBIENCE", T::slider, optkey::sfx));

    auto& video = p[2];
    video.push_back(keyed("FULLSCREEN", T::toggle, optkey::resolution));
    video.push_back(keyed("DYNAMIC CAMERA", T::toggle, optkey::activecam));
    video.push_back(keyed("BETTER WALLS", T::toggle, optkey::walls));
    OptionEntry particles = keyed("PARTICLES", T::toggle, optkey::particles);
    particles.invert = true;
    video.push_back(std::move(particles));
    video.push_back(keyed("BLOOM", T::toggle, optkey::bloom));
    video.push_back(keyed("HUD", T::toggle, optkey::hud));

    auto& gamep = p[3];
    OptionEntry crosshair = keyed("CROSSHAIR", T::button, optkey::crosshair);
    crosshair.onClick = [](MenuOptions& s, OptionEntry& e) {
        // Values 0 to 7 select a frame of the crosshair sprite and 8 means none, so presses run 7,
        // 8, 0. The UberCont field is set here too, ahead of the store call in handle_rows.
        e.value = cycle_of_nine(number_of(e));
        if (UberCont* uc = uber(s.world())) uc->opt_crosshair = number_of(e);
        return true;
    };
    crosshair.onDraw = [](MenuOptions& s, OptionEntry& e, double x, double y) {
        draw_label(s, e, x, y);
        World& w = s.world();
        Renderer* r = w.renderer;
        if (!r) return;
        if (number_of(e) >= 8) {
            draw_text_shadow(w, x + 32, y, "(NO)");
        } else {
            const UberCont* uc = uber(w);
            r->draw_sprite_ext(r->sprite_find("sprCrosshair"), number_of(e), x + 32, y, 1, 1, 0,
                               uc ? colour_from(uc->opt_cursorcol) : c_white, 1);
        }
    };
    gamep.push_back(std::move(crosshair));
    OptionEntry language = keyed("LANGUAGE", T::list, optkey::language);
    // A copy of the codes gathered by build(), so the list is renewed only when the pages are
    // built again.
    language.list = m.languages;
    gamep.push_back(std::move(language));
    OptionEntry name = keyed("NICKNAME", T::input, optkey::name);
    name.message = "Enter your nickname:";
    name.callback = nickname_answer;
    gamep.push_back(std::move(name));
    gamep.push_back(keyed("TIMER", T::toggle, optkey::timer));
    gamep.push_back(keyed("BOSS INTROS", T::toggle, optkey::bossintro));
    gamep.push_back(keyed("SCREENSHAKE", T::slider, optkey::screenshake));
    OptionEntry pause = keyed("PAUSE BUTTON", T::toggle, optkey::pausebutton);
    // This default depends on pc_build instead of the key's plain fallback. It has to be set
    // before the save is read, where it stands in for a missing value.
    pause.value = option_default(optkey::pausebutton, game(w).load.pc_build != 0);
    gamep.push_back(std::move(pause));
    OptionEntry sideart = keyed("SIDE ART", T::button, optkey::sideart);
    sideart.onClick = [](MenuOptions& s, OptionEntry& e) {
        const UberCont* uc = uber(s.world());
        // While opt_resolution is on, a press leaves the value unchanged; otherwise it counts up
        // to 8 and then returns to 0.
        if (!(uc && uc->opt_resolution != 0)) e.value = cycle_of_nine(number_of(e));
        return true;
    };
    sideart.onDraw = [](MenuOptions& s, OptionEntry& e, double x, double y) {
        draw_label(s, e, x, y, ": ");
        draw_text_shadow(s.world(), x + 32, y, number_text(number_of(e)) + "/8");
    };
    gamep.push_back(std::move(sideart));

    auto& controls = p[4];
    controls.push_back(keyed("AIM ASSIST", T::toggle, optkey::assist));
    controls.push_back(keyed("SIMPLIFY", T::toggle, optkey::simplify));
    controls.push_back(keyed("GAMEPAD", T::toggle, optkey::gamepad));
    OptionEntry aimbot = keyed("360 AIMBOT", T::button, optkey::aimbot);
    aimbot.onClick = [](MenuOptions&, OptionEntry& e) {
        e.value = number_of(e) != 0 ? 0.0 : 1.0;
        // The label carries the state as well, which is why entry_named matches this entry by key
        // and the rename is repeated below for a saved value.
        e.name = number_of(e) != 0 ? "CASUAL GAMING" : "360 AIMBOT";
        return true;
    };
    aimbot.onDraw = [](MenuOptions& s, OptionEntry& e, double x, double y) {
        draw_label(s, e, x, y, ": ");
        draw_text_shadow(s.world(), x + 32, y, number_of(e) != 0 ? "ON" : "OFF");
    };
    controls.push_back(std::move(aimbot));
    controls.push_back(keyed("VOLUME CONTROLS", T::toggle, optkey::volumecontrol));
    controls.push_back(keyed("SIZE SCALE", T::slider, optkey::scale));
    auto centred = [](MenuOptions& s, OptionEntry& e, double x, double y) {
        World& w = s.world();
        if (!w.renderer) return;
        w.renderer->draw_set_halign(HAlign::Centre);
        draw_text_shadow(w, x, y, loc(w, e.name));
    };
    OptionEntry remap = button("REMAP CONTROLS", [](MenuOptions& s, OptionEntry&) {
        start_remap(s);
        return true;
    });
    remap.onDraw = centred;
    controls.push_back(std::move(remap));
    OptionEntry reset = button("RESET CONTROLS", [](MenuOptions& s, OptionEntry&) {
        reset_controls(s);
        return true;
    });
    reset.onDraw = centred;
    controls.push_back(std::move(reset));

    auto& packsp = p[5];
    OptionEntry installed = button("INSTALLED", [](MenuOptions& s, OptionEntry&) {
        // The answer makes no difference for a button: handle_rows looks at it only for
        // categories.
        return open_resourcepack_screen(s.world(), false) != nullptr;
    });
    packsp.push_back(std::move(installed));
    OptionEntry browse = button("BROWSE", [](MenuOptions& s, OptionEntry&) {
        return open_resourcepack_screen(s.world(), true) != nullptr;
    });
    packsp.push_back(std::move(browse));
    packsp.push_back(button("MODDING SERVER", [](MenuOptions& s, OptionEntry&) {
        const std::string& link = game(s.world()).remote.invite_link;
        // Without an invite link the press opens nothing.
        if (!link.empty()) game(s.world()).host->open_url(link);
        return true;
    }));

    auto& data = p[6];
    data.push_back(button("RESET OPTIONS", [](MenuOptions& s, OptionEntry&) {
        // This only records the request: 2 for resetting the options, 1 for erasing progress. From
        // the next frame user() shows confirmation_screen in place of the rows.
        s.erasing_progress = 2;
        return true;
    }));
    data.push_back(button("ERASE PROGRESS", [](MenuOptions& s, OptionEntry&) {
        // Progress cannot be erased from here during a run. build() also takes DATA off the root
        // page then, so this is a second guard.
        if (s.world().exists<GameCont>()) return true;
        s.erasing_progress = 1;
        s.wait = 10;
        return true;
    }));

    // Every stored entry takes its saved value.
    for (auto& pg : p)
        for (OptionEntry& e : pg)
            if (e.stores()) e.value = save_get_val(w, e.key->section, e.key->name, e.value);
    // Volumes are held between 0 and 1 whatever the save contains: 1.5 becomes 1. This must follow
    // the loading loop, or it would see only the fallbacks.
    for (OptionEntry& e : audio) e.value = std::clamp(value_number(e.value), 0.0, 1.0);
    if (OptionEntry* a = nullptr; true) {
        // A saved value other than 0 needs the label a press would have given it. Searching by key
        // keeps this working if the page's order changes.
        for (OptionEntry& e : p[4])
            if (e.key == &optkey::aimbot) a = &e;
        if (a && number_of(*a) != 0) a->name = "CASUAL GAMING";
    }
    return p;
}

} // namespace hvx

// REMAP CONTROLS and RESET CONTROLS of the settings' CONTROLS page: nine
// gamepad actions bound in turn, or the touch controls dragged to new places.
#include "core/game.h"
#include "core/gpad_bindings.h"
#include "core/save.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "engine/gfx/renderer.h"
#include "engine/os/datetime.h"
#include "frontend/menu_options.h"
#include "player/touch_controls.h"
#include "render/snd.h"

#include <array>
#include <ctime>

namespace hvx {

namespace {

// member is the name looked up in kGpadBindings, and prompt is the text shown to the player.
struct RemapAction {
    const char* member;
    const char* prompt;
};

// The order they are asked for.
constexpr std::array<RemapAction, 9> kRemapKeys = {{
    {"face1", "CONFIRM/PICKUP"},
    {"face2", "BACK/CANCEL"},
    {"face3", "SWAP WEAPON"},
    {"shoulderr", "FIRE"},
    {"shoulderl", "ABILITY"},
    {"padu", "ARROW UP"},
    {"padd", "ARROW DOWN"},
    {"padl", "ARROW LEFT"},
    {"padr", "ARROW RIGHT"},
}};

// Gives null for a name the table lacks; callers check for it before using the result.
const GpadBinding* binding(const char* member) {
    for (const GpadBinding& b : kGpadBindings)
        if (std::string_view(b.name) == member) return &b;
    return nullptr;
}

// The one list that creating, resetting and removing the touch controls share, so a kind added
// here is covered by all three.
const std::array<const TypeInfo*, 5>& touch_kinds() {
    static const std::array<const TypeInfo*, 5> kinds = {&ButtonAct::static_type(), &ButtonActive::static_type(),
                                                        &ButtonSwap::static_type(), &JoystickMove::static_type(),
                                                        &JoystickAttack::static_type()};
    return kinds;
}

} // namespace

// With a gamepad only the state is set, and remap_prompt does the rest from position 0. For touch,
// one control of each kind is made for dragging, tied to no player.
void start_remap(MenuOptions& m) {
    World& w = m.world();
    m.editing_mode = 1;
    m.remap_pos = 0;
    if (options_gamepad(w)) return;
    for (const TypeInfo* t : touch_kinds()) {
        Instance* c = w.create_instance(*t, 0, 0);
        if (auto* ui = dynamic_cast<MobileUI*>(c)) ui->player = noone;
    }
}

// Touch places are reset by deleting their saved keys, the type name plus "_x" or "_y". Gamepad
// codes are instead written back to the save from the binding table, for the nine actions asked
// for here.
void reset_controls(MenuOptions& m) {
    World& w = m.world();
    if (!options_gamepad(w)) {
        for (const TypeInfo* t : touch_kinds())
            for (const char* axis : {"_x", "_y"}) save_delete_val(w, "controls", t->name + axis);
    } else {
        scrGPadReset(w);
        for (const RemapAction& a : kRemapKeys)
            if (const GpadBinding* b = binding(a.member)) save_set_val(w, "gamepadkey", b->name, b->code);
    }
    snd_play(w, "sndUiReset");
}

// Shows the current action and takes at most one key for it, so it has to be called repeatedly
// until editing_mode drops to 0.
void remap_prompt(MenuOptions& m) {
    World& w = m.world();
    if (m.remap_pos >= kRemapKeys.size() || m.remap_pos < 0) m.remap_pos = 0;
    const RemapAction& a = kRemapKeys[static_cast<std::size_t>(m.remap_pos)];
    const GpadBinding* b = binding(a.member);
    GpadKeys& keys = game(w)._gpad_key;
    if (Renderer* r = w.renderer; r && b) {
        // The hint shows during odd seconds of the clock and is blank during even ones.
        const bool blink = (static_cast<long long>(std::time(nullptr)) % 2) == 1;
        r->draw_set_halign(HAlign::Centre);
        r->draw_set_valign(VAlign::Middle);
        draw_text_hvx(w, w.gui_w / 2, w.gui_h / 2,
                      std::string(a.prompt) + " @s(" + scrGamepadKeyName(keys.*(b->member)) + ")#:" +
                          (blink ? "[PRESS KEY]" : ""));
        r->draw_set_halign(HAlign::Left);
        r->draw_set_valign(VAlign::Top);
    }
    // A negative code means no key came in, so the same action is asked for again on the next
    // call.
    const double code = scrGamepadGet(w);
    if (code < 0 || !b) return;
    // The new code is live at once, but the bindings are stored only after the last action:
    // position 8 becomes 9, which equals the list's size.
    keys.*(b->member) = code;
    m.remap_pos += 1;
    if (m.remap_pos >= kRemapKeys.size()) {
        gamepad_bindings_store(w);
        m.editing_mode = 0;
        snd_play(w, "sndUiOpen");
    } else {
        snd_play(w, "sndUiHover");
    }
}

// Editing ends even without an UberCont, but then nothing is saved here.
void end_editing(MenuOptions& m) {
    World& w = m.world();
    for (const TypeInfo* t : touch_kinds()) w.destroy_all(*t);
    m.editing_mode = 0;
    // Inside a run the run's own controls wait, deactivated by the pause;
    // resuming re-creates them, and they take the places saved here.
    if (UberCont* uc = uber(w)) scrSave(*uc);
}

} // namespace hvx

/*
 * Turns pad presses into the clicks and highlights of whichever menu is open, and volume keys into
 * presses of on-screen buttons. The menus are tried in a fixed order and the first with any
 * buttons takes the input. They share gamepad_sel as their cursor, so wrap pulls it back into
 * range when the menu or its size changes.
 */
#include "flow/gamepad_ui.h"

#include "core/game.h"
#include "core/gpad_bindings.h"
#include "core/uber_cont.h"
#include "frontend/char_select.h"
#include "frontend/main_menu.h"
#include "frontend/pause_button.h"
#include "frontend/play_button.h"
#include "frontend/stats.h"
#include "player/level_icons.h"
#include "player/touch_controls.h"
#include "render/snd.h"

namespace hvx {

namespace {

// The step wraps: past the end to the first, before the first (or out of
// range because buttons went) to the last.
void wrap(double& sel, int step, int n) {
    sel += step;
    // With three buttons, 2 plus 1 gives 0 and 0 minus 1 gives 2. A leftover 5 with no step gives
    // 2.
    if (sel < 0 || sel >= n) sel = step == 1 ? 0 : n - 1;
}

// The stacked buttons of the main menu and the run-mode choice.
template <class T> void stacked(UberCont& uc, int v, int n, bool confirm) {
    World& w = uc.world();
    wrap(uc.gamepad_sel, v, n);
    T* sel = w.nth<T>(static_cast<int>(uc.gamepad_sel));
    int i = 0;
    w.with<T>([&](T& b) { b.gpadsel = i++ == static_cast<int>(uc.gamepad_sel) ? 1 : 0; });
    if (!sel) return;
    sel->light = 1;
    if (v != 0) snd_play(w, "sndUiHover");
    if (confirm) sel->leftReleased();
}

} // namespace

void scrGamepadUIControl(UberCont& uc) {
    World& w = uc.world();
    const InputState& in = w.input;
    const GpadKeys& k = game(w)._gpad_key;
    // Down and up pressed together cancel to 0.
    const int v = (binding_pressed(in, k.padd) ? 1 : 0) - (binding_pressed(in, k.padu) ? 1 : 0);
    const int h = (binding_pressed(in, k.padr) ? 1 : 0) - (binding_pressed(in, k.padl) ? 1 : 0);
    const bool face1 = binding_pressed(in, k.face1);

    if (const int n = w.count<MainMenuButton>(); n > 0) {
        // QUIT, the last one, is never reached.
        stacked<MainMenuButton>(uc, v, n - 1, in.pad_pressed(gp::face1));
    } else if (const int n = w.count<PlayButton>(); n > 0) {
        stacked<PlayButton>(uc, v, n, face1);
    } else if (const int n = w.count<CharSelect>(); n > 0) {
        wrap(uc.gamepad_sel, h, n);
        CharSelect* sel = w.nth<CharSelect>(static_cast<int>(uc.gamepad_sel));
        if (!sel) return;
        // Moving presses a character that is not yet selected; pressing a selected one is left to
        // the confirm below.
        if (h != 0 && sel->selected == 0) sel->leftPressed();
        // Walks a snapshot, as a press may change which instances exist.
        if (face1)
            for (Instance* i : w.snapshot(CharSelect::static_type()))
                if (i->exists() && static_cast<CharSelect*>(i)->selected == 1) i->leftPressed();
    } else if (const int n = w.count<StatChar>(); n > 0) {
        wrap(uc.gamepad_sel, h, n);
        StatChar* sel = w.nth<StatChar>(static_cast<int>(uc.gamepad_sel));
        if (sel && h != 0 && sel->num == uc.gamepad_sel) sel->leftPressed();
    } else if (const int n = w.count<PauseButton>(); n > 0) {
        wrap(uc.gamepad_sel, v, n);
        PauseButton* sel = w.nth<PauseButton>(static_cast<int>(uc.gamepad_sel));
        if (!sel) return;
        if (v != 0) w.with<PauseButton>([&](PauseButton& b) { b.clicked = &b == sel ? 1 : 0; });
        if (face1) sel->leftReleased();
    } else if (!levelup_pad_nav(w, uc.gamepad_sel, h, face1)) {
        // Nothing took the input, so the next menu starts at its first button.
        uc.gamepad_sel = 0;
    }
}

void scrHandleVolumeControl(World& w, const std::string& type, const std::string& key) {
    const bool pressed = type == "volumeButtonPressed";
    if (!pressed && type != "volumeButtonReleased") return;
    SyntheticButton* target = nullptr;
    // Down works ButtonActive and any other key ButtonSwap. If the wanted button is absent, the
    // event is dropped.
    if (key == "down") {
        if (ButtonActive* b = w.first<ButtonActive>()) target = b;
    } else if (ButtonSwap* b = w.first<ButtonSwap>()) {
        target = b;
    }
    if (!target) return;
    // A press counts only from 0, so repeats while held change nothing, and a release without a
    // press is ignored.
    if (pressed && target->do_thing == 0) target->do_thing = 1;
    if (!pressed && target->do_thing != 0) target->do_thing = -1;
}

} // namespace hvx

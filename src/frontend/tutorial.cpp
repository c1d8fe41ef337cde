#include "frontend/tutorial.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/text.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "engine/audio/audio.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/text_assets.h"
#include "modding/console.h"
#include "player/ids.h"
#include "run/floor_maker.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/snapshot.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hvx {

HVX_REGISTER(TutorialCont)
HVX_FIELDS(TutorialCont, t) {
    t.whole("pos", &TutorialCont::pos, 0, kAnyNumber)
        .flag("doin", &TutorialCont::doin)
        .number("pulse", &TutorialCont::pulse);
}

namespace {
constexpr const char* kPromptFile = "tutorial.json";
constexpr int kDustRing = 20;
} // namespace

bool tutorial_pending(World& world) {
    return uber(world) && save_get_num(world, "game", "tutorial", 1) != 0;
}

void TutorialCont::create() {
    World& w = world();
    pos = doin = 0;
    for (int i = -kRoomHalf; i <= kRoomHalf; ++i)
        for (int j = -kRoomHalf; j <= kRoomHalf; ++j) w.create<Floor>(kSpawnX + 32 * i, kSpawnY + 32 * j);
    if (advances_alone()) alarm_[0] = kStepFrames;
}

bool TutorialCont::advances_alone() const {
    const UberCont* uc = uber(world());
    return game(world()).load.pc_build != 0 || (uc && uc->opt_gamepad != 0);
}

std::string TutorialCont::prompt() const {
    const std::vector<std::string> prompts = text_lines(text_asset(world(), kPromptFile), "prompts");
    const auto step = id_index(pos, 0, static_cast<int>(prompts.size()) - 1);
    return step ? prompts[static_cast<std::size_t>(*step)] : "";
}

void TutorialCont::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    pos += 1;
    doin = 0;
    if (pos == 1) {
        const double from = w.rand.random(360);
        for (int i = 0; i < kDustRing; ++i) w.create<Dust>(x, y)->motion_add(from + i * 18, 6 - w.rand.random(1));
        w.create<WeaponChest>(x, y);
    }
    if (pos == kSteps - 1 || advances_alone()) alarm_[0] = kStepFrames;
    if (pos > kSteps - 1 && !w.exists<Portal>()) {
        save_set_val(w, "game", "tutorial", 0);
        w.create<Portal>(kSpawnX, kSpawnY);
    }
}

// The prompt over a black bar at the bottom while the portal is closed, and
// with touch controls a pulsing ring around the control the step is about.
void TutorialCont::drawGui() {
    World& w = world();
    if (Renderer* r = w.renderer; r && !w.exists<Portal>()) {
        r->draw_set_colour(c_black);
        r->draw_rectangle(0, w.gui_h - 32, w.gui_w, w.gui_h, false);
        r->draw_set_halign(HAlign::Centre);
        r->draw_set_valign(VAlign::Middle);
        r->draw_set_colour(c_white);
        draw_text_hvx(w, w.gui_w / 2, w.gui_h - 18, "@s" + loc(w, prompt()));
        r->draw_set_halign(HAlign::Left);
        r->draw_set_valign(VAlign::Top);
    }
    if (!advances_alone()) ring_around_control();
    pulse += 0.1;
    if (pulse > 6.2) pulse = 0;
}

void TutorialCont::ring_around_control() {
    World& w = world();
    const TypeInfo* controls[] = {&JoystickMove::static_type(), &ButtonAct::static_type(),
                                  &ButtonSwap::static_type(), &ButtonActive::static_type()};
    const auto step = id_index(pos, 0, 3);
    if (!step) return;
    Instance* c = w.nth(*controls[*step], 0);
    if (!c) return;
    // The act button fades when unused; the prompt keeps it lit.
    if (ButtonAct* act = w.first<ButtonAct>(); act && act == c) act->alpha = std::min(act->alpha + 0.4, 1.0);
    Renderer* r = w.renderer;
    if (!r) return;
    double radius = 0;
    if (const SpritePixels* px = r->pixels(static_cast<int>(c->sprite_index))) radius = px->w * c->image_xscale / 2;
    r->draw_set_colour(c_lime);
    r->draw_circle_width(c->x, c->y, 1.25 * radius + 4 * std::sin(pulse), 2);
}

// Leaving through the tutorial's portal ends the run: everything goes but
// the controller and the console, without their destroy handling (leaving
// is not a death), and the start sequence follows.
void TutorialCont::roomEnd() {
    if (!done()) return; // a restart from the pause builds the tutorial again
    World& w = world();
    for (Instance* i : w.snapshot(w.all())) {
        if (!i->exists() || i->is<UberCont>() || i->is<Console>()) continue;
        i->persistent = false;
        i->instance_destroy(false);
    }
    if (w.audio) w.audio->stop_all();
    if (UberCont* uc = uber(w)) uc->showtutorial = 0;
    // The run's record was written at this room end: there is nothing to continue.
    snapshot_delete(w);
}

} // namespace hvx

/*
 * Turns touches on the screen into the local player's entry in the input record. Each control's
 * end step first runs the shared layout editing, then looks for a touch with get_nearest_touch,
 * and writes its own KeyCont fields only when plays allows it. index ties a control to a touch:
 * the sticks normally keep theirs across frames, while the buttons look it up again each frame.
 * The special button also reads the fire state that the attack stick writes, and starts ROGUE's
 * strike from a swipe that no control holds.
 */
#include "player/touch_controls.h"

#include "bosses/bosses.h"
#include "bosses/seat_hall.h"
#include "core/game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/screen_kinds.h"
#include "player/ids.h"
#include "player/ability_objects.h"
#include "player/player.h"
#include "player/powers.h"
#include "run/tiles.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(MobileUI)
HVX_FIELDS(MobileUI, t) {
    t.number("player", &MobileUI::player)
        .whole("index", &MobileUI::index, -1, InputState::kTouches - 1)
        .number("fancyrad", &MobileUI::fancyrad, 0, 1);
}
HVX_REGISTER(JoystickMove)
HVX_REGISTER(JoystickAttack)
HVX_FIELDS(JoystickAttack, t) {
    t.number("dis", &JoystickAttack::dis, 0, kAnyNumber)
        .number("vdis", &JoystickAttack::vdis, 0, kAnyNumber)
        .number("hold", &JoystickAttack::hold, 0, kAnyNumber);
}
HVX_REGISTER(ButtonActive)
HVX_FIELDS(ButtonActive, t) {
    synthetic_button_fields(t).flag("rogue_bombing", &ButtonActive::rogue_bombing);
}
HVX_REGISTER(ButtonAct)
HVX_FIELDS(ButtonAct, t) {
    t.flag("active", &ButtonAct::active).number("alpha", &ButtonAct::alpha);
}
HVX_REGISTER(ButtonSwap)
HVX_FIELDS(ButtonSwap, t) {
    synthetic_button_fields(t);
}

namespace {

constexpr double kStickRad = 32, kButtonRad = 25;
// A swipe: moved more than 12 px in one report, begun below the top band,
// by a touch down for at most 10 frames.
constexpr double kSwipeMove = 12, kSwipeTopBand = 16, kSwipeFrames = 10;
// An aiming touch this far from its stick is let go without firing.
constexpr double kStickLetGo = 3 * kStickRad;
// Frames the drawn knob stays out after the touch ends, before it starts to shrink.
constexpr double kAimHold = 30;

double controls_scale(World& w) {
    const UberCont* uc = uber(w);
    // With no options to read, 0.5 is used, which makes touch_reach multiply by 1.25.
    return uc ? uc->opt_controls_scale : 0.5;
}

KeyCont& keys(World& w) {
    return game(w)._KeyCont;
}
std::size_t me(World& w) {
    return input_slot(game(w).load.index);
}

// The display's edges in overlay x: the view may be narrower than the display.
double left_edge(World& w) {
    const LoadGlobals& l = game(w).load;
    return (l.view_width_val - l.view_width_max) / 2;
}
double right_edge(World& w) {
    const LoadGlobals& l = game(w).load;
    return l.view_width_val + (l.view_width_max - l.view_width_val) / 2;
}

// Null when the control holds no touch. A touch that is returned may already be lifted, so callers
// test held or released themselves.
const TouchState* held_touch(const MobileUI& c) {
    if (c.index < 0 || c.index >= InputState::kTouches) return nullptr;
    return &c.world().input.touch(static_cast<int>(c.index));
}

bool touch_pressed(const MobileUI& c) {
    const TouchState* t = held_touch(c);
    return t && t->state.pressed;
}
bool touch_down(const MobileUI& c) {
    const TouchState* t = held_touch(c);
    return t && t->state.held;
}

bool is_stick(const MobileUI& c) {
    return c.is<JoystickMove>() || c.is<JoystickAttack>();
}

} // namespace

// Sticks reach 1.75 times further than buttons. At scale 0.5 a stick of radius 32 reaches 32 x
// 1.75 x 1.25 = 70, and a button of radius 25 reaches 31.25.
double touch_reach(const MobileUI& control, double rad, double scale) {
    return rad * (is_stick(control) ? 1.75 : 1) * (scale * 1.5 + 0.5);
}

// ---------------------------------------------------------------- the base

void MobileUI::create() {
    // Subclasses set their default place before calling this, because saved_place falls back on
    // the current x and y.
    index = -1;
    saved_place();
}

void MobileUI::saved_place() {
    // A place saved on a wider display is kept as it is.
    const std::string& name = object_type().name;
    x = save_get_num(world(), "controls", name + "_x", x);
    y = save_get_num(world(), "controls", name + "_y", y);
}

bool MobileUI::plays() const {
    World& w = world();
    const UberCont* uc = uber(w);
    return uc && control_mode(*uc) == ControlMode::touch && !w.exists<MenuOptions>();
}

// Goes through the touches in order and returns the first that passes every test. Distances are
// compared between control centres, so a touch closer to another control is refused even when it
// lies within this one's reach.
int MobileUI::get_nearest_touch(double radius) const {
    World& w = world();
    const double r = touch_reach(*this, radius, controls_scale(w));
    for (int i = 0; i < InputState::kTouches; ++i) {
        const TouchState& t = w.input.touch(i);
        if (!t.state.held || point_distance(x, y, t.x, t.y) > r) continue;
        bool taken = false;
        const MobileUI* nearest = nullptr;
        double best = 0;
        w.with<MobileUI>([&](MobileUI& c) {
            // The control's own claim does not count, so it can find the touch it already holds.
            if (&c != this && c.index == i) taken = true;
            const double d = point_distance(c.x, c.y, t.x, t.y);
            // The strict comparison leaves a tie with the control visited first.
            if (!nearest || d < best) nearest = &c, best = d;
        });
        if (!taken && nearest == this) return i;
    }
    return -1;
}

// The layout editor: a control follows the touch that grabbed it and keeps
// its place in the save as it goes.
void MobileUI::endStep() {
    World& w = world();
    const MenuOptions* options = w.first<MenuOptions>();
    const UberCont* uc = uber(w);
    // Dragging needs the options screen in its editing mode and no gamepad in use.
    if (!options || options->editing_mode == 0 || !uc || uc->opt_gamepad != 0) return;
    const int i = get_nearest_touch(rad);
    // On the frame of the lift the final place is still stored before the touch is let go.
    if (const TouchState* t = held_touch(*this)) {
        x = t->x;
        y = t->y;
        const std::string& name = object_type().name;
        save_set_val(w, "controls", name + "_x", x);
        save_set_val(w, "controls", name + "_y", y);
        if (!t->state.held) index = -1;
    } else if (i != -1) {
        index = i;
    }
}

// ---------------------------------------------------------------- the sticks

void JoystickMove::create() {
    x = left_edge(world()) + 64;
    y = 176;
    rad = kStickRad;
    button_name = "MOVE JOYSTICK";
    MobileUI::create();
}

void JoystickMove::endStep() {
    MobileUI::endStep();
    if (!plays()) return;
    World& w = world();
    KeyCont& k = keys(w);
    const std::size_t s = me(w);
    const int i = get_nearest_touch(kStickRad);
    // Cleared first so that no touch means no movement. dir_move is left alone, and aimbot uses it
    // when it has no target in sight.
    k.moving[s] = 0;
    if (index == -1) index = i;
    if (const TouchState* t = held_touch(*this)) {
        k.dir_move[s] = point_direction(x, y, t->x, t->y);
        // Push strength grows with distance up to the stick radius: 16 px gives 0.5, and 32 px or
        // more gives 1.
        k.moving[s] = std::min(1.0, point_distance(x, y, t->x, t->y) / kStickRad);
        if (t->state.released) index = -1;
    }
}

void JoystickAttack::create() {
    x = right_edge(world()) - 64;
    y = 176;
    rad = kStickRad;
    button_name = "SHOOT JOYSTICK";
    MobileUI::create();
}

// Eases the aim toward what the player would shoot at, in every mode.
void JoystickAttack::aimbot() {
    World& w = world();
    Player* p = find_local_player(w);
    if (!p) return;
    Instance* target = w.nearest<enemy>(p->x, p->y);
    // While a NothingInactive exists it is the only possible target, and until it is hitable there
    // is none. Otherwise a LastIntro comes first, then a BigGenerator within 32 px, then the
    // nearest enemy.
    if (w.exists<NothingInactive>()) {
        NothingInactive* seat = w.nearest<NothingInactive>(p->x, p->y);
        target = seat && seat->hitable != 0 ? seat : nullptr;
    } else if (w.exists<LastIntro>()) {
        target = w.nearest<LastIntro>(p->x, p->y);
    } else if (BigGenerator* gen = w.nearest<BigGenerator>(p->x, p->y);
               gen && w.distance_to_object(*p, *gen) <= 32) {
        target = gen;
    }
    KeyCont& k = keys(w);
    const std::size_t s = me(w);
    const bool seen = target && !w.collision_line(p->x, p->y, target->x, target->y, Wall::static_type());
    // Without a target, or with a wall in between, the aim turns toward the movement direction.
    const double d = seen ? point_direction(p->x, p->y, target->x, target->y) : k.dir_move[s];
    k.dir_fire[s] = angle_lerp(k.dir_fire[s], d, 0.75);
}

void JoystickAttack::endStep() {
    MobileUI::endStep();
    World& w = world();
    const bool aim_alone = save_get_num(w, "controls", "aimbot", 0) != 0;
    // Runs ahead of the plays test, so automatic aim also works when touch is not the control
    // mode.
    if (aim_alone) aimbot();
    if (!plays()) return;
    KeyCont& k = keys(w);
    const std::size_t s = me(w);
    const int i = get_nearest_touch(kStickRad);
    // Reset only after the plays test, so that outside touch mode this step leaves the fire state
    // alone.
    k.hold_fire[s] = k.press_fire[s] = k.release_fire[s] = 0;
    if (index == -1) index = i;
    if (aim_alone) {
        // A fire button: it presses on touch-down and the aim is automatic.
        if (i != -1) {
            const ButtonState& b = w.input.touch(i).state;
            k.hold_fire[s] = b.held;
            k.press_fire[s] = b.pressed;
            k.release_fire[s] = b.released;
        }
        // No touch is kept here, so the fire button looks for its touch again each frame.
        index = -1;
        return;
    }
    if (const TouchState* t = held_touch(*this)) {
        const double d = point_distance(x, y, t->x, t->y);
        k.dir_fire[s] = point_direction(x, y, t->x, t->y);
        dis = std::min(kStickRad, d);
        // The shot comes on the lift, so a semi-automatic weapon fires where
        // the finger aimed; sliding far away cancels it.
        k.hold_fire[s] = 1;
        // Press and release are exchanged: touching down reports a release and lifting reports the
        // press.
        k.release_fire[s] = t->state.pressed;
        k.press_fire[s] = t->state.released;
        // Beyond 3 x 32 = 96 px the touch is dropped, so lifting it later is not read as a press
        // unless the stick has claimed it again in the meantime.
        if (!t->state.held || d > kStickLetGo) index = -1;
        vdis = 2 * dis;
        hold = kAimHold;
    } else {
        dis = 0;
        // After a full push vdis is 64: it holds for 30 frames and then shrinks by 1 a frame, gone
        // after 64 more.
        if (hold > 0)
            hold -= 1;
        else
            vdis = std::max(0.0, vdis - 1);
    }
}

// ---------------------------------------------------------------- the buttons

void ButtonActive::create() {
    x = right_edge(world()) - 64;
    y = 72;
    rad = kButtonRad;
    button_name = "ABILTIY BUTTON";
    do_thing = 0;
    MobileUI::create();
}

void ButtonActive::endStep() {
    MobileUI::endStep();
    index = get_nearest_touch(kButtonRad);
    // Outside touch mode the button is hidden: a click near it must not
    // toggle the ability.
    if (!plays()) return;
    World& w = world();
    KeyCont& k = keys(w);
    const std::size_t s = me(w);
    const Player* p = find_local_player(w);
    bool forever = k.activeforever[s] != 0;
    // Cleared before the player test, so a missing player leaves no special key down.
    k.hold_spec[s] = k.press_spec[s] = k.release_spec[s] = 0;
    if (!p) return;
    const double race = p->race;
    const bool toggles = race == character::eyes || race == character::melting || race == character::zu ||
                         race == character::steroids || race == character::horror;
    // For these characters a press flips a lasting state instead of needing a held finger.
    // do_thing at 1 counts as a press just like a touch.
    if ((touch_pressed(*this) || do_thing == 1) && toggles) {
        forever = !forever;
        k.activeforever[s] = forever ? 1 : 0;
    }
    // While the state is on, the keys follow the character and not the finger. STEROIDS and HORROR
    // tie the special to hold_fire, and ZU gets no key from here, only the stored flag.
    if (forever) {
        if (race == character::eyes) k.hold_spec[s] = 1;
        if (race == character::melting) k.press_spec[s] = 1;
        if (race == character::steroids) k.hold_spec[s] = k.hold_fire[s];
        if (race == character::horror) k.hold_spec[s] = k.hold_fire[s] == 1 ? 1 : 0;
    } else if (race != character::steroids) {
        k.hold_spec[s] = do_thing == 2 || touch_down(*this);
        k.press_spec[s] = do_thing == 1 || touch_pressed(*this);
        k.release_spec[s] = do_thing == -1;
    }
    // Moves a synthetic press on to held and a release back to idle, so each lasts a single
    // processed frame.
    advance();
}

void ButtonActive::globalDragging(const Gesture& g) {
    if (!plays()) return;
    World& w = world();
    bool held = false;
    // A touch that a control already holds is steering that control and must not launch a strike
    // as well.
    w.with<MobileUI>([&](MobileUI& c) { held = held || c.index == g.touch; });
    if (held) return;
    // A touch held longer than a swipe takes is a stick or a tap, not a swipe.
    const UberCont* uc = uber(w);
    if (uc && g.touch >= 0 && g.touch < static_cast<int>(uc->touch_duration.size()) &&
        uc->touch_duration[static_cast<std::size_t>(g.touch)] > kSwipeFrames)
        return;
    // The combined move counts: 9 px each way is about 12.7 and passes, while 8 px each way is
    // about 11.3 and does not.
    if (std::hypot(g.dx, g.dy) <= kSwipeMove || g.start_y <= kSwipeTopBand) return;
    Player* p = find_local_player(w);
    // One strike at a time: while a PortalStrike exists further swipes do nothing.
    if (!p || p->race != character::rogue || w.exists<PortalStrike>()) return;
    // Touches are in overlay coordinates, so they are converted before the strike is placed or
    // aimed in the level.
    const double sx = w.overlay_to_world_x(g.x), sy = w.overlay_to_world_y(g.y);
    PortalStrike* s = rogue_strike_at(w, *p, sx, sy);
    if (!s) return;
    s->touch = g.touch;
    const TouchState& t = w.input.touch(g.touch);
    s->direction = point_direction(sx, sy, w.overlay_to_world_x(t.x), w.overlay_to_world_y(t.y));
    rogue_bombing = 1;
}

void ButtonSwap::create() {
    x = left_edge(world()) + 64;
    y = 72;
    rad = kButtonRad;
    button_name = "SWAP WEAPONS#BUTTON";
    do_thing = 0;
    MobileUI::create();
}

void ButtonSwap::endStep() {
    MobileUI::endStep();
    index = get_nearest_touch(kButtonRad);
    if (!plays()) return;
    World& w = world();
    KeyCont& k = keys(w);
    const std::size_t s = me(w);
    // A synthetic press shows as pressed in its first frame and as held from the next, once
    // advance has turned 1 into 2.
    k.hold_swap[s] = do_thing == 2 || touch_down(*this);
    k.press_swap[s] = do_thing == 1 || touch_pressed(*this);
    k.release_swap[s] = do_thing == -1;
    advance();
}

void ButtonAct::create() {
    x = game(world()).load.view_width_val / 2;
    y = 48;
    rad = kButtonRad;
    button_name = "ACT BUTTON";
    alpha = 3; // shown at full strength for a while after each level starts
    MobileUI::create();
}

void ButtonAct::endStep() {
    MobileUI::endStep();
    index = get_nearest_touch(kButtonRad);
    // active is used up each frame, so a prompt has to set it again to keep the button lit. This
    // runs ahead of the plays test, so the fade goes on in other modes too.
    if (active != 0) {
        alpha = 1.1;
        active = 0;
    } else if (alpha > 0) {
        // From the starting 3 the value needs about 20 frames to fall to 1, where fading becomes
        // visible, and about 10 more to reach 0.
        alpha -= 0.1;
    }
    if (!plays()) return;
    World& w = world();
    // Written on each frame in play, so a frame without a new touch clears the press.
    keys(w).press_pick[me(w)] = touch_pressed(*this);
}

} // namespace hvx

/*
 * Three parts of an older menu: tiles that hold a selected flag, widgets that edit options, and
 * the crown step. The widgets share OptionWidget's step() and draw(); each names its UberCont
 * field through option(), and changed() passes a new value on where needed. OptionSelect makes the
 * widgets when it is selected and removes them when it is cleared. In the crown step, MenuCrown
 * lays out the choices, CrownSelect writes the pick into Menu, and MenuGo hands race and crown to
 * a new GenCont and then clears the menu away.
 */
#include "frontend/legacy_options.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/back_button.h"
#include "frontend/char_select.h"
#include "core/progress.h"
#include "engine/audio/audio.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/gen_cont.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(SelectTile)
HVX_FIELDS(SelectTile, t) { t.flag("selected", &SelectTile::selected); }
HVX_REGISTER(QuitSelect)
HVX_REGISTER(OptionSelect)
HVX_REGISTER(StatsSelect)
HVX_REGISTER(CreditsSelect)
HVX_REGISTER(OptionWidget)
HVX_REGISTER(MusVolSlider)
HVX_REGISTER(SfxVolSlider)
HVX_REGISTER(AmbVolSlider)
HVX_REGISTER(FullScreenToggle)
HVX_REGISTER(ScaleUpDown)
HVX_REGISTER(FitScreenToggle)
HVX_REGISTER(AutoAimUpDown)
HVX_REGISTER(ShakeUpDown)
HVX_REGISTER(MouseCPToggle)
HVX_REGISTER(GamePadToggle)
HVX_REGISTER(MenuCrown)
HVX_REGISTER(CrownSelect)
HVX_FIELDS(CrownSelect, t) { t.whole("num", &CrownSelect::num, 0, kCrownMax); }
HVX_REGISTER(MenuGo)

double UberCont::*MusVolSlider::option() const { return &UberCont::opt_musvol; }
double UberCont::*SfxVolSlider::option() const { return &UberCont::opt_sfxvol; }
double UberCont::*AmbVolSlider::option() const { return &UberCont::opt_ambvol; }
double UberCont::*FullScreenToggle::option() const { return &UberCont::opt_fulscrn; }
double UberCont::*ScaleUpDown::option() const { return &UberCont::opt_scaling; }
double UberCont::*FitScreenToggle::option() const { return &UberCont::opt_fitscrn; }
double UberCont::*AutoAimUpDown::option() const { return &UberCont::opt_autoaim; }
double UberCont::*ShakeUpDown::option() const { return &UberCont::opt_shake; }
double UberCont::*MouseCPToggle::option() const { return &UberCont::opt_mousecp; }

namespace {

// The first touch counts as the left button, so the presses below work on both.
bool left_pressed(World& w) { return w.input.mouse_pressed(mb::left) || w.input.touch(0).state.pressed; }

// The near edges belong to the box and the far edges do not, so boxes that share an edge never
// both take one press.
bool in_box(World& w, double x, double y, double size) {
    const double px = w.mouse_world_x(), py = w.mouse_world_y();
    return px >= x && px < x + size && py >= y && py < y + size;
}

// The music controller's gains follow the three volumes.
void apply_gains(World& w) {
    const UberCont* uc = uber(w);
    if (!uc || !w.audio) return;
    // Gain is the square root of the volume: 0.25 gives 0.5. Negative volumes are raised to 0
    // first, as their root would not be a number.
    w.audio->set_master_gain(std::sqrt(std::max(uc->opt_sfxvol, 0.0)));
    w.with<MusCont>([&](MusCont& m) {
        if (m.song >= 0) w.audio->set_sound_gain(snd_handle(m.song), std::sqrt(std::max(uc->opt_musvol, 0.0)));
        if (m.amb >= 0) w.audio->set_sound_gain(snd_handle(m.amb), std::sqrt(std::max(uc->opt_ambvol, 0.0)));
    });
}

// The crown step's buttons: a press in their 48 x 32 box while not on frame 6.
bool pressed_button(Instance& b) {
    World& w = b.world();
    return left_pressed(w) && b.image_index != 6 && in_box(w, b.x, b.y, 48) && w.mouse_world_y() < b.y + 32;
}

} // namespace

// ---------------------------------------------------------------- tiles

bool SelectTile::inside(double px, double py) const { return px >= x && px < x + 24 && py >= y && py < y + 24; }

// A press on a tile that is already selected clears it too.
void SelectTile::pressed_left(bool in) { selected = in && selected == 0 ? 1 : 0; }

void SelectTile::step() {
    World& w = world();
    // Worked out anew each step, so the tile follows the view. In a view 320 wide, -68 puts it 252
    // from the left edge.
    const double e = from_edge();
    x = e >= 0 ? w.view_x + e : w.view_x + w.view_w + e;
    y = w.view_y + 12;
    if (w.input.mouse_pressed(mb::right) && right_clears()) selected = 0;
    if (left_pressed(w)) pressed_left(inside(w.mouse_world_x(), w.mouse_world_y()));
}

void SelectTile::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    const Menu* menu = w.first<Menu>();
    // The art hangs above y by this much and settles on it as widescreen reaches 48. Without a
    // Menu 36 is assumed, a lift of 12.
    const double lift = 48 - (menu ? menu->widescreen : 36);
    if (selected == 1) r->draw_sprite(r->sprite_find("sprSelected"), 0, x + 8, y + 12 - lift);
    r->draw_sprite_part(r->sprite_find(art()), 0, 8, 4, 16, 24, x, y - lift);
}

// Unlike the other tiles, this one stays selected on a press elsewhere, since the widgets lie
// outside it and would vanish at the first click on them. It gives way only when the stats or
// credits tile is selected.
void OptionSelect::pressed_left(bool in) {
    World& w = world();
    if (in && selected == 0) {
        selected = 1;
        make_option_widgets(w);
    } else if (w.count<StatsSelect>() + w.count<CreditsSelect>() > 0) {
        bool other = false;
        w.with<StatsSelect>([&](StatsSelect& s) { other = other || s.selected == 1; });
        w.with<CreditsSelect>([&](CreditsSelect& s) { other = other || s.selected == 1; });
        if (other) selected = 0;
    }
    if (selected == 0) remove_option_widgets(w);
}

// ---------------------------------------------------------------- widgets

void make_option_widgets(World& w) {
    // Positions are taken from the view once, when the widgets are made. The measured widths of
    // "OFF" and "100%" push the controls to the right of such texts; without a renderer 24 and 32
    // are used.
    const double c = w.view_x + w.view_w / 2, top = w.view_y;
    const double off = w.renderer ? w.renderer->string_width("OFF") : 24;
    const double pct = w.renderer ? w.renderer->string_width("100%") : 32;
    w.create<MusVolSlider>(c + 8, top + 40);
    w.create<SfxVolSlider>(c + 8, top + 48);
    w.create<AmbVolSlider>(c + 8, top + 56);
    w.create<FullScreenToggle>(c + 10 + off, top + 80);
    w.create<ScaleUpDown>(c + 10 + off, top + 88);
    w.create<FitScreenToggle>(c + 10 + off, top + 96);
    // This one destroys itself in create(), so its row stays empty.
    w.create<GamePadToggle>(c + 10 + off, top + 136);
    w.create<AutoAimUpDown>(c + 10 + pct, top + 144);
    w.create<ShakeUpDown>(c + 10 + pct, top + 168);
    w.create<MouseCPToggle>(c + 10 + off, top + 176);
}

void remove_option_widgets(World& w) { w.destroy_all(OptionWidget::static_type()); }

double ScaleUpDown::hi() const {
    // One more than the whole number of times 320 x 240 fits the display: 1920 x 1080 gives min(6,
    // 4) + 1 = 5. With no known display size the result equals lo(), and the scale cannot be
    // raised.
    const auto& p = game(world()).platform;
    if (p.display_w <= 0 || p.display_h <= 0) return 1;
    return std::min(std::floor(p.display_w / 320), std::floor(p.display_h / 240)) + 1;
}

void MusVolSlider::changed() { apply_gains(world()); }
void SfxVolSlider::changed() { apply_gains(world()); }
void AmbVolSlider::changed() { apply_gains(world()); }
void FullScreenToggle::changed() {
    if (const UberCont* uc = uber(world())) game(world()).platform.fullscreen = uc->opt_fulscrn != 0;
}

void OptionWidget::step() {
    World& w = world();
    UberCont* uc = uber(w);
    if (!uc || !option()) return;
    // A reference to the controller's own field, so the edits below take effect at once. The old
    // value is kept to call changed() only when something really changed.
    double& v = uc->*option();
    const double px = w.mouse_world_x(), py = w.mouse_world_y();
    const double before = v;
    switch (kind()) {
    case WidgetKind::slider:
        // Reads the held state, not the press, so the bar can be dragged. The position snaps to
        // steps of 5 percent: 37 pixels in gives 7.4, rounded to 7, thus 0.35.
        if ((w.input.mouse_held(mb::left) || w.input.touch(0).state.held) && px > x - 2 && px < x + 100 && py > y &&
            py < y + 8)
            v = std::clamp(round_even((px - x) / 5) * 5 / 100, 0.0, 1.0);
        if (left_pressed(w) && px > x + 103 && px < x + 113 && v > 0) v = std::max(0.0, v - 0.05);
        if (left_pressed(w) && px > x + 113 && px < x + 123 && v < 1) v = std::min(1.0, v + 0.05);
        break;
    case WidgetKind::toggle:
        // Any value other than 0 counts as on and goes to 0.
        if (left_pressed(w) && in_box(w, x, y, 8)) v = v != 0 ? 0 : 1;
        break;
    case WidgetKind::updown:
        // The left box lowers and the right one raises, with a gap of 2 pixels between them.
        // Results are held to lo() and hi(), so a step that does not fit ends on the limit.
        if (left_pressed(w) && in_box(w, x, y, 8) && v > lo()) v = std::max(lo(), v - step_size());
        if (left_pressed(w) && in_box(w, x + 10, y, 8) && v < hi()) v = std::min(hi(), v + step_size());
        break;
    }
    if (v != before) changed();
}

void OptionWidget::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    const UberCont* uc = uber(w);
    if (!r || !uc || !option()) return;
    const double v = uc->*option();
    switch (kind()) {
    case WidgetKind::slider:
        r->draw_sprite(r->sprite_find("sprLegacySlider"), 0, x, y);
        r->draw_set_colour(c_gray);
        // The track is 100 pixels long, so a volume of 0.35 fills 35.
        r->draw_rectangle(x, y + 1, x + 100 * v, y + 6, false);
        break;
    case WidgetKind::toggle:
        // The value itself picks the frame: 0 for off, 1 for on.
        r->draw_sprite(r->sprite_find("sprLegacyToggle"), v, x, y);
        break;
    case WidgetKind::updown:
        r->draw_sprite(r->sprite_find("sprLegacyUpDown"), uc->opt_fulscrn, x, y);
        if (warns() && v != 1) {
            r->draw_set_colour(c_white);
            r->draw_text(x + 20, y, "NOT AS GOOD!");
        }
        break;
    }
}

// ---------------------------------------------------------------- the crown step

void MenuCrown::create() {
    sprite_index = sprite_named(world(), "sprMenuCrown");
    image_speed = 0;
}

void MenuCrown::step() {
    World& w = world();
    if (!pressed_button(*this)) return;
    if (Menu* m = w.first<Menu>()) m->mode = 2;
    // Without room data a height of 240 is assumed, which puts both buttons at 188.
    const double rh = w.room_info() ? w.room_info()->height : 240;
    w.create<MenuGo>(108, rh - 52);
    w.create<BackButton>(16, rh - 52);
    for (int n = 1; n <= 12; ++n) {
        // Four to a row, 36 pixels apart: crown 6 lands in the second column and second row, at
        // 52, 68. Crown 0 gets a fourth row of its own at 140.
        auto* c = w.create<CrownSelect>(16 + 36 * ((n - 1) % 4), 32 + 36 * ((n - 1) / 4));
        c->num = n;
    }
    w.create<CrownSelect>(16, 140)->num = 0;
    w.destroy_all(MenuCrown::static_type());
    w.destroy_all(CharSelect::static_type());
}

void CrownSelect::create() {
    sprite_index = sprite_named(world(), "sprCrownSelect");
    image_speed = 0;
    // num is set by the maker only after create() has returned, so choosing the frame from it has
    // to wait for the alarm.
    alarm_[0] = 1;
}

void CrownSelect::alarm(int n) {
    // A num above the range shows the frame after the last crown, which step() refuses to pick.
    if (n == 0) image_index = num > kCrownMax ? kCrownMax + 1 : num;
}

void CrownSelect::step() {
    World& w = world();
    if (left_pressed(w) && image_index != kCrownMax + 1 && in_box(w, x, y, 32))
        if (Menu* m = w.first<Menu>()) m->crown = num;
}

void CrownSelect::draw() {
    World& w = world();
    const Menu* m = w.first<Menu>();
    // Drawn before the crown itself, so the marker lies beneath it. The frame stands for num here,
    // as the alarm has copied it.
    if (w.renderer && m && m->crown == image_index)
        w.renderer->draw_sprite(w.renderer->sprite_find("sprSelected"), 0, x + 16, y + 16);
    draw_self();
}

void MenuGo::create() {
    sprite_index = sprite_named(world(), "sprMenuGo");
    image_speed = 0;
}

void MenuGo::step() {
    World& w = world();
    if (!pressed_button(*this)) return;
    Menu* m = w.first<Menu>();
    if (!m) return;
    // 0 means random for race and crown alike, so picking crown 0 asks for a random one. A roll of
    // 3.7 becomes 4; adding 1 keeps the result off 0.
    if (m->race == 0) m->race = 1 + std::floor(w.rand.random(m->races.racemax));
    if (m->crown == 0) m->crown = 1 + std::floor(w.rand.random(kCrownMax));
    // The choices are copied out of Menu before the loop below destroys it, along with this
    // button.
    GenCont* gen = w.create<GenCont>(m->x, m->y);
    gen->race = m->race;
    gen->crown = m->crown;
    for (const TypeInfo* t : {&Menu::static_type(), &CharSelect::static_type(), &BackButton::static_type(),
                              &CrownSelect::static_type(), &MenuGo::static_type()})
        w.destroy_all(*t);
}

} // namespace hvx

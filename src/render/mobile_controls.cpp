/*
 * Draws the touch controls from their instances in the world and the input state of the local
 * slot. scrDrawMobileControls checks the renderer and builds a Controls, which gathers the player,
 * options, key state and size factors once; its draw() then visits each kind of control. A null
 * player selects the layout editor's samples. Helpers that change the renderer's colour or alpha
 * put them back, so the parts do not depend on each other's state. Simplified mode swaps most
 * sprites for rings and discs.
 */
#include "render/mobile_controls.h"

#include "core/game.h"
#include "core/save.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/screen_kinds.h"
#include "player/ids.h"
#include "player/player.h"
#include "player/touch_controls.h"
#include "render/pen.h"
#include "render/top_cont.h"
#include "weapons/weapon_table.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {

constexpr int kAimGreen = make_colour_rgb(125, 253, 13);
// The layout editor's sample: weapon 1 in hand, weapon 3 behind, reloading.
constexpr double kSampleWep = 1, kSampleBwep = 3, kSampleReload = 4;

// The colour of a button by its synthetic state.
int state_colour(double do_thing) {
    // Any other state, 0 included, is white.
    if (do_thing == 1) return c_lime;
    if (do_thing == -1) return c_yellow;
    if (do_thing == 2) return c_gray;
    return c_white;
}

struct Controls {
    World& w;
    Renderer* r;
    Pen pen;
    const Player* p;
    const UberCont* uc;
    const KeyCont& k;
    std::size_t s;
    double scale, S, m;
    bool simple;

    // S grows with the size option but stops at 1.5, and m averages it with 0.5: option 0 gives S
    // 1 and m 0.75, options from 0.5 up give S 1.5 and m 1. Members are initialised in declaration
    // order, so S has to stay declared before m, and uc before simple. An id that is not a Player
    // leaves p null.
    Controls(World& world, InstId player, double sc)
        : w(world), r(world.renderer), pen(world), p(dynamic_cast<const Player*>(world.find(player))),
          uc(uber(world)), k(game(world)._KeyCont), s(input_slot(game(world).load.index)), scale(sc),
          S(std::min(1 + sc, 1.5)), m((0.5 + S) / 2), simple(uc && uc->opt_simplify != 0) {}

    int spr(const char* name) const { return Pen::spr(sprite_named(w, name)); }

    void ring(double x, double y, double radius, double width, int colour, double alpha,
              double fraction = 1) {
        // Colour and alpha are shared renderer state; later draws count on white and 1.
        r->draw_set_colour(colour);
        r->draw_set_alpha(alpha);
        r->draw_circle_part(x, y, radius, width, fraction);
        r->draw_set_colour(c_white);
        r->draw_set_alpha(1);
    }
    void disc(double x, double y, double radius, int colour) {
        r->draw_set_colour(colour);
        r->draw_circle(x, y, radius, false);
        r->draw_set_colour(c_white);
    }

    // A stick's base and its knob `off` pixels from the centre along `dir`;
    // `knob` draws the knob when not simplified.
    template <class Knob> void stick(const MobileUI& c, double off, double dir, double shift, Knob&& knob) {
        // `shift` moves the knob up and left by that many pixels, without touching the base.
        const double kx = c.x + lengthdir_x(off, dir) - shift, ky = c.y + lengthdir_y(off, dir) - shift;
        // Here a grey disc shows that the stick is pushed and a white one that it rests; the
        // caller's `knob` is not called.
        if (simple) {
            ring(c.x, c.y, c.rad * m, 1, c_white, 1);
            disc(kx, ky, c.rad / 3 * m, off != 0 ? c_gray : c_white);
            return;
        }
        pen.sprite(spr("sprControlJoystick"), 0, c.x, c.y, S, S);
        knob(kx, ky);
    }

    void move_stick(const JoystickMove& c) {
        // `moving` is a share of the radius: 0.5 puts the knob half a radius out. The aim stick
        // passes its distance in pixels instead.
        stick(c, c.rad * k.moving[s], k.dir_move[s], 0,
              [&](double kx, double ky) { pen.sprite(spr("sprControlJoystick"), 1, kx, ky, S, S); });
    }

    void aim_stick(const JoystickAttack& c) {
        stick(c, c.dis, k.dir_fire[s], 1, [&](double kx, double ky) {
            const TopCont* top = w.first<TopCont>();
            // The crosshair held by TopCont wins over the saved option; with neither, frame 0 is
            // used.
            const double style = top ? top->crosshair : uc ? uc->opt_crosshair : 0;
            int colour = uc ? static_cast<int>(uc->opt_cursorcol) : c_white;
            // White is replaced by the green, so choosing white as the cursor colour does not give
            // a white knob.
            if (colour == c_white) colour = kAimGreen;
            pen.sprite(spr("sprCrosshairBig"), style, kx, ky, S / 2, S / 2, 0, colour);
        });
    }

    bool forever() const { return k.activeforever[s] != 0; }

    void ability(const ButtonActive& c) {
        // A crystal with this mutation sees the mutation's icon at half strength in place of the
        // ability button.
        if (p && p->race == character::crystal && run_holds(w, mutation::halvorax_butt)) {
            pen.sprite(spr("sprSkillIconHUD"), mutation::halvorax_butt, c.x, c.y, S, S, 0, c_white, 0.5);
        } else {
            const int state = c.do_thing == 2 ? c_lime : c.do_thing == -1 ? c_yellow : c_white;
            // With a player present, a lasting ability is lime whatever the button's state.
            // Otherwise a held button starts from grey, and the state colour is merged in.
            const int colour =
                p && forever() ? c_lime : merge_colour(c.index != -1 ? c_gray : c_white, state);
            pen.sprite(spr("sprMobileControlAbility"), 0, c.x, c.y, 0.75 * S, 0.75 * S, 0, colour);
        }
        if (p && p->race == character::rogue)
            pen.shadow(c.x, c.y, "SCREEN#SWIPE", c_white, HAlign::Centre, VAlign::Middle);
    }

    void act(const ButtonAct& c) {
        // The HUD can raise the button's alpha past 1, hence the clamp. In the editor the button
        // is fully visible.
        const double alpha = p ? std::clamp(c.alpha, 0.0, 1.0) : 1;
        if (simple)
            ring(c.x, c.y, c.rad * m, 1, c_white, alpha);
        else
            pen.sprite(spr("sprMobileControlCorners"), 0, c.x, c.y, S, S, 0, c_white, alpha);
    }

    // A weapon's sprite centred on the button, turned and tinted.
    void weapon(const ButtonSwap& c, double wep, double angle, int colour) {
        // Weapons without a table row or a loaded sprite are skipped, which also protects the size
        // lookup below.
        const WeaponRow* row = weapon_row(static_cast<WeaponId>(wep));
        if (!row) return;
        const int ws = Pen::spr(row->wep_sprt);
        if (ws < 0 || !w.sprites || !w.sprites->get(ws)) return;
        const SpriteInfo& info = *w.sprites->get(ws);
        // Moves the draw position so that the unscaled sprite's middle, not its origin, falls on
        // the button: a width of 20 with origin 2 shifts it 10 - 2 = 8 pixels left.
        const double cx = c.x - (round_even(info.width / 2.0) - info.xorigin);
        const double cy = c.y - (round_even(info.height / 2.0) - info.yorigin);
        pen.sprite(ws, 0, cx, cy, S + 0.5, S + 0.5, angle, colour);
    }

    void swap(const ButtonSwap& c) {
        const double wep = p ? p->wep : kSampleWep, bwep = p ? p->bwep : kSampleBwep;
        const double reload = p ? p->reload : kSampleReload;
        const WeaponRow* row = weapon_row(static_cast<WeaponId>(wep));
        // A zero load stands for no reload time and gives a full ring, avoiding a division by
        // zero. With load 20 and reload 5 the ring is 0.75 full.
        const double load = row && row->wep_load > 0 ? row->wep_load : 0;
        // The ring fills as the weapon in hand reloads.
        const double ready = simple || load <= 0 ? 1 : std::clamp(1 - reload / load, 0.0, 1.0);
        ring(c.x, c.y, c.rad * m, 1, state_colour(c.do_thing), 0.7, ready);
        // The second weapon goes first, so the one in hand lies over it.
        if (bwep != 0) weapon(c, bwep, 30, c_gray);
        if (wep != 0) weapon(c, wep, 0, c_white);
    }

    void volume_hints() {
        // Hints show unless the setting is stored as 0.
        if (save_get_num(w, "controls", "volumecontrol", 1) == 0) return;
        const bool cyrillic = uc && (uc->opt_language == "ru" || uc->opt_language == "ua");
        const int hint = spr(cyrillic ? "sprMobileVolumeHintRu" : "sprMobileVolumeHint");
        // Places the hint towards the lower right: a radius of 24 puts it 16 pixels right and down
        // from the centre.
        auto at = [&](const MobileUI& c, double frame, double alpha) {
            pen.sprite(hint, frame, c.x + c.rad / 2 + 4, c.y + c.rad / 2 + 4, 1, 1, 0, c_white, alpha);
        };
        w.with<ButtonActive>([&](ButtonActive& c) { at(c, 1, 1); });
        const bool second = p ? p->bwep != 0 : true;
        // With no second weapon to swap to, the hint fades to a third.
        w.with<ButtonSwap>([&](ButtonSwap& c) { at(c, 0, second ? 1 : 0.33); });
    }

    // The layout editor rings the control a finger is dragging.
    void editor_rings() {
        const MenuOptions* options = w.first<MenuOptions>();
        if (!options || options->editing_mode == 0) return;
        w.with<MobileUI>([&](MobileUI& c) {
            // The width eases by a tenth of the way to 1 while held (0, 0.1, 0.19) and loses a
            // fifth per draw after release (0.5, 0.4, 0.32). It is kept on the control, so the
            // pace follows the number of draws.
            c.fancyrad += c.index != -1 ? (1 - c.fancyrad) / 10 : -c.fancyrad / 5;
            if (c.fancyrad > 0) ring(c.x, c.y, c.rad * (scale * 1.5 + 0.5), c.fancyrad, c_white, 1);
        });
    }

    void draw() {
        w.with<JoystickMove>([&](JoystickMove& c) { move_stick(c); });
        w.with<JoystickAttack>([&](JoystickAttack& c) { aim_stick(c); });
        w.with<ButtonActive>([&](ButtonActive& c) { ability(c); });
        w.with<ButtonAct>([&](ButtonAct& c) { act(c); });
        w.with<ButtonSwap>([&](ButtonSwap& c) { swap(c); });
        volume_hints();
        editor_rings();
    }
};

} // namespace

void scrDrawMobileControls(World& world, InstId player, double scale) {
    // Controls uses the renderer without testing it, so this check has to come first.
    if (!world.renderer) return;
    Controls(world, player, scale).draw();
}

void scrDrawMobileControls(World& world, InstId player) {
    // Without an options holder the controls are drawn at 0.5.
    const UberCont* uc = uber(world);
    scrDrawMobileControls(world, player, uc ? uc->opt_controls_scale : 0.5);
}

} // namespace hvx

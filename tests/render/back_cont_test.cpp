// The camera controller: the decay of shake and kick, the pull toward the
// level exit, the look-ahead by weapon and input mode, what holds the
// camera, the shadow tint with packs, the weather and the crib's car.
#include "bosses/scene_kinds.h"
#include "camera_world.h"
#include "core/areas.h"
#include "core/save.h"
#include "player/touch_controls.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "frontend/screen_kinds.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "render/spiral_cont.h"
#include "run/floor_maker.h"
#include "run/run_globals.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "weapons/weapon_names.h"
#include "world/ambient_fx.h"
#include "world/decor.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"
#include "world/venus_cars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace hvx::test {
namespace {

class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        // stage() makes the player and the camera; until it has run, bc() has no camera to refer
        // to.
        cw.stage();
        // Look-ahead is off by default here, so that a move comes from what the test itself sets
        // up; the look-ahead test switches it on case by case.
        cw.uc().opt_activecam = 0;
        cw.uc().opt_keyboard = 1;
    }
    BackCont& bc() { return *cw.camera; }
    UberCont& uc() { return cw.uc(); }
    // The camera's move in one step from the centred view.
    std::pair<double, double> one_step() {
        // Centring first drops whatever earlier steps left behind, so each call measures one step
        // alone and not a running sum.
        cw.centre();
        const double x0 = uc().view_xview_val, y0 = uc().view_yview_val;
        cw.gw.frame();
        return {uc().view_xview_val - x0, uc().view_yview_val - y0};
    }
    CameraWorld cw;
};

TEST_F(Camera, ShakeAndKickDecayEveryStep) {
    bc().shake = 25;
    bc().viewx2 = 10;
    bc().viewy2 = -10;
    // Large shakes lose a fifth per step (25 to 20, 20 to 16); from 8.192 down they lose 1
    // instead, and 1.192 ends at exactly 0 rather than going below it or lingering.
    const double shake[] = {20, 16, 12.8, 10.24, 8.192, 7.192, 6.192, 5.192, 4.192, 3.192, 2.192, 1.192, 0, 0};
    // The kick is multiplied by 0.6 and rounded: 10, 6, then 3.6 becomes 4, 2.4 becomes 2 and 1.2
    // becomes 1. As 0.6 rounds back to 1, it stays at 1 and does not reach 0 this way.
    const double kick[] = {6, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 14; ++i) {
        cw.gw.frame();
        EXPECT_NEAR(bc().shake, shake[i], 1e-9) << "step " << i;
        EXPECT_EQ(bc().viewx2, kick[i]) << "step " << i;
        EXPECT_EQ(bc().viewy2, -kick[i]) << "step " << i;
    }
    // With the slider at 0 they are gone at once, and the camera only follows.
    uc().opt_shake = 0;
    bc().shake = 20;
    bc().viewx2 = 30;
    cw.gw.frame();
    EXPECT_EQ(bc().shake, 0);
    EXPECT_EQ(bc().viewx2, 0);
    EXPECT_EQ(bc().viewy2, 0);
    cw.centre();
    // The player moves after the centring, so the view is 100 px behind and one step closes 0.4 of
    // that: 40 px from the old centre.
    cw.player->x += 100;
    bc().shake = 20;
    cw.gw.frame();
    EXPECT_EQ(uc().view_xview_val, cw.player->x - 100 - cw.view_w() / 2 + 40);
}

TEST_F(Camera, TheKickAndTheShakeMoveTheCamera) {
    bc().viewx2 = 50;
    // The step uses the kick before its decay: 50 x 0.4 = 20, where the decayed 30 would give 12.
    EXPECT_EQ(one_step().first, 20);
    bc().viewx2 = 0;
    uc().opt_shake = 0.5;
    bc().shake = 20;
    double widest = 0;
    for (int i = 0; i < 40; ++i) {
        // Each step decays the shake, so it is put back to 20 every time to keep the bound the
        // same: 10 x 0.5 x 0.4 = 2.
        bc().shake = 20;
        const auto [dx, dy] = one_step();
        widest = std::max({widest, std::abs(dx), std::abs(dy)});
        // Half the shake either way, times the slider, times 0.4, rounded.
        EXPECT_LE(std::abs(dx), 2);
        EXPECT_LE(std::abs(dy), 2);
    }
    // The upper bounds alone would also pass if the shake moved nothing.
    EXPECT_GT(widest, 0);
}

TEST_F(Camera, TheLevelExitPullsTheCameraUpTo96Pixels) {
    struct Case {
        const char* what;
        // The pull is a sixth of the distance: 300 gives 50, and 900 would give 150 but a portal
        // is capped at 96. The seat has no such cap and keeps its 150. When both exist the portal
        // wins, although the seat is nearer.
        double portal, sitdown, pull;
    } cases[] = {
        {"no exit", 0, 0, 0},         {"portal at 300", 300, 0, 50},  {"portal at 900", 900, 0, 96},
        {"seat at 900", 0, 900, 150}, {"portal first", 900, 300, 96},
    };
    for (const Case& c : cases) {
        // Exits from the case before would still pull, so each case begins with none.
        cw.w().destroy_all(Portal::static_type(), false);
        cw.w().destroy_all(SitDown::static_type(), false);
        if (c.portal) cw.w().create<Portal>(cw.player->x + c.portal, cw.player->y);
        if (c.portal) cw.w().create<Portal>(cw.player->x - c.portal - 50, cw.player->y); // farther: ignored
        if (c.sitdown) cw.w().create<SitDown>(cw.player->x, cw.player->y + c.sitdown);
        const auto [dx, dy] = one_step();
        if (c.portal) {
            // The step takes 0.4 of the pull and rounds it: 50 moves 20, 96 moves 38 and the
            // seat's 150 moves 60. A dy of 0 in the last case shows that the seat below is
            // ignored.
            EXPECT_EQ(dx, std::round(0.4 * c.pull)) << c.what;
            EXPECT_EQ(dy, 0) << c.what;
        } else {
            EXPECT_EQ(dx, 0) << c.what;
            EXPECT_EQ(dy, std::round(0.4 * c.pull)) << c.what;
        }
    }
}

TEST_F(Camera, TheCameraLooksAheadTowardTheAim) {
    // The stick is made at the first touch case and then kept, so the later gamepad and mouse
    // cases also run with it present.
    JoystickAttack* stick = nullptr;
    struct Case {
        const char* what;
        double wep;
        ControlMode mode;
        double activecam = 1, localcoop = 0, aimbot = 0;
        double dx;
    } cases[] = {
        {"mouse, revolver", weapon::revolver, ControlMode::keyboard, 1, 0, 0, 8},    // 80 / 4 x 0.4
        {"mouse, wrench", weapon::wrench, ControlMode::keyboard, 1, 0, 0, 4},        // 80 / 8
        {"mouse, crossbow", weapon::crossbow, ControlMode::keyboard, 1, 0, 0, 11},   // 80 / 3
        {"touch stick", weapon::revolver, ControlMode::touch, 1, 0, 0, 8},           // vdis 80
        {"touch aimbot", weapon::revolver, ControlMode::touch, 1, 0, 1, 0},
        {"gamepad", weapon::revolver, ControlMode::gamepad, 1, 0, 0, 0},             // 1 / 4: under a pixel
        {"camera off", weapon::revolver, ControlMode::keyboard, 0, 0, 0, 0},
        {"local co-op", weapon::revolver, ControlMode::keyboard, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        cw.player->wep = c.wep;
        uc().opt_activecam = c.activecam;
        uc().localcoop = c.localcoop;
        // Touch has no flag of its own here: it is the mode with both the gamepad and the keyboard
        // option off.
        uc().opt_gamepad = c.mode == ControlMode::gamepad;
        uc().opt_keyboard = c.mode == ControlMode::keyboard;
        save_set_val(cw.w(), "controls", "aimbot", c.aimbot);
        if (c.mode == ControlMode::touch && !stick) stick = cw.w().create<JoystickAttack>(0, 0);
        if (stick) stick->vdis = 80;
        // Every source of aim points right, whichever mode is on, so the move can be checked on x
        // alone. The pad stays connected and pushed in the mouse cases too, which must not follow
        // it.
        cw.gw.g()._KeyCont.dir_fire[0] = 0;
        cw.w().input.pad_connect(true);
        cw.w().input.pad_axis(gp::axisrh, 1);
        // The mouse 80 px right of the player, who is at the view's centre.
        cw.w().input.mouse_move(cw.view_w() / 2 + 80, cw.view_h() / 2);
        // The mouse position is in view pixels, so the world's own view has to be centred for it
        // to lie 80 px from the player. one_step() centres only the controller's values.
        cw.w().view_x = cw.player->x - cw.view_w() / 2;
        cw.w().view_y = cw.player->y - cw.view_h() / 2;
        EXPECT_EQ(one_step().first, c.dx) << c.what;
    }
}

TEST_F(Camera, SomeScenesHoldTheFollowButNotTheDecay) {
    struct Case {
        const TypeInfo* scene;
        bool with_nothing_spiral, follows;
    } cases[] = {
        {&LevCont::static_type(), false, false},
        {&CrownIcon::static_type(), false, false},
        {&SpiralCont::static_type(), false, false},
        {&SpiralCont::static_type(), true, true},
    };
    for (const Case& c : cases) {
        Instance* scene = cw.w().create_instance(*c.scene, 0, 0);
        Instance* spiral = c.with_nothing_spiral ? cw.w().create<NothingSpiral>(0, 0) : nullptr;
        // The credits keep the player's step from ending a lone spiral.
        Instance* credits = c.scene == &SpiralCont::static_type() && !spiral ? cw.w().create<Credits>(0, 0) : nullptr;
        bc().viewx2 = 50;
        bc().shake = 5; // up to 1 px either way
        // The level-up screen keeps the view at the room origin itself.
        if (c.scene == &LevCont::static_type()) {
            one_step();
            EXPECT_EQ(uc().view_xview_val, 0);
        } else {
            // A free camera would move 50 x 0.4 = 20 and a held one 0; the tolerance of 1 covers
            // the shake.
            EXPECT_NEAR(one_step().first, c.follows ? 20 : 0, 1) << c.scene->name;
        }
        // Held or not, the decay has to run: the kick goes from 50 to 30 and the shake from 5 to
        // 4.
        EXPECT_EQ(bc().viewx2, 30) << c.scene->name;
        EXPECT_EQ(bc().shake, 4) << c.scene->name;
        // A scene left behind would go on holding the camera in the cases after it.
        scene->instance_destroy(false);
        if (spiral) spiral->instance_destroy(false);
        if (credits) credits->instance_destroy(false);
    }
    // A bleeding chicken holds it too: headless at 0 hp.
    cw.player->race = character::chicken;
    cw.player->hp = 0;
    cw.player->bleed = 3;
    bc().viewx2 = 50;
    EXPECT_EQ(one_step().first, 0);
    EXPECT_EQ(bc().viewx2, 30);
}

TEST_F(Camera, TheWalkerSnapsTheCameraOntoThePlayer) {
    cw.w().create<FloorMaker>(cw.player->x, cw.player->y);
    // The view starts about ten thousand pixels away. A normal step would close only 0.4 of that,
    // so arriving in a single frame proves the snap.
    uc().view_xview_val = 0;
    uc().view_yview_val = 0;
    // The fraction makes the rounding visible: x has to land on a whole pixel.
    cw.player->x += 0.4;
    cw.gw.frame();
    EXPECT_EQ(uc().view_xview_val, std::round(cw.player->x - cw.view_w() / 2));
    EXPECT_EQ(uc().view_yview_val, cw.player->y - cw.view_h() / 2);
}

TEST_F(Camera, TheAfterWinSceneGlidesTheCamera) {
    Cinematic* scene = cw.w().create<Cinematic>(5000, 3000);
    scene->alarm_[0] = 40; // past its first frames, which hold the view on its point
    uc().view_xview_val = 0;
    uc().view_yview_val = 0;
    bc().shake = 5;
    cw.gw.frame();
    // The glide covers a tenth of the way per frame, here starting from 0, and aims the centre of
    // the view at the scene's point.
    EXPECT_EQ(uc().view_xview_val, std::round((scene->x - cw.view_w() / 2) / 10));
    EXPECT_EQ(uc().view_yview_val, std::round((scene->y - cw.view_h() / 2) / 10));
    EXPECT_EQ(cw.w().view_x, uc().view_xview_val) << "applied at once";
    // A step that ran the usual decay would have left 4.
    EXPECT_EQ(bc().shake, 5) << "nothing else runs";
}

TEST_F(Camera, PacksMayTintTheShadows) {
    GameCont* gc = cw.w().create<GameCont>(0, 0);
    // The area picks both the built-in tint and the pack entry that applies, here the one under
    // "2".
    gc->area = area::sewers;
    const int builtin = make_colour_rgb(8, 13, 1);
    struct Case {
        const char* what;
        Value entry;
        int colour;
        bool reported;
    } cases[] = {
        {"none", Value(), builtin, false},
        {"three numbers", Value::array({300, -5, 12.6}), make_colour_rgb(255, 0, 13), false},
        {"half", Value::array({0.5, 1.5, 2.5}), make_colour_rgb(0, 2, 2), false},
        {"two", Value::array({1, 2}), builtin, false},
        {"four", Value::array({1, 2, 3, 4}), builtin, false},
        {"text", Value("red"), builtin, false},
        {"not finite", Value::array({1, std::nan(""), 3}), builtin, false},
        {"a text among them", Value::array({1, "2", 3}), builtin, true},
    };
    for (const Case& c : cases) {
        Value packs = Value::object();
        // For the case with no entry the key is left out altogether, rather than stored as null.
        if (!c.entry.is_null()) packs["2"] = c.entry;
        packs["4"] = Value::array({9, 9, 9}); // another area's
        run_globals(cw.w()).customshadowcolors = packs;
        // Messages pile up across the cases, so the count before is kept and only the difference
        // is checked.
        const std::size_t messages = cw.gw.g().messages.size();
        // The tint is settled as the controller is created, so every case needs a new one and no
        // frame has to pass.
        const BackCont* b = cw.w().create<BackCont>(0, 0);
        EXPECT_EQ(b->shadow_color, c.colour) << c.what;
        EXPECT_EQ(cw.gw.g().messages.size(), messages + (c.reported ? 1 : 0)) << c.what;
    }
    struct Builtin {
        double area;
        int colour;
    } areas[] = {{area::desert, 0}, {area::caves, make_colour_rgb(6, 2, 12)},
                 {area::headquarters, make_colour_rgb(0, 36, 140)}, {area::crib, make_colour_rgb(18, 0, 20)}};
    // With no pack entries at all, each area shows its built-in tint.
    run_globals(cw.w()).customshadowcolors = Value::object();
    for (const Builtin& a : areas) {
        gc->area = a.area;
        EXPECT_EQ(cw.w().create<BackCont>(0, 0)->shadow_color, a.colour) << a.area;
    }
}

TEST_F(Camera, TheCribsCarComesBackWhereItBurst) {
    GameCont* gc = cw.w().create<GameCont>(0, 0);
    gc->area = area::crib;
    // The stage's controller was made before there was a run in the crib, so it is replaced now
    // that the area is set. bc() still refers to the old one; use b from here on.
    cw.w().destroy_all(BackCont::static_type(), false);
    BackCont* b = cw.w().create<BackCont>(0, 0);
    Instance* mark = cw.w().create<Scorchmark>(10100, 10106);
    const InstId id = mark->id;
    // The car arrives on the 120th frame and not before: 119 frames without it, then one more.
    cw.gw.frames(119);
    EXPECT_FALSE(cw.w().exists<CarVenusFixed>());
    cw.gw.frame();
    CarVenusFixed* car = cw.w().first<CarVenusFixed>();
    ASSERT_NE(car, nullptr);
    // The same id means that the mark itself turns into the car, keeping its place, rather than
    // being removed and replaced.
    EXPECT_EQ(car->id, id);
    EXPECT_EQ(car->x, 10100);
    EXPECT_EQ(car->y, 10106);
    EXPECT_FALSE(cw.w().exists<Scorchmark>());
    // While a car stands, a new mark stays a mark.
    cw.w().create<Scorchmark>(10200, 10106);
    cw.gw.frames(300);
    EXPECT_EQ(cw.w().count<CarVenusFixed>(), 1);
    EXPECT_EQ(b->alarm_[1], 300);
}

TEST_F(Camera, TheCribsBlownUpCarIsBackWithinThreeHundredFrames) {
    GameCont* gc = cw.w().create<GameCont>(0, 0);
    gc->area = area::crib;
    cw.w().destroy_all(BackCont::static_type(), false);
    cw.w().create<BackCont>(0, 0);
    CarVenusFixed* car = cw.w().create<CarVenusFixed>(10100, 10106);
    // These frames carry the controller past its first 120-frame wait, so the car bursts during a
    // later, longer one.
    cw.gw.frames(130);
    car->hp = 0;
    cw.gw.frame();
    ASSERT_FALSE(cw.w().exists<CarVenusFixed>());
    ASSERT_TRUE(cw.w().exists<Scorchmark>());
    // The result is negative if the car is not back in time, which the next check catches.
    const int back = cw.gw.until([&] { return cw.w().exists<CarVenusFixed>(); }, 300);
    ASSERT_GE(back, 0);
    const CarVenusFixed* again = cw.w().first<CarVenusFixed>();
    EXPECT_EQ(again->x, 10100);
    // The burst leaves its mark 6 px below the car, and the car returns on the mark and not on its
    // old spot.
    EXPECT_EQ(again->y, 10106 + 6);
    EXPECT_TRUE(again->visible);
}

TEST_F(Camera, ScorchesGetTheirTopsDrawn) {
    Renderer renderer(cw.sprites, find_assets_dir(LaunchOptions{}));
    renderer.attach(cw.w());
    // Steps one frame and reads the pixel in the middle of the picture, which is stored row by
    // row: half the rows times the width, plus half a row. As the step may move the view, centre()
    // is called before each reading.
    auto pixel = [&] {
        cw.gw.frame();
        const Image& f = renderer.frame();
        return f.px[static_cast<std::size_t>(f.w * (f.h / 2) + f.w / 2)];
    };
    cw.player->visible = false; // not drawn over the spot
    cw.centre();
    // The bare floor is the reference; with the player and the scorch's own sprite hidden, a
    // change at this pixel comes from the drawn top.
    const auto bare = pixel();
    cw.centre();
    Scorch* s = cw.w().create<Scorch>(cw.player->x, cw.player->y);
    s->visible = false; // its own sprite is not what is seen
    cw.centre();
    EXPECT_NE(pixel(), bare);
    // The renderer is a local and goes before the fixture's world does, so it must be detached
    // while both still exist.
    renderer.detach();
}

// The stage with floors under the whole view and around it.
class Weather : public ::testing::Test {
protected:
    void SetUp() override {
        // The run's controller comes before the stage, so the camera controller finds it from the
        // moment it is created.
        gc = cw.w().create<GameCont>(0, 0);
        cw.stage();
        cw.uc().opt_activecam = 0;
        // Twelve columns by ten rows of 32 px cells, centred on the player's spot at (10016,
        // 10016).
        for (double x = 9824; x < 10208; x += 32)
            for (double y = 9856; y < 10176; y += 32) cw.w().create<Floor>(x, y);
    }
    int count(const TypeInfo& t) { return cw.w().count(t); }
    CameraWorld cw;
    GameCont* gc = nullptr;
};

TEST_F(Weather, EachAreaHasItsOwnAndNoneWithParticlesOff) {
    GameCont& gc = *this->gc;
    const TypeInfo* kinds[] = {&SnowFlake::static_type(), &RainDrop::static_type(), &Drip::static_type(),
                               &CaveSparkle::static_type(), &WindNight::static_type(), &Wind::static_type()};
    struct Case {
        double area;
        // The labs appear twice: with xmas on they get snow, without it nothing.
        bool xmas;
        const TypeInfo* kind; // nullptr: none
    } cases[] = {
        {area::frozen_city, false, kinds[0]}, {area::labs, true, kinds[0]},     {area::scrapyard, false, kinds[1]},
        {area::sewers, false, kinds[2]},      {area::pizza_sewers, false, kinds[2]}, {area::caves, false, kinds[3]},
        {area::zezez, false, kinds[3]},       {area::night, false, kinds[4]},   {area::desert, false, kinds[5]},
        {area::labs, false, nullptr},         {area::palace, false, nullptr},
    };
    const int cheese = cw.sprites.find("sprCheeseDrip");
    for (bool particles_off : {false, true}) {
        for (const Case& c : cases) {
            // Flakes and drops of the last case may outlive it and would be counted for the wrong
            // area.
            for (const TypeInfo* k : kinds) cw.w().destroy_all(*k, false);
            gc.area = c.area;
            cw.uc().xmas = c.xmas;
            // The option works in reverse: true turns the particles off.
            cw.uc().opt_prtcls = particles_off;
            // Some last a few frames only: look at every frame.
            std::map<const TypeInfo*, int> seen;
            for (int f = 0; f < 300; ++f) {
                cw.gw.frame();
                // Keeps the highest count of any frame, so a drop that lives briefly still shows,
                // and a wrong kind is caught even if it has gone by the end.
                for (const TypeInfo* k : kinds) seen[k] = std::max(seen[k], count(*k));
            }
            for (const TypeInfo* k : kinds) {
                // Just the area's own kind may appear; the other five have to stay at 0 for all
                // 300 frames.
                const bool want = !particles_off && k == c.kind;
                if (want) EXPECT_GT(seen[k], 0) << c.area << " " << k->name;
                else EXPECT_EQ(seen[k], 0) << c.area << " " << k->name << (particles_off ? " particles off" : "");
            }
            if (!particles_off && c.kind == kinds[2]) {
                bool all_cheese = true;
                // Both sewers use the same type, and only the sprite tells them apart. This looks
                // at the drips alive after the last frame; with none alive, all_cheese would stay
                // true.
                cw.w().with<Drip>([&](Drip& d) { all_cheese = all_cheese && d.sprite_index == cheese; });
                EXPECT_EQ(all_cheese, c.area == area::pizza_sewers) << c.area;
            }
        }
    }
}

} // namespace
} // namespace hvx::test

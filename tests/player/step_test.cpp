// The player's step on small hand-made fixtures: walking and sliding, the
// FISH roll, the aim assist, the weapon handling and the reload.
#include "enemies/kinds.h"
#include "engine/gmath.h"
#include "play_fixture.h"
#include "player/ability_objects.h"
#include "projectiles/shot_kinds.h"
#include "run/gen_cont.h"
#include "render/popup_text.h"
#include "render/wep_swap.h"
#include "world/effect_kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace hvx::test {
namespace {

TEST(PlayerWalk, AnyTiltWalksAtFullSpeed) {
    double moved[2] = {};
    const double tilts[2] = {0.2, 1};
    for (int i = 0; i < 2; ++i) {
        PlayWorld pw;
        Player& p = pw.spawn();
        pw.keys().moving[0] = tilts[i];
        pw.keys().dir_move[0] = 0;
        // Three steps let the speed settle at its top, so the fourth measures a steady 4 - 0.45 =
        // 3.55 px.
        pw.step(3);
        const double before = p.x;
        pw.step();
        moved[i] = p.x - before;
    }
    EXPECT_NEAR(moved[0], moved[1], 1e-9);
    EXPECT_NEAR(moved[0], 4 - 0.45, 1e-9) << "walking speed less the friction of the motion phase";
}

TEST(PlayerWalk, WallsAndCornersSlideAndNeverHold) {
    struct Case {
        const char* what;
        double dir;
        bool corner;
        bool slides_x; // the free axis is x (else y)
    };
    const Case kCases[] = {
        {"up-right into a ceiling", 45, false, true},
        {"up-left into a ceiling", 135, false, true},
        {"up-right into a corner", 45, true, true},
    };
    for (const Case& c : kCases) {
        PlayWorld pw;
        Player& p = pw.spawn();
        pw.wall_row(9920, 9992, 14);                 // a ceiling 2 px above the player's box
        if (c.corner) pw.wall_row(10040, 9992, 8, true); // and a wall to the right
        pw.keys().moving[0] = 1;
        pw.keys().dir_move[0] = c.dir;
        const double x0 = p.x;
        double lowest = p.y;
        for (int f = 0; f < 30; ++f) {
            pw.step();
            ASSERT_FALSE(pw.inside_wall(p)) << c.what << " frame " << f;
            // y grows downwards, so despite its name this is the furthest up the player got.
            lowest = std::min(lowest, p.y);
        }
        // The ceiling's lower edge is at 9992 + 16 = 10008; a centre above 10001 would mean the
        // body had gone into it or through.
        EXPECT_GT(lowest, 9992 + 16 - 1 - 6) << c.what << ": not through the ceiling";
        // At 45 degrees the sideways part of 3.55 px a step is about 2.5, some 75 px in 30 steps,
        // so 30 px leaves room for a slow start but not for sticking.
        if (!c.corner) EXPECT_GT(std::abs(p.x - x0), 30) << c.what << ": slides along it";
        else EXPECT_LE(p.x, 10040 - 5) << c.what << ": held in the corner, not through it";
    }
}

// Steps from a roll's start until it ends, checking that no step leaves the
// player in a wall.
int roll_steps(PlayWorld& pw, Player& p) {
    // The roll gets no walking input, so it follows the aim: 0 is right, towards the wall of the
    // second case.
    pw.keys().dir_fire[0] = 0;
    pw.press(InputAction::special);
    EXPECT_EQ(p.roll, 1);
    int n = 0;
    // The limit of 100 turns a roll that does not end into a failed count instead of a hang.
    while (p.roll == 1 && n < 100) {
        pw.step();
        EXPECT_FALSE(pw.inside_wall(p));
        // Asked again after the step, because in the step that ends the roll the speed need not be
        // 6 any more. That step still counts in n.
        if (p.roll == 1) EXPECT_NEAR(p.speed, 6 - 0.45, 1e-9) << "held at 6, less the motion phase's friction";
        ++n;
    }
    return n;
}

TEST(PlayerRoll, FourteenStepsAtSixAndShorterOffAWall) {
    {
        PlayWorld pw;
        Player& p = pw.spawn();
        EXPECT_EQ(roll_steps(pw, p), 14) << "ends in the 14th step after the press";
        EXPECT_EQ(p.angle, 0);
    }
    PlayWorld pw;
    Player& p = pw.spawn();
    // At 5.55 px a step the wall is met in about the fourth step, early enough for bounces to
    // shorten the roll.
    pw.wall_row(10040, 9960, 8, true); // a wall 20 px ahead
    EXPECT_LT(roll_steps(pw, p), 13) << "each bounce brings the end a full turn nearer";
    EXPECT_LE(p.x, 10040 - 5);
}

TEST(PlayerAim, AssistSnapsOnlyInsideItsLimits) {
    struct Case {
        const char* what;
        double dx, dy;
        double wep;
        bool wall_between, assist_on;
        bool snaps;
    };
    // Offsets are from the player; dy is negative for up and the aim is 0, to the right. 31.99999
    // stands just under 32 degrees so that rounding cannot push it over. The point 239, -30 is
    // about 240.9 px away and still snaps, so the 240 px limit is on the horizontal distance, not
    // the straight one.
    const Case kCases[] = {
        {"32 degrees off", 100 * dcos(31.99999), -100 * dsin(31.99999), 1, false, true, true},
        {"33 degrees off", 100 * dcos(33), -100 * dsin(33), 1, false, true, false},
        {"on the aim line", 120, -20, 1, false, true, true},
        {"239 px across", 239, -30, 1, false, true, true},
        {"240 px across", 240, -30, 1, false, true, false},
        {"behind a wall", 100, -10, 1, true, true, false},
        {"blacklisted primary", 100, -10, 2, false, true, false},
        {"melee primary", 100, -10, 3, false, true, false},
        {"assist off", 100, -10, 1, false, false, false},
    };
    for (const Case& c : kCases) {
        PlayWorld pw;
        Player& p = pw.spawn();
        p.wep = c.wep;
        p.ammo = {999, 200, 50, 50, 50, 50};
        Bandit& b = *pw.w.create<Bandit>(p.x + c.dx, p.y + c.dy);
        // Six blocks from 40 px above the player make a column 96 px high that crosses the line to
        // the bandit.
        if (c.wall_between) pw.wall_row(p.x + 40, p.y - 40, 6, true);
        pw.keys().aimassist[0] = c.assist_on ? 1 : 0;
        pw.keys().dir_fire[0] = 0;
        pw.press(InputAction::fire);
        const double to_bandit = point_direction(p.x, p.y, b.x, b.y);
        if (c.snaps) EXPECT_DOUBLE_EQ(p.gunangle, to_bandit) << c.what;
        else EXPECT_EQ(p.gunangle, 0) << c.what;
    }
}

// Ammunition used over the frames. It equals the number of shots just for weapons that take one
// bullet at a time, as in the table below.
double bullets_spent(PlayWorld& pw, Player& p, int frames) {
    const double before = p.ammo[1];
    pw.step(frames);
    return before - p.ammo[1];
}

TEST(PlayerWeapons, PressWindowHoldsAndSteroids) {
    struct Case {
        const char* what;
        double race, wep, reload_left;
        bool hold; // fire held for the whole time, else one press
        int frames;
        double shots;
    };
    // The first two rows pin the window: a press is remembered for 9 frames, not 10. Six shots in
    // 26 frames fit one every fifth frame (0, 5, 10, 15, 20, 25), and seven in 40 fit one every
    // sixth (0 to 36).
    const Case kCases[] = {
        {"press 9 frames early fires on the ready frame", character::fish, 1, 9, false, 12, 1},
        {"press 10 frames early is lost", character::fish, 1, 10, false, 14, 0},
        {"holding a semi-automatic fires once", character::fish, 1, 0, true, 40, 1},
        {"holding an automatic keeps firing", character::fish, 4, 0, true, 26, 6},
        {"STEROIDS fires everything automatically", character::steroids, 1, 0, true, 40, 7},
    };
    for (const Case& c : kCases) {
        PlayWorld pw;
        Player& p = pw.spawn(c.race);
        p.wep = c.wep;
        p.ammo[1] = 200;
        p.reload = c.reload_left;
        p.can_shoot = c.reload_left > 0 ? 0 : 1;
        KeyCont& k = pw.keys();
        k.press_fire[0] = k.hold_fire[0] = 1;
        pw.step();
        k.press_fire[0] = 0;
        if (!c.hold) k.hold_fire[0] = 0;
        const double spent = (200 - p.ammo[1]) + bullets_spent(pw, p, c.frames - 1);
        EXPECT_EQ(spent, c.shots) << c.what;
    }
}

TEST(PlayerWeapons, SteroidsFiresTheSecondaryOnItsOwnReload) {
    PlayWorld pw;
    Player& p = pw.spawn(character::steroids);
    p.wep = 1, p.bwep = 5; // a revolver in hand, a shotgun in the other
    p.ammo[1] = 100, p.ammo[2] = 100;
    // 50 frames of reload outlast the 40 steps, so the primary cannot become ready and spend
    // bullets.
    p.reload = 50, p.can_shoot = 0; // the primary is busy
    pw.keys().hold_spec[0] = 1;
    pw.step(40);
    EXPECT_EQ(p.ammo[1], 100) << "the primary kept reloading";
    EXPECT_EQ(p.ammo[2], 97) << "the shotgun (17 frames) fired on frames 0, 17 and 34 on its own reload";
    EXPECT_EQ(p.wep, 1);
    EXPECT_EQ(p.bwep, 5);
}

TEST(PlayerWeapons, RadsMessageOncePerSecondAndNoShot) {
    PlayWorld pw;
    Player& p = pw.spawn();
    p.wep = 87; // ULTRA LASER PISTOL: 14 rads a shot
    p.ammo[5] = 100;
    pw.gc->rad = 0;
    KeyCont& k = pw.keys();
    // A floating text lives 50 frames: count each once by its id.
    std::set<InstId> popups;
    for (int f = 0; f < 60; ++f) {
        // Pressed anew in each frame, so just the one-second limit holds the message back: at 30
        // frames a second, 60 frames give two.
        k.press_fire[0] = k.hold_fire[0] = 1;
        pw.step();
        pw.w.with<PopupText>([&](PopupText& t) {
            popups.insert(t.id);
            EXPECT_EQ(t.mytext, "NOT ENOUGH RADS");
        });
    }
    EXPECT_EQ(popups.size(), 2u);
    EXPECT_EQ(p.ammo[5], 100);
}

TEST(PlayerWeapons, ShieldHoldsFireAndBloodPaysInHealth) {
    {
        PlayWorld pw;
        Player& p = pw.spawn(character::crystal);
        auto* shield = pw.w.create<CrystalShield>(p.x, p.y);
        shield->creator = p.id;
        shield->spr_disappear = 1; // not the sprite it shows: up
        pw.press(InputAction::fire);
        EXPECT_EQ(p.ammo[1], 96) << "no shot behind the raised shield";
    }
    PlayWorld pw;
    Player& p = pw.spawn();
    p.wep = 29; // BLOOD LAUNCHER, automatic, no explosives
    const double hp = p.hp;
    pw.press(InputAction::fire);
    EXPECT_EQ(p.hp, hp - 1);
    // The health point buys a unit of explosives, which the shot takes in the next step, so the
    // count goes 0, 1, 0.
    EXPECT_EQ(p.ammo[4], 1) << "the cost paid in blood";
    pw.step();
    EXPECT_EQ(p.ammo[4], 0) << "the queued shot goes off on the next step";
    EXPECT_EQ(p.can_shoot, 0);
    pw.keys().hold_fire[0] = 1;
    pw.step(12 + 2);
    EXPECT_EQ(p.hp, hp - 2) << "held, every ready frame costs one more";
}

TEST(PlayerReload, StressAndCasings) {
    PlayWorld pw;
    Player& p = pw.spawn();
    pw.gc->skills.add(mutation::stress);
    p.reload = 10, p.can_shoot = 0;
    // Called directly rather than through a step, so that the numbers show one countdown and
    // nothing else.
    p.reload_countdown();
    EXPECT_DOUBLE_EQ(p.reload, 9) << "at full health STRESS changes nothing";
    p.hp = 1;
    p.reload = 10;
    p.reload_countdown();
    // The extra is 1 - 1/8 = 0.875 on top of the normal 1, which leaves 8.125.
    EXPECT_DOUBLE_EQ(p.reload, 10 - 1 - 0.875) << "at 1 of 8 seven eighths more";

    pw.gc->skills.clear();
    p.hp = 8;
    p.wep = 8; // DOUBLE SHOTGUN
    p.ammo[2] = 10;
    // One countdown from zero, so the next call runs the end of the reload: ready flag, a shell
    // for each barrel, kick and flip.
    p.reload = 1;
    const int shells = pw.w.count<Shell>();
    p.reload_countdown();
    EXPECT_EQ(p.can_shoot, 1);
    EXPECT_EQ(pw.w.count<Shell>() - shells, 2);
    EXPECT_EQ(p.wkick, -2);
    EXPECT_EQ(p.wepflip, -1);
}

} // namespace
} // namespace hvx::test

namespace hvx::test {
namespace {

TEST(PlayerStep, FrictionByFloor) {
    struct Case {
        double area, styleb;
        bool extra_feet;
        double friction;
    };
    // styleb 1 marks the special floor: slippery in the frozen city, where EXTRA FEET brings back
    // 0.45, and sticky in both caves. The desert row shows that the flag alone changes nothing.
    const Case kCases[] = {
        {area::frozen_city, 1, false, 0.1}, {area::frozen_city, 1, true, 0.45}, {area::frozen_city, 0, false, 0.45},
        {area::caves, 1, false, 2},         {area::cursed_caves, 1, false, 2},  {area::desert, 1, false, 0.45},
    };
    for (const Case& c : kCases) {
        PlayWorld pw;
        pw.gc->area = c.area;
        if (c.extra_feet) pw.gc->skills.add(mutation::extra_feet);
        Player& p = pw.spawn();
        pw.w.create<Floor>(p.x - 16, p.y - 16)->styleb = c.styleb;
        pw.step();
        EXPECT_EQ(p.friction, c.friction) << c.area << " " << c.styleb << " " << c.extra_feet;
    }
}

TEST(PlayerStep, HammerHeadBreaksAWallAfterTwelveFramesOfPushing) {
    PlayWorld pw;
    pw.gc->skills.add(mutation::hammer_head);
    Player& p = pw.spawn();
    // One break in stock; it is used up by the first wall and decides the second half of the test.
    p.hammerheads = 1;
    pw.wall_row(10021, 9960, 8, true); // a wall right beside the player's box
    pw.keys().moving[0] = 1;
    pw.keys().dir_move[0] = 0;
    int frames = 0;
    while (!pw.w.exists<FloorExplo>() && frames < 40) pw.step(), ++frames;
    EXPECT_EQ(frames, 12) << "twelve frames of pushing";
    EXPECT_EQ(p.hammerheads, 0);
    const int floors = pw.w.count<FloorExplo>();
    pw.step(20);
    EXPECT_EQ(pw.w.count<FloorExplo>(), floors) << "no breaks left: walls hold";
}

TEST(PlayerStep, FrogGasChargesToThirtyAndSwapsWorkWhileGenerating) {
    PlayWorld pw;
    Player& f = pw.spawn(character::frog);
    pw.step();
    EXPECT_GT(f.speed, 0) << "a FROG never stands still";
    pw.keys().hold_spec[0] = 1;
    pw.step(40);
    EXPECT_EQ(f.froggas, 30);
    EXPECT_EQ(f.speed, 0) << "it stands while charging";
    pw.keys().hold_spec[0] = 0;
    // Counted just before the release, so the difference is the gas of this one step: one cloud
    // for each of the 30 units.
    const int gas = pw.w.count<ToxicGas>();
    pw.step();
    EXPECT_EQ(pw.w.count<ToxicGas>() - gas, 30);
    EXPECT_EQ(f.froggas, 0);

    PlayWorld gen;
    Player& p = gen.spawn();
    p.bwep = 5;
    p.visible = false;
    gen.w.create<GenCont>(0, 0);
    gen.press(InputAction::swap);
    EXPECT_EQ(p.wep, 5) << "the swap works while the level is built";
    EXPECT_EQ(p.bwep, 1);
    EXPECT_FALSE(gen.w.exists<WepSwap>()) << "no flash while invisible";
}

// Every level's corridors are one 32 px floor wide: the big VIZ OZI must
// walk them like everyone else.
TEST(PlayerWalk, EveryBodyFitsAOneFloorCorridor) {
    for (double race : {character::fish, character::viz_ozi}) {
        PlayWorld pw;
        Player& p = pw.spawn(race, 10016, 10016);
        // Ten floors from 10000 to 10320, with the walls' inner edges at 9984 + 16 = 10000 and
        // 10032, which leaves exactly 32 px.
        for (double x = 10000; x < 10320; x += 32) pw.floor_at(x, 10000);
        pw.wall_row(9984, 9984, 22);  // the corridor's two sides
        pw.wall_row(9984, 10032, 22);
        ASSERT_FALSE(pw.inside_wall(p)) << "race " << race;
        KeyCont& k = pw.keys();
        k.dir_move[0] = 0, k.moving[0] = 1;
        pw.step(90);
        // VIZ OZI sets the bound: top speed 2 less 0.45 is 1.55 px, about 139 px in 90 steps, so
        // 120 allows for little more than the start-up.
        EXPECT_GT(p.x, 10016 + 120) << "race " << race << " walked down the corridor";
        EXPECT_FALSE(pw.inside_wall(p));
    }
}

} // namespace
} // namespace hvx::test

// The objects abilities leave behind, run by the real game loop: the
// shield's timings, the strike's line of blasts, the snares, the allies'
// decay, the missiles' bullets by loop and the spin's volleys.
#include "player/touch_controls.h"
#include "enemies/kinds.h"
#include "play_fixture.h"
#include "player/ability_objects.h"
#include "player/allies.h"
#include "projectiles/blasts.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "run/portal.h"
#include "run/run_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// The shield's own steps until it starts disappearing (it steps first in
// the frame after the press); -1 if it never does.
int steps_until_disappearing(PlayWorld& pw, bool hold, int limit = 100) {
    // The press lasts one step, while the hold goes on only if asked. The first pass of the loop
    // sees a shield that has not stepped yet, hence i - 1: one found disappearing on the second
    // pass has taken 1 step.
    KeyCont& k = pw.keys();
    k.press_spec[0] = k.hold_spec[0] = 1;
    pw.step();
    k.press_spec[0] = 0;
    k.hold_spec[0] = hold ? 1 : 0;
    for (int i = 1; i <= limit; ++i) {
        CrystalShield* s = pw.w.first<CrystalShield>();
        // A shield that vanished without being seen disappearing counts as a failure, not as an
        // early end.
        if (!s) return -1;
        if (s->disappearing()) return i - 1;
        pw.step();
    }
    return -1;
}

// The butt case is a tap, yet lasts 30 steps, so the mutation sets the time and not the button. It
// goes on to check the teleport as the shield ends.
TEST(CrystalShield, ATapEndsAtOnceAHoldAfterSixtyStepsAndTheButtAfterThirty) {
    struct Case {
        const char* what;
        bool hold, butt;
        int steps;
    } cases[] = {{"tap", false, false, 1}, {"hold", true, false, 60}, {"butt", false, true, 30}};
    for (const Case& c : cases) {
        PlayWorld pw;
        pw.floor_at(10000, 10000);
        // A second floor 64 px to the right of the first, so the teleport has a real choice to
        // make.
        pw.floor_at(10064, 10000);
        Player& p = pw.spawn(character::crystal);
        if (c.butt) pw.gc->skills.add(mutation::halvorax_butt);
        EXPECT_EQ(steps_until_disappearing(pw, c.hold), c.steps) << c.what;
        if (!c.butt) continue;
        // With the view at (10000, 10000) this pointer is at (10100, 10000) in the room, nearer
        // the floor at 10064. The player lands in that floor's middle, 16 px in.
        pw.w.input.mouse_move(100, 0); // the nearest floor to the pointer is the far one
        pw.w.view_x = 10000, pw.w.view_y = 10000;
        pw.step(30);
        EXPECT_FALSE(pw.w.exists<CrystalShield>());
        EXPECT_EQ(p.x, 10064 + 16) << "teleported to the floor nearest the pointer";
    }
}

// Calls the shield's handler directly, with no step in between. The bullet sits 4 px right of the
// centre flying left (180), so away from the centre is 0; the heavy shot is removed instead of
// turned.
TEST(CrystalShield, TurnsBulletsAndDestroysHeavyShots) {
    PlayWorld pw;
    Player& p = pw.spawn(character::crystal);
    CrystalShield* s = pw.w.create<CrystalShield>(p.x, p.y);
    s->take_owner(p);
    s->mask_index = pw.w.sprites->find("sprCrystalShield");
    EnemyBullet1* b = pw.w.create<EnemyBullet1>(p.x + 4, p.y);
    b->team = team::enemies;
    b->motion_set(180, 0.1);
    HorrorBullet* h = pw.w.create<HorrorBullet>(p.x - 4, p.y);
    h->team = team::enemies;
    s->on_projectile(*b);
    s->on_projectile(*h);
    EXPECT_EQ(b->team, team::players) << "taken over";
    EXPECT_NEAR(b->direction, 0, 1e-9) << "away from the centre";
    EXPECT_FALSE(h->exists());
}

// Direction 90 is up the screen, where y falls, so the five blasts start at 10100 and end at 10100
// - 4 * 32 = 9972.
TEST(PortalStrike, FiveBlastsOneAStep32PxApartHurtingEveryone) {
    PlayWorld pw;
    Player& p = pw.spawn(character::rogue);
    PortalStrike* s = pw.w.create<PortalStrike>(10100, 10100);
    s->creator = p.id;
    s->direction = 90;
    s->launch();
    const InstId sid = s->id; // followed by id: it frees itself
    std::vector<double> ys;
    // The limit of ten steps is twice what five blasts need, and keeps a strike that never ends
    // from hanging the test.
    for (int i = 0; i < 10 && pw.w.find(sid); ++i) {
        const int before = pw.w.count<PopoExplosion>();
        pw.step();
        pw.w.with<PopoExplosion>([&](PopoExplosion& e) {
            if (pw.w.count<PopoExplosion>() > before && e.y != 0) {
                EXPECT_EQ(e.team, team::all);
                EXPECT_EQ(e.image_xscale, 0.5);
            }
        });
        // nth() counts from 0, so index `before` is the blast that was just added after the older
        // ones.
        if (pw.w.count<PopoExplosion>() > before) ys.push_back(pw.w.nth<PopoExplosion>(before)->y);
    }
    // Placed 32 px apart; a blast's own creation may nudge it a pixel or two.
    const std::vector<double> want{10100, 10068, 10036, 10004, 9972};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(ys.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(ys[i], want[i], 3) << i;
    EXPECT_EQ(pw.w.find(sid), nullptr);
}

// A swiped strike on a touch screen follows its touch while it is held and
// launches when it is let go, ending the steering.
TEST(PortalStrike, SteeredByItsTouchAndLaunchedWhenLetGo) {
    PlayWorld pw;
    Player& p = pw.spawn(character::rogue);
    ButtonActive* button = pw.w.create<ButtonActive>(0, 0);
    button->rogue_bombing = 1;
    // The view offset turns screen touches into room positions. The first touch is straight below
    // the strike, giving direction 270; the move to (200, 100) puts it at (10200, 10100), level
    // with the strike on its right, giving 0.
    pw.w.view_x = pw.w.view_y = 10000;
    pw.w.input.touch_down(2, 100, 200); // (10100, 10200) in the room
    PortalStrike* s = pw.w.create<PortalStrike>(10100, 10100);
    s->creator = p.id;
    s->touch = 2;
    pw.step();
    EXPECT_TRUE(s->visible);
    EXPECT_NEAR(s->direction, 270, 1e-9);
    EXPECT_NEAR(s->image_angle, 270, 1e-9);
    pw.w.input.touch_move(2, 200, 100);
    pw.step();
    EXPECT_NEAR(s->direction, 0, 1e-9);
    EXPECT_TRUE(s->visible) << "the special's release does not launch a steered strike";
    pw.w.input.touch_up(2);
    // Letting go does three things in one step: the strike launches and hides, it forgets its
    // touch, and the button's bombing flag is cleared.
    pw.step();
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(s->touch, -1);
    EXPECT_EQ(button->rogue_bombing, 0);
    EXPECT_NEAR(s->direction, 0, 1e-9) << "launched along its last aim";

    // A touch number out of range steers nothing and counts as let go.
    button->rogue_bombing = 1;
    // A number outside the touch range must not be used to look up a position. The strike launches
    // on its first step.
    PortalStrike* odd = pw.w.create<PortalStrike>(10100, 10100);
    odd->creator = p.id;
    odd->touch = 9;
    pw.step();
    EXPECT_FALSE(odd->visible);
    EXPECT_EQ(odd->touch, -1);
}

// Calls the contact handler once, without a step. A third of 9 is 3, so an enemy with exactly 3
// health shows that the limit is included.
TEST(Tangle, HoldsAnEnemyAndTheButtKillsAtAThird) {
    PlayWorld pw;
    pw.spawn(character::plant);
    pw.gc->skills.add(mutation::halvorax_butt);
    Bandit* b = pw.w.create<Bandit>(10200, 10200);
    Tangle* t = pw.w.create<Tangle>(10200, 10200);
    // The bandit is 10 px past its previous place with a speed of 5. The tangle puts it back at
    // 10190 and allows 0.5, a tenth of that speed.
    b->xprevious = 10190, b->hspeed = 5;
    b->max_hp = 9, b->hp = 3;
    t->on_enemy(*b);
    EXPECT_EQ(b->x, 10190 + 0.5) << "back to where it was, plus a tenth of its motion";
    EXPECT_EQ(b->hp, 0) << "exactly a third dies";
}

// The first health point goes on step 160, not before, and the next 30 steps later. The portal
// then has to use up the remaining 10 within 12 steps, far faster than the normal decay.
TEST(Ally, DecaysFromStep160AndFastNearAPortal) {
    PlayWorld pw;
    Player& p = pw.spawn(character::rebel);
    Ally* a = pw.w.create<Ally>(p.x, p.y);
    a->creator = p.id;
    EXPECT_EQ(a->max_hp, 12);
    pw.step(159);
    EXPECT_EQ(a->hp, 12);
    pw.step(1);
    EXPECT_EQ(a->hp, 11);
    pw.step(30);
    EXPECT_EQ(a->hp, 10);
    // Kept as an id because the ally is removed during the steps that follow.
    const InstId aid = a->id;
    pw.w.create<Portal>(0, 0);
    pw.step(12);
    EXPECT_EQ(pw.w.find(aid), nullptr) << "a portal ends it within a few steps";
}

TEST(Ally, RiotGivesThirtyHealth) {
    PlayWorld pw;
    Player& p = pw.spawn(character::rebel);
    p.ultra = 2;
    // The ultra is set before the ally is created, since the maximum is read straight after
    // creation, with no step in between. Without it the maximum is 12.
    EXPECT_EQ(pw.w.create<Ally>(p.x, p.y)->max_hp, 30);
}

// At loop 0 there is a single shot at step 7. At loop 1 the shots repeat 11 steps apart: 7, 18,
// 29.
TEST(BigDogMissile, UltraMissilesFireByLoop) {
    struct Case {
        double loops;
        std::vector<long> shots; // frames after launch with a bullet
    } cases[] = {{0, {7}}, {1, {7, 18, 29}}};
    for (const Case& c : cases) {
        PlayWorld pw;
        pw.floor_at(10000, 10000);
        Player& p = pw.spawn(character::viz_ozi);
        pw.gc->ultra = 2, pw.gc->loops = c.loops;
        BigDogMissile* m = pw.w.create<BigDogMissile>(p.x, p.y);
        m->team = p.team, m->creator = p.id;
        std::vector<long> seen;
        const InstId mid = m->id;
        // Steps are counted from 1, so the number noted is the count of steps run when the bullet
        // appeared. The loop also ends if the missile does.
        for (long f = 1; f <= 30 && pw.w.find(mid); ++f) {
            const int before = pw.w.count<EnemyBullet1>();
            pw.step();
            if (pw.w.count<EnemyBullet1>() > before) seen.push_back(f);
        }
        EXPECT_EQ(seen, c.shots) << "loop " << c.loops;
    }
}

// 15 volleys of 6 make 90. The final count can stand for all the bullets fired because none of
// them has ended within the 77 steps.
TEST(DogSpinAttack, FifteenVolleysOfSixThenGone) {
    PlayWorld pw;
    Player& p = pw.spawn(character::viz_ozi);
    DogSpinAttack* d = pw.w.create<DogSpinAttack>(p.x, p.y);
    d->creator = p.id, d->team = p.team;
    const InstId did = d->id;
    pw.step(77);
    EXPECT_EQ(pw.w.find(did), nullptr) << "15 volleys over 77 steps";
    EXPECT_EQ(pw.w.count<AllyBullet>(), 90);
}

// The first contact takes 10 to 4. The second takes it to -2, which kills and sets off the blast
// of 8: the victim falls to -10, and its neighbour, 4 px away, from 10 to 2.
TEST(GammaGuts, SixAContactStepAndABlastOfEightOnTheKill) {
    PlayWorld pw;
    Player& p = pw.spawn();
    GammaGuts* g = pw.w.create<GammaGuts>(p.x, p.y);
    g->owner = p.id;
    Bandit* a = pw.w.create<Bandit>(p.x, p.y);
    Bandit* b = pw.w.create<Bandit>(p.x + 4, p.y);
    a->hp = 10, b->hp = 10;
    g->on_enemy(*a);
    EXPECT_EQ(a->hp, 4);
    g->on_enemy(*a);
    EXPECT_EQ(a->hp, -10) << "six, then the blast on itself too";
    EXPECT_EQ(b->hp, 2) << "the blast reaches its neighbour";
    EXPECT_EQ(b->inframes, 5);
    const InstId gid = g->id;
    // The guts look up their owner by id each time they run, so they notice the loss on the next
    // step.
    p.instance_destroy(false);
    pw.step();
    EXPECT_EQ(pw.w.find(gid), nullptr) << "gone with its owner";
}

} // namespace
} // namespace hvx::test

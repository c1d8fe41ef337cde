// Short-lived effects: one-shots end with their animation, puffs shrink
// away (and are never made while a level is built or with particles off),
// weather falls into place, spiral pieces grow until they leave.
#include "core/startup_harness.h"
#include "render/back_cont.h"
#include "render/spiral_cont.h"
#include "run/floor_maker.h"
#include "run/gen_cont.h"
#include "world/chests.h"
#include "world/effects.h"
#include "world/world_kinds.h"
#include "world/world_rules.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Each kind gets its own arena, so one effect can't disturb the next one's timing. The upper bound
// comes from the sprite itself: a strip of 4 frames at image_speed 0.4 needs ceil(4 / 0.4) = 10
// steps, and one more is allowed for the step that notices the end.
TEST(Effects, OneShotsPlayTheirSpriteOnceAndVanish) {
    const TypeInfo* kinds[] = {
        &PlasmaTrail::static_type(), &Wind::static_type(),         &FXChestOpen::static_type(),
        &SmallChestPickup::static_type(), &SmallChestFade::static_type(), &EBulletHit::static_type(),
        &RadEat::static_type(),      &ThrowHit::static_type(),     &BulletHit::static_type(),
        &ImpactWrists::static_type(), &ScorpionBulletHit::static_type(), &FishBoost::static_type(),
        &AllyDamage::static_type(),  &Breath::static_type(),       &HealFX::static_type(),
        &Bubble::static_type(),      &GunGun::static_type(),       &Curse::static_type(),
        &ExploderExplo::static_type(), &AcidStreak::static_type(), &BloodStreak::static_type(),
        &SmokeOLD::static_type(),    &StrongSpiritRefill::static_type(), &RobotEat::static_type(),
        &RainSplash::static_type(),  &Drip::static_type(),         &HitWarning::static_type(),
        &LaserCharge::static_type(), &CaveSparkle::static_type(),  &WindNight::static_type(),
    };
    for (const TypeInfo* t : kinds) {
        SCOPED_TRACE(t->name);
        Arena a;
        Instance* fx = a.w->create_instance(*t, kX, kY);
        ASSERT_GE(fx->sprite_index, 0) << "it has a sprite to play";
        const int frames = sprite_frames(a.world(), fx->sprite_index);
        const double speed = fx->image_speed;
        ASSERT_GT(speed, 0);
        // The id is copied out first because the wait runs until the instance is gone; from then
        // on it is looked up by id and not through fx.
        const InstId id = fx->id;
        const int took = a.until([&] { return a.w->find(id) == nullptr; }, 200);
        EXPECT_GE(took, 1);
        EXPECT_LE(took, std::ceil(frames / speed) + 1);
    }
}

TEST(Effects, AChestChangedIntoWindVanishes) {
    Arena a;
    Instance* chest = a.w->create<HealthChest>(kX, kY);
    // The chest stands still. Wind that kept this image_speed of 0 would stay on one frame and not
    // reach the end of its animation, which is why the change of type needs a test of its own.
    ASSERT_EQ(chest->image_speed, 0);
    const InstId id = chest->id;
    a.w->change_type(*chest, Wind::static_type(), ChangeMode::NoHandlers);
    EXPECT_GT(a.until([&] { return a.w->find(id) == nullptr; }, 30), 0);
}

TEST(Effects, ACreatorsAlarmKeepsAParticlePlayingOnItsCreator) {
    Arena a;
    Player& p = a.player();
    p.depth = -2;
    auto* fx = a.w->create<AnimParticle>(kX, kY);
    fx->sprite_index = a.sprite("sprBloodLust");
    fx->creator = p.id;
    // The three runs of steps add up to this alarm: 20 + 1 + 19 = 40. The particle must still be
    // there after step 21 and be gone after step 40, whatever its sprite's length.
    fx->alarm_[0] = 40;
    a.steps(20);
    // The creator moves after the particle was made, so a position taken once at creation would
    // fail. With the player at depth -2 the particle belongs at -3, just in front.
    p.x += 30;
    a.steps(1);
    ASSERT_TRUE(a.w->find(fx->id));
    EXPECT_EQ(fx->x, p.x) << "it sits on its creator";
    EXPECT_EQ(fx->depth, p.depth - 1);
    a.steps(19);
    EXPECT_EQ(a.count<AnimParticle>(), 0);
    // A police charge holds still until its alarm.
    auto* charge = a.w->create<ROVUPortalCharge>(kX, kY);
    // After 29 steps the charge must still show the frame it started on, and the 30th step, when
    // the alarm runs out, removes it.
    charge->alarm_[0] = 30;
    const double frame = charge->image_index;
    a.steps(29);
    ASSERT_TRUE(a.w->find(charge->id));
    EXPECT_EQ(charge->image_index, frame);
    EXPECT_LT(frame, 4);
    a.steps(1);
    EXPECT_EQ(a.count<ROVUPortalCharge>(), 0);
}

TEST(Effects, PuffsGrowShrinkAndGo) {
    for (const TypeInfo* t : {&Smoke::static_type(), &Dust::static_type()}) {
        SCOPED_TRACE(t->name);
        Arena a;
        Instance* puff = a.w->create_instance(*t, kX, kY);
        EXPECT_EQ(puff->image_speed, 0);
        EXPECT_LT(puff->image_index, 5);
        const double start = puff->image_xscale;
        EXPECT_EQ(start, t == &Smoke::static_type() ? 0.8 : 0.7);
        // The arena keeps a GameCont of its own, so all instances less the GameCont ones reach
        // zero only when the puff, and anything it may have left behind, is gone.
        const int took = a.until([&] { return a.count<Instance>() - a.count<GameCont>() == 0; }, 200);
        EXPECT_GT(took, 3);
        EXPECT_LT(took, t == &Smoke::static_type() ? 60 : 20);
    }
}

TEST(Effects, NoPuffsWhileALevelIsBuiltAndBubblesInTheOasis) {
    {
        Arena a;
        // The mere presence of a GenCont marks a level under construction; no step is run, so the
        // puffs must already be refused as they are created.
        a.w->create<GenCont>(0, 0);
        a.w->create<Smoke>(kX, kY);
        a.w->create<Dust>(kX, kY);
        EXPECT_EQ(a.count<Smoke>() + a.count<Dust>(), 0);
        // The generator and its floor makers are cleared before the arena goes out of scope, so no
        // level building is left standing at the end of the block.
        a.w->destroy_all(GenCont::static_type(), false);
        a.w->destroy_all(FloorMaker::static_type(), false);
    }
    {
        Arena a(area::oasis);
        a.w->create<Smoke>(kX, kY);
        a.w->create<Dust>(kX, kY);
        EXPECT_EQ(a.count<Smoke>() + a.count<Dust>(), 0);
        // Each refused puff is replaced by one bubble, hence two from one Smoke and one Dust.
        // Negative vspeed is upward, so -8 is the fastest rise and -4 the slowest.
        EXPECT_EQ(a.count<Bubble>(), 2);
        a.w->with<Bubble>([](Bubble& b) {
            EXPECT_GE(b.vspeed, -8);
            EXPECT_LE(b.vspeed, -4) << "pushed upward";
            EXPECT_EQ(b.image_xscale, 1);
        });
    }
}

// This test builds a GameWorld by hand because it needs the options object from uc(), which is
// reached here after start() and a first frame. The option is set before any effect is made, since
// visibility is checked right at creation, ahead of the frame that removes the effect.
TEST(Effects, WithParticlesOffNoneIsSeenAndNoneOutlivesAStep) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.world.sprites = &world_sprites();
    gw.start();
    gw.frame();
    gw.uc()->opt_prtcls = 1;
    gw.world.create<GameCont>(0, 0);
    for (const TypeInfo* t : {&Smoke::static_type(), &Dust::static_type(), &Drip::static_type(),
                              &RainSplash::static_type(), &Debris::static_type()}) {
        SCOPED_TRACE(t->name);
        Instance* fx = gw.world.create_instance(*t, kX, kY);
        EXPECT_FALSE(fx->visible);
        gw.frame();
        EXPECT_EQ(gw.world.count(*t), 0);
    }
}

TEST(Effects, TheExploderBurstShakesAndSmokes) {
    Arena a;
    // The camera must exist before the burst, which shakes it on creation. No step is run before
    // the checks, so neither the shake nor the speed of the smoke has had time to fade.
    auto* cam = a.w->create<BackCont>(0, 0);
    a.w->create<ExploderExplo>(kX, kY);
    EXPECT_EQ(cam->shake, 6);
    ASSERT_EQ(a.count<Smoke>(), 6);
    a.w->with<Smoke>([](Smoke& s) {
        // 4 + random(1) along the ring, with its own push of up to 1.5 either way.
        EXPECT_GE(s.speed, 2.5);
        EXPECT_LT(s.speed, 6.5);
    });
}

TEST(Effects, RainFallsIntoPlaceAndSplashes) {
    for (bool on_floor : {true, false}) {
        SCOPED_TRACE(on_floor);
        Arena a;
        if (on_floor) a.floor(kX - 16, kY - 16);
        auto* drop = a.w->create<RainDrop>(kX, kY);
        a.steps(19);
        // The drop starts 240 px up and loses 12 a step: 19 steps leave 240 - 228 = 12, and the
        // 20th brings it to zero, where it turns into a splash.
        EXPECT_EQ(drop->addy, 240 - 19 * 12);
        a.steps(1);
        EXPECT_EQ(a.count<RainDrop>(), 0);
        ASSERT_EQ(a.count<RainSplash>(), 1);
        // Over a floor the splash lies where the drop was aimed; with no floor under it, it sits 8
        // px higher.
        EXPECT_EQ(a.w->first<RainSplash>()->y, on_floor ? kY : kY - 8);
    }
    Arena a;
    auto* flake = a.w->create<SnowFlake>(kX, kY);
    EXPECT_LT(flake->image_index, 3);
    a.steps(10);
    EXPECT_LT(flake->addy, 320);
    EXPECT_GT(a.until([&] { return a.count<SnowFlake>() == 0; }, 2000), 0) << "down, then faded";
}

TEST(Effects, FlamesBurnAWhileThenDie) {
    Arena a;
    auto* f = a.w->create<GroundFlame>(kX, kY);
    EXPECT_GE(f->alarm_[0], 300);
    EXPECT_LT(f->alarm_[0], 420);
    // The alarm may hold a fraction, so it is rounded up to whole steps. The flame must outlive
    // its alarm: it first changes to the dying sprite and goes only when that has played.
    a.steps(static_cast<int>(std::ceil(f->alarm_[0])));
    EXPECT_EQ(f->sprite_index, a.sprite("sprFlameDisappear"));
    EXPECT_GT(a.until([&] { return a.count<GroundFlame>() == 0; }, 20), 0);
}

TEST(Effects, CasingsLieAWhileAndBounceOffWallsAtHalfSpeed) {
    Arena a;
    a.wall(kX + 8, kY - 8);
    auto* s = a.w->create<Shell>(kX, kY);
    s->motion_set(0, 4);
    // Two steps at 4 px are enough to meet the wall 8 px to the right. Halving 4 gives a rebound
    // of about 2, and the 2.5 limit rules out a bounce at full speed.
    a.steps(2);
    EXPECT_LT(s->hspeed, 0) << "bounced";
    EXPECT_LT(std::abs(s->hspeed), 2.5);
    const int took = a.until([&] { return a.count<Shell>() == 0; }, 200);
    // The two steps already run are added back, so the range of 110 to 140 counts from the
    // creation of the casing.
    EXPECT_GE(took + 2, 110);
    EXPECT_LE(took + 2, 140);
}

TEST(Effects, DetailsStayOnlyWhereTheAreaHasThemAndTheFloorIsPlain) {
    struct Case {
        double area, styleb;
        bool stays;
    };
    // The pairs separate the two conditions: in area 1 a styled floor removes the detail, in area
    // 5 the same styleb of 1 keeps it, and area 100 has none even on a plain floor.
    for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{5, 1, true}, Case{100, 0, false}}) {
        SCOPED_TRACE(c.area * 10 + c.styleb);
        Arena a(c.area);
        a.floor(kX - 16, kY - 16, c.styleb);
        a.w->create<Detail>(kX, kY);
        // No step is run in between, so the detail decides at creation; the floor therefore has to
        // be laid first.
        EXPECT_EQ(a.count<Detail>(), c.stays ? 1 : 0);
    }
}

TEST(Effects, SpiralPiecesGrowFasterWithoutTheirSpiral) {
    auto frames_to_go = [](bool spiral) {
        Arena a;
        if (spiral) a.w->create<SpiralCont>(0, 0);
        a.w->create<SpiralStar>(kX, kY);
        return a.until([&] { return a.count<SpiralStar>() == 0; }, 5000);
    };
    const int alone = frames_to_go(false), with = frames_to_go(true);
    // Checking that the lone star really left keeps the comparison below from passing on a wait
    // that gave up.
    EXPECT_GT(alone, 0);
    EXPECT_GT(with, alone);
    Arena a;
    // The view is shifted by 160 and 120 so that the piece starts well inside it and has to grow
    // its way out.
    a.w->view_x = kX - 160, a.w->view_y = kY - 120;
    a.w->create<SpiralDebris>(kX, kY);
    EXPECT_GT(a.until([&] { return a.count<SpiralDebris>() == 0; }, 5000), 0) << "it leaves the view";
}

TEST(Effects, LightBeamsWanderOutsideTheVault) {
    Arena a(area::oasis), vault(area::vault);
    int moved = 0;
    for (int i = 0; i < 10; ++i) {
        Instance* b = a.w->create<LightBeam>(kX, kY);
        // Either axis counts as a move, because a random shift may leave one of them unchanged.
        // All ten oasis beams must have moved, while those in the vault keep their x and lie at
        // depth -7.
        moved += b->x != kX || b->y != kY;
        EXPECT_LE(std::abs(b->x - kX), 16);
        Instance* v = vault.w->create<LightBeam>(kX, kY);
        EXPECT_EQ(v->x, kX);
        EXPECT_EQ(v->depth, -7);
    }
    EXPECT_EQ(moved, 10);
}

} // namespace
} // namespace hvx::test

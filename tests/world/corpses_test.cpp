// Flung corpses and wall debris: they settle or fade, and hurt what they
// strike by size, speed and invulnerability.
#include "projectiles/blasts.h"
#include "world/corpse_active.h"
#include "world/effects.h"
#include "world/fx.h"
#include "world/props.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Throws CorpseActive bodies and Debris across an Arena and checks what their flight does to them
// and to whatever lies in their path. The corpse tests start from fling_corpse, which sends a body
// right at a given size and speed; the test then adjusts friction or animation, steps the arena,
// and compares health, speed and inframes with the values from before. Tables build a fresh Arena
// for each row, so no hit or mutation carries over into the next one.
CorpseActive& fling_corpse(Arena& a, double x, double size, double speed) {
    auto* c = a.w->create<CorpseActive>(x, kY);
    c->size = size;
    c->sprite_index = a.sprite("sprMutant1Dead");
    c->motion_set(0, speed);
    return *c;
}

TEST(FlungCorpses, SettleIntoALyingCorpseKeepingTheirLook) {
    Arena a;
    CorpseActive& c = fling_corpse(a, kX, 1, 6);
    c.image_index = 3;
    c.image_speed = 0;
    // Settling changes the type behind the id, so the test follows the id and looks the instance
    // up again instead of going on with c.
    const InstId id = c.id;
    const int took = a.until([&] { return !a.w->find(id)->is<CorpseActive>(); }, 60);
    EXPECT_GT(took, 5);
    Instance* lying = a.w->find(id);
    ASSERT_TRUE(lying && lying->is<Corpse>());
    EXPECT_LE(lying->speed, 0.5);
    EXPECT_EQ(lying->sprite_index, a.sprite("sprMutant1Dead"));
    EXPECT_EQ(lying->image_index, 3);
}

TEST(FlungCorpses, HurtWhatTheyStrikeBySizeSpeedAndInvulnerability) {
    struct Case {
        const char* what;
        double size, speed;
        bool player; // the target: a player (size 5) or a pillar (size 1)
        double inframes;
        bool wrists;
        double damage;
    };
    const Case kCases[] = {
        {"a small body against a small prop", 1, 10, false, 0, false, 3},
        {"too slow", 1, 2, false, 0, false, 0},
        {"the target is invulnerable", 1, 10, false, 3, false, 0},
        {"IMPACT WRISTS hit harder", 1, 10, false, 0, true, 4},
        {"a body of size 4 hurts a player", 4, 15, true, 0, false, 4},
        {"one of size 3 does not", 3, 15, true, 0, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        if (c.wrists) a.run().skills.add(mutation::impact_wrists);
        hitme* target = c.player ? static_cast<hitme*>(&a.player(kX + 20, kY))
                                 : static_cast<hitme*>(a.w->create<Pillar>(kX + 20, kY));
        // Set before the step, because a target that still has inframes left when the body arrives
        // takes no damage: 3 is enough to turn a hit of 3 into 0.
        target->inframes = c.inframes;
        const double hp = target->hp;
        // The body starts exactly one step's travel short of the target: at speed 10 it leaves
        // from kX + 10 and reaches kX + 20 in the single step below.
        CorpseActive& body = fling_corpse(a, kX + 20 - c.speed, c.size, c.speed);
        // Without friction, the speed after a strike is exactly half the throw, 10 to 5, and can
        // be compared directly.
        body.friction = 0;
        a.steps(1);
        EXPECT_EQ(hp - target->hp, c.damage);
        if (c.damage > 0) {
            EXPECT_EQ(target->inframes, 5);
            EXPECT_DOUBLE_EQ(body.speed, c.speed / 2);
            EXPECT_EQ(a.count<ImpactWrists>(), c.wrists ? 1 : 0);
            EXPECT_EQ(a.played("sndImpactWrists"), c.wrists ? 1 : 0);
        }
    }
}

TEST(FlungCorpses, HitTheSameTargetAtMostOncePerFiveFrames) {
    Arena a;
    auto* pillar = a.w->create<Pillar>(kX, kY);
    // 1000 health keeps the pillar standing whatever the number of hits, so the loop can go on
    // reading it.
    pillar->max_hp = pillar->hp = 1000;
    CorpseActive& body = fling_corpse(a, kX - 12, 1, 12);
    body.friction = 0;
    int hits = 0;
    double last = pillar->hp;
    // The first hit gives the target 5 inframes, as the table test above shows, so the other
    // passes of these five must cost it nothing.
    for (int f = 0; f < 5; ++f) {
        // Thrown onto the pillar again every frame.
        body.x = kX - 12, body.y = kY;
        // A strike halves the speed, so the throw is renewed in full for each pass.
        body.motion_set(0, 12);
        a.steps(1);
        if (pillar->hp < last) ++hits;
        last = pillar->hp;
    }
    EXPECT_EQ(hits, 1);
}

TEST(FlungCorpses, BounceOffWallsAtSixteenAtMost) {
    Arena a;
    // Walls are 16 pixels square and placed by their top left corner, so this one is centred on
    // the body's row and stands in its way.
    a.wall(kX + 16, kY - 8);
    CorpseActive& body = fling_corpse(a, kX, 1, 30);
    body.friction = 0;
    a.steps(1);
    // Thrown at 30, the body must come back no faster than 16, and the negative hspeed shows that
    // it turned round.
    EXPECT_LE(body.speed, 16);
    EXPECT_LT(body.hspeed, 0);
}

TEST(Debris, FliesLeavesDustAndFadesAway) {
    Arena a;
    auto* d = a.w->create<Debris>(kX, kY);
    EXPECT_EQ(d->sprite_index, a.sprite("sprDebris1"));
    EXPECT_LT(d->image_index, 4);
    EXPECT_GE(d->speed, 6);
    EXPECT_LT(d->speed, 8);
    EXPECT_GE(d->alarm_[0], 200);
    EXPECT_LT(d->alarm_[0], 290);
    a.steps(20);
    EXPECT_GT(a.count<Dust>() + a.w->count(Smoke::static_type()), 0);
    // The alarm starts below 290 and 20 steps are already spent, so fewer than 270 remain and at
    // least 30 of these 300 are left for the end of the fade.
    const int took = a.until([&] { return a.count<Debris>() == 0; }, 300);
    EXPECT_GT(took, 0);
}

TEST(Debris, HurtsOnlySmallThingsNotShowingTheirHurtSprite) {
    struct Case {
        const char* what;
        bool player, hurt_showing;
        double damage;
    };
    const Case kCases[] = {
        {"a small prop", false, false, 2},
        {"not while it shows its hurt sprite", false, true, 0},
        {"never a player", true, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Arena a;
        hitme* target = c.player ? static_cast<hitme*>(&a.player(kX + 10, kY))
                                 : static_cast<hitme*>(a.w->create<Pillar>(kX + 10, kY));
        if (c.hurt_showing) target->sprite_index = target->spr_hurt;
        const double hp = target->hp;
        auto* d = a.w->create<Debris>(kX, kY);
        d->friction = 0;
        d->motion_set(0, 10);
        a.steps(1);
        EXPECT_EQ(hp - target->hp, c.damage);
        // A strike halves the speed, 10 to 5; where no damage is due the debris must also pass
        // without losing speed.
        EXPECT_EQ(d->speed, c.damage > 0 ? 5 : 10);
    }
}

TEST(Debris, BlastsPushItAway) {
    Arena a;
    // The blast stands 4 pixels to the left, so being pushed away means moving right.
    a.w->create<Explosion>(kX - 4, kY)->sprite_index = a.sprite("sprPortal");
    auto* d = a.w->create<Debris>(kX, kY);
    d->friction = 0;
    // Already close to the cap of 9, so a push to the right would carry the debris past it if
    // nothing held it back.
    d->motion_set(0, 8.5);
    a.steps(1);
    EXPECT_LE(d->speed, 9) << "capped";
    EXPECT_GT(d->hspeed, 0);
}

} // namespace
} // namespace hvx::test

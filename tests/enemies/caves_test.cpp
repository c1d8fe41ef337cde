// Cave spiders and crystals: the crystals' ranges, their bite, the
// self-destruction the cave boss orders, and the cursed spider's split.
#include "enemies/caves.h"
#include "enemy_fixture.h"
#include "projectiles/beams.h"
#include "run/tiles.h"
#include "world/fx.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Each case is one distance on either side of a range's edge, and the ends lie outside. The laser
// crystal bursts at 65 and 159 but not at 64 or 160; the lightning crystal has stopped by 96.
TEST(Crystals, TheyBurstOnlyInsideTheirRanges) {
    struct Case {
        const TypeInfo* kind;
        double d;
        bool fires;
    };
    const Case kCases[] = {
        {&LaserCrystal::static_type(), 64, false},     {&LaserCrystal::static_type(), 65, true},
        {&LaserCrystal::static_type(), 159, true},     {&LaserCrystal::static_type(), 160, false},
        {&LightningCrystal::static_type(), 95, true},  {&LightningCrystal::static_type(), 96, false},
        {&InvLaserCrystal::static_type(), 100, true},  {&InvLaserCrystal::static_type(), 40, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind->name + " " + std::to_string(c.d));
        EnemyWorld ew;
        // The player stands level with the crystal, so the distance between them is exactly d.
        ew.player(10016 + c.d, 10016);
        auto& k = static_cast<enemy&>(*ew.w.create_instance(*c.kind, 10016, 10016));
        int bursts = 0;
        for (int i = 0; i < 30; ++i) {
            // Reset before each decision, so that a positive value afterwards can only come from
            // this call of alarm(1). No frame runs, so the distance stays as placed.
            k.alarm_[2] = -1;
            k.alarm(1);
            bursts += k.alarm_[2] > 0;
        }
        // Inside the range every decision starts one.
        EXPECT_EQ(bursts, c.fires ? 30 : 0);
    }
}

TEST(Crystals, ATouchCostsTwentyHitPoints) {
    EnemyWorld ew;
    Player& p = ew.player(10016, 10016);
    // Raised because a player starts with fewer hit points than the touch costs.
    p.hp = p.max_hp = 100;
    LaserCrystal& c = *ew.w.create<LaserCrystal>(10016, 10016);
    c.alarm_[1] = 1000;
    ew.frame();
    EXPECT_EQ(p.hp, 80);
}

TEST(Crystals, SelfDestructionFiresFivePlusTwoALoopEvenlyAndDies) {
    for (double loops : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(loops);
        EnemyWorld ew;
        ew.gc->loops = loops;
        LaserCrystal& c = *ew.w.create<LaserCrystal>(10016, 10016);
        c.alarm_[1] = 1000;
        c.mark_for_explosion();
        EXPECT_EQ(c.explode, 1);
        EXPECT_EQ(c.alarm_[4], 40);
        // An alarm of 40 has one frame left after 39, so no laser may exist yet; the next frame
        // fires 5, 7 or 9 of them.
        ew.frames(39);
        EXPECT_GT(ew.w.count<LaserCharge>(), 0) << "sparks while it waits";
        ASSERT_FALSE(ew.w.exists<EnemyLaser>());
        ew.frame();
        EXPECT_EQ(ew.w.count<EnemyLaser>(), 5 + 2 * loops);
        EXPECT_EQ(ew.w.count<PortalClear>(), 4);
        ew.frame();
        EXPECT_FALSE(ew.w.exists<LaserCrystal>()) << "dead at the next step";
    }
    EnemyWorld ew;
    LightningCrystal& l = *ew.w.create<LightningCrystal>(10016, 10016);
    l.alarm_[1] = 1000;
    // Flashes already in the world are taken off, leaving those this alarm adds.
    const int before = ew.w.count<LightningSpawn>();
    l.alarm(4);
    EXPECT_EQ(ew.w.count<LightningSpawn>() - before, 5) << "one flash a chain";
}

TEST(Spiders, ACursedSplitGivesNoRadsAndNoKillAndMaySplitAgain) {
    EnemyWorld ew;
    ew.gc->area = area::cursed_caves;
    // Splitting is left to chance, so sixty spiders die at once to make some offspring all but
    // certain.
    for (int i = 0; i < 60; ++i) ew.w.create<InvSpider>(10016 + 40 * (i % 10), 10016 + 40 * (i / 10));
    ew.w.with<InvSpider>([](InvSpider& s) { s.hp = 0; });
    ew.frame();
    EXPECT_EQ(ew.gc->kills, 60);
    int born = 0;
    ew.w.with<InvSpider>([&](InvSpider& s) {
        ++born;
        EXPECT_EQ(s.raddrop, 0);
        EXPECT_EQ(s.givekill, 0);
        s.hp = 0;
    });
    EXPECT_GT(born, 0);
    EXPECT_EQ(born % 2, 0) << "two at a time";
    // Taken before the offspring die, so what the first sixty dropped is no part of the
    // comparison. Big rads count twice in this sum, which does no harm to an equality.
    const int rads = ew.w.count<Rad>() + ew.w.count<BigRad>();
    ew.frames(2);
    EXPECT_EQ(ew.gc->kills, 60) << "offspring count no kill";
    EXPECT_EQ(ew.w.count<Rad>() + ew.w.count<BigRad>(), rads) << "nor rads";
}

} // namespace
} // namespace hvx::test

// Mimics: sitting, blinking, biting, and their drops.
#include "enemies/mimics.h"
#include "enemy_fixture.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Builds a small EnemyWorld for each case, makes a Mimic or SuperMimic in it, runs frames and
// reads the outcome from the instance, the world's counts and the kill counter. Checks that cover
// both kinds loop over their TypeInfo and create through create_instance, so one body serves both
// and compares the type pointer where their values differ. The fresh world keeps drops and kills
// of one pass out of the next.
TEST(Mimics, AMimicSitsAHeadHigherWhereThereIsRoom) {
    struct Case {
        bool wall_above;
        double rise;
    };
    for (const Case c : {Case{false, 12}, Case{true, 0}}) {
        SCOPED_TRACE(c.wall_above);
        EnemyWorld ew;
        if (c.wall_above) ew.wall(10008, 9984);
        const Mimic& m = *ew.w.create<Mimic>(10016, 10016);
        EXPECT_EQ(10016 - m.y, c.rise);
        EXPECT_EQ(m.x, 10016);
    }
}

TEST(Mimics, AMimicNeverMovesOrFiresButBlinks) {
    for (const TypeInfo* kind : {&Mimic::static_type(), &SuperMimic::static_type()}) {
        SCOPED_TRACE(kind->name);
        EnemyWorld ew;
        ew.floor(9984, 9984, 10048, 10048);
        ew.player(10300, 10016);
        auto& m = static_cast<enemy&>(*ew.w.create_instance(*kind, 10016, 10016));
        const double x = m.x, y = m.y, closed = m.spr_idle;
        int blinking = 0;
        for (int i = 0; i < 600; ++i) {
            ew.frame();
            // The idle sprite read at creation is the shut look, so a frame counts as a blink
            // whenever the field differs from it.
            blinking += m.spr_idle != closed;
        }
        EXPECT_EQ(m.x, x);
        EXPECT_EQ(m.y, y);
        EXPECT_EQ(ew.w.count<projectile>(), 0);
        EXPECT_GT(blinking, 0);
        EXPECT_LT(blinking, 300);
    }
}

TEST(Mimics, AHurtMimicOpensWhenAPlayerIsClose) {
    for (double d : {30.0, 100.0}) {
        EnemyWorld ew;
        // With no wall above, the mimic has risen 12 px to 10004, level with the player, so d is
        // the whole distance: 30 is inside the 48 px reach and 100 outside.
        ew.player(10016 + d, 10004);
        Mimic& m = *ew.w.create<Mimic>(10016, 10016);
        m.sprite_index = m.spr_hurt;
        ew.frame();
        EXPECT_EQ(m.sprite_index, d < 48 ? m.spr_walk : m.spr_hurt) << d;
    }
}

TEST(Mimics, OnlyTheSuperMimicLeavesAHealthPickup) {
    for (const TypeInfo* kind : {&Mimic::static_type(), &SuperMimic::static_type()}) {
        SCOPED_TRACE(kind->name);
        EnemyWorld ew;
        ew.player(10300, 10016);
        auto& m = static_cast<enemy&>(*ew.w.create_instance(*kind, 10016, 10016));
        // Read before the frame that kills it, to compare the pickup's place with where it sat.
        const double x = m.x, y = m.y;
        m.hp = 0;
        ew.frame();
        const bool super = kind == &SuperMimic::static_type();
        EXPECT_EQ(ew.w.count<HPPickup>(), super ? 1 : 0);
        if (const HPPickup* hp = ew.w.first<HPPickup>()) {
            EXPECT_LE(std::abs(hp->x - x), 2);
            EXPECT_LE(std::abs(hp->y - y), 2);
        }
        EXPECT_EQ(ew.gc->kills, 1);
    }
}

TEST(Mimics, TheBiteIsThreeOrFour) {
    for (const TypeInfo* kind : {&Mimic::static_type(), &SuperMimic::static_type()}) {
        EnemyWorld ew;
        Player& p = ew.player(10016, 10004);
        ew.w.create_instance(*kind, 10016, 10016);
        ew.frame();
        // 8 is the player's starting hp, so the one frame leaves 5 after a Mimic and 4 after a
        // SuperMimic.
        EXPECT_EQ(8 - p.hp, kind == &Mimic::static_type() ? 3 : 4) << kind->name;
    }
}

} // namespace
} // namespace hvx::test

// The crown vault on a small real world: the statue's health, charge and
// break, the vault statues by visit, and the crown taken or lost.
#include "enemies/kinds.h"
#include "engine/gmath.h"
#include "player/play_fixture.h"
#include "player/crown_companion.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "world/vault.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

TEST(ProtoStatue, HealthGrowsByLoop) {
    for (double loops : {0.0, 1.0}) {
        PlayWorld pw;
        // Loops are set before the statue is made, because its health is settled at creation: 120
        // at first, and a tenth more, 132, after one loop.
        pw.gc->loops = loops;
        EXPECT_NEAR(pw.w.create<ProtoStatue>(10100, 10100)->max_hp, loops == 0 ? 120 : 132, 1e-9);
    }
}

TEST(ProtoStatue, TwentyFiveRadsOpenTheVaultTwentyFourSpillOut) {
    struct Case {
        double rad;
        int portals, big, small;
    } cases[] = {{24, 0, 1, 14}, {25, 1, 0, 0}};
    // With 24 rads the statue stays uncharged and spills one big and fourteen small; with 25 it
    // charges, spills nothing and opens one portal.
    for (const Case& c : cases) {
        PlayWorld pw;
        pw.spawn();
        ProtoStatue* s = pw.w.create<ProtoStatue>(10300, 10300);
        pw.w.destroy_all(enemy::static_type(), false); // its guard
        s->rad = c.rad;
        // The statue needs a living frame to turn its rads into a charge before it is broken.
        pw.step();
        EXPECT_EQ(s->charged, c.rad > 24 ? 1 : 0);
        s->hp = 0;
        pw.step();
        int portals = 0;
        // Portals of another type are left out of the count.
        pw.w.with<Portal>([&](Portal& p) { portals += p.type == 3; });
        EXPECT_EQ(portals, c.portals) << c.rad;
        EXPECT_EQ(pw.w.count<BigRad>(), c.big) << c.rad;
        // Counting Rad takes in BigRad too, so the big ones are subtracted to get the small ones.
        EXPECT_EQ(pw.w.count<Rad>() - pw.w.count<BigRad>(), c.small) << c.rad;
        if (c.portals) EXPECT_EQ(pw.gc->area, area::vault);
    }
}

TEST(CrownPickup, StatuesByVisitsAndCompanion) {
    struct Case {
        double visits;
        bool crown_worn;
        // A first visit brings statues just when a crown is already worn; the second brings two
        // and the third four.
        int statues;
    } cases[] = {{1, false, 0}, {1, true, 2}, {2, false, 2}, {3, false, 4}};
    for (const Case& c : cases) {
        PlayWorld pw;
        pw.gc->crownvisits = c.visits;
        // The visits and the worn crown must be in place first, as the pickup sets out its statues
        // while being created.
        if (c.crown_worn) pw.w.create<Crown>(0, 0);
        pw.w.create<CrownPickup>(10400, 10400);
        EXPECT_EQ(pw.w.count<VaultStatue>(), c.statues) << c.visits << " " << c.crown_worn;
        EXPECT_TRUE(pw.w.exists<CrownPed>());
    }
}

TEST(CrownPickup, TakenOnTheFirstVisitOpensTheWayOutAndACompanionFollows) {
    PlayWorld pw;
    Player& p = pw.spawn();
    p.curse = 1;
    pw.gc->crownvisits = 1, pw.gc->lastarea = area::scrapyard;
    CrownPickup* c = pw.w.create<CrownPickup>(10400, 10400);
    // Called directly instead of walking the player over, so the effects below are immediate and
    // need no frame.
    c->on_player(p);
    EXPECT_EQ(pw.gc->crownpoints, 1);
    ASSERT_TRUE(pw.w.exists<Crown>());
    EXPECT_EQ(pw.w.first<Crown>()->is_new, 1);
    EXPECT_EQ(p.curse, 0);
    EXPECT_EQ(pw.w.first<Portal>()->type, 3);
    // The way out leads back to the area stored in lastarea, not onwards from the vault.
    EXPECT_EQ(pw.gc->area, area::scrapyard);
    EXPECT_EQ(pw.gc->subarea, 2) << "its third level comes next";
}

TEST(VaultStatue, BrokenBeforeTheCrownIsTakenLosesItAndWakesEveryGuardian) {
    PlayWorld pw;
    pw.spawn();
    pw.gc->crownvisits = 3, pw.gc->lastarea = area::desert;
    pw.w.create<CrownPickup>(10400, 10400);
    ASSERT_EQ(pw.w.count<VaultStatue>(), 4);
    // Breaking one of the four is enough: within three frames the crown and the remaining statues
    // are gone, and four guardians stand in their place.
    pw.w.first<VaultStatue>()->hp = 0;
    pw.step(3);
    EXPECT_FALSE(pw.w.exists<CrownPickup>());
    EXPECT_FALSE(pw.w.exists<VaultStatue>());
    EXPECT_EQ(pw.w.count<CrownGuardian>(), 4);
    EXPECT_EQ(pw.gc->area, area::desert);
}

TEST(CrownCompanion, FollowsTheFirstPlayerAndShowsTheWornCrown) {
    PlayWorld pw;
    Player& p = pw.spawn();
    pw.gc->crown = crown::guns;
    Crown* c = pw.w.create<Crown>(p.x + 300, p.y);
    EXPECT_TRUE(c->persistent);
    EXPECT_EQ(c->spr_idle, pw.w.sprites->find("sprCrown5Idle"));
    // It starts 300 pixels away and gets 400 frames to catch up, ending less than 144 pixels from
    // the player.
    pw.step(400);
    EXPECT_LT(point_distance(c->x, c->y, p.x, p.y), 96 + 48);
    pw.gc->crown = crown::hatred;
    c->visible = false;
    // The run's crown has changed and the companion is hidden. With this alarm due on the next
    // frame, it must be visible again and have taken on the new crown two frames later.
    c->alarm_[2] = 1;
    pw.step(2);
    EXPECT_TRUE(c->visible);
    EXPECT_EQ(c->crown, crown::hatred);
}

} // namespace
} // namespace hvx::test

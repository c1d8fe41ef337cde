// The police van's timeline, its walls and its wreck; the police freak's
// death and its revival from the nearest corpse.
#include "enemies/grunts.h"
#include "enemies/police.h"
#include "enemies/popo_freak.h"
#include "enemies/kinds.h"
#include "enemy_fixture.h"
#include "projectiles/blasts.h"
#include "world/effects.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Loops must be set before a van is created: its hp and its freak flag are already settled when
// the tests read them straight after creation. At loops 1 the hp comes to 250 * 1.05 = 262.5.
struct VanYard : EnemyWorld {
    Player* p = nullptr;
    explicit VanYard(std::uint32_t seed = 1) : EnemyWorld(seed) {
        gc->loops = 1;
        floor(9600, 9800, 10880, 10700);
        p = &player(9700, 10240); // to its left: it drives left
        p->hp = p->max_hp = 1000;
    }
    Van& van(double x = 10500, double y = 10240) { return *w.create<Van>(x, y); }
    // Sums the six kinds a squad can hold, so a test can check its size without knowing which kind
    // came along with the grunts.
    int police() const {
        int n = 0;
        for (const TypeInfo* t : {&Grunt::static_type(), &EliteGrunt::static_type(), &Inspector::static_type(),
                                  &EliteInspector::static_type(), &Shielder::static_type(),
                                  &EliteShielder::static_type()})
            n += w.count(*t);
        return n;
    }
};

TEST(PoliceVan, ItDrivesOpensUnloadsAndShutsByTheFrame) {
    VanYard y;
    Van& v = y.van();
    EXPECT_EQ(v.right, -1) << "toward the first player";
    EXPECT_EQ(v.name, "VAN");
    EXPECT_EQ(v.team, team::police);
    EXPECT_EQ(v.max_hp, 250 * (1 + 1.0 / 20));
    struct Row {
        int frame;
        double meleedamage;
        bool boardable;
        // -1 marks a squad whose second kind is not known beforehand, so that two totals are
        // accepted.
        int police;
    };
    // Frames counted from its creation; the squad: 3 + loops grunts and
    // either 1 + loops of a plain kind or loops of an elite one.
    const Row kRows[] = {{1, 20, false, 0},  {39, 20, false, 0}, {40, 0, true, 0},
                         {49, 0, true, 0},   {50, 0, true, -1},  {84, 0, true, -1}, {85, 0, false, -1}};
    // The rows hold absolute frames and f carries the last one reached, so the loop runs the
    // differences: 1, 38, 1, 9, 1, 34 and 1 frames, 85 in all. Rows must stay in ascending order.
    int f = 0;
    const double x0 = v.x;
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.frame);
        y.frames(r.frame - f);
        f = r.frame;
        EXPECT_EQ(v.meleedamage, r.meleedamage);
        EXPECT_EQ(v.boardable(), r.boardable);
        // With loops at 1 the squad is 4 grunts plus either 2 of a plain kind or 1 of an elite
        // one, so 6 or 5.
        if (r.police >= 0) EXPECT_EQ(y.police(), r.police);
        else EXPECT_TRUE(y.police() == 4 + 2 || y.police() == 4 + 1);
    }
    EXPECT_EQ(y.w.count<Grunt>(), 4);
    EXPECT_EQ(v.drive, 0);
    EXPECT_EQ(v.drivespeed, 0);
    EXPECT_EQ(v.drawspr, y.sprite("sprVanEmpty"));
    // Told to stop in frame 50's alarms: 49 frames at 8 px, then 7, 6, ... 1.
    EXPECT_EQ(x0 - v.x, 8 * 49 + 28);
}

TEST(PoliceVan, ItsTwentyFifthWallStopsItEarly) {
    VanYard y;
    Van& v = y.van(10600, 10240);
    // Sixty walls in 30 columns of two, from x 10500 down to 10036, lie across the van's way to
    // the left.
    for (int i = 0; i < 30; ++i) y.wall(10500 - 16 * i, 10224), y.wall(10500 - 16 * i, 10240);
    int f = 0;
    while (v.drive == 1 && f < 50) y.frame(), ++f;
    EXPECT_LT(f, 50);
    // Below zero the allowance of walls is spent, which ended the drive before its usual frame.
    EXPECT_LT(v.break_walls, 0);
    const double stop = v.x;
    // Ten frames outlast the slowdown: speeds 7 down to 1 take seven frames and cover 28 pixels,
    // and in the rest it must stand still.
    y.frames(10);
    EXPECT_EQ(stop - v.x, 7 + 6 + 5 + 4 + 3 + 2 + 1) << "it slows to a stop, still breaking walls";
    EXPECT_GT(y.w.count<FloorExplo>(), 24);
    // f frames up to the stop and 10 more have run, so this brings the total to exactly 50.
    y.frames(50 - f - 10);
    EXPECT_GT(y.police(), 0) << "it still unloads at frame 50, where it stands";
}

TEST(PoliceVan, ItRunsOverEnemiesOfAnyTeamWhileItDrives) {
    VanYard y;
    Van& v = y.van();
    auto& b = *y.w.create<Bandit>(v.x - 20, v.y);
    b.hp = b.max_hp = 100;
    // Set high so that the van's own write shows: counting down for one frame would leave far more
    // than 5.
    b.inframes = 50;
    y.frame();
    EXPECT_EQ(b.hp, 98) << "2 a frame, inframes notwithstanding";
    EXPECT_EQ(b.inframes, 5);
}

TEST(PoliceVan, AVanKilledBeforeFrameFiftyUnloadsNothingAndArmsTheTriggers) {
    VanYard y;
    WantVan& t = *y.w.create<WantVan>(10016, 10016);
    Van& v = y.van();
    // The death then falls on frame 21, before the doors open at 40 and the squad leaves at 50.
    y.frames(20);
    v.hp = 0;
    y.frame();
    EXPECT_FALSE(v.exists());
    EXPECT_EQ(t.canspawn, 1);
    EXPECT_EQ(y.w.count<PopoExplosion>(), 3);
    // Runs on to frame 81, past the unloading frame, so an unloading that outlived the van would
    // show up as police.
    y.frames(60);
    EXPECT_EQ(y.police(), 0);
}

TEST(PoliceVan, ALateLoopVanBurstsIntoFreaks) {
    VanYard y;
    // Replaces the fixture's 1 before the van exists, as the freak flag is checked without a frame
    // having run.
    y.gc->loops = 3;
    Van& v = y.van();
    EXPECT_EQ(v.freak, 1);
    EXPECT_FALSE(v.boardable());
    // An ordinary van unloads on this frame and stays; this one is gone by now and leaves freaks
    // in place of a squad.
    y.frames(50);
    EXPECT_FALSE(v.exists());
    EXPECT_EQ(y.w.count<PopoFreak>(), 3);
    EXPECT_EQ(y.police(), 0);
}

TEST(PoliceFreak, ItFightsForTheEnemiesAndRisesAgainFromTheNearestCorpse) {
    EnemyWorld ew;
    ew.floor(9800, 9800, 10600, 10600);
    ew.player(10400, 10400);
    // Someone left alive keeps the level, and its exit, from opening.
    ew.w.create<Bandit>(10500, 10500)->alarm_[1] = 100000;
    PopoFreak& f = *ew.w.create<PopoFreak>(10016, 10016);
    EXPECT_EQ(f.team, team::enemies);
    EXPECT_EQ(f.max_hp, 30);
    EXPECT_EQ(f.raddrop, 25);
    EXPECT_EQ(f.depth, -2);
    EXPECT_TRUE(ew.w.exists<PortalClear>());
    auto& bandit = *ew.w.create<Bandit>(10080, 10016);
    WantVan& t = *ew.w.create<WantVan>(10016, 10016);
    ew.frame();
    f.hp = 0;
    ew.frame();
    ASSERT_FALSE(f.exists());
    // A dead freak arms the van trigger just as a destroyed van does.
    EXPECT_EQ(t.canspawn, 1);
    t.instance_destroy(); // no van for this one
    ASSERT_EQ(ew.w.count<WantRevivePopoFreak>(), 1);
    ew.w.destroy_all(Corpse::static_type(), false); // not the freak's own: a bandit's
    bandit.hp = 0;
    ew.frame();
    // Read after the bandit's death, so the drop of one checked at the end belongs to the revival.
    const double kills = ew.gc->kills;
    ASSERT_EQ(ew.w.count<Corpse>(), 1);
    ew.w.first<Corpse>()->speed = 0;
    // One frame has passed since the timer appeared, the one in which the bandit died. These
    // frames bring it to kDelay - 2, where nothing may rise yet, and the 2 after them to kDelay.
    ew.frames(int(WantRevivePopoFreak::kDelay) - 3);
    EXPECT_FALSE(ew.w.exists<RevivePopoFreak>());
    ew.frames(2);
    ASSERT_TRUE(ew.w.exists<RevivePopoFreak>());
    // Taken before the change, because a freak created afresh would carry another id.
    const InstId corpse = ew.w.first<Corpse>()->id;
    ew.frames(int(RevivePopoFreak::kDelay));
    EXPECT_FALSE(ew.w.exists<RevivePopoFreak>());
    ASSERT_EQ(ew.w.count<PopoFreak>(), 1);
    EXPECT_EQ(ew.w.first<PopoFreak>()->id, corpse) << "the corpse itself, changed in place";
    EXPECT_EQ(ew.w.first<PopoFreak>()->hp, 30);
    EXPECT_EQ(ew.gc->kills, kills - 1);
    EXPECT_EQ(ew.w.count<WantRevivePopoFreak>(), 1) << "the timer stays";
}

TEST(PoliceFreak, NoCorpseNoRising) {
    EnemyWorld ew;
    ew.floor(9800, 9800, 10600, 10600);
    // Starts the last stage by itself in a world without corpses: it must end within 16 frames and
    // make no freak.
    ew.w.create<RevivePopoFreak>(10016, 10016);
    ew.frames(16);
    EXPECT_FALSE(ew.w.exists<RevivePopoFreak>());
    EXPECT_FALSE(ew.w.exists<PopoFreak>());
    ew.w.create<WantRevivePopoFreak>(10016, 10016);
    ew.frames(801);
    EXPECT_FALSE(ew.w.exists<WantRevivePopoFreak>()) << "no corpse: the timer goes";
}

} // namespace
} // namespace hvx::test

// The rad-hoarding horror in a small real world: its beam paid from its
// rads, the rads it eats only between beams, and the canisters it removes.
#include "bosses/boss_arena.h"
#include "bosses/horror.h"
#include "projectiles/bullets.h"
#include "run/run_globals.h"
#include "world/pickups.h"
#include "world/rad_chest.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Steps the horror through a real world and uses raddrop as the gauge of its beam: what a frame
// takes from it is what was fired. The beam tests enter through beaming(), which sets the firing
// state by hand, and run until ammo reaches 0. The canister test lets a freshly created horror run
// by itself, and the death test stops the beam first so that the rad count stays fixed.
constexpr double kX = kArenaX, kY = kArenaY;

struct HorrorArena : BossArena {
    Player* p = nullptr;
    explicit HorrorArena(bool hard = false) {
        run_globals(w).hardmode = hard ? 1 : 0;
        p = &sturdy(kX + 200, kY);
    }
    // A horror that only fires: no decisions, a beam starting now.
    HostileHorror& beaming() {
        auto& h = *w.create<HostileHorror>(kX, kY);
        h.alarm_[1] = -1;
        h.ammo = HostileHorror::kBeamFrames;
        return h;
    }
};

TEST(HostileHorror, ABeamIsPaidFromItsRads) {
    struct Case {
        const char* what;
        bool hard;
        double rads, left;
    };
    const Case kCases[] = {
        {"a full beam: 74 shots from 90 rads", false, 90, 16},
        {"hard mode: 45 rads run dry before the beam ends", true, 45, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HorrorArena a(c.hard);
        HostileHorror& h = a.beaming();
        // The starting rads come from hardmode at creation, 90 or 45, so HorrorArena sets the flag
        // before the horror exists.
        EXPECT_EQ(h.raddrop, c.rads);
        int frames = 0, shots = 0;
        while (h.ammo > 0 && frames < 40) {
            const double before = h.raddrop;
            a.frame();
            ++frames;
            // A shot costs one rad, so the fall in raddrop counts shots: 90 - 16 = 74 over 30
            // frames, more than two a frame.
            shots += static_cast<int>(before - h.raddrop);
        }
        EXPECT_EQ(frames, 30) << "the beam lasts its 30 frames either way";
        EXPECT_EQ(h.raddrop, c.left);
        EXPECT_EQ(shots, c.rads - c.left);
        EXPECT_EQ(h.charge, 0) << "back to 0 once the beam is over";
        EXPECT_TRUE(a.w.exists<HorrorBullet>());
    }
}

TEST(HostileHorror, RadsIgnoreItWhileItFiresAndFeedItAfter) {
    HorrorArena a;
    HostileHorror& h = a.beaming();
    a.frame();
    // Proves the beam is running; without charge the loop below would show nothing about refused
    // rads.
    ASSERT_GT(h.charge, 0);
    auto* rad = a.w.create<Rad>(h.x, h.y + 4);
    const InstId id = rad->id;
    while (h.ammo > 0) {
        ASSERT_NE(a.w.find(id), nullptr) << "charge " << h.charge;
        a.frame();
    }
    ASSERT_GE(a.until([&] { return a.w.find(id) == nullptr; }, 30), 0);
    // 90 - 74 leaves 16, and the eaten rad makes 17.
    EXPECT_EQ(h.raddrop, 90 - 74 + 1) << "what the beam left, and the rad";
}

TEST(HostileHorror, EveryCanisterGoesTenFramesAfterItCameWithoutItsRads) {
    HorrorArena a;
    a.w.create<RadChest>(kX - 100, kY - 100);
    a.w.create<RadChestBig>(kX - 100, kY + 100);
    a.w.create<HostileHorror>(kX, kY);
    a.frames(9);
    // The count is 2 because a RadChestBig is also a RadChest.
    EXPECT_EQ(a.w.count<RadChest>(), 2);
    a.frame();
    EXPECT_EQ(a.w.count<RadChest>(), 0);
    EXPECT_EQ(a.w.count<Rad>(), 0);
}

TEST(HostileHorror, ItsDeathDropsItsRadsAndTwentyFiveMore) {
    HorrorArena a;
    HostileHorror& h = a.beaming();
    // With ammo left, the frame of death could spend some of the 40 rads.
    h.ammo = 0;
    h.raddrop = 40;
    h.hp = 0;
    a.frame();
    ASSERT_FALSE(a.w.exists<HostileHorror>());
    double worth = 0;
    // A BigRad is visited as a Rad too, so it is weighed here at 10: 40 + 25 must come to 65.
    a.w.with<Rad>([&](Rad& r) { worth += r.is<BigRad>() ? 10 : 1; });
    EXPECT_EQ(worth, 65);
}

} // namespace
} // namespace hvx::test

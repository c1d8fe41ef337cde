// The scene props: the captain's big television and the vault guardian
// statue (the campfire television is tested with its scene), and the old
// frame freeze.
#include "bosses/scene_kinds.h"
#include "enemies/kinds.h"
#include "frontend/pause_button.h"
#include "render/frame_hooks.h"
#include "world/big_tv.h"
#include "world/effects.h"
#include "world/guardian_statue.h"
#include "world/vault.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

TEST(BigTV, CapturesTheLocalPlayerOrNobody) {
    for (bool with_player : {true, false}) {
        SCOPED_TRACE(with_player ? "a local player" : "no player");
        Arena a(106, 3);
        Player* p = nullptr;
        if (with_player) {
            p = &a.player(kX + 100, kY);
            // The sitting sprites must be set before the television exists: it copies them as it
            // is created, and the checks below run without a frame in between.
            p->spr_sit = a.sprite("sprMutant1Sit");
            p->spr_gosit = a.sprite("sprMutant1GoSit");
        }
        auto* tv = a.w->create<BigTV>(kX, kY);
        // With no player the television holds noone and its sprite fields hold -1, which draw()
        // must also cope with.
        EXPECT_EQ(tv->player, p ? p->id : noone);
        EXPECT_EQ(tv->spr_sit, p ? p->spr_sit : -1);
        EXPECT_EQ(tv->spr_gosit, p ? p->spr_gosit : -1);
        EXPECT_EQ(tv->playersprite, p ? p->spr_idle : -1);
        EXPECT_EQ(tv->image_speed, 0.4);
        tv->draw(); // its own sprite only, with or without a renderer
    }
}

TEST(BigTV, DuringTheSceneOnlyItsPictureMovesThenItTurnsOnAndShowsTheWalk) {
    Arena a(106, 3);
    Player& p = a.player(kX + 100, kY);
    p.spr_gosit = a.sprite("sprMutant1GoSit");
    auto* tv = a.w->create<BigTV>(kX, kY);
    // The Cinematic's presence is what keeps the television whole at zero hp; the next test leaves
    // it out and the same hp breaks it.
    a.w->create<Cinematic>(0, 0);
    tv->hp = 0;
    a.steps(2);
    EXPECT_NE(a.w->find(tv->id), nullptr) << "it cannot break while the scene runs";
    // Two frames at an image speed of 0.4 give 0.8.
    EXPECT_NEAR(tv->drawframe, 0.8, 1e-9);
    tv->turn_on();
    EXPECT_EQ(tv->sprite_index, a.sprite("sprBigTVTurnOn"));
    // until returns -1 when time runs out, so a result of 0 or more means the screen came on
    // within 60 frames.
    ASSERT_GE(a.until([&] { return tv->sprite_index == a.sprite("sprBigTVOn"); }, 60), 0);
    EXPECT_EQ(tv->spr_idle, a.sprite("sprBigTVOn"));
    a.steps(16);
    EXPECT_EQ(tv->playersprite, p.spr_gosit);
    // Below 1 the walk is still on its first picture.
    EXPECT_LT(tv->drawframe, 1);
}

TEST(BigTV, OutsideTheSceneItBreaksAsAProp) {
    Arena a(106, 3);
    const InstId tv = a.w->create<BigTV>(kX, kY)->id;
    // Looked up by id, since the pointer would be useless after the frame that destroys it.
    a.w->find_as<BigTV>(tv)->hp = 0;
    a.steps(1);
    EXPECT_EQ(a.w->find(tv), nullptr);
}

TEST(GuardianStatue, StandsOnItsOwnFloorBlock) {
    Arena a(100, 1);
    auto* s = a.w->create<GuardianStatue>(kX, kY);
    int cells = 0, corners = 0;
    // This visits every floor in the world, so a stray cell more than two away from the middle
    // fails as well.
    a.w->with<Floor>([&](Floor& f) {
        ++cells;
        const double cell_x = std::floor(kX / 32) * 32, cell_y = std::floor(kY / 32) * 32;
        const double i = (f.x - cell_x) / 32, j = (f.y - cell_y) / 32;
        EXPECT_LE(std::abs(i), 2);
        EXPECT_LE(std::abs(j), 2);
        if (std::abs(i) == 1 && std::abs(j) == 1) ++corners;
    });
    // Five by five is 25 cells, and without the middle's four diagonal neighbours 21 remain. Those
    // four are counted apart, so the total holds whether or not they were laid.
    EXPECT_EQ(cells, 21 + corners);
    // The statue stands 8 pixels higher than where it was asked for.
    EXPECT_EQ(s->y, kY - 8);
}

TEST(GuardianStatue, EachBrokenOneLetsOutAGuardianOnlyADamagedOneBreaksTheRest) {
    for (bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "undamaged");
        Arena a(100, 1);
        auto* first = a.w->create<GuardianStatue>(kX, kY);
        auto* second = a.w->create<GuardianStatue>(kX + 400, kY);
        a.w->create<CrownPickup>(kX + 200, kY);
        // Half a point of damage is enough to make the difference between the two cases.
        if (damaged) first->hp = first->max_hp - 0.5;
        // No frame is run afterwards, so the second statue's fall and the guardians must come from
        // within this call. The crown goes in both cases, and no corpse is left.
        first->instance_destroy();
        EXPECT_EQ(second->exists(), !damaged);
        EXPECT_EQ(a.count<CrownGuardian>(), damaged ? 2 : 1);
        EXPECT_EQ(a.count<CrownPickup>(), 0);
        EXPECT_EQ(a.count<Corpse>(), 0);
    }
}

TEST(FrameFreeze, HoldsTheWorldForOneFrameOnly) {
    Arena a;
    Player& p = a.player();
    std::vector<InstId> before;
    // Ids are kept instead of pointers because some instances may end during the frame; those are
    // passed over at the end.
    a.w->with(Instance::static_type(), [&](Instance& i) { before.push_back(i.id); });
    scrGameFreeze(*a.w);
    PauseImage* img = a.w->first<PauseImage>();
    ASSERT_NE(img, nullptr) << "the picture stays awake";
    // The freeze works by deactivating instances, and the single frame below must both remove the
    // picture and wake them.
    EXPECT_FALSE(p.is_active());
    a.steps(1);
    EXPECT_FALSE(a.w->exists<PauseImage>());
    EXPECT_TRUE(p.is_active());
    for (InstId id : before)
        if (const Instance* i = a.w->find_any(id)) EXPECT_TRUE(i->is_active()) << i->object_name();
}

} // namespace
} // namespace hvx::test

// Wall-top decorations: each kind's picture, the older of two touching
// ones staying, the scrapyard's fuel can, and walls blown open under them.
#include "core/areas.h"
#include "projectiles/blasts.h"
#include "world/decals.h"
#include "world/decor.h"
#include "world/flames.h"
#include "world/world_rules.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Creates TopPot and its decal kinds by type and checks what creation settles, and what a later
// step or a destruction brings about. The Arena's area takes part in choosing the sprite, so
// TopDecalPalace and TopDecalSewers each appear twice in the table, with a different picture in
// the cursed caves and the pizza sewers. The other tests depend on order: which decoration was
// made first, which frame it shows when destroyed, and which walls are already gone when the step
// runs.
TEST(Decorations, EachKindWearsItsAreasPictureOnAStillFrame) {
    struct Case {
        const TypeInfo& kind;
        double area;
        const char* sprite;
        bool still;
    };
    const Case kCases[] = {
        {TopPot::static_type(), area::headquarters, "sprTopPot", false},
        {TopDecalDesert::static_type(), area::desert, "sprTopDecalDesert", true},
        {TopDecalScrapyard::static_type(), area::scrapyard, "sprTopDecalScrapyard", true},
        {TopDecalPalace::static_type(), area::palace, "sprTopDecalPalace", true},
        {TopDecalPalace::static_type(), area::cursed_caves, "sprTopDecalInvCave", true},
        {TopDecalSewers::static_type(), area::sewers, "sprTopDecalSewers", true},
        {TopDecalSewers::static_type(), area::pizza_sewers, "sprTopDecalPizzaSewers", true},
        {TopDecalCave::static_type(), area::caves, "sprTopDecalCave", false},
        {TopDecalCity::static_type(), area::frozen_city, "sprTopDecalCity", false},
        {TopDecalNightDesert::static_type(), area::night, "sprTopDecalNightDesert", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.kind.name << " in " << c.area);
        Arena a(c.area, 1);
        Instance* d = a.w->create_instance(c.kind, kX, kY);
        EXPECT_TRUE(d->is<TopPot>()) << "every decal is a pot kind";
        EXPECT_EQ(d->sprite_index, a.sprite(c.sprite));
        // For these kinds the frame is a choice of picture and not a moment in an animation, so it
        // must lie within the sprite and image_speed must be 0 to keep it there.
        if (c.still) {
            EXPECT_EQ(d->image_speed, 0);
            EXPECT_GE(d->image_index, 0);
            EXPECT_LT(d->image_index, sprite_frames(*a.w, d->sprite_index));
        }
    }
}

TEST(Decorations, TwoTouchingLeaveTheOlder) {
    Arena a(1, 1);
    const InstId older = a.w->create<TopDecalDesert>(kX, kY)->id;
    // Eight pixels is close enough for the two to overlap; the conflict is settled in the step
    // that follows.
    const InstId newer = a.w->create<TopDecalDesert>(kX + 8, kY)->id;
    a.steps(1);
    EXPECT_NE(a.w->find(older), nullptr);
    EXPECT_EQ(a.w->find(newer), nullptr);
}

TEST(Decorations, OnlyTheScrapyardsFuelCanExplodes) {
    for (double frame : {0.0, 1.0}) {
        SCOPED_TRACE(frame);
        Arena a(3, 1);
        a.player(kX + 600, kY);
        Instance* d = a.w->create<TopDecalScrapyard>(kX, kY);
        EXPECT_EQ(d->image_index, std::floor(d->image_index)) << "a whole frame";
        // Replaces the frame chosen at creation, so that both outcomes are tested: frame 0 is the
        // fuel can, frame 1 is not.
        d->image_index = frame;
        // No step follows, so everything counted below was made by the destruction itself, and the
        // blasts are still within 3 pixels of where they began.
        d->instance_destroy();
        const bool blows = frame == 0;
        EXPECT_EQ(a.count<Explosion>(), blows ? 3 : 0);
        a.w->with<Explosion>([&](Explosion& e) {
            EXPECT_LE(std::abs(e.x - kX), 3);
            EXPECT_LE(std::abs(e.y - kY), 3);
        });
        // One comparison serves both frames: the can must leave 3 to 7 flames, and the other frame
        // must give a count outside that range.
        EXPECT_EQ(a.count<GroundFlame>() >= 3 && a.count<GroundFlame>() <= 7, blows);
        Scorchmark* mark = a.w->first<Scorchmark>();
        EXPECT_EQ(mark != nullptr, blows);
        if (mark) {
            EXPECT_TRUE(mark->visible);
            EXPECT_EQ(mark->y, kY + 6);
        }
        EXPECT_EQ(a.played("snd23"), blows ? 1 : 0);
    }
}

TEST(Decorations, ABlownCellUnderOneTakesTheOtherWallsWithIt) {
    Arena a(1, 1);
    // A decoration on the corner of four wall cells, one of them blown open.
    for (const auto& [i, j] : {std::pair{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}) a.wall(kX + 16 * i, kY + 16 * j);
    // Goes through a snapshot, so that destroying a wall does not disturb the list being walked.
    // The match is the lower right cell of the four, at (kX, kY).
    for (Instance* w : a.w->snapshot(Wall::static_type()))
        if (w->x == kX && w->y == kY) w->instance_destroy();
    a.w->create<FloorExplo>(kX, kY);
    const InstId d = a.w->create<TopDecalDesert>(kX, kY)->id;
    // Taken after the blown cell is in place but before the step, so the difference counts only
    // what the decoration's fall adds.
    const int before = a.count<FloorExplo>();
    a.steps(1);
    EXPECT_EQ(a.w->find(d), nullptr);
    // Four walls less the one already blown open leaves three, and each must become a FloorExplo.
    EXPECT_EQ(a.count<FloorExplo>(), before + 3);
    // Adding 8 reaches the middle of a 16 pixel cell: the cell at (-1, -1) is probed at kX - 8, kY
    // - 8.
    for (const auto& [i, j] : {std::pair{-1, -1}, {0, -1}, {-1, 0}})
        EXPECT_NE(a.w->collision_point(kX + 16 * i + 8, kY + 16 * j + 8, FloorExplo::static_type()), nullptr);
}

} // namespace
} // namespace hvx::test

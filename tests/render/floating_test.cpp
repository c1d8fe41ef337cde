// Floating texts, the level-up badge and the swap flash in a real level,
// drawn by the top overlay layer.
#include "render/drawn_game.h"

#include "render/level_up.h"
#include "render/popup_text.h"
#include "render/wep_swap.h"

namespace hvx::test {
namespace {

TEST(PopupText, RisesForThirtyFramesBlinksInTwoFrameStepsAndIsGoneAtFifty) {
    DrawnGame g;
    Player& p = g.add_player();
    // add_player has already run, so the level-up on the next frame finds the player at the
    // position the text is measured from.
    g.run->rad = 61; // the run record's step levels up and shows "LEVEL 2!" at the player
    const DrawLog& first = g.frame();
    PopupText* text = g.world().first<PopupText>();
    ASSERT_NE(text, nullptr);
    // The id outlives the object: once the text is gone its pointer must not be read, so the
    // checks at frames 49 and 50 look the id up instead.
    const InstId id = text->id;
    EXPECT_TRUE(drew_text(first, "LEVEL 2!", DrawPass::world));
    const double start = p.y - 8;
    // Frame 0 is the one already checked above; the loop counts the frames after it. That check
    // had to come first, because every frame() call clears and refills the same log.
    std::vector<int> shown{0};
    double y_at_30 = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        const DrawLog& log = g.frame();
        if (drew_text(log, "LEVEL 2!", DrawPass::world)) shown.push_back(frame);
        if (frame == 30) y_at_30 = text->y;
        if (frame == 49) EXPECT_NE(g.world().find(id), nullptr);
        if (frame == 50) EXPECT_EQ(g.world().find(id), nullptr) << "gone on its eleventh toggle";
    }
    std::vector<int> want;
    for (int f = 0; f < 30; ++f)
        want.push_back(f);
    // The blink starts at frame 30 with a hidden pair, so visible pairs begin at 32, 36, 40, 44
    // and 48. The last one adds 48 and 49, and the toggle due at 50 removes the text.
    for (int f = 32; f < 50; f += 4)
        want.push_back(f), want.push_back(f + 1);
    EXPECT_EQ(shown, want);
    EXPECT_DOUBLE_EQ(y_at_30, start - 60) << "2 px a frame for 30 frames, then still";
}

TEST(PopupText, OverlappingTextsSpreadUpwardOldestHighest) {
    DrawnGame g;
    Player& p = g.add_player();
    std::vector<PopupText*> texts;
    for (int i = 0; i < 3; ++i)
        texts.push_back(PopupText::show(g.world(), p.x, p.y, "+32 BULLETS"));
    // Twelve frames give the texts time to push apart yet end well before their fiftieth, so the
    // three raw pointers are still good below.
    for (int i = 0; i < 12; ++i)
        g.frame();
    // y grows downwards, so the smaller y is the higher text; texts[0] was created first.
    EXPECT_LT(texts[0]->y, texts[1]->y);
    EXPECT_LT(texts[1]->y, texts[2]->y);
    // Spread until they no longer overprint: at least a text's height apart.
    const double h = popup_text_height(g.world(), "+32 BULLETS");
    ASSERT_GT(h, 0);
    EXPECT_GE(texts[1]->y - texts[0]->y, h);
    EXPECT_GE(texts[2]->y - texts[1]->y, h);
    // The box is twice image_xscale wide: a text 80 px wide needs a scale of 40. A box that did
    // not match the text would spread texts by the wrong distance.
    EXPECT_NEAR(texts[0]->image_xscale * 2, popup_text_width(g.world(), "+32 BULLETS"), 1e-9)
        << "its box is its text";
}

TEST(PopupText, IsKeptInsideTheView) {
    const struct {
        const char* name;
        double dx, dy;           // from the view's centre
        double want_dx, want_dy; // where it is drawn, from the view's corner; NAN: where it is
    } cases[] = {
        {"inside", 0, 40, NAN, NAN},
        {"above the top: 20 px below it", 0, -400, NAN, 20},
        {"below the bottom: 30 px above it", 0, 400, NAN, 240 - 30},
        {"past the left side", -400, 0, 10, NAN},
        {"past the right side", 400, 0, -10, NAN},
    };
    // add_player centres the view on the player, so offsets from the player are offsets from the
    // view's centre.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnGame g;
        Player& p = g.add_player();
        World& w = g.world();
        PopupText* t = PopupText::show(w, p.x + c.dx, p.y + c.dy + 8, "WIDE TEXT HERE");
        const DrawLog& log = g.frame();
        const DrawCall* d = text_of(log, "WIDE TEXT HERE", DrawPass::world);
        ASSERT_NE(d, nullptr);
        const double half = popup_text_width(w, "WIDE TEXT HERE") / 2;
        // The text is drawn centred, so half its width is added to the margin. For a text 100 px
        // wide, want_dx 10 puts the centre 60 px from the left edge, and -10 puts it 60 px from
        // the right edge.
        const double x = std::isnan(c.want_dx) ? t->x
                         : c.want_dx > 0       ? w.view_x + c.want_dx + half
                                               : w.view_x + w.view_w + c.want_dx - half;
        const double y = std::isnan(c.want_dy) ? t->y : w.view_y + c.want_dy;
        EXPECT_DOUBLE_EQ(d->x, x);
        EXPECT_DOUBLE_EQ(d->y, y);
        EXPECT_EQ(d->halign, HAlign::Centre);
        EXPECT_EQ(d->valign, VAlign::Middle);
    }
}

TEST(LevelUp, FollowsTheFirstPlayerHoldsSixtyFramesAndEndsWithItsAnimation) {
    DrawnGame g;
    Player& p = g.add_player();
    g.run->rad = 61;
    g.frame();
    LevelUp* badge = g.world().first<LevelUp>();
    ASSERT_NE(badge, nullptr);
    const InstId id = badge->id;
    int gone_at = -1;
    // The limit of 100 ends the loop if the badge never goes; gone_at then stays -1 and fails the
    // lower bound below.
    for (int frame = 1; frame <= 100 && gone_at < 0; ++frame) {
        p.x += 1; // the player walks
        const DrawLog& log = g.frame();
        badge = g.world().find_as<LevelUp>(id);
        if (!badge) {
            gone_at = frame;
            break;
        }
        EXPECT_EQ(badge->x, p.x);
        EXPECT_EQ(sprites_named(log, "sprLevelUp", DrawPass::world).size(), 1u)
            << "drawn once, by the top layer";
        // Eight frames at 0.4 take 20 steps, so 10 falls in the first run, 25 and 75 in the hold
        // from 20 to 80, and 85 in the final run. The badge should be gone near 20 + 60 + 10 = 90.
        if (frame == 10 || frame == 85) EXPECT_DOUBLE_EQ(badge->image_speed, 0.4) << frame;
        if (frame == 25 || frame == 75) EXPECT_DOUBLE_EQ(badge->image_speed, 0) << frame;
    }
    // 8 of its 12 frames in 20 steps, 60 held, the last 4 in 10 more.
    EXPECT_GE(gone_at, 88);
    EXPECT_LE(gone_at, 91);
}

TEST(WepSwap, ASwapFlashFollowsTheGunAPickupFlashStays) {
    DrawnGame g;
    Player& p = g.add_player();
    World& w = g.world();
    WepSwap* swap = w.create<WepSwap>(p.x, p.y);
    swap->target = p.id;
    WepSwap* pickup = w.create<WepSwap>(p.x + 30, p.y);
    const InstId swap_id = swap->id, pickup_id = pickup->id;
    // Moving the player after both flashes exist tells them apart: the one with a target must
    // catch up, while the other stays at the old p.x + 30, which is now p.x + 10.
    p.x += 20;
    const DrawLog& log = g.frame();
    EXPECT_NEAR(point_distance(p.x, p.y, swap->x, swap->y), 10, 1e-9) << "10 px along the aim";
    EXPECT_NEAR(angle_difference(point_direction(p.x, p.y, swap->x, swap->y), p.gunangle), 0, 1e-6);
    EXPECT_DOUBLE_EQ(pickup->x, p.x + 10);
    EXPECT_EQ(sprites_named(log, "sprWepSwap", DrawPass::world).size(), 2u) << "each drawn once";
    // Starts at 1 because the frame logged above already advanced both flashes.
    int frames = 1;
    while (w.find(swap_id) && frames < 30)
        g.frame(), ++frames;
    EXPECT_NEAR(frames, 10, 1) << "4 frames at 0.4 a step";
    EXPECT_EQ(w.find(pickup_id), nullptr);
}

} // namespace
} // namespace hvx::test

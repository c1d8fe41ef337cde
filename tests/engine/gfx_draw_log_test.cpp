// The renderer's draw log: one entry per sprite, text and rectangle call,
// with the pass and the drawing state of the call; none without a log.
#include "gfx_fixture.h"

namespace hvx::test {
namespace {

using GfxDrawLog = GfxTest;

TEST_F(GfxDrawLog, RecordsEachCallWithItsPassAndStateAndNothingWithoutALog) {
    DrawLog log;
    r->begin_world(100, 50, 320, 240);
    r->draw_sprite(0, 0, 110, 60); // no log yet
    // Attached in the middle of the world pass: the next entry must still carry that pass,
    // although begin_world ran before there was a log.
    r->set_draw_log(&log);
    r->draw_set_fog(true, c_red);
    r->draw_sprite_ext(1, 4, 120, 70, 2, 3, 90, c_lime, 0.5); // frame 4 of 3 draws frame 1
    // Fog goes off before the next sprite, so its entry must have flat false while the earlier
    // entry keeps true.
    r->draw_set_fog(false, c_black);
    r->draw_sprite_part_ext(0, 0, 1, 0, 2, 2, 5, 6, 1, 1, c_white, 1);
    r->draw_sprite_stretched(0, 0, 10, 20, 30, 8);
    r->draw_sprite(-1, 0, 0, 0); // nothing drawn, nothing logged
    const int s = r->surface_create(8, 8);
    r->surface_set_target(s);
    r->draw_set_colour(c_blue);
    r->draw_rectangle_colour(0, 0, 3, 3, c_blue, c_red, c_red, c_red, true); // one call, not its four edges
    r->surface_reset_target();
    r->begin_overlay(320, 240);
    r->draw_set_halign(HAlign::Right);
    r->draw_set_alpha(0.25);
    r->draw_text(300, 10, "HI#THERE");
    r->draw_set_alpha(1);
    r->draw_rectangle(1, 2, 4, 8, false);
    r->end_frame();

    // Stops the test here on a wrong count, since the indexing below relies on six entries, held
    // in call order.
    ASSERT_EQ(log.size(), 6u);
    const DrawCall& a = log[0];
    EXPECT_EQ(a.kind, DrawCall::Kind::sprite);
    EXPECT_EQ(a.pass, DrawPass::world);
    EXPECT_EQ(a.sprite, "sprB");
    EXPECT_EQ(a.frame, 1);
    EXPECT_EQ(a.x, 120);
    EXPECT_EQ(a.y, 70);
    // For this call w and h hold the scales, not a size in pixels.
    EXPECT_EQ(a.w, 2);
    EXPECT_EQ(a.h, 3);
    EXPECT_EQ(a.angle, 90);
    EXPECT_EQ(a.colour, c_lime);
    EXPECT_EQ(a.alpha, 0.5);
    EXPECT_TRUE(a.flat);
    EXPECT_EQ(a.flat_colour, c_red);

    const DrawCall& part = log[1];
    EXPECT_EQ(part.sprite, "sprA");
    EXPECT_EQ(part.part_left, 1);
    EXPECT_EQ(part.part_w, 2);
    EXPECT_FALSE(part.flat);
    const DrawCall& stretched = log[2];
    // A stretched sprite logs its target size instead: 30 x 8, from a 3 x 2 frame.
    EXPECT_EQ(stretched.w, 30);
    EXPECT_EQ(stretched.h, 8);

    const DrawCall& rect = log[3];
    EXPECT_EQ(rect.kind, DrawCall::Kind::rectangle);
    EXPECT_EQ(rect.pass, DrawPass::surface);
    EXPECT_EQ(rect.surface, s);
    EXPECT_TRUE(rect.outline);
    EXPECT_EQ(rect.colour, c_blue);
    EXPECT_EQ(rect.x2, 3);

    const DrawCall& text = log[4];
    EXPECT_EQ(text.kind, DrawCall::Kind::text);
    EXPECT_EQ(text.pass, DrawPass::overlay);
    // The string is logged as passed, with the # that breaks the line still in it.
    EXPECT_EQ(text.text, "HI#THERE");
    EXPECT_EQ(text.halign, HAlign::Right);
    EXPECT_EQ(text.alpha, 0.25);
    // The width is that of the widest line, THERE, and the height counts both lines.
    EXPECT_EQ(text.w, r->string_width("THERE"));
    EXPECT_EQ(text.h, 2 * r->string_height("A"));

    // Inclusive corners again: 1 to 4 is 4 wide, 2 to 8 is 7 high.
    EXPECT_EQ(log[5].w, 4);
    EXPECT_EQ(log[5].h, 7);

    // The renderer belongs to the fixture and outlives the local log, so the log is detached
    // before it goes out of scope.
    r->set_draw_log(nullptr);
    r->begin_world(0, 0, 320, 240);
    r->draw_sprite(0, 0, 1, 1);
    EXPECT_EQ(log.size(), 6u) << "off again";
}

} // namespace
} // namespace hvx::test

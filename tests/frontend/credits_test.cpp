// The end credits in a real game: pages, Shift and clicks, the logo at the
// end, and the shipped text's form.
#include "support/build_paths.h"
#include "bosses/boss_game.h"
#include "frontend/credits.h"
#include "frontend/logo.h"
#include "render/drawn_game.h"
#include "render/spiral_cont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hvx::test {
namespace {

TEST(Credits, TheShippedTextHoldsNineteenPagesTheFirstBlank) {
    const auto text = read_file(std::string(::hvx::source_assets_dir()) + "/credits.txt");
    const auto pages = credits_pages(text);
    ASSERT_EQ(pages.size(), 19u);
    EXPECT_TRUE(pages[0].empty());
    for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_FALSE(pages[i].empty()) << i;
    EXPECT_EQ(credits_pages("%%\nA\nB\n%%\nC\n")[0], "A#B") << "lines of a page join at #";
    EXPECT_EQ(credits_pages("").size(), 19u) << "an unreadable text gives blank pages";
}

TEST(Credits, ShiftPassesAPageAFrameAndAClickSkipsOne) {
    BossGame g;
    Credits& c = *g.w().create<Credits>(0, 0);
    EXPECT_TRUE(g.w().exists<SpiralCont>());
    EXPECT_EQ(g.w().first<SpiralCont>()->bossfight, 1);
    g.gw->click(10, 10);
    EXPECT_EQ(c.show, 1);
    g.gw->click(10, 10);
    EXPECT_EQ(c.show, 2);
    g.gw->frame_with([](InputState& in) { in.key_down(vk::shift); });
    for (int f = 0; f < 20; ++f) g.frame();
    g.gw->frame_with([](InputState& in) { in.key_up(vk::shift); });
    EXPECT_EQ(c.show, Credits::kPages) << "a page a frame";
    ASSERT_TRUE(g.w().exists<Logo>());
    EXPECT_EQ(g.w().first<Logo>()->image_index, Logo::kLastFrame);
    EXPECT_EQ(c.alarm_[0], -1);
}

// The makers' pictures of pages 3 to 8 and the page-11 picture are held
// still in the view's centre and drawn there by the spiral that carries them.
TEST(Credits, PicturesShowInTheViewsCentreOnTheirPages) {
    DrawnGame g;
    g.hold_camera();
    Credits& c = *g.world().create<Credits>(0, 0);
    auto pictures = [&](std::string_view name) {
        std::vector<int> frames;
        const DrawLog& log = g.frame();
        const World& w = g.world();
        const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
        for (const DrawCall& d : sprites_named(log, name, DrawPass::world))
            if (std::abs(d.x - cx) < 1 && std::abs(d.y - cy) < 1 && d.colour == c_white) frames.push_back(d.frame);
        return frames;
    };
    EXPECT_TRUE(pictures("sprCreditsTeam").empty());
    for (int i = 0; i < 3; ++i) c.advance();
    EXPECT_EQ(pictures("sprCreditsTeam"), std::vector<int>{0});
    while (c.show < 11) c.advance();
    EXPECT_EQ(pictures("sprMutant11Hurt"), std::vector<int>{1});
}

} // namespace
} // namespace hvx::test

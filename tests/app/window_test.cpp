// The window and the desktop loop on SDL's invisible video driver.
#include <gtest/gtest.h>

#include "app/desktop.h"
#include "app/window.h"

#include <cstdlib>
#include <vector>

namespace hvx {
namespace {

class DummyVideo : public ::testing::Test {
protected:
    void SetUp() override {
        // Any display the machine has is left alone.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(DummyVideo, OpensAtThreeTimesTheViewAndShowsFramesSharp) {
    std::string error;
    auto w = Window::open(WindowOptions{}, &error);
    if (!w) GTEST_SKIP() << error;
    int ww = 0, wh = 0;
    w->size(ww, wh);
    EXPECT_EQ(ww, 960);
    EXPECT_EQ(wh, 720);
    int mw = 0, mh = 0;
    SDL_GetWindowMinimumSize(w->sdl_window(), &mw, &mh);
    EXPECT_EQ(mw, 320);
    EXPECT_EQ(mh, 240);
    EXPECT_EQ(w->caption(), "Halvorax");
    w->set_caption("HALVORAX TEST");
    EXPECT_EQ(w->caption(), "HALVORAX TEST");

    // Columns alternate red and blue; each becomes three pixels wide.
    std::vector<std::uint32_t> frame(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) frame[static_cast<std::size_t>(y * 320 + x)] = x % 2 ? 0xFFFF0000u : 0xFF0000FFu;
    w->present(frame.data(), 320, 240);
    EXPECT_DOUBLE_EQ(w->letterbox().scale, 3);
    EXPECT_EQ(w->letterbox().x, 0);

    SDL_Renderer* r = SDL_GetRenderer(w->sdl_window());
    ASSERT_NE(r, nullptr);
    std::uint32_t row[7] = {};
    const SDL_Rect strip{0, 10, 7, 1};
    ASSERT_EQ(SDL_RenderReadPixels(r, &strip, SDL_PIXELFORMAT_ABGR8888, row, sizeof(row)), 0) << SDL_GetError();
    for (int x = 0; x < 7; ++x) EXPECT_EQ(row[x], (x / 3) % 2 ? 0xFFFF0000u : 0xFF0000FFu) << x;

    // A wider window: the frame keeps its shape between bands.
    w->set_size(1920, 1080);
    w->present(nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(w->letterbox().scale, 4.5);
    EXPECT_EQ(w->letterbox().x, 240);

    // A wide view: the window follows at the largest multiple up to three
    // that the display has room for.
    w->set_view_size(428, 240);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int expect = 3;
    while (expect > 1 && (428 * expect > usable.w || 240 * expect > usable.h)) --expect;
    w->size(ww, wh);
    EXPECT_EQ(ww, 428 * expect);
    EXPECT_EQ(wh, 240 * expect);
    SDL_GetWindowMinimumSize(w->sdl_window(), &mw, &mh);
    EXPECT_EQ(mw, 428);
    EXPECT_EQ(mh, 240);

    w->set_position(10, 20);
    int px = 0, py = 0;
    w->position(px, py);
    EXPECT_EQ(px, 10);
    EXPECT_EQ(py, 20);
    w->set_fullscreen(true);
    w->set_fullscreen(false);
    EXPECT_FALSE(w->fullscreen());
    w->set_vsync(false);
    EXPECT_FALSE(w->vsync());
}

TEST_F(DummyVideo, DesktopRunsLogicFramesWithScriptAndDrawsEachOnce) {
    auto desktop = Desktop::open(WindowOptions{});
    if (!desktop) GTEST_SKIP() << "no dummy video";
    World world;
    world.start(0);
    std::vector<ScriptEvent> script(1);
    script[0].frame = 2;
    script[0].kind = ScriptEvent::Kind::KeyDown;
    script[0].code = 'W';
    int asked = 0;
    long pressed_at = -1;
    const std::vector<std::uint32_t> pixels(320 * 240, 0xFF202020u);
    const FrameSource frame = [&](int& w, int& h) {
        w = 320;
        h = 240;
        if (world.input.key_pressed('W')) pressed_at = asked;
        ++asked;
        return pixels.data();
    };
    desktop->run(world, script, 5, frame, FrameHooks{});
    // One picture per logic frame; the last frame ends the run before it is shown.
    EXPECT_EQ(asked, 1 + 4);
    EXPECT_EQ(pressed_at, 3); // shown after logic frame 2
    EXPECT_TRUE(world.input.key_held('W'));
}

} // namespace
} // namespace hvx

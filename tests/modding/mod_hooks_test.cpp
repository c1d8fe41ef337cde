// The two-window routine of the desktop build.
#include "core/startup_harness.h"
#include "engine/os/services.h"
#include "modding/mod_hooks.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

TEST(ModHooks, TwoWindowsNameAndPlaceTheirWindows) {
    TempDir dir;
    LaunchOptions opts;
    opts.headless = true;
    opts.data_dir = dir.path().string();
    Services services(opts);
    GameWorld gw(dir.path().string());
    gw.world.services = &services;
    game(gw.world).load.pc_build = 1;
    WindowControl& win = *services.window;
    win.set_position(500, 100);
    win.set_fullscreen(true);
    // A second copy: four parameters.
    open_two_windows(gw.world, "/bin/true", {"a", "b", "c", "-second"});
    EXPECT_EQ(win.caption(), "Secondary");
    EXPECT_EQ(win.x(), 500 + win.width() / 2 + 32);
    EXPECT_FALSE(win.fullscreen());
    // The first copy starts the second (here a program that does nothing).
    open_two_windows(gw.world, "/bin/true", {"a"}, false);
    EXPECT_EQ(win.caption(), "Primary");
    EXPECT_EQ(services.launcher.running(), 1u);
}

} // namespace
} // namespace hvx::test

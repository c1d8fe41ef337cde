/*
 * Checks how the shape of a display becomes the game's view size, and what the global values are
 * before and after that size is set. scrSetViewSize turns display size, scale and the wide-view
 * choice into a ViewSize. apply_view_size then copies that to a World, and LoadGlobals::set_view
 * to the globals. Bad displays and scales must end in usable numbers, so many cases feed it zeros,
 * NaN or infinity.
 */
#include "core/view_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace hvx {
namespace {

TEST(ViewSize, WidthFollowsTheDisplayShape) {
    struct Case {
        const char* what;
        double dw, dh;
        bool wide;
        double max, width;
    };
    // The widest view is 240 times the display's ratio, rounded: 240 * 1920 / 1080 = 426.7 gives
    // 427, and the even width is 428. With the wide view off the width stays at 320, but the
    // maximum is still worked out.
    const Case cases[] = {
        {"16:9", 1920, 1080, true, 427, 428}, // odd widths grow by one
        {"18:9", 2160, 1080, true, 480, 480},
        {"4:3", 1024, 768, true, 320, 320},
        {"5:4", 1280, 1024, true, 300, 320}, // never narrower than 320
        {"21:9", 2560, 1080, true, 569, 570},
        {"16:9, wide view off", 1920, 1080, false, 427, 320},
        {"18:9, wide view off", 2160, 1080, false, 480, 320},
        {"no display", 0, 0, true, 320, 320},
        {"display not a number", std::numeric_limits<double>::quiet_NaN(), 1080, true, 320, 320},
    };
    for (const auto& c : cases) {
        const ViewSize v = scrSetViewSize(c.dw, c.dh, 1, c.wide);
        EXPECT_EQ(v.view_width_max, c.max) << c.what;
        EXPECT_EQ(v.width, c.width) << c.what;
        EXPECT_EQ(v.height, 240) << c.what;
        EXPECT_EQ(v.room_width, c.width) << c.what;
        EXPECT_EQ(v.room_height, 240) << c.what;
    }
}

TEST(ViewSize, PortScalesAndWindowFlag) {
    ViewSize v = scrSetViewSize(1920, 1080, 2, true, false);
    // The port is the view times the scale: 428 * 2 and 240 * 2.
    EXPECT_EQ(v.port_width, 856);
    EXPECT_EQ(v.port_height, 480);
    EXPECT_FALSE(v.resize_window);
    EXPECT_TRUE(scrSetViewSize(1920, 1080, 1, true).resize_window);

    // A scale from a broken configuration file stays usable.
    EXPECT_EQ(scrSetViewSize(1920, 1080, 0, true).scale, 1);
    EXPECT_EQ(scrSetViewSize(1920, 1080, -3, true).scale, 1);
    // Infinity counts as unusable and gives 1, while a finite but huge scale is held at 5.
    EXPECT_EQ(scrSetViewSize(1920, 1080, std::numeric_limits<double>::infinity(), true).scale, 1);
    EXPECT_EQ(scrSetViewSize(1920, 1080, 1e9, true).scale, 5);
}

TEST(ViewSize, AppliesToTheWorld) {
    World world;
    // Starts from values unlike the expected ones, so the checks below fail if the settings are
    // not applied.
    world.mp_maxrot = 1;
    world.mp_onspot = true;
    apply_view_size(world, scrSetViewSize(2160, 1080, 3, true));
    apply_potential_settings(world);
    // The scale of 3 does not affect the view or GUI size; both stay in game pixels.
    EXPECT_EQ(world.view_w, 480);
    EXPECT_EQ(world.view_h, 240);
    EXPECT_EQ(world.gui_w, 480);
    EXPECT_EQ(world.gui_h, 240);
    EXPECT_EQ(world.mp_maxrot, 90);
    EXPECT_EQ(world.mp_rotstep, 5);
    EXPECT_EQ(world.mp_ahead, 5);
    EXPECT_FALSE(world.mp_onspot);
}

TEST(LoadGlobals, InitialValues) {
    LoadGlobals g;
    EXPECT_EQ(g.index, 0);
    EXPECT_EQ(g.view_width_val, 320);
    EXPECT_EQ(g.view_height_val, 240);
    // Colours are packed as red + green * 256 + blue * 65536.
    EXPECT_EQ(g.col_unavailable_val, 96 + 96 * 256 + 96 * 65536);
    EXPECT_EQ(g.TeamColor_val[0], 196 + 97 * 256 + 255 * 65536);
    EXPECT_EQ(g.TeamColor_val[3], 41 + 149 * 256 + 255 * 65536);
    EXPECT_TRUE(g.coopenemylist.is_object() && g.coopenemylist.empty());
    EXPECT_EQ(g.AimAsistBlacklist.size(), 22u);
    // The list is an object keyed by the number as text; the 0 is the default for an absent key.
    EXPECT_EQ(g.AimAsistBlacklist.value("2", 0), 1);
    EXPECT_EQ(g.AimAsistBlacklist.value("125", 0), 1);
    EXPECT_FALSE(g.AimAsistBlacklist.contains("1"));

    // The wide view is off, so only the maximum changes, to 427.
    g.set_view(scrSetViewSize(1920, 1080, 1, false));
    EXPECT_EQ(g.view_width_val, 320);
    EXPECT_EQ(g.view_width_max, 427);
}

TEST(LoadGlobals, MonthNames) {
    EXPECT_EQ(month_name_short(1), "JAN");
    EXPECT_EQ(month_name_short(12), "DEC");
    EXPECT_EQ(month_name_short(0), "??");
    EXPECT_EQ(month_name_short(13), "??");
    // Besides numbers outside 1 to 12, a fraction gives the placeholder and is not rounded to a
    // month.
    EXPECT_EQ(month_name_short(2.5), "??");
}

} // namespace
} // namespace hvx

// The old option widgets, top-bar tiles and crown step that nothing in play
// creates: made here directly, they keep their places, ranges and start.
#include "core/uber_cont.h"
#include "frontend/char_select.h"
#include "frontend/legacy_options.h"
#include "frontend/menu_fixture.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

TEST(LegacyOptions, TheOptionTileLaysOutTheWidgetsAndTheirRangesHold) {
    MenuWorld mw;
    World& w = mw.w();
    auto* tile = w.create<OptionSelect>(0, 0);
    mw.gw.frame();
    EXPECT_EQ(tile->x, w.view_x + w.view_w - 68);
    EXPECT_EQ(tile->y, w.view_y + 12);
    mw.click_at(tile->x + 4, tile->y + 4);
    EXPECT_EQ(tile->selected, 1);
    EXPECT_EQ(w.count<OptionWidget>(), 9) << "the gamepad toggle removes itself";
    EXPECT_FALSE(w.exists<GamePadToggle>());
    const MusVolSlider* music = w.first<MusVolSlider>();
    EXPECT_EQ(music->x, w.view_x + w.view_w / 2 + 8);
    EXPECT_EQ(music->y, w.view_y + 40);

    // The slider takes the pointer's distance to the nearest 5 %.
    mw.click_at(music->x + 52, music->y + 4);
    EXPECT_DOUBLE_EQ(mw.uc().opt_musvol, 0.5);

    const ShakeUpDown* shake = w.first<ShakeUpDown>();
    for (int i = 0; i < 4; ++i) mw.click_at(shake->x + 12, shake->y + 4);
    EXPECT_EQ(mw.uc().opt_shake, 2) << "up to 2 in steps of 0.5";
    for (int i = 0; i < 6; ++i) mw.click_at(shake->x + 2, shake->y + 4);
    EXPECT_EQ(mw.uc().opt_shake, 0);

    const MouseCPToggle* mouse = w.first<MouseCPToggle>();
    mw.click_at(mouse->x + 2, mouse->y + 2);
    EXPECT_EQ(mw.uc().opt_mousecp, 1);

    auto* stats = w.create<StatsSelect>(0, 0);
    mw.gw.frame();
    mw.click_at(stats->x + 4, stats->y + 4);
    EXPECT_EQ(stats->selected, 1);
    // The option tile sees the other's choice at the next press.
    mw.click_at(w.view_x + 150, w.view_y + 200);
    EXPECT_EQ(tile->selected, 0) << "another tile's choice clears it";
    EXPECT_EQ(w.count<OptionWidget>(), 0);
}

TEST(LegacyOptions, TheCrownStepChoosesACrownAndStartsTheLevel) {
    const struct {
        const char* name;
        int tile;    // the crown tile pressed, in creation order
        double race; // the menu's character when GO is pressed (0 RANDOM)
        double crown; // what the generator gets, 0 for a random one
    } cases[] = {
        {"the third crown, chosen character", 2, 4, 3},
        {"the random tile, RANDOM", 12, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld mw;
        mw.to_campfire();
        World& w = mw.w();
        ASSERT_TRUE(w.exists<Menu>());
        auto* step = w.create<MenuCrown>(w.view_x + 40, w.view_y + 40);
        mw.click_at(step->x + 10, step->y + 10);
        EXPECT_EQ(w.first<Menu>()->mode, 2);
        EXPECT_EQ(w.count<CrownSelect>(), 13);
        EXPECT_FALSE(w.exists<CharSelect>());
        EXPECT_FALSE(w.exists<MenuCrown>());
        mw.gw.frame();
        CrownSelect* tile = w.nth<CrownSelect>(c.tile);
        ASSERT_EQ(tile->num, c.crown);
        EXPECT_EQ(tile->image_index, c.crown);
        mw.click_at(tile->x + 4, tile->y + 4);
        Menu& menu = *w.first<Menu>();
        EXPECT_EQ(menu.crown, c.crown);
        const double racemax = menu.races.racemax;
        const MenuGo* go = w.first<MenuGo>();
        ASSERT_NE(go, nullptr);
        // Pressed and held over one step: the menu redraws its character from the record.
        mw.gw.frame_with([&](InputState& in) {
            in.mouse_move(go->x + 10 - w.view_x, go->y + 10 - w.view_y);
            in.mouse_down(mb::left);
            if (Menu* m = w.first<Menu>()) m->race = c.race;
        });
        const GenCont* gen = w.first<GenCont>();
        ASSERT_NE(gen, nullptr);
        EXPECT_FALSE(w.exists<Menu>());
        EXPECT_FALSE(w.exists<CrownSelect>());
        if (c.race != 0) EXPECT_EQ(gen->race, c.race);
        EXPECT_GE(gen->race, 1);
        EXPECT_LE(gen->race, racemax);
        if (c.crown != 0) EXPECT_EQ(gen->crown, c.crown);
        EXPECT_GE(gen->crown, 1);
        EXPECT_LE(gen->crown, kCrownMax);
    }
}

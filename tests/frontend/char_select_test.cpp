// The character select: the button row, what a first press writes into the
// local player's record, locked characters, and the weekly preset.
#include "core/save.h"
#include "engine/audio/audio.h"
#include "frontend/char_select.h"
#include "frontend/menu_fixture.h"
#include "frontend/menu_gen.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// Searches by character number, not by place in the row, and returns null when that character has
// no button. The two differ for the extras: character 15 can stand at place 13.
CharSelect* button_of(World& w, double num) {
    CharSelect* hit = nullptr;
    w.with<CharSelect>([&](CharSelect& c) {
        if (c.num == num) hit = &c;
    });
    return hit;
}

// Returns a reference to the local player's entry, not a copy, so a call made after a press reads
// what that press wrote.
const Value& record(MenuWorld& m) {
    return m.uc().playerinstances["0"];
}

// A press where the button's picture is drawn, 16 px below its place.
void press(MenuWorld& m, const CharSelect& c) {
    m.click_at(c.x, c.y + 16);
}

} // namespace

TEST(CharSelect, TheRowHoldsRandomToRogueAndTheUnlockedExtras) {
    MenuWorld m(R"({"game_tutorial":0,"cgot_15":1})");
    m.to_campfire();
    std::vector<double> nums, pos;
    m.w().with<CharSelect>([&](CharSelect& c) {
        nums.push_back(c.num);
        pos.push_back(c.pos);
    });
    // Locked characters up to 12 still get a button, while an extra appears only when unlocked.
    // The places run on without a gap, so 15 directly follows 12 at place 13.
    EXPECT_EQ(nums, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}));
    EXPECT_EQ(pos, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_TRUE(m.w().exists<GoButton>()) << "the wide view keeps the start button";
    const CharSelect* fish = button_of(m.w(), 1);
    EXPECT_EQ(fish->x, m.w().view_x + 36);
    EXPECT_EQ(fish->y, m.w().view_y + m.w().view_h - 32);
}

TEST(CharSelect, AFirstPressSelectsAndFillsTheRecord) {
    MenuWorld m;
    Audio audio(AudioOutput::Loopback);
    // The select sound is set up and the audio attached before the scene is built, so that the
    // press can be heard through the loopback output.
    use_sounds(audio, "sndMutant2Slct 1 voice\n");
    m.w().audio = &audio;
    m.to_campfire();
    // The stored skin for character 2 has to be saved before the press, which copies it into the
    // record.
    save_set_val(m.w(), "cskin", 2, 1);
    CharSelect* crystal = button_of(m.w(), 2);
    press(m, *crystal);
    EXPECT_EQ(crystal->selected, 1);
    EXPECT_EQ(record(m)["race"], 2);
    EXPECT_EQ(record(m)["skin"], 1);
    EXPECT_EQ(record(m)["cwep"], m.uc().race_swep[2]);
    EXPECT_TRUE(was_played(audio, 1)) << "the character's select sound";
    // Right after the press the portrait is still on its way, so its position is checked as lying
    // between the two ends and not at a final value.
    const double port = m.w().first<Menu>()->port_x;
    EXPECT_GT(port, 0) << "the portrait slides in";
    EXPECT_LT(port, 150);
    EXPECT_GT(m.w().first<GoButton>()->image_speed, 0) << "the start button pulses";

    CharSelect* fish = button_of(m.w(), 1);
    press(m, *fish);
    EXPECT_EQ(fish->selected, 1);
    EXPECT_EQ(crystal->selected, 0) << "one selected at a time";
    // The button's flag is checked right after the press, but the menu's own character only after
    // some frames have passed.
    m.gw.frames(20);
    EXPECT_EQ(m.w().first<Menu>()->race, 1);
    // The audio object was declared after the menu world and so is destroyed first. Clearing the
    // pointer keeps the world from holding a dead one during its own destruction.
    m.w().audio = nullptr;
}

TEST(CharSelect, TheDigitKeysPressTheButtonsInOrder) {
    MenuWorld m;
    m.to_campfire();
    m.gw.frame_with([](InputState& in) { in.key_down('2'); });
    EXPECT_EQ(button_of(m.w(), 1)->selected, 1) << "2: the second button, FISH";
    EXPECT_EQ(record(m)["race"], 1);
}

TEST(CharSelect, TheStoredGoldenWeaponOutsideDailyRunsOnly) {
    struct Case {
        const char* name;
        double daily, weekly;
        bool gold;
    };
    for (const Case& c : {Case{"normal", 0, 0, true}, Case{"daily", 1, 0, false}}) {
        SCOPED_TRACE(c.name);
        MenuWorld m;
        m.to_campfire();
        m.uc().daily_run = c.daily;
        // Both the weapon number, 39, and the saved choice to start with it are set in either
        // case. The daily flag is then the only difference, and with it the record falls back to
        // the character's standard weapon.
        m.uc().cwep[1] = 39;
        save_set_val(m.w(), "cswep", 1, 1);
        button_of(m.w(), 1)->leftPressed();
        EXPECT_EQ(record(m)["cwep"], c.gold ? 39 : m.uc().race_swep[1]);
    }
}

TEST(CharSelect, ALockedPressSelectsNothingAndShowsTheConditionForNinetyFrames) {
    MenuWorld m;
    m.to_campfire();
    CharSelect* eyes = button_of(m.w(), 3);
    // The test means nothing if the character happens to be unlocked, so this is required first.
    ASSERT_EQ(m.uc().cgot[3], 0);
    press(m, *eyes);
    EXPECT_EQ(eyes->selected, 0);
    EXPECT_EQ(record(m)["race"], 0);
    const Menu& menu = *m.w().first<Menu>();
    EXPECT_EQ(menu.hint, "locked#" + std::string(scrRaces().row(3)->race_lock));
    // The count starts only after the press has returned, which is why it reads 89 and not ninety.
    EXPECT_EQ(m.gw.until([&] { return menu.hint.empty(); }, 200), 89);
}

TEST(CharSelect, WeeklyPresetFieldsFallBackOutsideTheirSets) {
    struct Case {
        const char* name;
        Value data;
        WeeklyPreset want;
    };
    // Each field is judged alone and falls back to its own default: character 1, weapon 1, skin 0,
    // crown 1. Zero is valid for the character and the crown but not for the weapon. Fractions and
    // numbers written as text are refused, not rounded or converted. Weapon 255 is accepted
    // although 126 is already out of range.
    const Case cases[] = {
        {"all good", {{"seed", 5}, {"char", 7}, {"startwep", 39}, {"bskin", 1}, {"crown", 6}}, {7, 39, 1, 6}},
        {"absent", {{"seed", 5}}, {1, 1, 0, 1}},
        {"random and no crown stay", {{"char", 0}, {"crown", 0}}, {0, 1, 0, 0}},
        {"out of range", {{"char", 16}, {"startwep", 126}, {"bskin", 2}, {"crown", 14}}, {1, 1, 0, 1}},
        {"negative", {{"char", -1}, {"startwep", -3}, {"bskin", -1}, {"crown", -1}}, {1, 1, 0, 1}},
        {"fractions", {{"char", 2.5}, {"startwep", 1.5}, {"bskin", 0.5}, {"crown", 3.25}}, {1, 1, 0, 1}},
        {"texts", {{"char", "3"}, {"startwep", "5"}, {"bskin", "1"}, {"crown", "2"}}, {1, 1, 0, 1}},
        {"no weapon", {{"startwep", 0}}, {1, 1, 0, 1}},
        {"the golden frog pistol", {{"startwep", 255}}, {1, 255, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WeeklyPreset p = weekly_preset_of(c.data);
        EXPECT_EQ(p.race, c.want.race);
        EXPECT_EQ(p.cwep, c.want.cwep);
        EXPECT_EQ(p.skin, c.want.skin);
        EXPECT_EQ(p.crown, c.want.crown);
    }
}

TEST(CharSelect, AWeeklyRunShowsOnlyThePresetCharacterSelected) {
    MenuWorld m;
    m.land();
    // The preset, the run flags and the player's record must all stand before MenuGen is created,
    // because the menu is built from them at once.
    m.uc().weekly_data = Value{{"seed", 99}, {"char", 7}, {"startwep", 39}, {"bskin", 1}, {"crown", 6}};
    m.uc().weekly_run = m.uc().daily_run = 1; // as the WEEKLY press leaves them
    m.uc().playerinstances["0"] = new_player_record(0);
    m.gw.g().is_server = 1;
    m.w().create<GameCont>(0, 0);
    m.w().create<MenuGen>(0, 0);
    const Menu& menu = *m.w().first<Menu>();
    EXPECT_EQ(menu.weekly, 1);
    EXPECT_EQ(menu.loadout_crown, 6);
    ASSERT_EQ(m.w().count<CharSelect>(), 1);
    const CharSelect& only = *m.w().first<CharSelect>();
    EXPECT_EQ(only.num, 7);
    // Nothing has been pressed here: the single button arrives selected, and the record already
    // holds the preset's character, weapon and skin.
    EXPECT_EQ(only.selected, 1);
    EXPECT_EQ(record(m)["race"], 7);
    EXPECT_EQ(record(m)["cwep"], 39);
    EXPECT_EQ(record(m)["skin"], 1);
}

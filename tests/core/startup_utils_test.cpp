// The small utilities, the INI reader and writer, colours and dates.
#include "engine/data/ini.h"
#include "flow/init.h"
#include "core/uber_cont.h"
#include "core/uber_dates.h"
#include "core/save.h"
#include "core/utils.h"
#include "render/mus_cont.h"
#include "render/spiral_cont.h"
#include "engine/audio/audio.h"
#include "core/startup_harness.h"

#include <gtest/gtest.h>

using namespace hvx;

TEST(StartupUtils, AddZero) {
    struct Case {
        double n;
        int w;
        const char* out;
    };
    // w is one less than the smallest number of digits, so 5 with w 1 gives 05 and 7 with w 0
    // stays 7. Longer numbers are not cut, as 123 with w 2 shows, and -3 comes out as a padded
    // zero.
    for (const Case& c : {Case{5, 1, "05"}, Case{5, 2, "005"}, Case{42, 2, "042"}, Case{123, 2, "123"},
                          Case{-3, 1, "00"}, Case{7, 0, "7"}, Case{7, 2, "007"}, Case{512, 2, "512"}})
        EXPECT_EQ(scrAddZero(c.n, c.w), c.out) << c.n << "," << c.w;
}

TEST(StartupUtils, AngleLerpTakesTheShortWay) {
    // The step follows the shorter signed difference and the result is wrapped: 350 to 10 is +20,
    // half of that reaches 360, which reads as 0. Swapping the ends gives -20 and lands on 0
    // again.
    EXPECT_DOUBLE_EQ(angle_lerp(350, 10, 0.5), 0);
    EXPECT_DOUBLE_EQ(angle_lerp(10, 350, 0.5), 0);
    // At 180 apart both ways round are equally long and both end on 270, so this case does not fix
    // which one is taken.
    EXPECT_DOUBLE_EQ(angle_lerp(90, 270, 1), 270);
    EXPECT_DOUBLE_EQ(angle_lerp(0, 90, 0.5), 45);
    EXPECT_DOUBLE_EQ(angle_lerp(20, 40, 0), 20);
}

TEST(StartupUtils, TextHelpers) {
    World w;
    // The lambda returns a copy of the list, so a result does not change when a later call
    // replaces the shared one.
    auto split = [&](std::string_view t, std::string_view s) { return string_split_list(w, t, s); };
    EXPECT_EQ(split("10,,3", ","), (std::vector<std::string>{"10", "", "3"}));
    // The separator matches in either case, while the pieces keep their own.
    EXPECT_EQ(split("AxBXc", "x"), (std::vector<std::string>{"A", "B", "c"}));
    EXPECT_EQ(split("abc", ";"), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(split("", ","), (std::vector<std::string>{""}));
    // A separator of two characters does not split, even though the text contains it.
    EXPECT_EQ(split("a,b", ",b"), (std::vector<std::string>{"a,b"}));
    // With an empty separator each character acts as a cut and is dropped, so two characters leave
    // three empty pieces.
    EXPECT_EQ(split("ab", ""), (std::vector<std::string>{"", "", ""}));
    // Characters, not bytes.
    EXPECT_EQ(split("ДА", ""), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(split("ДАжНЕТ", "ж"), (std::vector<std::string>{"ДА", "НЕТ"}));
    EXPECT_EQ(split("Д,А", ","), (std::vector<std::string>{"Д", "А"}));
    // One shared list, replaced by each call.
    const auto& first = string_split_list(w, "a,b", ",");
    // The reference above names the shared list itself, so its size goes from 2 to 1 with this
    // call.
    string_split_list(w, "x", ",");
    EXPECT_EQ(first.size(), 1u);

    // A letter after a space or a dot starts a word; the rest of the word is lowered.
    EXPECT_EQ(string_lower_camel("big BANDIT.boss"), "Big Bandit.Boss");
    EXPECT_EQ(scrOnOff(true), "ON");
    EXPECT_EQ(qm(false, 1, 2), 2);
    EXPECT_EQ(scrReal(Value()), 0);
    EXPECT_EQ(scrReal(Value("2.5")), 2.5);
    EXPECT_EQ(scrReal(Value("abc")), 0);
    EXPECT_EQ(scrReal(Value(7)), 7);

    const std::string uid = generate_uid(w);
    EXPECT_EQ(uid.size(), 9u);
    for (char c : uid) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'));
}

namespace {
// Holds just the three fields the scrRight calls need, so no real instance has to be created.
struct Facing {
    double right = 0, gunangle = 0, hspeed = 0;
};
} // namespace

TEST(StartupUtils, FacingAndMotion) {
    Facing f;
    // The borders count as left: exactly 0, 90 and 270 give -1, while 45 and 359 give 1.
    for (auto [angle, want] : {std::pair{0.0, -1.0}, {359.0, 1.0}, {90.0, -1.0}, {270.0, -1.0}, {45.0, 1.0}}) {
        f.gunangle = angle;
        scrRight(f, true);
        EXPECT_EQ(f.right, want) << angle;
    }
    f.hspeed = 0;
    // The gun angle is still 45 from the loop, which would face right; -1 shows that without the
    // flag the zero hspeed decides.
    scrRight(f, false);
    EXPECT_EQ(f.right, -1);

    World w;
    Instance& i = *w.create<SpiralCont>(0, 0);
    i.motion_set(0, 5);
    // With no limit passed the push changes nothing here: a plain vector sum would have speed of
    // about 6.4.
    motion_addm(i, 90, 4);
    EXPECT_DOUBLE_EQ(i.speed, 5);
    EXPECT_DOUBLE_EQ(i.direction, 0);
    i.motion_set(0, 0);
    // The last argument caps the speed, so 20 added from rest ends at 16.
    motion_addm(i, 0, 20, 16);
    EXPECT_DOUBLE_EQ(i.speed, 16);
}

TEST(StartupUtils, IniKeepsUnknownKeysAndReadsWhatItWrites) {
    // The text mixes a comment, a CRLF ending, a quoted value and a line without an equals sign;
    // none of them may disturb the keys around them.
    IniFile ini = parsed_ini("; comment\n[Options]\nKeyboard = 0\r\nMine=\"x y\"\n[Other]\nk=v\nbroken line\n");
    EXPECT_EQ(ini.get_number("Options", "Keyboard", 1), 0);
    EXPECT_EQ(ini.get_text("Options", "Mine", ""), "x y");
    // Text that is not a number gives the caller's default, just as a missing key does.
    EXPECT_EQ(ini.get_number("Options", "Mine", 3), 3);
    EXPECT_EQ(ini.get_number("Options", "Missing", 4), 4);
    ini.set_number("Options", "Keyboard", 1);
    ini.set_text("Visual", "HealthColor", "255,0");
    // The round trip covers a changed key, a section added by set_text and keys that were never
    // touched.
    const IniFile back = parsed_ini(ini.to_text());
    EXPECT_EQ(back.get_text("Options", "Keyboard"), "1");
    EXPECT_EQ(back.get_text("Options", "Mine"), "x y");
    EXPECT_EQ(back.get_text("Other", "k"), "v");
    EXPECT_EQ(back.get_text("Visual", "HealthColor"), "255,0");
}

TEST(StartupUtils, ColourTexts) {
    EXPECT_EQ(parse_colour("255,0"), 255);
    // Parts are red, green and blue from the lowest byte up: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(parse_colour("1,2,3"), 1 + 256 * 2 + 65536 * 3);
    // Unreadable and empty parts count as 0 but keep their place, so 7 is still the blue part, and
    // the fourth part is ignored.
    EXPECT_EQ(parse_colour("a,,7,9"), 65536 * 7);
    EXPECT_EQ(parse_colour(""), 0);
}

TEST(StartupUtils, HealthColourWithTwoPartsStaysAsWritten) {
    test::TempDir dir;
    // The file is written before the game starts, so that the boot reads it.
    test::write_file(dir.file("configs.ini"), "[Visual]\nHealthColor=\"255,0\"\n");
    test::GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    EXPECT_EQ(gw.uc()->opt_healthcol, 255);
    // 255 alone would lose the written form; the file must still hold the two parts as text.
    EXPECT_EQ(parsed_ini(test::read_file(dir.file("configs.ini"))).get_text("Visual", "HealthColor"), "255,0");
}

TEST(StartupUtils, DateFlags) {
    // One object serves all the cases, so the flags must be cleared as well as set: 26 December
    // follows the 27th and expects xmas back at 0.
    UberCont uc;
    struct Case {
        int d, m;
        double xmas, halloween, april, birthday;
    };
    for (const Case& c : {Case{27, 12, 1, 0, 0, 0}, Case{26, 12, 0, 0, 0, 0}, Case{31, 12, 1, 0, 0, 0},
                          Case{30, 10, 0, 1, 0, 0}, Case{1, 4, 0, 0, 1, 0}, Case{7, 8, 0, 0, 0, 1}}) {
        DateTime when;
        when.day = c.d, when.month = c.m, when.year = 2026;
        set_date_flags(uc, when);
        EXPECT_EQ(uc.xmas, c.xmas) << c.d << "/" << c.m;
        EXPECT_EQ(uc.halloween, c.halloween) << c.d << "/" << c.m;
        EXPECT_EQ(uc.april_fools, c.april) << c.d << "/" << c.m;
        EXPECT_EQ(uc.birthday, c.birthday) << c.d << "/" << c.m;
    }
}

TEST(StartupUtils, SaveKeysAreBuiltFromTextOrDigits) {
    EXPECT_EQ(save_key("cgot", 5), save_key("cgot", "5"));
    EXPECT_EQ(save_key("cgot", 5), "cgot_5");
    // The underscore keeps a section name ending in a digit apart from the number after it.
    EXPECT_EQ(save_key("crowngot3", 13), "crowngot3_13");
    EXPECT_EQ(save_key("controls", "JoystickMove_x"), "controls_JoystickMove_x");
    // Without a controller every read gives its default and writes go nowhere.
    World w;
    save_set_val(w, "etc", "name", "x");
    EXPECT_EQ(save_get_val(w, "etc", "name", "d"), "d");
}

TEST(StartupUtils, VolumesGoThroughTheMusicController) {
    test::TempDir dir;
    test::write_file(dir.file("Halvorax.sav"), R"({"options_sound":0.4})");
    Audio audio(AudioOutput::Mixer);
    test::GameWorld gw(dir.path().string());
    // The audio is attached before the start, so the music controller finds it when it is created.
    gw.world.audio = &audio;
    gw.start();
    gw.frame(); // the splash cards bring a music controller
    ASSERT_TRUE(gw.world.exists<MusCont>());
    EXPECT_DOUBLE_EQ(audio.master_gain(), 0.4); // the controller's creation applied it
    // Moving the gain away from 0.4 makes the next check depend on scrVolume alone.
    audio.set_master_gain(1);
    scrVolume(gw.world);
    EXPECT_DOUBLE_EQ(audio.master_gain(), 0.4);
    // A volume above 1 is held at 1.
    gw.uc()->opt_sndvol = 1.5;
    scrVolume(gw.world);
    EXPECT_DOUBLE_EQ(audio.master_gain(), 1);
    // With no music controller scrVolume leaves the gain alone, so it stays at 1 although the
    // option now says 0.2.
    gw.world.destroy_all(MusCont::static_type());
    gw.uc()->opt_sndvol = 0.2;
    scrVolume(gw.world);
    EXPECT_DOUBLE_EQ(audio.master_gain(), 1);
    // The world only borrows this local object, so the pointer is cleared before both go out of
    // scope.
    gw.world.audio = nullptr;
}

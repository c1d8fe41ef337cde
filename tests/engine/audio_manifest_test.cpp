#include "support/build_paths.h"
#include "audio_test_util.h"
#include "engine/audio/placeholder.h"
#include "engine/audio/sound_table.h"

#include <gtest/gtest.h>

#include <string>

namespace hvx {
namespace {

using audio_test::LogErrors;

// Loads the shipped manifest and expects no complaint. The caller's log must exist before the load
// to catch its errors. Calling front() in the message is fine on an empty log, because the message
// is evaluated only when the expectation fails.
SoundTable shipped(LogErrors& log) {
    SoundTable t;
    EXPECT_TRUE(t.load_manifest(std::string(::hvx::source_assets_dir()) + "/sounds.txt"));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    return t;
}

TEST(SoundManifest, ShippedManifestHasTheGamesNumbersAndNames) {
    LogErrors log;
    const SoundTable t = shipped(log);
    EXPECT_GT(t.size(), 800u);

    struct Known {
        int number;
        const char* name;
    };
    constexpr Known kKnown[] = {
        {61, "sndBlast"},         {684, "sndBlastProjectile"}, {24, "sndBlastBig"},     {78, "sndBlastSmall"},
        {693, "sndWaterGun"},     {689, "sndWaterSwing"},      {697, "sndWaterBlast"},  {698, "sndWaterBlastSmall"},
        {478, "sndFlameStart"},   {481, "sndFlameLoop"},       {479, "sndFlameEnd"},    {483, "sndDragonStart"},
        {482, "sndDragonLoop"},   {480, "sndDragonEnd"},
    };
    // Checks both directions, name to number and number to name; the assertion between them guards
    // the dereference that follows.
    for (const Known& k : kKnown) {
        EXPECT_EQ(t.find(k.name), k.number) << k.name;
        ASSERT_NE(t.get(k.number), nullptr) << k.number;
        EXPECT_EQ(t.get(k.number)->name, k.name);
    }
    // Numbers the game plays without naming them: id 0, pick sounds of the
    // mutation, ultra and crown tables, props, the portal and icon ticks.
    for (int n : {0, 505, 515, 977, 770, 236, 807, 623, 622, 471, 472, 473, 475, 975, 976, 1074, 1070, 858, 177,
                  163, 219, 222, 167, 1047, 981, 29})
        EXPECT_NE(t.get(n), nullptr) << n;
}

TEST(SoundManifest, NamesComposedAtRunTimeExist) {
    LogErrors log;
    const SoundTable t = shipped(log);
    const char* lines[] = {"Hurt", "Dead", "LowA", "LowH", "Crwn", "Chst", "Wrld",
                           "Hvrx", "Valt", "Spch", "Cptn", "Cnfm", "Slct", "ROVU"};
    // Fourteen characters with fourteen endings make 196 names, such as sndMutant1Hurt. A name
    // built at run time and absent from the manifest would otherwise show up as a silent lookup
    // failure.
    for (int c = 1; c <= 15; ++c) {
        if (c == 13) continue; // that character has fixed voices of its own
        for (const char* l : lines) {
            const std::string name = "sndMutant" + std::to_string(c) + l;
            EXPECT_NE(t.find(name), SoundTable::kNoSound) << name;
        }
    }
    for (int i = 1; i <= 7; ++i) {
        EXPECT_NE(t.find("sndConfetti" + std::to_string(i)), SoundTable::kNoSound);
        EXPECT_NE(t.find("sndGuitarHit" + std::to_string(i)), SoundTable::kNoSound);
    }
    for (int i = 1; i <= 4; ++i) {
        // The turtle's fallback applies when the lookup gives 0, so none is 0.
        const int n = t.find("sndTurtleDead" + std::to_string(i));
        EXPECT_GT(n, 0);
    }
    for (const char* name : {"musTitle", "musMenu", "musArea106Race12", "musBossArea0", "musThemeB", "mus1b",
                             "ambMenu", "ambFinalPhase", "sndNothingSielence", "sndUiClick"})
        EXPECT_NE(t.find(name), SoundTable::kNoSound) << name;
    ASSERT_NE(t.get(t.find("musTitle")), nullptr);
    EXPECT_EQ(t.get(t.find("musTitle"))->category, SoundCategory::Music);
    EXPECT_EQ(t.get(t.find("ambMenu"))->category, SoundCategory::Ambience);
}

TEST(SoundManifest, AbsentNamesAnswerNoSuchSound) {
    LogErrors log;
    const SoundTable t = shipped(log);
    // The names sit just outside what exists: one past the numbered runs (sndConfetti8,
    // sndTurtleDead5), the skipped character 13, and sndblast, which differs from a real name in
    // case alone, so lookup is case-sensitive.
    for (const char* name : {"", "sndNoSuchThing", "sndMutant99Hurt", "sndMutant13Hurt", "sndConfetti8",
                             "sndTurtleDead5", "ambArea107", "musBoss", "sndblast"})
        EXPECT_EQ(t.find(name), SoundTable::kNoSound) << name;
    // Numbers just outside both ends of the range give null instead of reading out of bounds.
    EXPECT_EQ(t.get(-1), nullptr);
    EXPECT_EQ(t.get(SoundTable::kMaxNumber + 1), nullptr);
}

TEST(SoundManifest, BadLinesAreReportedAndSkipped) {
    LogErrors log;
    SoundTable t;
    // The load succeeds although six lines are bad. Three entries survive: sndA, sndB and sndH.
    ASSERT_TRUE(t.load_manifest_text("# comment\n"
                                     "sndA 5 shot notes may follow\n"
                                     "sndB - hit\n"
                                     "sndC 5 hit\n"       // number taken
                                     "sndA 7 hit\n"       // name taken
                                     "sndD x shot\n"      // bad number
                                     "sndE 9 loud\n"      // unknown category
                                     "sndF 9\n"           // missing category
                                     "sndG 99999999 hit\n" // out of range
                                     "sndH 2 music\n"
                                     "\n",
                                     "t"));
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(t.size(), 3u);
    // The first line to claim a name or number keeps it; the later sndA with 7 changes nothing.
    EXPECT_EQ(t.find("sndA"), 5);
    EXPECT_EQ(t.find("sndH"), 2);
    // "-" entries come after every numbered one.
    EXPECT_EQ(t.find("sndB"), 6);
    EXPECT_EQ(t.get(5)->category, SoundCategory::Shot);
    EXPECT_EQ(t.find("sndC"), SoundTable::kNoSound);
    // Unlike a bad line, a file that cannot be opened fails the load itself.
    SoundTable missing;
    EXPECT_FALSE(missing.load_manifest("/nonexistent/sounds.txt"));
}

TEST(Placeholders, DeterministicDistinctAndShapedByCategory) {
    const SoundInfo shot{"sndRevolver", 147, SoundCategory::Shot};
    // Two separate calls with the same entry must agree sample for sample, so a placeholder
    // depends on nothing but its entry.
    const Pcm a = make_placeholder(shot), b = make_placeholder(shot);
    EXPECT_EQ(a.samples, b.samples);
    const Pcm other = make_placeholder({"sndMachinegun", 131, SoundCategory::Shot});
    EXPECT_NE(a.samples, other.samples);

    const Pcm song = make_placeholder({"musArea1", 1, SoundCategory::Music});
    EXPECT_NEAR(song.seconds(), kPlaceholderLoopSeconds, 0.01);
    const Pcm amb = make_placeholder({"ambArea1", 2, SoundCategory::Ambience});
    EXPECT_NEAR(amb.seconds(), kPlaceholderLoopSeconds, 0.01);
    auto peak = [](const Pcm& p) {
        int m = 0;
        // Widened to int before taking the absolute value, since 32768 does not fit in 16 bits.
        for (auto s : p.samples) m = std::max(m, std::abs(static_cast<int>(s)));
        return m;
    };
    // Loops stay quiet under the effects.
    EXPECT_LT(peak(song), peak(a) / 3);
    EXPECT_LT(peak(amb), peak(song));
    for (SoundCategory c : {SoundCategory::Shot, SoundCategory::Hit, SoundCategory::Explosion, SoundCategory::Pickup,
                            SoundCategory::Voice, SoundCategory::Interface, SoundCategory::Generic}) {
        // Name and number stay the same, so the category alone decides the differences. One-shot
        // kinds must be short, between 0.03 and 1 second, yet peak at roughly a quarter of full
        // scale or more.
        const Pcm p = make_placeholder({"sndX", 3, c});
        EXPECT_GT(p.seconds(), 0.03) << sound_category_name(c);
        EXPECT_LT(p.seconds(), 1.0) << sound_category_name(c);
        EXPECT_GT(peak(p), 8000) << sound_category_name(c);
    }
}

} // namespace
} // namespace hvx

namespace hvx {
TEST(Placeholders, ASongGivenALengthLastsThatLong) {
    SoundTable t;
    // A length is digits followed by s. "12x" does not match and "9000s" exceeds the limit; both
    // entries are kept, with seconds at 0, meaning no length was given.
    ASSERT_TRUE(t.load_manifest_text("musLong - music 120s\nmusBad - music 12x\nmusHuge - music 9000s\n"));
    EXPECT_EQ(t.get(t.find("musLong"))->seconds, 120);
    EXPECT_EQ(t.get(t.find("musBad"))->seconds, 0) << "a note, not a length";
    EXPECT_EQ(t.get(t.find("musHuge"))->seconds, 0) << "past the most a line may ask";
    // The given length replaces the usual kPlaceholderLoopSeconds for music.
    EXPECT_NEAR(make_placeholder(*t.get(t.find("musLong"))).seconds(), 120, 0.01);
}
} // namespace hvx

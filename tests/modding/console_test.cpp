// The debug console on a booted game: typed lines, their log lines and what
// they change in the world.
#include "bosses/bandit_boss.h"
#include "bosses/boss_game.h"
#include "enemies/bandit.h"
#include "modding/console.h"
#include "run/game_cont.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// A boss-test game with the console option switched on before a frame is run. The pointer is
// fetched after that frame because the console does not exist earlier.
struct ConsoleGame : BossGame {
    ConsoleGame() {
        uc().opt_console = 1;
        frame(); // the controller makes the console
        console = w().first<Console>();
    }
    Console* console = nullptr;
    Game& g() { return game(w()); }
    // The console opened with the back-quote, the line typed and entered.
    void enter(const std::string& line) {
        // The back-quote toggles the console, so it is pressed only when the console is closed;
        // pressing it on an open one would close it before the line is typed. Its release is sent
        // either way and leaves an open console open.
        if (g().console_active == 0) gw->frame_with([](InputState& in) { in.key_down(vk::backquote); });
        gw->frame_with([](InputState& in) { in.key_up(vk::backquote); });
        // Text and Enter share one frame, and Enter is released in the next so that a following
        // call makes a fresh key press.
        gw->frame_with([&](InputState& in) {
            in.text_typed(line);
            in.key_down(vk::enter);
        });
        gw->frame_with([](InputState& in) { in.key_up(vk::enter); });
    }
    // Pairs each line with its colour by index, oldest first. A command's echo is added after its
    // results, so the last entry is the typed line and the one before it is the command's final
    // answer.
    std::vector<std::pair<std::string, double>> log() {
        std::vector<std::pair<std::string, double>> out;
        const auto& l = g().console_log;
        for (std::size_t i = 0; i < l.size(); ++i) out.emplace_back(l.lines()[i], l.colours()[i]);
        return out;
    }
    std::string last_lines(std::size_t n) {
        std::string s;
        auto l = log();
        // With fewer than n lines the loop starts at 0 and returns them all. Each line is followed
        // by a bar, so two lines read as "answer|echo|".
        for (std::size_t i = l.size() >= n ? l.size() - n : 0; i < l.size(); ++i) s += l[i].first + "|";
        return s;
    }
};

TEST(Console, OneInstanceTogglesWithBackquoteWhichNeverLandsInTheLine) {
    ConsoleGame c;
    ASSERT_NE(c.console, nullptr);
    EXPECT_EQ(c.w().count<Console>(), 1);
    c.w().create<Console>(0, 0); // a second one destroys itself
    c.frame();
    EXPECT_EQ(c.w().count<Console>(), 1);

    // The key press and the character it types come in one frame, as a real keyboard may send
    // them; the character must be dropped while the key still opens the console.
    c.gw->frame_with([](InputState& in) {
        in.key_down(vk::backquote);
        in.text_typed("`");
    });
    EXPECT_EQ(c.g().console_active, 1);
    EXPECT_EQ(c.w().input.keyboard_string, "");
    c.gw->frame_with([](InputState& in) { in.key_up(vk::backquote); });
    // Enter on an empty line closes it.
    c.gw->frame_with([](InputState& in) { in.key_down(vk::enter); });
    EXPECT_EQ(c.g().console_active, 0);
}

TEST(Console, HelpListsFifteenCommandsAboveTheEcho) {
    ConsoleGame c;
    // Emptied so that the indices below count from the help text: the heading is 0, the commands
    // are 1 to 15 and the echo is 16.
    c.g().console_log.clear();
    c.enter("help");
    const auto l = c.log();
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(l[0], (std::pair<std::string, double>{"All commands available:", log_colour::yellow}));
    EXPECT_EQ(l[1].first, "area - Transit to some area");
    EXPECT_EQ(l[3].first, "instgen - Instantenious generation flag");
    EXPECT_EQ(l[15].first, "wep - Gives you a weapon");
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(l[static_cast<std::size_t>(i)].second, log_colour::white);
    EXPECT_EQ(l[16], (std::pair<std::string, double>{"help", log_colour::command}));
}

TEST(Console, CommandsLogAndChangeTheWorld) {
    ConsoleGame c;
    Player* p = c.player();
    ASSERT_NE(p, nullptr);
    // With bwep at 0 the first "wep 5" goes to bwep and leaves wep alone. The second goes to wep,
    // and "wep 6" then replaces the 5 in bwep.
    p->bwep = 0;
    const double primary = p->wep;

    c.enter("spawn big bandit 3");
    EXPECT_EQ(c.w().count<BanditBoss>(), 3);
    c.enter("spawn bandit");
    c.enter("wep 5");
    EXPECT_EQ(p->bwep, 5);
    EXPECT_EQ(p->wep, primary);
    c.enter("wep 5");
    EXPECT_EQ(p->wep, 5);
    c.enter("wep 6");
    EXPECT_EQ(p->bwep, 6);
    // Being given weapon 6 also fills ammo type 3 to its maximum.
    EXPECT_EQ(p->ammo[3], p->weapons.typ_amax(3).value());
    c.enter("wep nothing at all");
    EXPECT_EQ(c.last_lines(2), "Failed to find given weapon|wep nothing at all|");

    // The command is a toggle: the same line first gives mutation 1 and then takes it away. The
    // name is two words long, so the rest of the line is matched as a whole.
    c.enter("mut rhino skin");
    EXPECT_TRUE(skill_get(&c.run().skills, 1));
    c.enter("mut rhino skin");
    EXPECT_FALSE(skill_get(&c.run().skills, 1));
    c.enter("mut 0");
    EXPECT_EQ(c.last_lines(2), "Unknown mut given|mut 0|");

    const double rad = c.run().rad;
    // Without an amount the command fails with a red line in front of the echo, and the run's rads
    // stay as they were.
    c.enter("rads");
    EXPECT_EQ(c.log()[c.log().size() - 2].second, log_colour::red);
    EXPECT_EQ(c.log()[c.log().size() - 2].first.rfind("Console exception: ", 0), 0u);
    EXPECT_EQ(c.run().rad, rad);
    c.enter("rads 25");
    EXPECT_EQ(c.run().rad, rad + 25);

    c.enter("seed 1234");
    // The seed is kept as a Value: a number once given, and null after "none". A bad value is
    // answered with its own line.
    EXPECT_EQ(c.console->seed, Value(1234.0));
    c.enter("seed abc");
    EXPECT_EQ(c.last_lines(2), "Bad value given.|seed abc|");
    c.enter("seed none");
    EXPECT_TRUE(c.console->seed.is_null());
    EXPECT_EQ(c.last_lines(2), "Seed has been reset.|seed none|");

    c.enter("foo");
    EXPECT_EQ(c.log().back(), (std::pair<std::string, double>{"foo", log_colour::grey}));
    for (int i = 0; i < 25; ++i) c.enter("unknown" + std::to_string(i));
    // The log is bounded: after 25 more commands it holds 19 lines, with the newest still at the
    // back.
    EXPECT_EQ(c.log().size(), 19u);
    EXPECT_EQ(c.log().back().first, "unknown24");
}

TEST(Console, SpawnPlayerMakesThatCharacterWithItsStartWeapon) {
    ConsoleGame c;
    // nth() counts from zero, so the old count is the index of the player the command adds. With
    // one player before, the new one is nth(1).
    const int before = c.w().count<Player>();
    c.enter("spawn player 3");
    ASSERT_EQ(c.w().count<Player>(), before + 1);
    const Player* made = c.w().nth<Player>(before);
    EXPECT_EQ(made->race, 3);
    EXPECT_EQ(made->x, 10016);
    EXPECT_EQ(made->wep, made->races.row(3)->race_swep);
}

// A teleport puts the run on the level before the one asked for, and finishing that level leads
// there. So "area 2-1" logs 1-3, and 2-1 is reached only after finish_level(). For a refused line
// the last three fields give the level the run stays on.
struct Teleport {
    const char* line;
    const char* logged; // "" for the red line
    double area, subarea, loops;
};

TEST(Console, TeleportsToTheLevelAsked) {
    const Teleport cases[] = {
        {"area 2-1", "Teleporting to 1-3 L0 h: 3", 2, 1, 0},
        {"area 3-2 l2", "Teleporting to 3-1 L0 h: 4", 3, 2, 2},
        {"area hq2", "Teleporting to 106-1 L0 h: 1", 106, 2, 0},
        {"area 1-?", "Teleporting to 101-0 L0 h: 0", 101, 1, 0},
        // Area 0 has no odd area before it; its one level leads on to 1-1.
        {"area 0-1", "Teleporting to 0-0 L0 h: -1", 1, 1, 0},
        {"area 9-1", "", 1, 1, 0},
    };
    for (const Teleport& t : cases) {
        SCOPED_TRACE(t.line);
        // A new game for each line, so that no case starts from the level or loop the previous one
        // reached.
        ConsoleGame c;
        c.enter(t.line);
        const auto l = c.log();
        if (*t.logged) {
            EXPECT_EQ(l[l.size() - 2].first, t.logged);
            // 12, and one more for the level the portal ended.
            if (std::string(t.line) == "area 3-2 l2") EXPECT_EQ(c.run().hard, 13);
            ASSERT_TRUE(c.gw->finish_level());
        } else {
            EXPECT_EQ(l[l.size() - 2].second, log_colour::red);
        }
        EXPECT_EQ(c.run().area, t.area);
        EXPECT_EQ(c.run().subarea, t.subarea);
        EXPECT_EQ(c.run().loops, t.loops);
    }
}

TEST(Console, InstantGenerationBuildsTheLevelInFewSteps) {
    // Counts the frames generation takes, with or without the flag. The teleport needs some frames
    // before the generator appears, so up to 50 are spent waiting for it; these are not part of
    // the result.
    auto frames_to_build = [](bool instant) {
        ConsoleGame c;
        if (instant) c.enter("instgen");
        EXPECT_EQ(c.console->flags, instant ? Console::kInstantGen : 0);
        c.enter("area 3-1");
        int frames = 0;
        while (!c.w().exists<GenCont>() && frames++ < 50) c.frame();
        return c.gw->until([&] { return !c.w().exists<GenCont>(); });
    };
    const int normal = frames_to_build(false), instant = frames_to_build(true);
    // Checked first because a count of zero or less would satisfy the comparison below without any
    // level being built. That one asks for under a third of the frames: 10 against 31 passes, 10
    // against 30 does not.
    EXPECT_GT(instant, 0);
    EXPECT_LT(instant * 3, normal);
}

TEST(Console, IdleInDailyRuns) {
    ConsoleGame c;
    // Set once the console already exists, so it is the key press that is ignored, not the
    // console's creation.
    c.uc().daily_run = 1;
    c.gw->frame_with([](InputState& in) { in.key_down(vk::backquote); });
    EXPECT_EQ(c.g().console_active, 0);
}

TEST(ConsoleWords, SplitAndContentIds) {
    // Two spaces in a row leave an empty word between them, and an empty line still gives one
    // empty word, so the result holds at least one word in both cases.
    EXPECT_EQ(string_split_array("a  b", ' '), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(string_split_array("", ' '), (std::vector<std::string>{""}));
    const std::vector<std::string> names{"", "REVOLVER", "TRIPLE MACHINEGUN"};
    // The words are joined and matched without regard to case, and the id is the name's index. A
    // number is taken as the id itself, even 7 with only three names listed; 0 and unknown names
    // give -1.
    EXPECT_EQ(scrContentIdByName({"triple", "machinegun"}, names), 2);
    EXPECT_EQ(scrContentIdByName({"7"}, names), 7);
    EXPECT_EQ(scrContentIdByName({"0"}, names), -1);
    EXPECT_EQ(scrContentIdByName({"nothing"}, names), -1);
}

} // namespace
} // namespace hvx::test

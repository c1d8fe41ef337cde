// The program's command line and its headless run, started as a process.
#include "app/app.h"
#include "engine/data/files.h"
#include "engine/value.h"
#include "support/game_process.h"
#include "support/test_server.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace hvx {
namespace {

namespace fs = std::filesystem;
using test::quote;
using test::run_game_process;
using test::RunResult;
using test::TempDir;

// Builds command lines, starts the game with them and judges the exit code, the captured output
// and the files left behind, mostly in a fresh temporary data folder so that no run sees another's
// save. Shell text handed over with the arguments sets the environment, a limit or the redirection
// for that one process. World dumps are read back as JSON and pictures as pixel counts. The option
// parser is also called directly with a table of argument lists, which spares a process for each
// case.
TEST(HeadlessRunTest, RunsTheGivenFramesAndExitsZero) {
    TempDir dir;
    const auto r = run_game_process("--headless --frames 20 --seed 7 --data-dir " + quote(dir.path().string()));
    EXPECT_EQ(r.exit_code, 0) << r.output;
}

TEST(HeadlessRunTest, AScriptedInputRunsToo) {
    TempDir dir;
    const auto script = dir.write("input.txt", "0 key down RIGHT\n5 key up RIGHT\n6 mouse move 10 10\n7 touch down 0 5 5\n");
    const auto r = run_game_process("--headless --frames 10 --input " + quote(script.string()) + " --data-dir " +
                                    quote(dir.path().string()));
    EXPECT_EQ(r.exit_code, 0) << r.output;
}

TEST(HeadlessRunTest, ARunLeavesNothingOutsideItsDataFolder) {
    // An empty home, temporary and working folder, and no setting that
    // would send the sound library or its server elsewhere.
    TempDir home, tmp, cwd, data;
    // The cd is joined with && so that a failed change of folder stops the run instead of letting
    // it write somewhere unwatched. The text ends inside an env command, so the game's own command
    // has to follow it directly; the changed variables then apply to that process alone.
    const std::string before = "cd " + quote(cwd.path().string()) +
                               " && env -u ALSOFT_DRIVERS -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR -u XDG_DATA_HOME"
                               " -u XDG_CACHE_HOME -u PULSE_SERVER HOME=" +
                               quote(home.path().string()) + " TMPDIR=" + quote(tmp.path().string());
    // A run into its first level: sounds and music play.
    const auto r = run_game_process("--headless --start-run 1 --frames 150 --seed 5 --data-dir " +
                                        quote(data.path().string()),
                                    "2>&1", before);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The message dereferences the first directory entry, which exists only when the folder is not
    // empty. That holds because the streamed part of EXPECT_TRUE is evaluated only after the check
    // has failed.
    for (const TempDir* d : {&home, &tmp, &cwd})
        EXPECT_TRUE(fs::is_empty(d->path())) << fs::recursive_directory_iterator(d->path())->path();
    // Shows that the run did save something, so the empty folders above are not the result of a
    // run that wrote nothing.
    EXPECT_TRUE(fs::exists(data.file("Halvorax.sav")));
}

TEST(HeadlessRunTest, WithNoDisplayAWindowRunIsHeadlessAndMakesNoWebRequest) {
    test::TestServer server;
    TempDir data, home;
    data.write("configs.ini", "[Options]\nOnlineFeatures=1\nUpdateChecker=1\n[Network]\nDataBase=" + server.base() + "/\n");
    // With both display variables gone and a driver name SDL does not know, opening video fails.
    // The arguments below leave out --headless, so the program has to choose the fallback by
    // itself.
    const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen-none HOME=" +
                                   quote(home.path().string());
    const auto r = run_game_process("--frames 60 --data-dir " + quote(data.path().string()), "2>&1", no_display);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
    EXPECT_EQ(server.connections(), 0) << "the fallback made web requests";
    EXPECT_TRUE(fs::is_empty(home.path())) << "the fallback opened a sound device";
    // The same start with --http-loopback reaches the server: the setting was read.
    const auto online = run_game_process("--headless --http-loopback --frames 60 --data-dir " + quote(data.path().string()));
    ASSERT_EQ(online.exit_code, 0) << online.output;
    EXPECT_GT(server.connections(), 0);
}

TEST(HeadlessRunTest, PastAFileSizeLimitAWriteFailsAndTheOldFileStays) {
    TempDir data;
    ASSERT_EQ(run_game_process("--headless --frames 30 --data-dir " + quote(data.path().string())).exit_code, 0);
    const auto save = file_read_text(data.file("Halvorax.sav"));
    // The save from the first run must be larger than the limit set below; a smaller one could be
    // rewritten in full and the failing write would never happen.
    ASSERT_TRUE(save && save->size() > 4096);
    // 4 KiB: smaller than the save, so its write runs into the limit.
    const auto r = run_game_process("--headless --frames 30 --data-dir " + quote(data.path().string()), "2>&1",
                                    "ulimit -f 4;");
    // Writing past the limit raises SIGXFSZ, which ends a process by default. Exit code 0
    // therefore needs the program to outlive the signal and carry on after a write that reports
    // failure.
    EXPECT_EQ(r.exit_code, 0) << "not ended by the limit's signal: " << r.output;
    EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
    EXPECT_EQ(file_read_text(data.file("Halvorax.sav")), save);
}

TEST(HeadlessRunTest, AMalformedInputScriptStopsTheRunWithItsLineNumber) {
    TempDir dir;
    const auto script = dir.write("input.txt", "0 key down RIGHT\n\n3 key sideways RIGHT\n");
    const auto r = run_game_process("--headless --frames 10 --input " + quote(script.string()) + " --data-dir " +
                                    quote(dir.path().string()));
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.output.find("line 3"), std::string::npos) << r.output;
    // Nothing else happened: the data folder is untouched.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(HeadlessRunTest, AMissingScriptOrBadNumberIsRefused) {
    TempDir dir;
    EXPECT_NE(run_game_process("--headless --frames 5 --input " + quote((dir.path() / "none.txt").string())).exit_code, 0);
    EXPECT_NE(run_game_process("--headless --frames many").exit_code, 0);
    EXPECT_NE(run_game_process("--headless --frames").exit_code, 0);
}

// A file that cannot be opened is not told apart from one without text: both reach value_parse as
// an empty string. Callers have to check the optional before they use the value.
std::optional<Value> read_json(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return value_parse(ss.str());
}

TEST(HeadlessRunTest, DumpWorldWritesEveryInstanceInCreationOrderWithItsFields) {
    TempDir dir;
    const fs::path file = dir.path() / "world.json";
    const auto r = run_game_process("--headless --frames 20 --seed 3 --data-dir " + quote((dir.path() / "d").string()) +
                                    " --dump-world " + quote(file.string()));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto dump = read_json(file);
    ASSERT_TRUE(dump && dump->is_object());
    EXPECT_EQ((*dump)["frame"], 20);
    EXPECT_EQ((*dump)["room"], "romGame");
    const Value& all = (*dump)["instances"];
    // An ASSERT, since the first two instances are indexed further down and a shorter list must
    // end the test here.
    ASSERT_GE(all.size(), 2u);
    // Starts below zero so that a first id of 0 passes; the comparison is strict, so a repeated id
    // fails as well as a falling one.
    double last_id = -1;
    for (const auto& i : all) {
        for (const char* key : {"type", "id", "x", "y", "sprite_index", "sprite", "depth", "active"})
            EXPECT_TRUE(i.contains(key)) << key;
        EXPECT_GT(i["id"].get<double>(), last_id) << "creation order";
        last_id = i["id"].get<double>();
    }
    // The controller comes first, made by the boot step, with its field table.
    ASSERT_EQ(all[0]["type"], "UberCont");
    const Value& uc = all[0]["fields"];
    EXPECT_EQ(uc["cgot"][1], 1);
    EXPECT_EQ(uc["cgot"].size(), 16u);
    EXPECT_FALSE(uc["local_id"].get<std::string>().empty());
    EXPECT_EQ(uc["saveData"]["cgot_2"], 1);
    EXPECT_EQ(all[1]["type"], "Tolvanek");
    EXPECT_EQ(all[1]["fields"]["mode"], 0) << "the first splash card";

    // A dump that cannot be written fails the run.
    const auto bad = run_game_process("--headless --frames 1 --data-dir " + quote((dir.path() / "d").string()) +
                                      " --dump-world " + quote((dir.path() / "none" / "w.json").string()));
    EXPECT_EQ(bad.exit_code, 1) << bad.output;
}

// Counts the pixels of one colour in a PNG the program wrote.
int count_pixels(const fs::path& png, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    // A picture that cannot be loaded gives -1, not 0, so a missing file fails both the \"more
    // than 50\" checks and the check for exactly none.
    if (!raw) return -1;
    // RGBA32 fixes the order of the bytes in memory, red first, on little and big endian machines
    // alike. The loop below relies on it when it reads red, green and blue at offsets 0, 1 and 2;
    // alpha is ignored.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return -1;
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is the row length in bytes and may include padding, so it, not the width times
        // 4, leads to the next row. The cast binds before the addition, which makes the offset
        // count bytes.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4] == r && row[x * 4 + 1] == g && row[x * 4 + 2] == b) ++n;
    }
    SDL_FreeSurface(s);
    return n;
}

TEST(HeadlessRunTest, TheSplashCardsAreDrawnFromAFreshStart) {
    // Card 0 carries the white saving notice; card 3 the yellow studio name.
    const struct {
        int frames;
        Uint8 r, g, b;
    } cases[] = {{60, 255, 255, 255}, {300, 250, 171, 0}};
    // Each case gets its own folder, since a save left by the first run would mean the second is
    // no longer a fresh start.
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path shot = dir.path() / "shot.png";
        const RunResult r = run_game_process("--headless --frames " + std::to_string(c.frames) + " --data-dir " +
                                             quote((dir.path() / "data").string()) + " --screenshot " +
                                             quote(shot.string()));
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_GT(count_pixels(shot, c.r, c.g, c.b), 50) << c.frames;
    }
}

TEST(HeadlessRunTest, ScreenshotAtWritesEveryChosenFrameOfOneRun) {
    TempDir dir;
    const fs::path early = dir.path() / "early.png", late = dir.path() / "late.png", last = dir.path() / "last.png";
    const RunResult r = run_game_process("--headless --frames 300 --data-dir " + quote((dir.path() / "data").string()) +
                                         " --screenshot-at 60 " + quote(early.string()) + " --screenshot-at 300 " +
                                         quote(late.string()) + " --screenshot " + quote(last.string()));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // Card 0 (white notice) at frame 60, card 3 (yellow name) at the end.
    EXPECT_GT(count_pixels(early, 255, 255, 255), 50);
    EXPECT_EQ(count_pixels(early, 250, 171, 0), 0);
    EXPECT_GT(count_pixels(late, 250, 171, 0), 50);
    // An unreadable file comes back as an empty string, so two missing pictures would compare
    // equal. The pixel count on the late picture above is what shows that there is something to
    // compare.
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(late), bytes(last)) << "frame 300 is the last frame";
}

TEST(CommandLineTest, ReadsTheOptions) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Each list opens with the program name, as argv does. Neighbouring entries pin the limits:
    // 4294967295 is the largest 32-bit seed, and one more is refused instead of wrapping to 0.
    // Area 50 is refused while 104 is accepted, so the areas are not one unbroken range. A picture
    // at frame 301 is refused for a headless run even without --frames, so a default length
    // applies there.
    const Case cases[] = {
        {{"halvorax"}, true},
        {{"halvorax", "--headless", "--frames", "30", "--seed", "4294967295"}, true},
        {{"halvorax", "--seed", "4294967296"}, false},
        {{"halvorax", "--seed", "-1"}, false},
        {{"halvorax", "--frames", "-2"}, false},
        {{"halvorax", "--frames", "3x"}, false},
        {{"halvorax", "--data-dir"}, false},
        {{"halvorax", "--some-game-switch"}, false},
        {{"halvorax", "--headless", "--bogus", "--frames", "3"}, false},
        {{"halvorax", "--input", "--headless"}, false}, // an option where the file should be
        {{"halvorax", "--dump-world"}, false},
        {{"halvorax", "--dump-level", "l.json", "--area", "3", "--subarea", "2", "--loop", "1", "--hard", "9"}, true},
        {{"halvorax", "--dump-level", "l.json", "--area", "50"}, false},
        {{"halvorax", "--dump-level", "l.json", "--area", "104"}, true},
        {{"halvorax", "--area", "3"}, false}, // only with --dump-level
        {{"halvorax", "--help"}, true},
        {{"halvorax", "--screenshot-at", "30", "a.png", "--screenshot-at", "1", "b.png"}, true},
        {{"halvorax", "--screenshot-at", "0", "a.png"}, false},
        {{"halvorax", "--screenshot-at", "a.png"}, false},
        {{"halvorax", "--screenshot-at", "30"}, false},
        {{"halvorax", "--screenshot-at", "30", "--headless"}, false},
        // A second value would replace the first unseen; only pictures repeat.
        {{"halvorax", "--seed", "1", "--seed", "2"}, false},
        {{"halvorax", "--headless", "--headless"}, false},
        // Headless only: a window plays to a device and may go online.
        {{"halvorax", "--wav", "a.wav"}, false},
        {{"halvorax", "--http-loopback"}, false},
        {{"halvorax", "--headless", "--wav", "a.wav", "--http-loopback"}, true},
        // A picture past the last frame would never be written.
        {{"halvorax", "--headless", "--frames", "10", "--screenshot-at", "11", "a.png"}, false},
        {{"halvorax", "--headless", "--frames", "10", "--screenshot-at", "10", "a.png"}, true},
        {{"halvorax", "--headless", "--screenshot-at", "301", "a.png"}, false},
        // A window runs until it is closed.
        {{"halvorax", "--screenshot-at", "301", "a.png", "--start-run", "1", "--bot"}, true},
        // Co-op aids: join needs an address; pacing is for headless runs.
        {{"halvorax", "--headless", "--realtime", "--coop-port", "41000", "--coop", "join", "localhost"}, true},
        {{"halvorax", "--coop", "host"}, true},
        {{"halvorax", "--coop", "join"}, false},
        {{"halvorax", "--coop", "join", "--headless"}, false},
        {{"halvorax", "--coop", "serve"}, false},
        {{"halvorax", "--coop-port", "0"}, false},
        {{"halvorax", "--coop-port", "65535"}, false}, // discovery listens one above
        {{"halvorax", "--realtime"}, false},
        {{"halvorax", "--headless", "--coop", "host", "--start-run", "1"}, false},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that neither options nor an error text from the case before can
        // decide this one.
        LaunchOptions o;
        std::string err;
        EXPECT_EQ(parse_command_line(c.args, o, err), c.ok) << c.args.back();
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
    LaunchOptions o;
    std::string err;
    ASSERT_TRUE(parse_command_line({"halvorax", "--headless", "--frames", "30", "--seed", "12", "--input", "in.txt",
                                    "--data-dir", "d", "--screenshot", "s.png"},
                                   o, err));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.seed, 12u);
    EXPECT_EQ(o.input_file, "in.txt");
    EXPECT_EQ(o.data_dir, "d");
    EXPECT_EQ(o.screenshot, "s.png");
    // After join the next word is taken as the address, so --coop has two values here, while host
    // in the table above stands alone.
    ASSERT_TRUE(parse_command_line({"halvorax", "--coop", "join", "10.0.0.2", "--coop-port", "41000"}, o, err));
    EXPECT_EQ(o.coop, "join");
    EXPECT_EQ(o.coop_address, "10.0.0.2");
    EXPECT_EQ(o.coop_port, 41000);
    ASSERT_TRUE(parse_command_line({"halvorax", "--screenshot-at", "30", "a.png", "--screenshot-at", "7", "b.png"}, o,
                                   err));
    // The pictures stay in the order given, 30 before 7, and are not sorted by frame.
    const std::vector<std::pair<long, std::string>> shots{{30, "a.png"}, {7, "b.png"}};
    EXPECT_EQ(o.screenshots_at, shots);
}

TEST(CommandLineTest, RefusalsNameTheOptionOnStandardErrorWithExitCode2) {
    TempDir dir;
    const struct {
        std::string args, named;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --frames x", "--frames"},
        {"--headless --seed -1", "--seed"},
        {"--headless --frames", "--frames"},
        {"--headless --screenshot", "--screenshot"},
        {"--headless --screenshot-at 5", "--screenshot-at"},
        {"--headless --dump-world --frames 5", "--dump-world"},
        {"--headless --frames 5 --subarea 2", "--subarea"},
        {"--headless --frames 5 --hard-mode", "--hard-mode"},
        {"--headless --frames 5 --frames 6", "--frames"},
        {"--headless --frames 5 --screenshot-at 6 a.png", "--screenshot-at"},
        {"--wav a.wav --frames 5", "--wav"},
        {"--headless --frames 5 --assets " + quote((dir.path() / "no-such-folder").string()), "--assets"},
    };
    for (const auto& c : cases) {
        // Standard error only; nothing may reach standard output.
        const RunResult err = run_game_process(c.args + " --data-dir " + quote((dir.path() / "d").string()),
                                               "2>&1 >/dev/null");
        EXPECT_EQ(err.exit_code, 2) << c.args;
        EXPECT_NE(err.output.find(c.named), std::string::npos) << c.args << ": " << err.output;
        EXPECT_EQ(run_game_process(c.args, "2>/dev/null").output, "") << c.args;
    }
    // Refused before anything ran: no data folder was made.
    EXPECT_FALSE(fs::exists(dir.path() / "d"));
}

TEST(CommandLineTest, HelpListsEveryOptionOnItsOwnLineAndExitsZero) {
    TempDir dir;
    const RunResult r = run_game_process("--help --data-dir " + quote((dir.path() / "d").string()), "2>/dev/null");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(fs::exists(dir.path() / "d")) << "the game did not start";
    const char* options[] = {"--help",       "--headless", "--frames",     "--seed", "--input",
                             "--data-dir",   "--screenshot", "--wav",      "--assets", "--dump-world",
                             "--dump-level", "--start-run", "--hard-mode", "--http-loopback", "--bot", "--bot-one-run", "--area", "--subarea", "--loop", "--hard",
                             "--screenshot-at", "--coop-port", "--coop", "--realtime", "--frame-times"};
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Only text that ends in a newline becomes a line. For \"a\\nb\\n\" the newline at 1 yields
    // \"a\" and moves the start to 2, the one at 3 yields \"b\" and moves it to 4, where the
    // search finds nothing and the loop ends.
    for (std::size_t nl; (nl = r.output.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(r.output.substr(at, nl - at));
    for (const char* o : options) {
        // The space after the name keeps options with a common beginning apart: \"--hard \" does
        // not match the line of --hard-mode, nor \"--coop \" that of --coop-port. A count, not a
        // flag, so an option listed twice fails too.
        int found = 0;
        for (const auto& l : lines)
            if (l.starts_with(std::string("  ") + o + " ")) ++found;
        EXPECT_EQ(found, 1) << o << " in\n" << r.output;
    }
    // Catches the opposite gap, an option in the help that the list above lacks: 25 names allow
    // exactly 26 lines. A new option has to be added to the list, and its help text must stay on
    // one line.
    EXPECT_EQ(lines.size(), std::size(options) + 1) << "a usage line, then one line per option";
}

} // namespace
} // namespace hvx

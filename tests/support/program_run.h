#pragma once
// The real program run headless on a data folder with an input script, and
// the world it dumps at the end.
#include "support/build_paths.h"
#include "core/startup_harness.h"
#include "engine/value.h"
#include "support/temp_dir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace hvx::test {

// The shipped script from the splash cards through PLAY, NORMAL and FISH twice.
inline const std::string kTitleToRunScript = std::string(::hvx::test::fixtures_dir()) + "/../scenario/inputs/title-to-run.txt";

inline std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct ProgramRun {
    int exit_code = -1;
    Value world;
};

// The world as it stands after `frames` frames of the script.
inline ProgramRun run_script(const TempDir& dir, int frames, const std::string& script = kTitleToRunScript,
                             const std::string& extra = "") {
    const std::string dump = dir.file("world.json");
    const std::string cmd = shell_quote(::hvx::test::game_binary()) + " --headless --seed 3 --frames " + std::to_string(frames) +
                            " --input " + shell_quote(script) + " --data-dir " + shell_quote(dir.path().string()) +
                            " --dump-world " + shell_quote(dump) + " " + extra + " >/dev/null 2>&1";
    ProgramRun r;
    const int status = std::system(cmd.c_str());
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (auto v = value_parse(read_file(dump))) r.world = *v;
    return r;
}

inline std::vector<const Value*> of_type(const Value& world, const std::string& type) {
    std::vector<const Value*> out;
    for (const Value& i : world["instances"])
        if (i["type"] == type) out.push_back(&i);
    return out;
}

} // namespace hvx::test

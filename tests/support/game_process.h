#pragma once
// The real program started as a process, for tests of what it does from outside.
#include "support/build_paths.h"
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace hvx::test {

// A shell word holding s as it is.
inline std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct RunResult {
    int exit_code = -1;
    std::string output; // what `streams` lets through: stdout and stderr together by default
};

// `before` goes ahead of the program on the shell line ("cd DIR && env ...").
inline RunResult run_game_process(const std::string& args, const char* streams = "2>&1",
                                  const std::string& before = "") {
    const std::string cmd = before + " " + quote(::hvx::test::game_binary()) + " " + args + " " + streams;
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace hvx::test

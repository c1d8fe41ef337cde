#include "app/app.h"
#include "engine/log.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // Past a file-size limit a write must fail (and be reported, keeping the
    // old file), not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv, argv + argc);
    hvx::LaunchOptions opts;
    std::string error;
    if (!hvx::parse_command_line(args, opts, error)) {
        hvx::log_error(error);
        return 2;
    }
    if (opts.help) {
        std::fputs(hvx::command_line_help().c_str(), stdout);
        return 0;
    }
    return hvx::run_game(opts);
}

#include "app/app.h"
#include "engine/log.h"
#include "modding/ogg_check.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // Past a file-size limit a write must fail (and be reported, keeping the
    // old file), not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv, argv + argc);
    // A child checking pack sounds for the game that started it.
    if (args.size() >= 2 && args[1] == "--check-ogg")
        return hvx::ogg_check_main(args.size() >= 3 && args[2] == "--check-ogg-raw");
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

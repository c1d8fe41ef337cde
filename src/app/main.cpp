#include "app/app.h"
#include "engine/log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    hvx::LaunchOptions opts;
    std::string error;
    if (!hvx::parse_command_line(args, opts, error)) {
        hvx::log_error(error);
        return 2;
    }
    return hvx::run_game(opts);
}

// The libFuzzer program of one target (built only by the fuzz build, hence
// not a .cpp the tests would take in): only that target's file is linked
// beside this one, so the registry holds exactly it.
#include "engine/log.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are logged; millions of them would only slow the run.
    hvx::set_log_to_stderr(false);
    if (hvx::fuzz::targets().size() != 1) {
        std::fprintf(stderr, "a fuzz program needs exactly one target, it has %zu\n", hvx::fuzz::targets().size());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return hvx::fuzz::targets().front().run(data, size);
}

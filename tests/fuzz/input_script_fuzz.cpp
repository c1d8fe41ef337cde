// Input scripts of headless runs, parsed and applied to the input state.
#include "engine/input.h"
#include "fuzz/fuzz_target.h"

using namespace hvx;

HVX_FUZZ_TARGET(input_script) {
    std::string error;
    const auto events = parse_input_script(fuzz::as_text(data, size), &error);
    if (!events) {
        HVX_FUZZ_CHECK(!error.empty());
        return 0;
    }
    InputState in;
    long frame = -1;
    for (const ScriptEvent& e : *events) {
        HVX_FUZZ_CHECK(e.frame >= 0);
        if (e.frame != frame) in.begin_frame();
        frame = e.frame;
        apply_script_event(in, e);
    }
    return 0;
}

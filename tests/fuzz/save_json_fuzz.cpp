// The main save as the start reads it, and written back as the game writes it.
#include "core/save.h"
#include "fuzz/fuzz_target.h"

using namespace hvx;

HVX_FUZZ_TARGET(save_json) {
    const auto save = parse_main_save(fuzz::as_text(data, size));
    if (!save) return 0;
    HVX_FUZZ_CHECK(save->is_object());
    // What the game writes from it, it reads back as the same record.
    const std::string written = value_dump(*save);
    const auto again = parse_main_save(written);
    HVX_FUZZ_CHECK(again && again->size() == save->size());
    HVX_FUZZ_CHECK(value_dump(*again) == written);
    for (auto it = save->begin(); it != save->end(); ++it) {
        HVX_FUZZ_CHECK(save->find(it.key()) == it);
        value_number(it.value());
        value_text(it.value());
    }
    return 0;
}

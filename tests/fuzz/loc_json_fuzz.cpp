// A language file, as shipped or brought by a pack.
#include "core/localisation.h"
#include "fuzz/fuzz_target.h"

using namespace hvx;

HVX_FUZZ_TARGET(loc_json) {
    const auto table = parse_loc_table(fuzz::as_text(data, size));
    if (!table) return 0;
    HVX_FUZZ_CHECK(table->is_object());
    // Every member is found through the index, and is the one it names.
    for (auto it = table->begin(); it != table->end(); ++it) {
        const auto found = table->find(it.key());
        HVX_FUZZ_CHECK(found != table->end() && found.key() == it.key());
    }
    const std::string written = value_dump(*table);
    const auto again = parse_loc_table(written);
    HVX_FUZZ_CHECK(again && value_dump(*again) == written);
    return 0;
}

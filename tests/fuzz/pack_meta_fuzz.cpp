// A pack's "meta.json", "githubdata.json" or colour file, as any pack may
// bring it.
#include "fuzz/fuzz_target.h"
#include "modding/pack_files.h"
#include "modding/resource_packs.h"
#include "run/gen_cont.h"

using namespace hvx;

HVX_FUZZ_TARGET(pack_meta) {
    std::string why;
    const auto v = pack_json_parse(fuzz::as_text(data, size), why);
    HVX_FUZZ_CHECK(v.has_value() || !why.empty());
    if (!v) return 0;
    Resourcepack pack;
    pack.name = "folder";
    apply_pack_meta(pack, *v);
    HVX_FUZZ_CHECK(!pack.name.empty());
    if (!v->is_object()) return 0;
    // Colour entries: three numbers within 0-255, or refused.
    for (auto it = v->begin(); it != v->end(); ++it) {
        std::array<double, 3> c{-1, -1, -1};
        if (!pack_area_colour(it.value(), c)) continue;
        for (double x : c) HVX_FUZZ_CHECK(x >= 0 && x <= 255);
    }
    return 0;
}

// File names in a pack's "usersprites/" folder.
#include "fuzz/fuzz_target.h"
#include "modding/sprite_replace.h"

using namespace hvx;

HVX_FUZZ_TARGET(sprite_names) {
    const std::string name(fuzz::as_text(data, size));
    // Only two sprites exist here, so a strip or frame result naming another sprite fails the
    // check below.
    const auto exists = [](const std::string& s) { return s == "sprBanditIdle" || s == "sprPortal"; };
    const SpriteFile f = classify_sprite_file(name, exists);
    using K = SpriteFile::Kind;
    if (name.empty() || name[0] != 's') HVX_FUZZ_CHECK(f.kind == K::skip);
    if (f.kind == K::strip || f.kind == K::frame) HVX_FUZZ_CHECK(exists(f.sprite));
    // Both ends are allowed: frame 0 passes, and so does kPastEveryFrame itself.
    if (f.kind == K::frame) HVX_FUZZ_CHECK(f.frame >= 0 && f.frame <= kPastEveryFrame);
    return 0;
}

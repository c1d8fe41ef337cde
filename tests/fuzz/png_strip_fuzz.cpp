// Sprite strips from packs: a PNG, cut into frames.
#include "engine/gfx/image.h"
#include "fuzz/fuzz_target.h"

using namespace hvx;

HVX_FUZZ_TARGET(png_strip) {
    const auto img = decode_png({data, size}, "fuzz.png");
    if (!img) return 0;
    HVX_FUZZ_CHECK(img->w >= 1 && img->h >= 1 && img->w <= kMaxImageSide && img->h <= kMaxImageSide);
    HVX_FUZZ_CHECK(std::uint64_t(img->w) * img->h <= kMaxSpritePixels);
    HVX_FUZZ_CHECK(img->px.size() == std::size_t(img->w) * img->h);
    // The input's length picks 1 to 7 frames, so a given file is always cut the same way.
    const int frames = 1 + static_cast<int>(size % 7);
    const auto cut = cut_strip(*img, frames);
    // Width 5 in 7 frames gives 0, so no frames; width 10 in 3 gives frames 3 wide.
    HVX_FUZZ_CHECK(cut.empty() == (img->w / frames < 1));
    for (const Image& f : cut) HVX_FUZZ_CHECK(f.w == img->w / frames && f.h == img->h);
    return 0;
}

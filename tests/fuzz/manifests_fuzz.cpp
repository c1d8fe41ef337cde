// The line formats the engine reads at start-up: the sprite manifest (with
// its placeholders), the sound manifest (with its placeholder sounds) and
// bitmap fonts. The first byte chooses which one reads the rest.
#include "engine/audio/placeholder.h"
#include "engine/audio/sound_table.h"
#include "engine/gfx/font.h"
#include "engine/gfx/placeholder.h"
#include "engine/sprites.h"
#include "fuzz/fuzz_target.h"

using namespace hvx;

namespace {
void sprites(std::string_view text) {
    SpriteTable t;
    t.load_manifest_text(text, "fuzz");
    std::uint64_t total = 0;
    t.for_each([&](const SpriteInfo& s) {
        const std::uint64_t pixels = std::uint64_t(s.frames) * std::uint64_t(s.width) * std::uint64_t(s.height);
        HVX_FUZZ_CHECK(s.frames >= 1 && s.width >= 1 && s.height >= 1 && pixels <= kMaxSpritePixels);
        total += pixels;
        HVX_FUZZ_CHECK(t.find(s.name) == s.number);
        // The bounds are tested on their own; small entries keep runs quick.
        if (pixels <= 65536) HVX_FUZZ_CHECK(make_placeholder(s).size() == static_cast<std::size_t>(s.frames));
    });
    HVX_FUZZ_CHECK(total <= kMaxManifestPixels);
}

void sounds(std::string_view text) {
    SoundTable t;
    t.load_manifest_text(text, "fuzz");
    int made = 0;
    t.for_each([&](const SoundInfo& s) {
        HVX_FUZZ_CHECK(t.find(s.name) == s.number && s.number <= SoundTable::kMaxNumber);
        if (made++ < 8) make_placeholder(s);
    });
}

void font(std::string_view text) {
    BitmapFont f;
    if (!f.parse(text, "fuzz")) return;
    for (char32_t cp : {U'A', U'?', U'\0', U'Ж', char32_t(0x10FFFF)}) HVX_FUZZ_CHECK(f.glyph(cp) != nullptr);
}
} // namespace

HVX_FUZZ_TARGET(manifests) {
    if (size == 0) return 0;
    const std::string_view text = fuzz::as_text(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: sprites(text); break;
    case 1: sounds(text); break;
    default: font(text); break;
    }
    return 0;
}

// Pack art replacing built-in sprites under their own numbers, and the
// restore that brings the game's own art back.
#include "modding/console.h"
#include "modding/pack_world.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

constexpr Pixel kRed = 0xFF000080, kBlue = 0xFF800000;

struct SpritePack : PackWorld {
    std::string sprites_of(const std::string& pack) { return this->pack(pack) + "/usersprites/"; }
    std::vector<Pixel> first_pixels(const std::string& name) {
        std::vector<Pixel> out;
        for (int f = 0; f < renderer->sprite_get_number(sprite(name)); ++f) out.push_back(px(name, f));
        return out;
    }
};

TEST(SpriteReplace, StripsAndFramesFromOneFolder) {
    SpritePack p;
    write_strip(p.sprites_of("a") + "sprBanditIdle.png", 4, 24, 24, kRed);
    write_strip(p.sprites_of("a") + "sprBanditWalk_strip6.png", 6, 20, 24, kRed); // wrong frame width
    write_strip(p.sprites_of("a") + "sprBanditHurt_frame0.png", 1, 24, 24, kBlue);
    write_strip(p.sprites_of("a") + "sprBanditHurt_frame2.png", 1, 24, 24, kBlue + 2);
    write_strip(p.sprites_of("a") + "sprBanditDead_frame.png", 1, 24, 24, kBlue);
    write_strip(p.sprites_of("a") + "sprBanditDead_frame99.png", 1, 24, 24, kBlue);
    write_strip(p.sprites_of("a") + "SprBanditIdle.png", 4, 24, 24, kBlue); // not a sprite name: passed over
    write_strip(p.sprites_of("a") + "sprNoSuchThing.png", 1, 8, 8, kBlue);
    p.put("a", "usersprites/sprNoSuch_frame1.png", "");
    p.boot();

    EXPECT_EQ(p.first_pixels("sprBanditIdle"), (std::vector<Pixel>{kRed, kRed + 1, kRed + 2, kRed + 3}));
    const auto log = p.log();
    auto has = [&](const std::string& l) { return std::find(log.begin(), log.end(), l) != log.end(); };
    EXPECT_TRUE(has("[!!!] sprBanditWalk_strip6.png image is invalid. Requested dimensions: 24 x 24, got 20 x 24"));
    EXPECT_TRUE(has("^^^ sprBanditWalk_strip6.png is not being replaced"));
    EXPECT_TRUE(has("[!!!] Failed to parse framecount of sprite sprBanditDead_frame.png"));
    EXPECT_TRUE(has("[!] Unable to find sprite named sprNoSuchThing.png"));
    EXPECT_TRUE(has("[!] Couldn't find sprite for sprNoSuch_frame1.png to replace frames."));
    for (const auto& l : log) EXPECT_EQ(l.find("SprBanditIdle"), std::string::npos);

    // Frames 0 and 2 are the pack's, 1 and 3 the sprite's own.
    SpritePack fresh;
    fresh.boot();
    const auto own_hurt = fresh.first_pixels("sprBanditHurt");
    const auto hurt = p.first_pixels("sprBanditHurt");
    ASSERT_EQ(hurt.size(), own_hurt.size());
    EXPECT_EQ(hurt[0], kBlue);
    EXPECT_EQ(hurt[1], own_hurt[1]);
    EXPECT_EQ(hurt[2], kBlue + 2);
    // A frame past the end changes nothing, yet the sprite is listed.
    EXPECT_EQ(p.first_pixels("sprBanditDead"), fresh.first_pixels("sprBanditDead"));
    const auto& listed = sprite_globals(p.w()).customSprites;
    EXPECT_NE(std::find(listed.begin(), listed.end(), p.sprite("sprBanditDead")), listed.end());
    EXPECT_EQ(p.first_pixels("sprBanditWalk"), fresh.first_pixels("sprBanditWalk"));
    EXPECT_EQ(p.g().console_active, 1); // a local pack that failed
}

TEST(SpriteReplace, RestoreBringsBackTheBuiltInArt) {
    SpritePack p;
    // A strip and a frame file for one sprite, and a second pack on it too.
    write_strip(p.sprites_of("a") + "sprBanditIdle.png", 4, 24, 24, kRed);
    write_strip(p.sprites_of("a") + "sprBanditIdle_frame1.png", 1, 24, 24, kBlue);
    write_strip(p.sprites_of("b") + "sprBanditIdle_strip.png", 4, 24, 24, kBlue + 8);
    SpritePack fresh;
    fresh.boot();
    p.boot();
    const auto own = fresh.first_pixels("sprBanditIdle");
    EXPECT_EQ(p.first_pixels("sprBanditIdle"), (std::vector<Pixel>{kBlue + 8, kBlue + 9, kBlue + 10, kBlue + 11}));

    // The console's reload skips the restore: the pack art stays.
    p.put("b", "disable.d", "");
    handle_console_command(*p.w().create<Console>(0, 0), "reload");
    EXPECT_EQ(p.first_pixels("sprBanditIdle"), (std::vector<Pixel>{kRed, kBlue, kRed + 2, kRed + 3}));

    // Both off, then a reload with the restore, as the pack screen closes.
    p.put("a", "disable.d", "");
    discard_custom_sounds(p.w());
    discard_custom_sprites(p.w());
    load_resourcepacks(p.uc());
    EXPECT_EQ(p.first_pixels("sprBanditIdle"), own);
    EXPECT_TRUE(sprite_globals(p.w()).customSprites.empty());
}

TEST(SpriteReplace, StripSaveWritesFramesSideBySide) {
    SpritePack p;
    write_strip(p.sprites_of("a") + "sprBanditIdle.png", 4, 24, 24, kRed);
    p.boot();
    const std::string out = p.dir.file("strip.png");
    ASSERT_TRUE(sprite_strip_save(*p.renderer, p.sprite("sprBanditIdle"), out));
    const auto img = load_png(out);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->w, 96);
    EXPECT_EQ(img->at(24 * 3, 0), kRed + 3);
}

} // namespace
} // namespace hvx::test

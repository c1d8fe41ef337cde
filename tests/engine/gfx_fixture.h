#pragma once
#include "support/build_paths.h"
#include "support/temp_dir.h"
// Shared set-up for the renderer tests: a small manifest, a renderer on it
// and helpers to paint known pixels and read them back.
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "engine/sprites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace hvx::test {

inline constexpr Pixel kRed = make_pixel(make_colour_rgb(255, 0, 0), 255);
inline constexpr Pixel kGreen = make_pixel(make_colour_rgb(0, 255, 0), 255);
inline constexpr Pixel kBlue = make_pixel(make_colour_rgb(0, 0, 255), 255);
inline constexpr Pixel kWhite = make_pixel(c_white, 255);
inline constexpr Pixel kBlack = make_pixel(c_black, 255);
inline constexpr Pixel kClear = 0;

inline Pixel rgba(int r, int g, int b, int a = 255) { return make_pixel(make_colour_rgb(r, g, b), a); }

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_log_to_stderr(false);
        table.load_manifest_text("sprA 0 1 3 2 0 0 0 0 2 1 prop\n"
                                 "sprB 1 3 1 1 0 0 0 0 0 0 effect\n"
                                 "sprC 2 1 2 2 1 1 0 0 1 1 shot\n",
                                 "test manifest");
        r = std::make_unique<Renderer>(table, ::hvx::source_assets_dir());
    }
    void TearDown() override { set_log_to_stderr(true); }

    // A surface of w x h cleared to fill and set as the target.
    int canvas(int w, int h, Pixel fill = kBlack) {
        const int s = r->surface_create(w, h);
        r->surface_image(s)->fill(fill);
        r->surface_set_target(s);
        return s;
    }
    Pixel at(int s, int x, int y) const { return r->surface_image(s)->at(x, y); }
    // Sets a sprite's single frame from a row-major list of pixels.
    void set_sprite(int spr, int w, int h, std::initializer_list<Pixel> px, double ox = 0, double oy = 0) {
        Image img(w, h);
        img.px.assign(px.begin(), px.end());
        std::vector<Image> frames;
        frames.push_back(std::move(img));
        ASSERT_TRUE(r->sprite_set_frames(spr, std::move(frames), ox, oy));
    }

    SpriteTable table;
    std::unique_ptr<Renderer> r;
};

// A fresh folder under the system temporary folder, removed afterwards.

} // namespace hvx::test

#pragma once
// A booted game in a fresh data folder, drawn every frame by the real
// renderer with the shipped sprites and fonts.
#include "support/build_paths.h"
#include "core/startup_harness.h"
#include "engine/gfx/renderer.h"

#include <string>

namespace hvx::test {

struct RenderedGame {
    TempDir dir;
    GameWorld gw;
    Renderer renderer; // after the world, so it detaches first

    // `save` is the main save's text ("" for none).
    explicit RenderedGame(const std::string& save = "", std::optional<std::uint32_t> seed = 5)
        : gw(dir.path().string(), nullptr, seed), renderer(shipped_sprites(gw, dir, save), ::hvx::source_assets_dir()) {
        renderer.attach(gw.world);
        gw.start();
        gw.frame();
    }
    World& w() { return gw.world; }
    UberCont& uc() { return *gw.uc(); }
    const Image& frame() const { return renderer.frame(); }
    // The frame's pixel at a room position in the view.
    Pixel at_room(double x, double y) const {
        return renderer.frame().at(static_cast<int>(x - gw.world.view_x), static_cast<int>(y - gw.world.view_y));
    }

  private:
    static const SpriteTable& shipped_sprites(GameWorld& gw, const TempDir& dir, const std::string& save) {
        if (!save.empty()) write_file(dir.file("Halvorax.sav"), save);
        gw.use_shipped_sprites();
        return gw.sprites;
    }
};

} // namespace hvx::test

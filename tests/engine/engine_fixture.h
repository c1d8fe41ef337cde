#pragma once
// A world with a small sprite table, for the engine's tests.
#include "engine/sprites.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <memory>

namespace hvx::test {

// Numbers are fixed so that test types can name them.
constexpr int sprBox16 = 0;  // 16x16, origin top-left, full box
constexpr int sprBox8c = 1;  // 8x8, origin centre
constexpr int sprAnim3 = 2;  // 3 frames of 8x8
constexpr int sprBar = 3;    // 32x4, origin centre (for rotation)
constexpr int sprInner = 4;  // 16x16 with a box inset to 4..11

inline const char* kTestSprites = R"(# name number frames w h xorig yorig left top right bottom category
sprBox16 0 1 16 16 0 0 0 0 15 15 wall
sprBox8c 1 1 8 8 4 4 0 0 7 7 enemy
sprAnim3 2 3 8 8 0 0 0 0 7 7 effect
sprBar   3 1 32 4 16 2 0 0 31 3 shot
sprInner 4 1 16 16 0 0 4 4 11 11 prop
)";

inline std::unique_ptr<SpriteTable> make_test_sprites() {
    auto t = std::make_unique<SpriteTable>();
    t->load_manifest_text(kTestSprites, "test sprites");
    return t;
}

// A solid 16 x 16 block, the usual grid type of the engine's tests.
class TestWall : public Instance {
    HVX_OBJECT(TestWall, Instance)
    TestWall() {
        sprite_index = sprBox16;
        solid = true;
    }
};

// The same shape, not solid: found by scanning its list.
class TestBox : public Instance {
    HVX_OBJECT(TestBox, Instance)
    TestBox() { sprite_index = sprBox16; }
};

class WorldTest : public ::testing::Test {
protected:
    WorldTest() : sprites_(make_test_sprites()), world(sprites_.get()) {}
    // Steps frames with no input.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.input.begin_frame();
            world.step_frame();
        }
    }
    std::unique_ptr<SpriteTable> sprites_;
    World world;
};

} // namespace hvx::test

// The camera over a real generated level: a scripted player walking and
// stopping, then a scripted mouse drawing the view ahead, give the view
// positions that the follow rules give by hand.
#include "render/camera_world.h"
#include "run/gen_cont.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

class CameraScenario : public ::testing::Test {
protected:
    void SetUp() override {
        cw.level();
        ASSERT_FALSE(cw.w().exists<GenCont>());
        cw.uc().opt_keyboard = 1;
        cw.uc().opt_gamepad = 0;
        cw.uc().opt_activecam = 0;
        cw.gw.frames(30); // the level's start shakes settle
        ASSERT_EQ(cw.camera->shake, 0);
        cw.centre();
        x0 = cw.uc().view_xview_val;
        y0 = cw.uc().view_yview_val;
    }
    // The mouse at a point of the view, in overlay pixels.
    void mouse_at(InputState& in, double vx, double vy) {
        in.mouse_move(vx * cw.w().gui_w / cw.w().view_w, vy * cw.w().gui_h / cw.w().view_h);
    }
    CameraWorld cw;
    double x0 = 0, y0 = 0;
};

TEST_F(CameraScenario, TheViewFollowsAWalkingPlayerAndTheMouse) {
    // Ten steps of 6 px to the right, then standing: 0.4 of the way each
    // step, rounded.
    const double walk[] = {2, 6, 11, 16, 22, 28, 34, 40, 46, 52, 55, 57, 58, 59, 59};
    for (int i = 0; i < 15; ++i) {
        if (i < 10) cw.player->x += 6;
        cw.gw.frame_with([&](InputState& in) { mouse_at(in, cw.view_w() / 2, cw.view_h() / 2); });
        EXPECT_EQ(cw.uc().view_xview_val - x0, walk[i]) << "step " << i;
        EXPECT_EQ(cw.uc().view_yview_val, y0) << "step " << i;
        EXPECT_EQ(cw.w().view_x, i == 0 ? x0 : x0 + walk[i - 1]) << "applied by the controller a step later";
    }

    // The mouse 40 px right of the player: a quarter of its distance ahead.
    // The distance grows as the view moves under the resting mouse.
    cw.centre();
    x0 = cw.uc().view_xview_val;
    cw.gw.frame_with([&](InputState& in) { mouse_at(in, cw.view_w() / 2 + 40, cw.view_h() / 2); });
    cw.centre();
    cw.gw.frame(); // the aim toward the mouse is taken at the end of a step
    cw.centre();
    cw.uc().opt_activecam = 1;
    const double ahead[] = {4, 7, 9, 10, 11, 12, 12, 12};
    for (int i = 0; i < 8; ++i) {
        cw.gw.frame();
        EXPECT_EQ(cw.uc().view_xview_val - x0, ahead[i]) << "step " << i;
        EXPECT_EQ(cw.uc().view_yview_val, y0) << "step " << i;
    }
}

} // namespace
} // namespace hvx::test

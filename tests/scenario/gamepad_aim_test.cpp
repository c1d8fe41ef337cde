// A gamepad player on a generated level: the right stick's aim is its
// pointer, so the ION CANNON's strikes fall ahead of it along the stick.
#include "scenario/first_level.h"

#include "core/gpad_bindings.h"
#include "core/uber_cont.h"
#include "projectiles/bursts.h"
#include "projectiles/plasma.h"
#include "run/game_cont.h"

#include <cmath>

namespace hvx::test {
namespace {

// Takes a direction from the level, feeds it to the right stick as a unit vector, fires over two
// scripted frames, then compares the first impact with the point kPadPointerReach from the player
// along that direction.
TEST(GamepadAim, TheIonCannonStrikesWhereTheStickAims) {
    FirstLevel l;
    World& w = l.w();
    Player& p = *l.p;
    const std::optional<double> dir = l.open_direction(kPadPointerReach);
    ASSERT_TRUE(dir);
    l.gw->uc()->opt_gamepad = 1;
    game_cont(w)->rad = 5000;
    for (int t = 1; t < ammo_type::count; ++t)
        p.ammo[static_cast<std::size_t>(t)] = *p.weapons.typ_amax(t);
    p.wep = weapon::ion_cannon;
    // The sine is negated because y grows downward, matching lengthdir_y: a direction of 90 gives
    // h near 0 and v = -1, stick up.
    const double h = std::cos(*dir * M_PI / 180), v = -std::sin(*dir * M_PI / 180);
    const auto stick = [&](InputState& in) {
        in.pad_axis(gp::axisrh, h);
        in.pad_axis(gp::axisrv, v);
    };
    // The pad connects and aims a frame before the button goes down, so the press arrives with the
    // aim already set.
    l.gw->frame_with([&](InputState& in) {
        in.pad_connect(true);
        stick(in);
    });
    l.gw->frame_with([&](InputState& in) {
        stick(in);
        in.pad_down(static_cast<int>(game(w)._gpad_key.shoulderr));
    });
    ASSERT_TRUE(w.exists<IonBurst>()) << "the fire button shot";
    // A negative result means no impact came within 60 frames; stopping here keeps the dereference
    // below from meeting null.
    const int frames = l.gw->until([&] { return w.exists<PlasmaImpact>(); }, 60);
    ASSERT_GE(frames, 0);
    const PlasmaImpact& hit = *w.first<PlasmaImpact>();
    EXPECT_NEAR(hit.x, p.x + lengthdir_x(kPadPointerReach, *dir), 3);
    EXPECT_NEAR(hit.y, p.y + lengthdir_y(kPadPointerReach, *dir), 3);
}

} // namespace
} // namespace hvx::test

/*
 * Moves and scales the pieces that stream out of the spiral. A piece begins at scale 0 with a
 * random distance and angle; each step fly() places it from those and the current scale, then
 * raises the scale by a growth that feeds on itself. Debris takes its picture from the run's area
 * and goes once it leaves the view, while a star goes by its size.
 */
#include "world/spiral_pieces.h"

#include "core/areas.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "world/world_rules.h"

#include <string>

namespace hvx {

namespace {
// The creature a rare spinning piece shows instead, by area.
const char* creature_sprite(double area) {
    struct Row {
        double area;
        const char* sprite;
    };
    static constexpr Row kRows[] = {{area::desert, "sprBanditHurt"},     {area::sewers, "sprRatHurt"},
                                    {area::scrapyard, "sprCarIdle"},     {area::caves, "sprSpiderHurt"},
                                    {area::frozen_city, "sprFrozenCar"}, {area::labs, "sprFreak1Hurt"},
                                    {area::pizza_sewers, "sprSlice"}};
    for (const Row& r : kRows)
        if (r.area == area) return r.sprite;
    // An area without a row gives null, and the caller then keeps the debris picture.
    return nullptr;
}
} // namespace

void SpiralPiece::create() {
    RuntimeRandom& r = world().rand;
    image_xscale = image_yscale = 0;
    image_speed = 0;
    grow = 0;
    dist = 10 + r.random(135);
    angle = r.random(360);
}

// Distance is multiplied by the scale, so a piece starts at its centre and moves out as it swells:
// dist 100 at scale 0.5 puts it 50 px away. The position uses the scale left by the previous step.
void SpiralPiece::fly() {
    x = xstart + lengthdir_x(dist * image_xscale, angle);
    y = ystart + lengthdir_y(dist * image_xscale, angle);
    angle += turnspeed;
    dist += grow;
    // This constant starts the growth: with scale and grow both 0, the products below would stay 0
    // and the piece would never appear.
    grow += 0.0005;
    double scale = image_xscale + grow / 1.5;
    grow = (grow + 1) * (1 + 0.001 * scale) - 1;
    const SpiralCont* spiral = world().first<SpiralCont>();
    if (!spiral) grow *= 1.5;
    else if (spiral->type == SpiralLook::proto) grow *= scale / 10 + 1;
    grow *= scale / 20 + 1;
    image_xscale = image_yscale = scale;

}

HVX_REGISTER(SpiralDebris)
HVX_FIELDS(SpiralDebris, t) {
    SpiralPiece::fields(t);
    t.flag("still", &SpiralDebris::still);
}

void SpiralDebris::create() {
    SpiralPiece::create();
    World& w = world();
    RuntimeRandom& r = w.rand;
    turnspeed = r.random_range(-4, 4);
    rotspeed = r.random_range(-8, 8);
    const GameCont* gc = game_cont(w);
    const double area = gc ? gc->area : 0;
    // Only a run has an area to show: the title's tunnel carries no debris picture.
    sprite_index = gc ? sprite_named(w, "sprDebris" + std::to_string(static_cast<long long>(area))) : -1;
    const int frames = sprite_frames(w, sprite_index);
    image_index = frames > 1 ? r.irandom(frames - 1) : 0;
    // About one piece in fifty spins faster, either way round, and shows a creature where the area
    // has one.
    if (gc && r.random(50) < 1) {
        image_index = 1;
        rotspeed = r.random_range(10, 30) * r.choose({-1.0, 1.0});
        if (const char* s = creature_sprite(area)) sprite_index = sprite_named(w, s);
    }
}

void SpiralDebris::step() {
    if (still != 0) return;
    fly();
    image_angle += rotspeed;
    World& w = world();
    const double margin = 16;
    if (x < w.view_x - margin || y < w.view_y - margin || x > w.view_x + w.view_w + margin ||
        y > w.view_y + w.view_h + margin)
        instance_destroy();
}

HVX_REGISTER(SpiralStar)
HVX_FIELDS(SpiralStar, t) { SpiralPiece::fields(t); }

void SpiralStar::create() {
    SpiralPiece::create();
    World& w = world();
    sprite_index = sprite_named(w, "sprSpiralStar");
    image_index = w.rand.random(4) < 3 ? 0 : 1;
}

void SpiralStar::step() {
    fly();
    if (image_xscale > 30) instance_destroy();
}

} // namespace hvx

#include "enemies/police.h"

#include "core/game.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "run/area_rows.h"
#include "run/game_cont.h"
#include "run/tiles.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(ROVUSpawn)
HVX_REGISTER(WantPopo)
HVX_REGISTER(WantVan)
HVX_REGISTER(Van)
HVX_REGISTER(ReviveCircle)
HVX_FIELDS(WantPopo, t) { t.whole("enemies_at_start", &WantPopo::enemies_at_start, 0, kAnyNumber); }
HVX_FIELDS(WantVan, t) { t.whole("enemies_at_start", &WantVan::enemies_at_start, 0, kAnyNumber); }
HVX_FIELDS(Van, t) { t.flag("can_hq", &Van::can_hq).asset("drawspr", &Van::drawspr).text("name", &Van::name); }

namespace {
bool police_free_here(World& w) {
    GameCont* gc = game_cont(w);
    return gc && police_free_level(gc->area, gc->subarea);
}
} // namespace

void ROVUSpawn::create() {
    World& w = world();
    if (GameCont* gc = game_cont(w)) gc->popolevel += 1;
    mask_index = sprite_named(w, "sprPopoPortal");
    const Instance* p = w.nearest(x, y, Player::static_type());
    if (!p) return;
    RngStreams& rs = game(w).rng;
    // The portal looks for a free floor cell 96 to 191 px from the nearest
    // player; when the draws find none it opens where it was made.
    for (int i = 0; i < kPlaceTries; ++i) {
        const double dir = rs.rng_rnd(RngStream::Police, 0, 360);
        const double dist = 96 + rs.rng_random(RngStream::Police, 96);
        const double px = p->x + lengthdir_x(dist, dir), py = p->y + lengthdir_y(dist, dir);
        Instance* f = w.collision_point(px, py, Floor::static_type());
        if (!f) continue;
        const double cx = f->x + 16, cy = f->y + 16;
        if (w.collision_point(cx, cy, Wall::static_type())) continue;
        if (point_distance(cx, cy, p->x, p->y) <= 64) continue;
        x = cx, y = cy;
        return;
    }
}

void WantPopo::create() {
    World& w = world();
    if (police_free_here(w)) {
        instance_destroy();
        return;
    }
    if (GameCont* gc = game_cont(w)) gc->popolevel -= 0.5;
    enemies_at_start = w.count<enemy>();
}

void WantVan::create() {
    World& w = world();
    if (police_free_here(w)) {
        instance_destroy();
        return;
    }
    enemies_at_start = w.count<enemy>();
}

} // namespace hvx

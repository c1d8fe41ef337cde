/*
 * Paints the layer in a fixed order, with bloom at the bottom and later items covering earlier
 * ones. An alarm every 30 frames rebuilds the sorted bone list and clears pots that touch a
 * TopSmall, which keeps that work out of the draw. The bone list carries ids across frames, and
 * the draw looks each one up again because the bone may be gone by then.
 */
#include "render/sub_top_cont.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "core/print.h"
#include "core/uber_cont.h"
#include "enemies/kinds.h"
#include "engine/world.h"
#include "player/player.h"
#include "player/skills.h"
#include "render/overlay_sprites.h"
#include "render/passes.h"
#include "render/pen.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/decor.h"
#include "world/fx.h"
#include "world/props.h"
#include "world/big_tv.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace hvx {

HVX_REGISTER(SubTopCont)

namespace {
constexpr double kRefresh = 30;
constexpr double kTopLift = 8; // wall tops and pots stand 8 px above their cell

// A level holds thousands of tiles: those off the view are not even asked for.
void tile(Pen& pen, double spr, double sub, double x, double y) {
    const int s = Pen::spr(spr);
    if (pen.reaches_view(s, x, y)) pen.sprite(s, sub, x, y);
}

void sprite_of(Pen& pen, const Instance& i, double dy = 0) {
    tile(pen, i.sprite_index, i.image_index, i.x, i.y + dy);
}
} // namespace

void SubTopCont::create() {
    depth = depth::sub_top_cont;
    // The bone list stays empty until this alarm first fires.
    alarm_[0] = kRefresh;
}

void SubTopCont::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    std::vector<const Instance*> found;
    w.with<Bones>([&](Bones& b) { found.push_back(&b); });
    // A stable sort keeps bones of equal height in the order the world gave them, so overlapping
    // ones do not swap by the sort's doing.
    std::stable_sort(found.begin(), found.end(),
                     [](const Instance* a, const Instance* b) { return a->y < b->y; });
    bones.clear();
    for (const Instance* b : found)
        bones.push_back(b->id);
    const UberCont* uc = uber(w);
    // Walks a snapshot because the loop destroys pots as it goes; each is checked again before
    // use.
    if (uc && uc->opt_walls != 0)
        for (Instance* pot : w.snapshot(TopPot::static_type()))
            if (pot->exists() && pot->is_active() &&
                !w.place_meeting(*pot, pot->x, pot->y, TopSmall::static_type()))
                pot->instance_destroy();
    // Set again whatever the wall option is, or the bones would never be rebuilt.
    alarm_[0] = kRefresh;
}

void SubTopCont::draw() {
    if (world().exists<GenCont>()) return;
    // A fault in one item must not take the other layers with it.
    try {
        draw_layer();
    } catch (const std::exception& e) {
        // What was left of this layer is dropped for the frame, and the next draw starts it
        // afresh.
        print(world(), e.what());
    }
}

void SubTopCont::draw_layer() {
    World& w = world();
    const UberCont* uc = uber(w);
    const OverlaySprites& s = overlay_sprites(w);
    Pen pen(w);
    if (uc && uc->opt_bloom != 0) scrDrawBloom(w);
    for (InstId id : run_globals(w).lisUpdateWalls) {
        const Wall* wall = w.find_as<Wall>(id);
        if (!wall) continue;
        // Draws only the kept part of the outline. The cut offsets are added to the position too,
        // so the part lands where it sits in the whole sprite: an l of 4 puts it at the wall's x.
        // Here r is the offset from the top.
        pen.part(Pen::spr(wall->outspr), wall->outindex, wall->l, wall->r, wall->w, wall->h,
                 wall->x - 4 + wall->l, wall->y - 12 + wall->r);
    }
    w.with<TopSmall>([&](TopSmall& t) { sprite_of(pen, t, -kTopLift); });
    w.with<Wall>([&](Wall& wall) { tile(pen, wall.topspr, wall.image_index, wall.x, wall.y - kTopLift); });
    w.with<TopPot>([&](TopPot& p) { sprite_of(pen, p, -kTopLift); });
    // An id whose bone went since the last rebuild finds nothing and is skipped.
    for (InstId id : bones)
        if (const Instance* b = w.find(id))
            pen.sprite(Pen::spr(b->sprite_index), b->image_index, b->x, b->y, b->image_xscale,
                       b->image_yscale);
    // z shifts the picture vertically and `right` is its horizontal scale, so a negative value
    // mirrors the flyer.
    auto flyer = [&](const Instance& f, double z, double right) {
        pen.sprite(Pen::spr(f.sprite_index), f.image_index, f.x, f.y + z, right, 1);
    };
    w.with<RavenFly>([&](RavenFly& f) { flyer(f, f.z, f.right); });
    w.with<LilHunterFly>([&](LilHunterFly& f) { flyer(f, f.z, f.right); });
    w.with<StreetLight>([&](StreetLight& l) {
        pen.sprite(Pen::spr(l.sprite_index), l.image_index, l.x, l.y, l.image_xscale, 1);
    });
    w.with<BigTV>([](BigTV& tv) { tv.draw(); });
    w.with<Bubble>([&](Bubble& b) { pen.sprite(Pen::spr(b.sprite_index), b.image_index, b.x, b.y); });
    const GameCont* gc = game_cont(w);
    const bool spirit =
        skill_get(gc ? &gc->skills : nullptr, mutation::strong_spirit) && !w.exists<StrongSpiritRefill>();
    w.with<Player>([&](Player& p) {
        if (!p.visible) return;
        // Once p.spirit is 0 the picture still shows until spirit_index reaches 8.
        if (spirit && (p.spirit != 0 || p.spirit_index < 8)) {
            const double y = p.y - 2 + std::sin(p.spirit_y);
            pen.sprite(s.strong_spirit, p.spirit_index, p.x, y);
            // The second, additive copy makes the spirit glow. The mode must go back to normal, or
            // whatever is drawn next would be added too.
            pen.blend(BlendMode::Add);
            pen.sprite(s.strong_spirit, p.spirit_index, p.x, y);
            pen.blend(BlendMode::Normal);
        }
        if (p.hammerheads != 0 && p.hammerhead != 0) pen.sprite(s.hammer_head, p.image_index, p.x, p.y);
    });
    w.with<Nothing2Appear>([](Nothing2Appear& n) { n.draw(); });
}

} // namespace hvx

/*
 * Draws three effects of a level's frame. Shadows and darkness go into off-screen layers whose ids
 * live in BackCont and TopCont: view_layer keeps such a layer at the view's size, and fill_layer
 * clears it and draws in view coordinates. Bloom goes straight to the current target with additive
 * blending. Constexpr tables say which kinds cast, glow or shine and by how much, with code for
 * cases that need live values. Both layer passes sit out while a GenCont exists. Collecting the
 * lights uses the world's random numbers, so its order and frequency affect the run.
 */
#include "render/passes.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "core/areas.h"
#include "core/game.h"
#include "core/print.h"
#include "engine/gfx/renderer.h"
#include "enemies/kinds.h"
#include "enemies/mimics.h"
#include "enemies/police.h"
#include "enemies/snow.h"
#include "frontend/campfire.h"
#include "player/ability_objects.h"
#include "player/allies.h"
#include "player/crown_companion.h"
#include "player/ids.h"
#include "player/player.h"
#include "projectiles/beams.h"
#include "projectiles/blasts.h"
#include "projectiles/bolts.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "projectiles/grenades.h"
#include "projectiles/lightning.h"
#include "projectiles/pellets.h"
#include "projectiles/plasma.h"
#include "projectiles/rockets.h"
#include "projectiles/shot_kinds.h"
#include "projectiles/toxic_gas.h"
#include "render/back_cont.h"
#include "render/overlay_sprites.h"
#include "render/pen.h"
#include "render/top_cont.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/chest_base.h"
#include "world/decor.h"
#include "world/explosive_props.h"
#include "world/flames.h"
#include "world/fx.h"
#include "world/pickups.h"
#include "world/props.h"
#include "world/rad_chest.h"
#include "world/vault.h"
#include "world/weapon_chests.h"

#include <exception>
#include <vector>

namespace hvx {

using TypeOf = const TypeInfo& (*)();

// The stored id is checked against the renderer on every call, because a surface can be gone while
// the field still holds its number. Without a renderer, with a negative id or with a vanished
// surface the result is -1, so callers only test for a negative value.
int layer_of(const World& w, double field) {
    const int id = Pen::spr(field);
    return w.renderer && id >= 0 && w.renderer->surface_exists(id) ? id : -1;
}

// Reuses the layer only while both its width and height equal the view's; otherwise it makes a new
// one and writes the id back through `field`, which is why the owner's field comes in by
// reference. Without a renderer the field is left as it was.
int view_layer(World& w, double& field) {
    Renderer* r = w.renderer;
    if (!r) return -1;
    const int id = layer_of(w, field);
    const Image& view = r->view_image();
    if (id >= 0 && r->surface_get_width(id) == view.w && r->surface_get_height(id) == view.h) return id;
    // The field is about to take the new id, so the old surface has to be freed here or it would
    // leak at each change of the view's size.
    if (id >= 0) r->surface_free(id);
    const int made = r->surface_create_view();
    field = made;
    return made;
}

namespace {

// Draws into a layer cleared to one colour. A fault in the drawing is
// logged; what was drawn so far stays and the frame goes back to the screen.
template <class F> void fill_layer(World& w, int surface, int colour, double alpha, F&& draw) {
    Renderer& r = *w.renderer;
    // Without the target nothing may be drawn, since the clear below would wipe whatever is the
    // current target instead.
    if (!r.surface_set_target(surface)) return;
    r.draw_clear_alpha(colour, alpha);
    try {
        draw(r);
    } catch (const std::exception& e) {
        print(w, e.what());
    }
    // Placed after the catch so that a logged fault still gets here. The colour goes back to white
    // because the darkness pass leaves black set, which would carry over into later drawing.
    r.draw_set_colour(c_white);
    r.surface_reset_target();
}

// ---------------------------------------------------------------- shadows

enum class Caster { always, visible, settled };

// Kinds with a shadow of their own size, beside the one every damageable
// thing casts.
struct FixedShadow {
    // The kind is held as a function and the sprite as a pointer to a member of OverlaySprites,
    // since neither the type nor the sprite id can be read while this constant table is built;
    // cast_shadows looks both up as it walks the rows.
    TypeOf type;
    int OverlaySprites::*sprite;
    // Added to the instance's y, so a positive value moves the shadow down: 3 puts it three pixels
    // lower, -1 one pixel higher.
    double dy;
    Caster when;
};

constexpr FixedShadow kFixedShadows[] = {
    {&Crown::static_type, &OverlaySprites::shd16, 3, Caster::visible},
    {&CrownPickup::static_type, &OverlaySprites::shd16, 3, Caster::always},
    {&CarThrow::static_type, &OverlaySprites::shd32, 0, Caster::always},
    {&chestprop::static_type, &OverlaySprites::shd24, -1, Caster::always},
    {&Mimic::static_type, &OverlaySprites::shd24, 0, Caster::always},
    {&BigWeaponChest::static_type, &OverlaySprites::shd32, 0, Caster::always},
    {&SnowBotCar::static_type, &OverlaySprites::shd32, 0, Caster::always},
    {&BigDogExplo::static_type, &OverlaySprites::shd96, 0, Caster::always},
    {&CrystalShield::static_type, &OverlaySprites::shd64, 2, Caster::settled},
};

// A settled caster has no shadow until its animation has stopped, that is, until image_speed is
// exactly 0.
bool casts(const Instance& i, Caster when) {
    switch (when) {
    case Caster::always: return true;
    case Caster::visible: return i.visible;
    case Caster::settled: return i.image_speed == 0;
    }
    return true;
}

// A flyer's shadow where it would stand, when its maker gave it one.
template <class Flyer, class F> void flyer_shadow(World& w, F&& at) {
    // A flyer whose spr_shadow is still negative is passed on as well; the callback in
    // cast_shadows drops negative ids, so no test is needed here.
    w.with<Flyer>([&](Flyer& f) { at(Pen::spr(f.spr_shadow), f.x + f.spr_shadow_x, f.y + f.spr_shadow_y); });
}

// Runs with the shadow layer as the target, whose top left corner is the view's, so world
// positions have the view's subtracted: an x of 500 with view_x at 420 is drawn at 80.
void cast_shadows(World& w, Renderer& r) {
    const OverlaySprites& s = overlay_sprites(w);
    const double vx = w.view_x, vy = w.view_y;
    // Only where the layer is covered counts: the composite gives every
    // shadow the area's tint, so they are drawn untinted, the cheapest way.
    auto at = [&](int spr, double x, double y) {
        if (spr >= 0) r.draw_sprite_ext(spr, 0, x - vx, y - vy, 1, 1, 0, c_white, 1);
    };
    // Walls: the outline turned upside down, unless a wall top lies right below.
    const TypeInfo& top_small = TopSmall::static_type();
    // The list holds ids, not pointers, so a wall that has since been destroyed is simply not
    // found and is skipped.
    for (InstId id : run_globals(w).lisUpdateWalls) {
        const Wall* wall = w.find_as<Wall>(id);
        if (!wall || w.collision_point(wall->x, wall->y + 16, top_small)) continue;
        // The vertical scale of -1 mirrors the outline about its origin, and the 18 pixels move
        // that origin down so the mirrored image falls below the wall.
        r.draw_sprite_ext(Pen::spr(wall->outspr), wall->outindex, wall->x - vx, wall->y + 18 - vy, 1, -1, 0, c_white,
                          1);
    }
    for (const FixedShadow& f : kFixedShadows)
        w.with(f.type(), [&](Instance& i) {
            if (casts(i, f.when)) at(s.*f.sprite, i.x, i.y + f.dy);
        });
    w.with<CampChar>([&](CampChar& c) { at(c.race == character::viz_ozi ? s.shadow_big : s.shadow, c.x, c.y); });
    // These shadows come from the instance's own fields, so a new damageable kind needs no table
    // row; hiding the instance hides its shadow too.
    w.with<hitme>([&](hitme& h) {
        if (h.visible) at(Pen::spr(h.spr_shadow), h.x + h.spr_shadow_x, h.y + h.spr_shadow_y);
    });
    flyer_shadow<LilHunterFly>(w, at);
    flyer_shadow<RavenFly>(w, at);
}

// ---------------------------------------------------------------- bloom

enum class Glow {
    plain,     // its sprite twice its size at a tenth of its brightness
    twice,     // the plain halo drawn two times
    wide,      // twice its horizontal scale on both axes
    own_scale, // twice its own scale on each axis
    lightning, // its own length, twice its thickness
    shell,     // plain, and stronger while the point-blank bonus lasts
    disc,      // its own size, where it was a step ago
    laser,     // the beam and both of its ends
    rocket,    // the motor's flame while it burns
    beam,      // the seat boss's beam once it fires
    rad_chest, // the canister's glow sprite
};

struct GlowRow {
    TypeOf type;
    Glow rule;
};

// halo casts without checking for some rules, so a row's kind must fit its rule: shell needs a
// Bullet2, laser a BeamShot, rocket a RocketShot and beam a NothingBeam. A kind derived from a
// listed one inherits that row unless it, or a nearer ancestor, has its own.
constexpr GlowRow kGlows[] = {
    {&Bullet1::static_type, Glow::plain},
    {&NothingBeamParticle::static_type, Glow::plain},
    {&NothingBeamChargeParticle::static_type, Glow::plain},
    {&NothingBeamHit::static_type, Glow::plain},
    {&UltraShell::static_type, Glow::plain},
    {&UltraBullet::static_type, Glow::plain},
    {&LHBouncer::static_type, Glow::plain},
    {&HeavyBullet::static_type, Glow::plain},
    {&HeavySlug::static_type, Glow::plain},
    {&MomProjectile::static_type, Glow::plain},
    {&Deflect::static_type, Glow::plain},
    {&GroundFlame::static_type, Glow::plain},
    {&FlameShell::static_type, Glow::plain},
    {&HorrorBullet::static_type, Glow::plain},
    {&ExploguardianBullet::static_type, Glow::twice},
    {&LightningBall::static_type, Glow::plain},
    {&FlakBullet::static_type, Glow::plain},
    {&EnemyFlak::static_type, Glow::plain},
    {&SuperFlakBullet::static_type, Glow::plain},
    {&PlasmaImpact::static_type, Glow::plain},
    {&EnemyBullet3::static_type, Glow::twice},
    {&BouncerBullet::static_type, Glow::plain},
    {&Slug::static_type, Glow::plain},
    {&HyperSlug::static_type, Glow::plain},
    {&LaserCharge::static_type, Glow::plain},
    {&EnemyBullet1::static_type, Glow::plain},
    {&AllyBullet::static_type, Glow::plain},
    {&EnemyBullet2::static_type, Glow::plain},
    {&EnemyBullet4::static_type, Glow::plain},
    {&ROVUBullet::static_type, Glow::plain},
    {&LastBall::static_type, Glow::plain},
    {&Halvorax2Ball::static_type, Glow::plain},
    {&GreenExplosion::static_type, Glow::plain},
    {&SmallExplosion::static_type, Glow::plain},
    {&Bolt::static_type, Glow::plain},
    {&MeatExplosion::static_type, Glow::plain},
    {&BulletHit::static_type, Glow::plain},
    {&BigGuardianBullet::static_type, Glow::plain},
    {&EBulletHit::static_type, Glow::plain},
    {&ScorpionBulletHit::static_type, Glow::plain},
    {&TrapFire::static_type, Glow::plain},
    {&Flame::static_type, Glow::plain},
    {&Fireball::static_type, Glow::plain},
    {&Rad::static_type, Glow::plain},
    {&BigRad::static_type, Glow::plain},
    {&GuardianBullet::static_type, Glow::plain},
    {&PlasmaTrail::static_type, Glow::plain},
    {&FlameBall::static_type, Glow::wide},
    {&PlasmaBig::static_type, Glow::wide},
    {&PlasmaHuge::static_type, Glow::wide},
    {&PlasmaBall::static_type, Glow::wide},
    {&PopoPlasma::static_type, Glow::wide},
    {&ToxicGas::static_type, Glow::own_scale},
    {&LaserCannon::static_type, Glow::own_scale},
    {&Explosion::static_type, Glow::own_scale},
    {&Portal::static_type, Glow::own_scale},
    {&ROVUSpawn::static_type, Glow::own_scale},
    {&VanSpawn::static_type, Glow::own_scale},
    {&Lightning::static_type, Glow::lightning},
    {&Bullet2::static_type, Glow::shell},
    {&Disc::static_type, Glow::disc},
    {&Laser::static_type, Glow::laser},
    {&EnemyLaser::static_type, Glow::laser},
    {&Rocket::static_type, Glow::rocket},
    {&JockRocket::static_type, Glow::rocket},
    {&NothingBeam::static_type, Glow::beam},
    {&RadChest::static_type, Glow::rad_chest},
};

constexpr double kGlow = 0.1, kBonusGlow = 0.3;

// The row that draws an instance: its own kind's, else its nearest listed
// ancestor's, so a kind listed under a listed parent glows once.
const TypeInfo* glow_kind(const TypeInfo& t) {
    // Climbs from the type itself to its parents and stops at the first one listed. If A and its
    // child B both have rows, an instance of B gives B, and an unlisted child of B gives B too.
    // Types are compared by address. Null means no ancestor has a row.
    for (const TypeInfo* p = &t; p; p = p->parent)
        for (const GlowRow& g : kGlows)
            if (&g.type() == p) return p;
    return nullptr;
}

void halo(Pen& pen, const OverlaySprites& s, Instance& i, Glow rule) {
    World& w = pen.world();
    const int spr = Pen::spr(i.sprite_index);
    // The common case: the instance's current frame at its own place and angle, with only the
    // scales and the strength left to the rule.
    auto own = [&](double xs, double ys, double alpha = kGlow) {
        pen.sprite(spr, i.image_index, i.x, i.y, xs, ys, i.image_angle, c_white, alpha);
    };
    switch (rule) {
    case Glow::plain: own(2, 2); break;
    case Glow::twice: own(2, 2), own(2, 2); break;
    case Glow::wide: own(2 * i.image_xscale, 2 * i.image_xscale); break;
    case Glow::own_scale: own(2 * i.image_xscale, 2 * i.image_yscale); break;
    case Glow::lightning: own(i.image_xscale, 2 * i.image_yscale); break;
    case Glow::shell:
        own(2, 2);
        if (static_cast<Bullet2&>(i).bonus > 0.5) own(2, 2, kBonusGlow);
        break;
    case Glow::disc: pen.sprite(spr, i.image_index, i.xprevious, i.yprevious, 1, 1, i.image_angle, c_white, kGlow); break;
    case Glow::laser: {
        // The instance sits at the beam's far end and xstart, ystart hold its origin, so the start
        // cap goes there and the end cap at x, y. The body keeps its length and gets a fixed
        // thickness of 3. Anything that isn't a Laser takes the enemy caps.
        const auto& b = static_cast<BeamShot&>(i);
        const bool mine = i.is<Laser>();
        own(i.image_xscale, 3);
        pen.sprite(mine ? s.laser_start : s.enemy_laser_start, b.img, i.xstart, i.ystart, 3, 3, i.image_angle, c_white,
                   kGlow);
        pen.sprite(mine ? s.laser_end : s.enemy_laser_end, b.img, i.x, i.y, 3, 3, i.image_angle, c_white, kGlow);
        break;
    }
    case Glow::rocket:
        // Flags are stored as doubles here, so above 0.5 counts as true; the tests further down
        // read the same way.
        if (static_cast<RocketShot&>(i).active > 0.5)
            pen.sprite(s.rocket_flame, i.image_index, i.x, i.y, 2, 2, i.image_angle, c_white, kGlow);
        break;
    case Glow::beam: {
        const auto& b = static_cast<NothingBeam&>(i);
        if (b.charge > 0.5) break;
        // The creator may already be gone while the beam remains. With it, the muzzle glow sits 48
        // below it, at 248 for a creator at y 200; without it, the glow falls back to the beam's
        // own y.
        const Instance* from = w.find(b.creator);
        const double sy = from ? from->y + 48 : i.y;
        // A fading beam shows only its stop sprite. A live one needs two draws: the muzzle at sy,
        // and the stretched body at the beam's own position, doubled in width but not in length.
        if (b.disappear > 0.5) {
            pen.sprite(s.nothing_beam_stop, b.anim, i.x, sy, 2, 2, 0, c_white, kGlow);
        } else {
            pen.sprite(s.nothing_beam, b.anim, i.x, sy, 2, 2, i.image_angle, c_white, kGlow);
            pen.sprite(s.nothing_beam_stretch, i.image_index, i.x, i.y, 2, i.image_yscale, 0, c_white, kGlow);
        }
        break;
    }
    case Glow::rad_chest: pen.sprite(s.rad_chest_glow, i.image_index, i.x, i.y, 2, 2, 0, c_white, kGlow); break;
    }
}

// Additive for the pass, normal again however it ends.
struct AdditiveScope {
    // Held by reference, so the pen must outlive the scope. scrDrawBloom declares the pen first,
    // which makes the scope end before it.
    Pen& pen;
    explicit AdditiveScope(Pen& p) : pen(p) { pen.blend(BlendMode::Add); }
    ~AdditiveScope() { pen.blend(BlendMode::Normal); }
};

// ---------------------------------------------------------------- darkness

constexpr int kMidGrey = make_colour_rgb(128, 128, 128);

// A light's two discs: half light out to `grey`, full light out to `black`
// (none when negative), each radius a base and a random share below `spread`.
struct Light {
    // A function again, called when the table is walked. Rows are visited in table order and may
    // draw random numbers, so moving a row or giving it a spread shifts the values that later
    // lights get.
    TypeOf type;
    double grey, grey_spread, black, black_spread;
    double dy = 0; // the light's centre below the instance
};

// The Explosion row, for example, gives half light from 160 up to just under 164 pixels and full
// light from 110 up to just under 113, picked anew each time the lights are collected.
constexpr Light kLights[] = {
    {&MeatExplosion::static_type, 140, 4, 40, 3},
    {&Explosion::static_type, 160, 4, 110, 3},
    {&Portal::static_type, 120, 8, 40, 6},
    {&ROVUSpawn::static_type, 60, 8, 20, 6},
    {&VanSpawn::static_type, 120, 8, 40, 6},
    {&Tangle::static_type, 110, 4, 20, 3},
    {&Ally::static_type, 90, 4, 30, 0},
    {&Crystal::static_type, 90, 0, 30, 0},
    {&TopDecalCave::static_type, 120, 0, 45, 0, -8},
    {&Torch::static_type, 90, 4, 30, 3},
    {&Barrel::static_type, 90, 4, 30, 3},
    {&Terminal::static_type, 60, 4, 20, 3},
    {&Flame::static_type, 70, 4, 30, 3},
    {&PopoNade::static_type, 70, 4, 30, 3},
    {&JockRocket::static_type, 70, 4, 30, 3},
    {&CrownPickup::static_type, 72, 0, 32, 0},
};

// A player's light: the full circle wider for EYES.
constexpr double kPlayerGrey = 130, kPlayerGreySpread = 4, kPlayerBlack = 45, kEyesBlack = 80, kPlayerBlackSpread = 3;
// The radius left when the orbit distance is 0; the distance itself is added to the half light and
// a tenth of it to the full light.
constexpr double kCrystalLight = 30;
// The glowing floors of the sewers: half light only, from the tile's centre.
constexpr double kFloorGrey = 32, kFloorGreySpread = 4, kTileHalf = 16;

// Positions are in world coordinates; scrDarkness subtracts the view. A negative black radius
// means the light has no fully lit core.
struct LightDisc {
    double x, y, grey, black;
};

// A spread of 0 takes no random number at all, so fixed lights leave the sequence untouched.
double jitter(World& w, double base, double spread) { return spread > 0 ? base + w.rand.random(spread) : base; }

// Every light of the frame, its radii drawn afresh.
std::vector<LightDisc> lights(World& w) {
    // Players come first, then crystal bosses, table rows and floors. That order is also the order
    // of the random draws, so it has to stay fixed for a run to repeat.
    std::vector<LightDisc> out;
    w.with<PlayerBase>([&](PlayerBase& p) {
        const double grey = jitter(w, kPlayerGrey, kPlayerGreySpread);
        const double black = jitter(w, p.race == character::eyes ? kEyesBlack : kPlayerBlack, kPlayerBlackSpread);
        out.push_back({p.x, p.y, grey, black});
    });
    // The crystal boss lights as far as its crystals orbit.
    w.with<HyperCrystal>([&](HyperCrystal& h) {
        // With dist at 50 the half light starts at 80 and the full light at 35. The braces
        // evaluate left to right, so the grey radius is always drawn before the black one, as in
        // the other lights.
        out.push_back({h.x, h.y, jitter(w, kCrystalLight + h.dist, 4), jitter(w, kCrystalLight + h.dist / 10, 3)});
    });
    for (const Light& l : kLights)
        w.with(l.type(), [&](Instance& i) {
            // Drawn into a local first, so the grey radius takes its random number before the
            // black one.
            const double grey = jitter(w, l.grey, l.grey_spread);
            out.push_back({i.x, i.y + l.dy, grey, jitter(w, l.black, l.black_spread)});
        });
    // There may be no GameCont, in which case no floor glows. Of the floors on screen only those
    // with styleb set give light; one at (64, 96) is lit from (80, 112), and its -1 leaves out the
    // full light.
    const GameCont* gc = game_cont(w);
    if (gc && (gc->area == area::sewers || gc->area == area::pizza_sewers))
        for (InstId id : game(w).floor_screen)
            if (const Floor* f = w.find_as<Floor>(id); f && f->styleb > 0.5)
                out.push_back({f->x + kTileHalf, f->y + kTileHalf, jitter(w, kFloorGrey, kFloorGreySpread), -1});
    return out;
}

} // namespace

// ---------------------------------------------------------------- passes

void scrShadows(BackCont& back) {
    World& w = back.world();
    // Leaves before view_layer, so while the level is being generated the layer is neither made
    // nor cleared and keeps its last contents.
    if (w.exists<GenCont>()) return;
    const int surface = view_layer(w, back.shad);
    if (surface < 0) return;
    // Cleared to alpha 0, so only pixels under a shadow sprite end up covered, and overlapping
    // casters merge into one area.
    fill_layer(w, surface, c_black, 0, [&](Renderer& r) { cast_shadows(w, r); });
}

// Makes one pass over the instances per table row, then one over the floors on screen. Without a
// renderer it stops at once, which costs nothing in the run because no random numbers are used
// here.
void scrDrawBloom(World& w) {
    Pen pen(w);
    if (!pen.renderer()) return;
    const OverlaySprites& s = overlay_sprites(w);
    AdditiveScope additive(pen);
    for (const GlowRow& row : kGlows) {
        const TypeInfo& kind = row.type();
        w.with(kind, [&](Instance& i) {
            // The walk over a kind also reaches kinds derived from it, so an instance can turn up
            // under several rows; only the row glow_kind picks may draw it. The first comparison
            // spares the climb for exact matches.
            if (&i.object_type() == &kind || glow_kind(i.object_type()) == &kind) halo(pen, s, i, row.rule);
        });
    }
    for (InstId id : game(w).floor_screen) {
        const Floor* f = w.find_as<Floor>(id);
        if (!f) continue;
        const int spr = Pen::spr(f->sprite_index);
        // Only two floor sprites have a glow version, and the floor's current sprite decides.
        // Without a sprite table the glow ids are -1 as well, so nothing is drawn.
        const int glow = spr == s.floor2b ? s.floor2b_bloom : spr == s.floor102b ? s.floor102b_bloom : -1;
        if (glow >= 0) pen.sprite(glow, f->image_index, f->x, f->y, 1, 1, f->image_angle, c_white, kGlow);
    }
}

void scrDarkness(TopCont& top) {
    World& w = top.world();
    // Must stay ahead of the light collection: during generation no flicker numbers are taken from
    // the random sequence.
    if (w.exists<GenCont>()) return;
    // The flicker is drawn with or without a screen, so a run goes the same either way.
    const std::vector<LightDisc> discs = lights(w);
    const int surface = view_layer(w, top.dark);
    if (surface < 0) return;
    // The first player flagged is_me decides how dark the unlit part is; it stays null when there
    // is none.
    const Player* me = nullptr;
    w.with<Player>([&](Player& p) {
        if (!me && p.is_me > 0.5) me = &p;
    });
    // The layer stores darkness: white is unlit, mid grey half lit and black fully lit. With no
    // local player, or one of race eyes, the whole view starts at half light, so the grey discs
    // vanish into the background and only the black cores show.
    const int unlit = !me || me->race == character::eyes ? kMidGrey : c_white;
    const double vx = w.view_x, vy = w.view_y;
    fill_layer(w, surface, unlit, 1, [&](Renderer& r) {
        r.draw_set_colour(kMidGrey);
        // All grey discs go down before the first black one. Drawn light by light, the grey disc
        // of a later light would cover the full light of an earlier one nearby.
        for (const LightDisc& d : discs) r.draw_circle(d.x - vx, d.y - vy, d.grey, false);
        r.draw_set_colour(c_black);
        // Floor lights carry -1 and are passed over here, while a radius of 0 would still be
        // drawn.
        for (const LightDisc& d : discs)
            if (d.black >= 0) r.draw_circle(d.x - vx, d.y - vy, d.black, false);
    });
}

} // namespace hvx

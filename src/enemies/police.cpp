/*
 * Decides when police arrive, where, and who steps out. The two triggers record the enemy count
 * when they are made and watch it each step; once it has thinned enough they create a portal and
 * remove themselves. A portal looks for a spot near a player in create(), and its sprite then
 * serves as its state: alarm 0 starts the closing animation, alarm 1 lets the arrivals out, and
 * animationEnd() removes it. GameCont's `popolevel` is shared by these steps: police triggers
 * lower it, police portals raise it, and release() reads it to choose the unit.
 */
#include "enemies/police.h"

#include "bosses/bosses.h"
#include "core/game.h"
#include "enemies/grunts.h"
#include "enemies/police_control.h"
#include "enemies/popo_freak.h"
#include "enemies/shielders.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/area_rows.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/fx.h"

namespace hvx {

HVX_REGISTER(WantPopo)
HVX_FIELDS(WantPopo, t) {
    t.whole("enemies", &WantPopo::enemies, 0, kAnyNumber).number("spawnmoment", &WantPopo::spawnmoment, 0, 1);
}
HVX_REGISTER(WantVan)
HVX_FIELDS(WantVan, t) {
    t.whole("enemies", &WantVan::enemies, 0, kAnyNumber)
        .number("spawnmoment", &WantVan::spawnmoment, 0, 1)
        .flag("canspawn", &WantVan::canspawn);
}
HVX_REGISTER(ROVUSpawn)
HVX_FIELDS(ROVUSpawn, t) { t.flag("elite", &ROVUSpawn::elite); }
HVX_REGISTER(VanSpawn)

namespace {

namespace snd {
constexpr SoundId portal = 453, elite_portal = 583, van_portal = 582, van_portal_wet = 690, van = 681;
} // namespace snd

// Without a GameCont the answer is false, so the triggers stay and work as on an ordinary level.
bool police_free_here(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && police_free_level(gc->area, gc->subarea);
}

// Live enemies below the trigger's share of its count, or none at all.
bool thinned(World& w, double enemies, double spawnmoment) {
    // A trigger made among 20 enemies with a share of 0.5 fires at 9 or fewer. The test for 0 is
    // needed when it was made among none: 0 < 0 would never hold.
    const double n = w.count<enemy>();
    return n < enemies * spawnmoment || n == 0;
}

// Moves to the centre of the floor cell nearest (cx, cy); false with no floor.
bool to_nearest_floor(Instance& i, double cx, double cy) {
    const Floor* f = i.world().nearest<Floor>(cx, cy);
    if (!f) return false;
    // The instance is moved at once, even if the caller then rejects the spot, so both searches
    // keep the old position and put it back on failure.
    i.x = f->x + 16;
    i.y = f->y + 16;
    return true;
}

// While it shows its charge, a particle a frame drawn in toward its centre.
void charge_particle(Instance& portal) {
    World& w = portal.world();
    const double ox = w.rand.random_range(-48, 48), oy = w.rand.random_range(-48, 48);
    auto* p = w.create<ROVUPortalCharge>(portal.x + ox, portal.y + oy);
    const double spd = 2 + w.rand.random(1);
    p->motion_add(point_direction(p->x, p->y, portal.x, portal.y), spd);
    // Alarm 0 is set to the flight time plus one frame: 50 px at 2.5 px a frame gives 21.
    p->alarm_[0] = point_distance(p->x, p->y, portal.x, portal.y) / spd + 1;
}

double spr(const World& w, const char* name) { return sprite_named(w, name); }

} // namespace

double police_loop(const GameCont& gc) { return gc.loops - (gc.area == area::night ? 1 : 0); }

void arm_van_triggers(World& w) {
    // A flag, not a tally: several police deaths before the next thinning still allow a single
    // van.
    w.with<WantVan>([](WantVan& v) { v.canspawn = 1; });
}

// ---------------------------------------------------------------- triggers

void WantPopo::create() {
    World& w = world();
    // Even one that goes at once lowers the escalation.
    if (GameCont* gc = game_cont(w)) gc->popolevel -= 0.5;
    if (police_free_here(w)) {
        instance_destroy();
        return;
    }
    // Counted once. Enemies that appear later are not in this total, yet they do hold back the
    // thinning.
    enemies = w.count<enemy>();
    spawnmoment = 0.2 + w.rand.random(0.6);
}

void WantPopo::step() {
    World& w = world();
    if (!thinned(w, enemies, spawnmoment)) return;
    // Both start on the trigger's spot and each searches for its own place. Each also adds 1 to
    // `popolevel`, so with the 0.5 taken in create() a trigger that fires raises it by 1.5.
    w.create<ROVUSpawn>(x, y);
    w.create<ROVUSpawn>(x, y);
    instance_destroy();
}

void WantVan::create() {
    World& w = world();
    if (police_free_here(w)) {
        instance_destroy();
        return;
    }
    enemies = w.count<enemy>();
    spawnmoment = 0.2 + w.rand.random(0.4);
    canspawn = 0;
}

// One van per arming: the next police death arms the others again.
void WantVan::step() {
    World& w = world();
    if (canspawn != 1 || !thinned(w, enemies, spawnmoment)) return;
    w.with<WantVan>([](WantVan& v) { v.canspawn = 0; });
    w.create<VanSpawn>(x, y);
    instance_destroy();
}

// ---------------------------------------------------------------- the police portal

void ROVUSpawn::create() {
    World& w = world();
    GameCont* gc = game_cont(w);
    if (gc) gc->popolevel += 1;
    sprite_index = spr(w, "sprROVUPortalStart");
    // Set before the search, because place_free() below tests the portal's own shape.
    mask_index = sprite_index;
    image_speed = 0.4;
    if (const Player* p = w.nearest<Player>(x, y)) {
        RngStreams& rs = game(w).rng;
        const double ox = x, oy = y;
        bool found = false;
        for (int i = 0; i < kPlaceTries && !found; ++i) {
            // Always in this order: angle, then the two distances.
            const double a = rs.rng_random(RngStream::Police, 360);
            // x and y get separate distances, each from 96 to 192, so the spots do not lie on a
            // circle around the player.
            const double d1 = 96 + rs.rng_random(RngStream::Police, 96);
            const double d2 = 96 + rs.rng_random(RngStream::Police, 96);
            // Snapping to a floor cell can bring the spot back toward the player, hence the 64 px
            // test after the move. The order of the conditions matters: the later ones read the
            // moved x and y.
            found = to_nearest_floor(*this, p->x + lengthdir_x(d1, a), p->y + lengthdir_y(d2, a)) &&
                    point_distance(x, y, p->x, p->y) > 64 && w.place_free(*this, x, y);
        }
        if (!found) x = ox, y = oy;
    }
    // The count includes this portal, so a trigger's pair on an otherwise empty field waits 43 and
    // 46 frames and does not open at once.
    alarm_[0] = 40 + 3 * w.count<ROVUSpawn>();
    elite = 0;
    // The roll stands last, so the Enemies stream is not advanced before the first police loop.
    if (gc && police_loop(*gc) >= 1 && game(w).rng.rng_random(RngStream::Enemies, 5) == 0) elite = 1;
    snd_play(w, elite != 0 ? snd::elite_portal : snd::portal);
}

void ROVUSpawn::step() {
    if (sprite_index == spr(world(), "sprROVUPortalCharge")) charge_particle(*this);
}

// Start leads to the charge, which repeats until alarm 0 puts on the close; the end of the close
// removes the portal. That animation must therefore outlast the 12 frames to alarm 1, or nobody
// would come out.
void ROVUSpawn::animationEnd() {
    World& w = world();
    if (sprite_index == spr(w, "sprROVUPortalStart")) sprite_index = spr(w, "sprROVUPortalCharge");
    else if (sprite_index == spr(w, "sprROVUPortalClose")) instance_destroy();
}

void ROVUSpawn::alarm(int n) {
    if (n == 0) {
        // The release comes 12 frames into the close, before it is gone.
        alarm_[1] = 12;
        sprite_index = spr(world(), "sprROVUPortalClose");
        image_index = 0;
    } else if (n == 1) {
        release();
    }
}

void ROVUSpawn::release() {
    World& w = world();
    GameCont* gc = game_cont(w);
    w.create<PortalClear>(x, y);
    auto at = [&](const TypeInfo& kind) {
        const double ox = w.rand.random_range(-2, 2), oy = w.rand.random_range(-2, 2);
        return w.create_instance(kind, x + ox, y + oy);
    };
    // From the third police loop on, a single freak replaces the squad, and the elite flag no
    // longer matters.
    if (gc && police_loop(*gc) >= 3) {
        at(PopoFreak::static_type());
        return;
    }
    RngStreams& rs = game(w).rng;
    const double popolevel = gc ? gc->popolevel : 0;
    std::size_t kind = 0;
    // Redraws until the escalation allows the kind: 3 needs a `popolevel` of 3, 2 needs 5. At 4
    // the result is 1 or 3. Kind 1 is always accepted, so the loop can end even at level 0.
    do {
        kind = rs.rng_choose_index(RngStream::Enemies, 3) + 1;
    } while ((kind == 3 && popolevel < 3) || (kind == 2 && popolevel < 5));
    // Applied after the draw, so the random stream moves on the same way with or without the boss.
    if (gc && gc->loops == 0 && w.exists<LilHunter>()) kind = 1;

    // Both tables are indexed by kind - 1 and must keep the order the thresholds above assume.
    static constexpr const TypeInfo& (*kPlain[])() = {&Grunt::static_type, &Shielder::static_type,
                                                       &Inspector::static_type};
    static constexpr const TypeInfo& (*kElite[])() = {&EliteGrunt::static_type, &EliteShielder::static_type,
                                                       &EliteInspector::static_type};
    if (elite != 0) {
        at(kElite[kind - 1]());
        return;
    }
    // Only plain grunts come in twos. An elite has already returned above, alone and without the
    // push that sends plain units out toward the player.
    const int n = kind == 1 ? 2 : 1;
    const Player* p = w.nearest<Player>(x, y);
    for (int i = 0; i < n; ++i) {
        Instance* u = at(kPlain[kind - 1]());
        const double dir = p ? point_direction(x, y, p->x, p->y) + w.rand.random_range(-45, 45) : w.rand.random(360);
        u->motion_add(dir, 4);
    }
}

// ---------------------------------------------------------------- the van portal

void VanSpawn::create() {
    World& w = world();
    const GameCont* gc = game_cont(w);
    // Any player may be picked, not the nearest as with the police portal. With none, the portal
    // stays where it was made.
    const Instance* p = w.random_of(Player::static_type());
    // The rest of the creation runs all the same; no van comes.
    if (gc && (gc->area == area::vault || (gc->area == area::palace && gc->subarea == 3))) instance_destroy();
    sprite_index = spr(w, "sprVanStart");
    mask_index = sprite_index;
    if (p) place(*p);
    w.create<PortalClear>(x, y);
    image_speed = 0.4;
    // Counts itself: a lone van portal waits 50 frames, a second one 60.
    alarm_[0] = 40 + 10 * w.count<VanSpawn>();
    snd_play(w, gc && gc->area == area::oasis ? snd::van_portal_wet : snd::van_portal);
}

void VanSpawn::place(const Instance& p) {
    World& w = world();
    const double ox = x, oy = y;
    for (int tries = 1; tries <= kPlaceTries; ++tries) {
        const double side = w.rand.choose({-1.0, 1.0});
        // At least 120 px to the left or right but at most 60 up or down, so the van comes from
        // the side.
        const double dx = side * (120 + w.rand.random(96)), dy = w.rand.random_range(-60, 60);
        if (!to_nearest_floor(*this, p.x + dx, p.y + dy)) continue;
        // Up to try 250 only a spot more than 96 px from the player passes. After that a nearer
        // one will do if it meets the conditions below.
        if (point_distance(x, y, p.x, p.y) > 96) return;
        if (tries >= kFallbackFrom && w.place_free(*this, x, y) && !w.place_meeting(*this, x, y, Portal::static_type()) &&
            w.collision_point(x, y, Floor::static_type()) && !w.place_meeting(*this, x, y, Van::static_type()) &&
            !w.collision_point(x, y, VanSpawn::static_type(), this))
            return;
    }
    x = ox, y = oy;
}

void VanSpawn::step() {
    if (sprite_index == spr(world(), "sprVanStart")) charge_particle(*this);
}

void VanSpawn::animationEnd() {
    if (sprite_index == spr(world(), "sprVanPortalClose")) instance_destroy();
}

void VanSpawn::alarm(int n) {
    World& w = world();
    if (n == 0) {
        alarm_[1] = 12;
        sprite_index = spr(w, "sprVanPortalClose");
        image_index = 0;
    } else if (n == 1) {
        // Four more clearings, 32 px to each side of the one create() put in the centre, all made
        // before the van.
        for (double dir = 0; dir < 360; dir += 90) w.create<PortalClear>(x + lengthdir_x(32, dir), y + lengthdir_y(32, dir));
        w.create<Van>(x, y);
        snd_play(w, snd::van);
    }
}

} // namespace hvx

#include "app/bot_goals.h"

#include "app/bot_choice.h"
#include "bosses/captain.h"
#include "bosses/nothing.h"
#include "bosses/seat_hall.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "world/pickups.h"
#include "world/venus_cars.h"

namespace hvx {

namespace {

// The seat's boss walks down the hall at whoever is far or not below it,
// beams straight down and breaks the statues at whoever strays wide: below
// it, off its beam, and near enough that it stands still.
constexpr double kBesideBeam = 80, kBelow = 210;
constexpr double kNear = 160; // threats further off are left for later
constexpr double kDash = 160; // how far the captain's dash carries him

// A gun in either hand with a shot left: a swing cannot reach the boss from below.
bool gun_ready(const Player& p) {
    for (double wep : {p.wep, p.bwep})
        if (!bot_is_melee(wep) && bot_has_ammo(p, wep)) return true;
    return false;
}

LevelTask below(World& w, const Instance& boss, const Player& p) {
    LevelTask t;
    t.hold = true;
    if (!gun_ready(p)) {
        // Ammunition first; with none about, a swing is all there is: it closes in as at any enemy.
        const Instance* a = w.nearest<AmmoPickup>(p.x, p.y);
        t.hold = a != nullptr;
        t.x = a ? a->x : boss.x, t.y = a ? a->y : boss.y;
        return t;
    }
    t.x = boss.x + (p.x < boss.x ? -kBesideBeam : kBesideBeam);
    t.y = boss.y + kBelow;
    t.ranged = true;
    return t;
}

} // namespace

std::optional<LevelTask> level_task(World& w, const Player& p) {
    LevelTask t;
    // The seat lights when someone walks up to it, and the next shot wakes it.
    if (NothingInactive* seat = w.nearest<NothingInactive>(p.x, p.y)) {
        t.x = seat->x, t.y = seat->y + 60;
        if (seat->hitable != 0) t.shoot = seat;
        return t;
    }
    if (const Instance* boss = w.nearest<BecomeNothing>(p.x, p.y)) return below(w, *boss, p);
    if (const Instance* boss = w.nearest<Nothing>(p.x, p.y)) return below(w, *boss, p);
    // The desk breaks at one hit, and the captain comes out of it.
    if (LastIntro* desk = w.nearest<LastIntro>(p.x, p.y)) {
        t.x = desk->x, t.y = desk->y + 64;
        t.shoot = desk;
        return t;
    }
    // A running car drives off when pick-up is pressed beside it.
    if (CarVenusFixed* car = w.nearest<CarVenusFixed>(p.x, p.y)) {
        t.x = car->x, t.y = car->y;
        t.use = w.place_meeting(p, p.x, p.y, CarVenusFixed::static_type());
        return t;
    }
    return std::nullopt;
}

void add_boss_threats(World& w, const Player& p, std::vector<Threat>& threats) {
    Box box;
    const double half = w.bbox(p, box) ? (box.right - box.left) / 2 : 6;
    // The captain's dash runs him through whoever stands in its line; it starts toward the player.
    const double dash = sprite_named(w, "sprLastDash");
    w.with<Last>([&](Last& l) {
        if (l.drawspr != dash || point_distance(p.x, p.y, l.x, l.y) > kNear + kDash) return;
        const double a = l.charge == 1 ? l.gunangle : point_direction(l.x, l.y, p.x, p.y);
        for (double d = 0; d <= kDash; d += 12)
            threats.push_back({l.x + lengthdir_x(d, a), l.y + lengthdir_y(d, a), 0, 0, 16 + half});
    });
    w.with<NothingBeam>([&](NothingBeam& b) {
        const Instance* c = w.find(b.creator);
        if (!c) return;
        // It hangs from its maker and hurts from its charge on, before it is drawn.
        const double top = c->y + 48, len = beam_length(w, b);
        for (double d = 0; d <= len; d += 12)
            if (point_distance(p.x, p.y, c->x, top + d) < kNear) threats.push_back({c->x, top + d, 0, 0, 24 + half});
    });
}

} // namespace hvx

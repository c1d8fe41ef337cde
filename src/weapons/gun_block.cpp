/*
 * Turns table rows into shots, bursts and swings, so that a weapon is mostly data and a block
 * needs code only for its exceptions. Each routine creates its objects at or near the firer,
 * copies over team and usually creator, and lets the row's optional hook adjust the result last.
 * Guns and swings also apply their recoil or lunge here, while the burst routines leave the later
 * shots to the spawner object they create. Spread, speed and casings draw from the world's
 * generator in the order written, so moving a step changes the random results that follow.
 */
#include "weapons/gun_block.h"

#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/arcs.h"
#include "projectiles/bursts.h"
#include "projectiles/projectile.h"
#include "projectiles/recoil.h"
#include "weapons/fire.h"
#include "world/puffs.h"

#include <cmath>

namespace hvx {

namespace {

void casing(Player& p, const GunRow& r) {
    World& w = p.world();
    // Centred 100 degrees from the aim, on the side given by the sign of right: aiming at 0 with
    // right at 1, a spread of 25 gives 75 to 125.
    const double dir = p.gunangle + 100 * p.right + w.rand.random_range(-r.casing_spread, r.casing_spread);
    eject_shell(w, p.x, p.y, dir, w.rand.random_range(r.casing_lo, r.casing_hi));
}

SoundId chosen_sound(World& w, SoundId plain, SoundId brain) {
    // A brain sound below 0 means the row has none, so the plain one plays even with the mutation.
    return brain >= 0 && run_has_skill(w, mutation::laser_brain) ? brain : plain;
}

} // namespace

void fire_gun(Player& p, const GunRow& r) {
    World& w = p.world();
    const SoundId snd = chosen_sound(w, r.snd, r.snd_brain);
    if (snd >= 0 && r.big_sound) snd_play_gun_big(w, snd, r.pitch);
    else if (snd >= 0) snd_play_gun(w, snd, r.pitch);
    if (r.when == Casings::before)
        for (int i = 0; i < r.casings; ++i) casing(p, r);
    // The extra draw stays below its limit and is rounded down: an extra_count of 3 adds 0, 1 or 2
    // shots.
    const int count = r.count + (r.extra_count > 0 ? static_cast<int>(std::floor(w.rand.random(r.extra_count))) : 0);
    for (int i = 0; i < count; ++i) {
        // Shots past the end of the array get no offset, so a count above 14 does not read outside
        // it.
        const double fixed = static_cast<std::size_t>(i) < r.fixed.size() ? r.fixed[static_cast<std::size_t>(i)] : 0;
        // A spread of 7 with a lean of 3 draws from -4 to 10. With no spread the lean is used as
        // it is and no draw is made.
        const double spread = r.spread > 0 ? w.rand.random_range(r.lean - r.spread, r.lean + r.spread) : r.lean;
        // With accuracy 0.5, an arm at 20 and a draw of 2, raw_fixed gives 21 degrees off the aim;
        // otherwise the whole sum is scaled, giving 11.
        const double dir =
            r.raw_fixed ? p.gunangle + fixed + spread * p.accuracy : p.gunangle + (fixed + spread) * p.accuracy;
        auto* s = static_cast<projectile*>(w.create_instance(r.shot(), p.x, p.y));
        if (r.spd_hi > 0) s->motion_add(dir, r.spd_lo == r.spd_hi ? r.spd_lo : w.rand.random_range(r.spd_lo, r.spd_hi));
        if (r.with_angle) s->image_angle = dir;
        s->team = p.team;
        if (r.with_creator) s->creator = p.id;
        // Receives the direction separately because a shot with no speed has had no motion added
        // to carry it.
        if (r.setup) r.setup(p, *s, dir);
        if (r.when == Casings::after_each) casing(p, r);
    }
    if (r.when == Casings::after)
        for (int i = 0; i < r.casings; ++i) casing(p, r);
    // These rows leave here, so their back value is not applied and the firer is not pushed.
    if (r.post) {
        weapon_post(p, p.gunangle, r.push, r.shake, r.kick);
        return;
    }
    if (r.back > 0) p.motion_add(p.gunangle + 180, r.back);
    if (r.push > 0) view_push(w, p.gunangle + 180, r.push);
    if (r.shake > 0) view_shake(w, r.shake);
    p.wkick = r.kick;
}

Instance* fire_spawner(Player& p, const SpawnerRow& r) {
    World& w = p.world();
    if (r.snd >= 0) snd_play_gun(w, r.snd);
    auto* b = static_cast<BurstSpawner*>(w.create_instance(r.spawner(), p.x, p.y));
    b->creator = p.id;
    b->team = p.team;
    b->ammo = r.ammo;
    b->time = r.time;
    // The first tick may run right here, so creator, team, ammo and time must be set above it.
    if (r.delay > 0) b->alarm_[0] = r.delay;
    else b->alarm(0);
    return b;
}

// Sets no alarm and no period: both stay as the spawner's own creation left them. The reference
// lets a caller change the burst after it is made.
ProjectileBurst& fire_projectile_burst(Player& p, const TypeInfo& proj, SoundId snd) {
    auto* b = p.world().create<ProjectileBurst>(p.x, p.y);
    b->creator = p.id;
    b->team = p.team;
    b->ammo = 3;
    b->proj = &proj;
    b->snd = snd;
    return *b;
}

void swing(Player& p, const MeleeRow& r) {
    World& w = p.world();
    snd_play_gun(w, chosen_sound(w, r.snd, r.snd_brain));
    for (int i = 0; i < r.dusts; ++i) w.create<Dust>(p.x, p.y);
    const bool long_arms = run_has_skill(w, mutation::long_arms);
    // The bonus goes both to the arc's speed and to its longarms field. A wrench arc moves at 2
    // from the firer's position, or at 4 starting 12 pixels ahead with the mutation.
    const double bonus = long_arms ? r.longarms : 0;
    auto arc = [&](double dir, double reach, double spd) {
        const double ahead = long_arms ? reach : 0;
        auto* a = static_cast<ArcShot*>(w.create_instance(r.arc(), p.x + lengthdir_x(ahead, dir),
                                                           p.y + lengthdir_y(ahead, dir)));
        a->longarms = bonus;
        a->motion_add(dir, spd + bonus);
        // Read back from the motion just added, so it must come after motion_add.
        a->image_angle = a->direction;
        a->team = p.team;
        if (r.with_creator) a->creator = p.id;
        if (r.dmg > 0) a->dmg = r.dmg;
        if (r.sprite) a->sprite_index = sprite_of(w, r.sprite);
        if (r.setup) r.setup(p, *a);
    };
    const double dir = p.gunangle + (r.stab > 0 ? w.rand.random_range(-r.stab, r.stab) * p.accuracy : 0);
    arc(dir, r.reach, r.speed);
    if (r.three) {
        // The side arcs are measured from the aim, not from the stabbed direction, so the random
        // stab affects the middle arc alone. At accuracy 0.5 they lie 30 degrees out.
        arc(p.gunangle + 60 * p.accuracy, r.side_reach, r.side_speed);
        arc(p.gunangle - 60 * p.accuracy, r.side_reach, r.side_speed);
    }
    // Flipping the sign, 120 to -120 and back, makes the next swing start from the other side.
    p.wepangle = -p.wepangle;
    // A lunge goes towards the aim, the opposite of a gun's recoil, and the view is pushed the
    // same way.
    p.motion_add(p.gunangle, r.lunge);
    view_push(w, p.gunangle, r.fwd);
    view_shake(w, r.shake);
    p.wkick = r.kick;
}

} // namespace hvx

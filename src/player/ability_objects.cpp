/*
 * Runs the objects that player abilities leave in a level, through events such as create, step,
 * alarms, animation ends and collisions. Those tied to a player store its id and look it up again
 * when they need it, so a lost owner shows as null and the object winds itself up. Phases live in
 * ordinary instance variables: the shield's is its sprite and image_speed, the strike's is
 * `visible`, while the sapling and the melt ghost are timed by alarm 0. A seed hands over to
 * snares that inherit its team, and both sapling and ghost end in meat blasts.
 */
#include "player/ability_objects.h"

#include "core/game.h"
#include "core/progress.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "enemies/enemy_sounds.h"
#include "enemies/police.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/ultras.h"
#include "projectiles/blasts.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(CrystalShield)
HVX_FIELDS(CrystalShield, t) {
    t.number("creator", &CrystalShield::creator)
        .number("team", &CrystalShield::team, -1, 3)
        .number("time", &CrystalShield::time, 0, kAnyNumber)
        .flag("hold", &CrystalShield::hold)
        .number("walk", &CrystalShield::walk)
        .number("shieldright", &CrystalShield::shieldright, -1, 1)
        .asset("spr_idle", &CrystalShield::spr_idle)
        .asset("spr_disappear", &CrystalShield::spr_disappear);
}
HVX_REGISTER(TangleSeed)
HVX_REGISTER(Tangle)
HVX_REGISTER(Sapling)
HVX_FIELDS(Sapling, t) {
    t.number("target", &Sapling::target).number("walk", &Sapling::walk).asset("snd_mele", &Sapling::snd_mele);
}
HVX_REGISTER(MeltGhost)
HVX_REGISTER(GammaGuts)
HVX_FIELDS(GammaGuts, t) {
    t.number("owner", &GammaGuts::owner);
}
HVX_REGISTER(PortalStrike)
HVX_FIELDS(PortalStrike, t) {
    // `touch` is bounded to -1 or a real touch index because steer_by_touch() uses it to look up
    // the input's touches; -1 means no finger is steering.
    t.number("creator", &PortalStrike::creator)
        .whole("ammo", &PortalStrike::ammo, 0, kAnyNumber)
        .number("expl_x", &PortalStrike::expl_x)
        .number("expl_y", &PortalStrike::expl_y)
        .asset("snd", &PortalStrike::snd)
        .whole("touch", &PortalStrike::touch, -1, InputState::kTouches - 1);
}
HVX_COLLISION(CrystalShield, projectile, on_projectile)
HVX_COLLISION(CrystalShield, hitme, on_hitme)
HVX_COLLISION(TangleSeed, Wall, on_wall)
HVX_COLLISION(TangleSeed, hitme, on_hitme)
HVX_COLLISION(Tangle, enemy, on_enemy)
HVX_COLLISION(Sapling, enemy, on_enemy)
HVX_COLLISION(Sapling, Wall, on_wall)
HVX_COLLISION(GammaGuts, enemy, on_enemy)

namespace {

// Both shield limits are compared with CrystalShield::time, which gains 2 a step with HALVORAX
// BUTT. The shield then closes after 30 steps and starts shaking after 14, instead of 60 and 28.
constexpr double kShieldSteps = 60;
constexpr double kShieldWobbleFrom = 28;
constexpr double kJuggernaut = 2; // CRYSTAL's ultra that walks behind the shield
constexpr double kStrikeStep = 32;

double spr(const World& w, std::string_view name) { return sprite_named(w, name); }

bool butt(World& w) { return run_holds(w, mutation::halvorax_butt); }

// The owner can be gone before the object is, so callers test the result for null before using it.
Player* owner_of(World& w, InstId id) { return w.find_as<Player>(id); }

// Where the TELEPORTATION shield takes its owner: the floor cell nearest the pointer.
Instance* floor_at_pointer(World& w) { return w.nearest<Floor>(w.mouse_world_x(), w.mouse_world_y()); }

// Three blasts 24 px around a point, 120 degrees apart from a random angle.
void meat_ring(World& w, double x, double y) {
    const double a = w.rand.random(360);
    for (int i = 0; i < 3; ++i)
        w.create<MeatExplosion>(x + lengthdir_x(24, a + 120 * i), y + lengthdir_y(24, a + 120 * i));
}

// The two offsets are drawn separately, so the puffs fill a square reaching r to each side of the
// point, not a circle.
void dust_around(World& w, double x, double y, int n, double r) {
    for (int i = 0; i < n; ++i) w.create<Dust>(x + w.rand.random_range(-r, r), y + w.rand.random_range(-r, r));
}

} // namespace

// HALVORAX BUTT adds a ring on top of the normal blast rather than replacing it. A small body
// gives 1 meat blast, or 3 + 1 = 4 with the mutation; a big one gives 3, or 6 in two rings with
// their own random angles.
void melt_blast(World& w, double x, double y, bool big) {
    const bool upg = butt(w);
    snd_play(w, "sndCorpseExplo");
    snd_play(w, upg ? "sndMeltSplatUpg" : "sndMeltSplat");
    // The streak leaves in a random direction: from the body's own point it has none.
    BloodStreak* s = w.create<BloodStreak>(x, y);
    s->motion_add(w.rand.random(360), 8);
    s->image_angle = s->direction;
    w.create<MeltSplat>(x, y);
    if (upg) meat_ring(w, x, y);
    if (big) meat_ring(w, x, y);
    else w.create<MeatExplosion>(x, y);
}

// ---- CrystalShield.

void CrystalShield::create() {
    time = 0;
    team = 2;
    walk = 0;
    spr_idle = spr(world(), "sprCrystalShield");
    spr_disappear = spr(world(), "sprCrystalShieldDisappear");
    sprite_index = spr_idle;
}

// Has to follow create(), which sets the plain sprites and would undo a skin's. sprite_index is
// renewed along with spr_idle because step() recognises a shield that isn't closing yet by
// comparing the two.
void CrystalShield::take_owner(const Player& o) {
    World& w = world();
    creator = o.id;
    if (o.bskin == 1) {
        spr_idle = spr(w, "sprCrystalShieldB");
        spr_disappear = spr(w, "sprCrystalShieldBDisappear");
        sprite_index = spr_idle;
    }
    snd_play(w, o.ultra == kJuggernaut ? "sndCrystalJuggernaut" : "sndCrystalShield");
}

// Changing the sprite is the whole change of phase, as disappearing() just compares sprite_index
// with spr_disappear. image_speed must be set again because animationEnd() stopped it at 0; left
// there, the closing animation would not run to its end and the shield would not be removed.
void CrystalShield::start_disappearing() {
    sprite_index = spr_disappear;
    image_speed = 0.6;
}

void CrystalShield::step() {
    World& w = world();
    Player* o = owner_of(w, creator);
    // Once the shield is closing, this block is skipped, so the owner is free to move while the
    // last animation plays.
    if (o && !disappearing()) {
        // Without JUGGERNAUT the shield stays put and pins its owner to itself. With it the roles
        // swap: the owner walks at no more than half of maxspeed and the shield takes over the
        // owner's position.
        if (o->ultra != kJuggernaut) {
            o->x = x;
            o->y = y;
            o->speed = 0;
            o->depth = -4;
        } else {
            if (o->speed > o->maxspeed / 2) o->speed = o->maxspeed / 2;
            x = o->x;
            y = o->y;
        }
    }
    // With no owner there is no input slot to read, so the shield starts closing and leaves the
    // rest of the step out. The sprite test keeps the closing from being started again on later
    // steps.
    if (!o) {
        if (sprite_index == spr_idle) start_disappearing();
        return;
    }
    const bool upg = butt(w);
    time += upg ? 2 : 1;
    hold = game(w)._KeyCont.hold_spec[input_slot(o->index)];
    // Running out of time closes the shield in either case, but letting go of the special input
    // does so only without HALVORAX BUTT. With the mutation the full time has to pass, which fixes
    // the moment of the teleport.
    if (time >= kShieldSteps && !disappearing()) {
        start_disappearing();
        if (upg) snd_play(w, "sndCrystalTimeout");
    } else if (hold == 0 && !upg && !disappearing()) {
        start_disappearing();
    }
}

// Reached at two points of the shield's life. The end of the opening animation freezes it on frame
// 3 with image_speed 0, the state up() tests for; the end of the closing animation teleports the
// owner, if HALVORAX BUTT is held, and destroys the shield.
void CrystalShield::animationEnd() {
    if (!disappearing()) {
        image_index = 3;
        image_speed = 0;
        return;
    }
    World& w = world();
    if (Player* o = owner_of(w, creator); o && butt(w)) teleport_owner(*o);
    instance_destroy();
}

void CrystalShield::teleport_owner(Player& o) {
    World& w = world();
    // irandom includes its upper bound, so this makes 6 to 9 trail pieces. They are placed before
    // the owner is moved and so mark the spot being left.
    const int n = 6 + static_cast<int>(w.rand.irandom(3));
    for (int i = 0; i < n; ++i) {
        AnimParticle* p = w.create<AnimParticle>(o.x, o.y);
        p->sprite_index = spr(w, o.bskin == 1 ? "sprCrystTrailB" : "sprCrystTrail");
        p->image_speed = 0.4;
        p->motion_add(w.rand.random(360), w.rand.random_range(3, 5));
        p->friction = 0.4;
        p->depth = -7;
    }
    // The owner lands 16 px in from the cell's own position on both axes, the point draw()
    // previews. xprevious and yprevious move along so that the jump doesn't count as a step's
    // movement. With no floor in the level the owner stays where it is.
    if (Instance* f = floor_at_pointer(w)) {
        o.x = o.xprevious = f->x + 16;
        o.y = o.yprevious = f->y + 16;
    }
}

// Works during opening and closing too, unlike on_hitme(), which waits for up(). What happens
// depends on the projectile's typ: one is turned, another destroyed, and a projectile of neither
// kind is counted but flies on.
void CrystalShield::on_projectile(projectile& o) {
    if (o.team == team) return;
    World& w = world();
    if (UberCont* uc = uber(w))
        if (double* n = progress_slot(uc->ctot_uniq, character::crystal)) *n += 1;
    if (o.typ == projectile_kind::deflected) {
        // Taking the shield's team makes the shot the player's and also keeps the next contact
        // from handling it again, because of the team test at the top. The new heading runs from
        // the shield's centre through the shot, so it leaves outward.
        o.team = team;
        o.direction = point_direction(x, y, o.x, o.y);
        o.image_angle = o.direction;
        w.create<Deflect>(o.x, o.y)->image_angle = o.image_angle;
        snd_play(w, "sndShieldDeflect");
    } else if (o.typ == projectile_kind::destroyed) {
        o.instance_destroy();
        snd_play(w, "sndShieldDeflect");
    }
}

// Turns a foreign body's heading straight away from the shield's centre. Its position and speed
// are not touched here.
void CrystalShield::on_hitme(hitme& o) {
    if (o.team == team || !up()) return;
    o.direction = point_direction(x, y, o.x, o.y);
}

// The sprite name is put together from half, movement and skin: the back half of a walking owner
// with skin 1 is "sprJuggernautBackWalkB". A standing owner uses frame 0 and leaves `walk` where
// it was.
void CrystalShield::draw_walking_half(Renderer& r, const Player& o, bool front) {
    const bool moving = o.speed > 0;
    std::string name = front ? "sprJuggernautFront" : "sprJuggernautBack";
    name += moving ? "Walk" : "Idle";
    if (o.bskin == 1) name += "B";
    r.draw_sprite_ext(static_cast<int>(spr(world(), name)), moving ? walk : 0, x, y + (front ? 4 : 6), shieldright, 1,
                      0, c_white, 1);
}

void CrystalShield::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    const Player* o = owner_of(w, creator);
    const bool held = o && !disappearing();
    const bool walking = o && o->ultra == kJuggernaut;
    if (walking) {
        // The walking animation advances here, not in step(), so it moves on with drawing and
        // stands still when there is no renderer.
        if (o->speed > 0) walk += 0.4;
        shieldright = o->hspeed < 0 ? -1 : 1;
        draw_walking_half(*r, *o, false);
    }
    // From `time` 28 on the shield shakes by up to 1 px to either side as a sign that it is about
    // to close. Just the drawn position shifts; x itself stays.
    const double dx = time >= kShieldWobbleFrom ? w.rand.random_range(-1, 1) : 0;
    r->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x + dx, y - (held ? 3 : 0), image_xscale,
                       image_yscale, image_angle, static_cast<int>(image_blend), image_alpha);
    // The front half goes on after the shield so that it covers it. It is limited to the local
    // player's own shield, as is the landing preview below.
    if (walking && o->is_me != 0) draw_walking_half(*r, *o, true);
    if (o && o->is_me != 0 && butt(w))
        if (const Instance* f = floor_at_pointer(w)) {
            // Shows the owner half transparent, with the shield's raised frame 3 fainter on top,
            // where teleport_owner() would put it if the pointer stayed where it is now.
            r->draw_sprite_ext(static_cast<int>(o->spr_idle), o->image_index, f->x + 16, f->y + 16, 1, 1, 0, c_white,
                               0.5);
            r->draw_sprite_ext(static_cast<int>(spr_idle), 3, f->x + 16, f->y + 16, 1, 1, 0, c_white, 0.3);
        }
}

// ---- TangleSeed and Tangle.

void TangleSeed::create() {
    // The base create runs first so that the typ and sprite set here have the last word.
    projectile::create();
    typ = projectile_kind::deflected;
    sprite_index = spr(world(), "sprTangleSeed");
}

void TangleSeed::animationEnd() {
    image_index = 1;
    image_speed = 0;
}

namespace {
Tangle& grow_tangle(World& w, double x, double y, double team) {
    Tangle* t = w.create<Tangle>(x, y);
    t->team = team;
    return *t;
}
} // namespace

void TangleSeed::on_wall(Wall&) {
    World& w = world();
    grow_tangle(w, x, y, team);
    w.create<Dust>(x, y);
    instance_destroy();
}

void TangleSeed::on_hitme(hitme& t) {
    if (t.team == team) return;
    World& w = world();
    instance_destroy();
    grow_tangle(w, x, y, team);
    w.create<Dust>(x, y);
}

// Adds to the snare that on_wall() or on_hitme() grows at the landing point. The angle starts
// between 0 and 90 and goes on in steps of 72, so a start of 10 gives 10, 82, 154, 226 and 298
// degrees, with a reach of 26 to 30 px.
void TangleSeed::destroy() {
    World& w = world();
    const Player* first = w.first<Player>();
    if (!first || first->race != character::plant || !ultra_get(w, 1)) return;
    // TRAPPER: five more snares around, each stopped by the first solid.
    const double a = w.rand.irandom(90);
    for (int i = 0; i < 5; ++i) {
        Tangle& t = grow_tangle(w, x, y, team);
        const double d = a + 72 * i;
        w.move_contact_solid(t, d, 26 + w.rand.irandom(4));
    }
}

void Tangle::create() {
    projectile::create();
    typ = projectile_kind::deflected;
    World& w = world();
    sprite_index = spr(w, "sprTangle");
    image_xscale = w.rand.irandom(1) == 0 ? 1 : -1;
    image_speed = 0.4;
    snd_play(w, "sndTangle");
}

// Holds the last frame once the snare has opened: a sprite of 5 frames stays on frame 4. If the
// sprite can't be looked up, frame 0 is used.
void Tangle::animationEnd() {
    const SpriteInfo* s = world().sprites ? world().sprites->get(static_cast<int>(sprite_index)) : nullptr;
    image_index = s ? s->frames - 1 : 0;
    image_speed = 0;
}

// Undoes the enemy's move and grants a tenth of its speed instead: with hspeed 3 it gets 0.3 px
// from xprevious. Where even that would meet a wall, it goes back to its previous position.
void Tangle::on_enemy(enemy& e) {
    World& w = world();
    const double nx = e.xprevious + e.hspeed / 10, ny = e.yprevious + e.vspeed / 10;
    if (w.place_meeting(e, nx, ny, Wall::static_type())) e.x = e.xprevious, e.y = e.yprevious;
    else e.x = nx, e.y = ny;
    // With HALVORAX BUTT a held enemy at a third of its health or less dies at once, at 10 of 30
    // for example. The push away from the first player is given after hp is set to 0.
    if (butt(w) && e.hp <= e.max_hp / 3) {
        e.hp = 0;
        if (const Player* p = w.first<Player>()) e.motion_add(point_direction(p->x, p->y, e.x, e.y), 5);
        AnimParticle* k = w.create<AnimParticle>(e.x, e.y);
        k->sprite_index = spr(w, "sprTangleKill");
        k->image_speed = 0.4;
    }
}

void Tangle::destroy() { dust_around(world(), x, y, 4, 6); }

// ---- Sapling.

void Sapling::create() {
    hitme::create();
    World& w = world();
    team = 2;
    image_speed = 0.4;
    friction = 0.1;
    image_xscale = w.rand.irandom(1) == 0 ? 1 : -1;
    max_hp = hp = 12;
    spr_idle = spr_walk = spr(w, "sprSapling");
    spr_hurt = spr_dead = spr(w, "sprSaplingHurt");
    sprite_index = spr_idle;
    size = 1;
    // No target is looked for until the first alarm, 30 steps on, so a new sapling just runs along
    // its heading.
    target = noone;
    snd_hurt = enemy_snd::hurt;
    snd_dead = enemy_snd::dead;
    snd_mele = enemy_snd::melee;
    alarm_[0] = 30;
}

// Repeats after 20 to 30 steps, turning the walk a quarter left or right and picking the nearest
// enemy anew. An empty level resets target to noone, and the sapling goes on wandering.
void Sapling::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    alarm_[0] = 30 - w.rand.irandom(10);
    direction += w.rand.irandom(1) == 0 ? 90 : -90;
    Instance* e = w.nearest<enemy>(x, y);
    target = e ? e->id : noone;
}

void Sapling::step() {
    World& w = world();
    if (hp <= 0) {
        instance_destroy();
        return;
    }
    if (inframes > 0) inframes -= 1;
    // The push along its own heading is twice the pull toward the target, so the sapling bends
    // toward an enemy it can see rather than homing straight in. The cap of 4 comes after both.
    motion_add(direction, 0.8);
    Instance* t = w.find(target);
    if (t && see_object<Wall>(w, t, this)) motion_add(point_direction(x, y, t->x, t->y), 0.4);
    if (speed > 4) speed = 4;
}

void Sapling::on_enemy(enemy&) { instance_destroy(); }

void Sapling::on_wall(Wall&) { world().move_bounce_solid(*this); }

void Sapling::animationEnd() {
    if (sprite_index == spr_hurt) sprite_index = spr_idle;
}

// Contact with an enemy and running out of hp both end here, so either way there are four meat
// blasts: one on the spot and a ring of three.
void Sapling::destroy() {
    World& w = world();
    w.create<MeatExplosion>(x, y);
    meat_ring(w, x, y);
    w.create<Scorchmark>(x, y);
}

// ---- MeltGhost.

void MeltGhost::create() {
    // Hidden and with its animation stopped, the ghost can't reach animationEnd(), which destroys
    // it, before the alarm starts it 30 steps later.
    visible = false;
    image_speed = 0;
    sprite_index = spr(world(), "sprMeltGhost");
    alarm_[0] = 30;
}

void MeltGhost::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    visible = true;
    image_speed = 0.4;
    const double dead = spr(w, "sprMutant4Dead"), dead_b = spr(w, "sprMutant4BDead");
    // Bodies are recognised by sprite, in either of two skins. If several match, each one blows up
    // and is removed, and the ghost plays its animation at the last one visited.
    w.with<Corpse>([&](Corpse& c) {
        if (c.sprite_index != dead && c.sprite_index != dead_b) return;
        melt_blast(w, c.x, c.y, false);
        x = c.x;
        y = c.y;
        c.instance_destroy();
    });
}

void MeltGhost::animationEnd() { instance_destroy(); }

// ---- GammaGuts.

void GammaGuts::create() {
    image_alpha = 0.1;
    sprite_index = spr(world(), "sprGammaGuts");
}

void GammaGuts::step() {
    Player* o = owner_of(world(), owner);
    if (!o) {
        instance_destroy();
        return;
    }
    // One step of the owner's movement is added so that the aura sits where the owner is about to
    // be instead of trailing behind.
    x = o->x + o->hspeed;
    y = o->y + o->vspeed;
    visible = o->visible;
}

// The direct hit costs 6 hp and doesn't look at inframes. If it kills, the aura bursts: enemies
// within 12 px that have no inframes left lose 8 more and get 5 steps of inframes, which shield
// them from another burst in that time.
void GammaGuts::on_enemy(enemy& e) {
    if (e.is<Van>()) return;
    World& w = world();
    e.hp -= 6;
    snd_play(w, "sndGammaGutsHit");
    e.sprite_index = e.spr_hurt;
    e.image_index = 0;
    motion_addm(e, point_direction(x, y, e.x, e.y), 3);
    if (e.hp > 0) return;
    sprite_index = spr(w, "sprGammaGutsBlast");
    image_index = 0;
    w.with<enemy>([&](enemy& o) {
        if (o.inframes > 0 || w.distance_to_object(*this, o) > 12) return;
        o.hp -= 8;
        o.inframes = 5;
        snd_play_hit(o, o.snd_hurt);
        o.sprite_index = o.spr_hurt;
    });
    image_alpha = 0.2;
    snd_play(w, "sndGammaGutsBlast");
}

// Returns the aura to its faint looping look after a burst; during normal looping this changes
// nothing.
void GammaGuts::animationEnd() {
    sprite_index = spr(world(), "sprGammaGuts");
    image_alpha = 0.1;
}

void GammaGuts::draw() {
    Renderer* r = world().renderer;
    if (!r) return;
    // The blend mode belongs to the shared renderer, so the earlier one is put back or later
    // drawing would be additive too.
    const BlendMode old = r->draw_get_blend_mode();
    r->draw_set_blend_mode(BlendMode::Add);
    draw_self();
    r->draw_set_blend_mode(old);
}

// ---- PortalStrike.

void PortalStrike::create() {
    World& w = world();
    ammo = 5;
    expl_x = expl_y = 0;
    sprite_index = spr(w, "sprPortalStrike");
    const bool upg = butt(w);
    if (upg) image_xscale += 0.1, image_yscale += 0.1;
    snd_play(w, "sndPortalStrikeAppear");
    snd = snd_named(w, upg ? "sndPortalStrikeLaunchUpg" : "sndPortalStrikeLaunch");
    snd_loop(w, snd_named(w, "sndPortalStrikeHum"));
    touch = -1;
    direction = 0;
}

// Hiding the marker is what ends the aiming: step() changes direction only while it is visible, so
// the line of blasts keeps its last angle. The first blast follows after 3 steps.
void PortalStrike::launch() {
    World& w = world();
    visible = false;
    alarm_[0] = 3;
    snd_play(w, snd);
    snd_stop(w, snd_named(w, "sndPortalStrikeHum"));
}

void PortalStrike::step() {
    World& w = world();
    const Player* c = owner_of(w, creator);
    if (!c) {
        instance_destroy();
        return;
    }
    const UberCont* uc = uber(w);
    const bool keyboard = uc && uc->opt_keyboard, pad = uc && uc->opt_gamepad;
    if (visible) {
        if (keyboard) {
            // The keyboard player aims for as long as the right button is held, and letting go
            // launches. A pad stick at rest aims at angle 0.
            if (w.input.mouse_held(mb::right)) direction = point_direction(x, y, w.mouse_world_x(), w.mouse_world_y());
            else launch();
        } else if (pad) {
            const double h = w.input.pad_axis_value(gp::axisrh), v = w.input.pad_axis_value(gp::axisrv);
            direction = (h == 0 && v == 0) ? 0 : point_direction(0, 0, h, v);
        }
    }
    ButtonActive* button = keyboard || pad ? nullptr : w.first<ButtonActive>();
    // Steering comes before the test so that a lifted finger, which sets touch to -1, launches in
    // the same step. A strike made for touch therefore needs its `touch` set before its first
    // step, as create() leaves -1.
    if (button && button->rogue_bombing != 0) {
        if (visible) steer_by_touch();
        if (visible && touch == -1) {
            launch();
            button->rogue_bombing = 0;
        }
    } else if (visible && (keyboard || pad) && game(w)._KeyCont.release_spec[input_slot(c->index)] != 0) {
        launch();
    }
    image_angle = direction;
}

void PortalStrike::steer_by_touch() {
    World& w = world();
    const int t = static_cast<int>(touch);
    if (touch < 0 || t >= InputState::kTouches || !w.input.touch(t).state.held) {
        touch = -1;
        return;
    }
    const TouchState& at = w.input.touch(t);
    direction = point_direction(x, y, w.overlay_to_world_x(at.x), w.overlay_to_world_y(at.y));
}

// Sets off one blast per step along the aimed line. The offset grows after each blast, so five of
// them land at 0, 32, 64, 96 and 128 px from the marker; the last brings ammo to 0 and removes the
// strike.
void PortalStrike::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (ammo > 0) {
        PopoExplosion* e = w.create<PopoExplosion>(x + expl_x, y + expl_y);
        if (w.exists<Player>()) {
            e->team = team::all;
            if (butt(w)) {
                const int flames = 4 + static_cast<int>(w.rand.irandom(7));
                for (int i = 0; i < flames; ++i)
                    w.create<BlueFlame>(e->x + lengthdir_x(w.rand.random(48), w.rand.random(360)),
                                        e->y + lengthdir_y(w.rand.random(48), w.rand.random(360)));
            } else {
                e->image_xscale = e->image_yscale = 0.5;
            }
        }
        snd_play(w, "sndPopoExplosion");
        expl_x += lengthdir_x(kStrikeStep, direction);
        expl_y += lengthdir_y(kStrikeStep, direction);
        alarm_[0] = 1;
        ammo -= 1;
    }
    if (ammo <= 0) instance_destroy();
}

// The hum is a loop and would play on into the next room if the level ended while the player was
// still aiming.
void PortalStrike::roomEnd() { snd_stop(world(), snd_named(world(), "sndPortalStrikeHum")); }

} // namespace hvx

/*
 * Drives enemies that run at the player and burst on touch. The decision tick only turns them,
 * while user(0) holds their speed and plays one warning as the first player comes near. Contacts
 * do not burst them directly: they set hp to 0, the base step then destroys the runner, and its
 * destroy handler throws out the bullets and blasts. An Exploder that meets gas skips that path,
 * turning into gas itself while a SuperFrog appears where it stood.
 */
#include "enemies/exploders.h"

#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/shot_kinds.h"
#include "render/back_cont.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"

namespace hvx {

// Runner is not registered as an object and both kinds name enemy as their parent, so each contact
// is listed once for each kind.
HVX_REGISTER(Exploder)
HVX_REGISTER(SuperFrog)
HVX_COLLISION(Exploder, hitme, on_hitme)
HVX_COLLISION(Exploder, Player, on_player)
HVX_COLLISION(Exploder, Wall, on_wall)
HVX_COLLISION(Exploder, ToxicGas, on_gas)
HVX_COLLISION(SuperFrog, hitme, on_hitme)
HVX_COLLISION(SuperFrog, Player, on_player)
HVX_COLLISION(SuperFrog, Wall, on_wall)
HVX_COLLISION(SuperFrog, ToxicGas, on_gas)

HVX_FIELDS(Exploder, t) { t.flag("close", &Exploder::close); }
HVX_FIELDS(SuperFrog, t) { t.flag("close", &SuperFrog::close); }

namespace {
// No bite is given, so touching a player deals no contact damage. The harm comes from the burst.
constexpr EnemyRow kExploder{
    .hp = 5,
    .rads = 5,
    .sprites = {.idle = "sprExploderIdle",
                .walk = "sprExploderWalk",
                .hurt = "sprExploderHurt",
                .dead = "sprExploderDead"},
    .sounds = {.dead = enemy_snd::exploder_burst},
};
constexpr EnemyRow kSuperFrog{
    .hp = 21,
    .rads = 8,
    .sprites = {.idle = "sprSuperFrogIdle",
                .walk = "sprSuperFrogWalk",
                .hurt = "sprSuperFrogHurt",
                .dead = "sprSuperFrogDead"},
    .sounds = {.dead = enemy_snd::super_frog_dead},
};
} // namespace

void Runner::started() {
    alarm_[1] = 40 + r(40);
    if (const Player* p = world().first<Player>()) push_away(*this, p->x, p->y, 1);
    close = 0;
}

void Runner::alarm(int n) {
    // Other alarms go on to the base, which uses alarm 11.
    if (n != 1) return enemy::alarm(n);
    alarm_[1] = 30 + r(20);
    scrTarget(*this);
    // In sight, only the heading is replaced. Otherwise the small push bends it: at speed 3, a
    // push of 0.5 turns the runner by less than 10 degrees.
    if (const Player* t = target_player(); t && in_sight(*t)) direction = toward(*t) + pm(10);
    else motion_add(r(360), 0.5);
}

void Runner::run(double spd) {
    if (sprite_index != spr_hurt) motion_add(direction, 0.6);
    face_motion();
    // Speed is set, not capped, so pushes from contacts change the heading but neither slow the
    // runner nor speed it up.
    speed = spd;
    const Player* p = world().first<Player>();
    // The distance is to the first player, who need not be the target. The flag keeps the warning
    // from playing again.
    if (p && close == 0 && dist(*p) < 64) {
        close = 1;
        snd_play(world(), enemy_snd::exploder_warning);
    }
}

// Players and their allies, and the police, set it off.
void Runner::on_hitme(hitme& other) {
    if (other.team > 1) hp = 0;
}

void Runner::on_player(Player& p) {
    enemy::on_player(p);
    hp = 0;
}

// The bullets are evenly spaced from a random start: 8 stand 45 degrees apart and 20 stand 18
// apart. Without a named killer, the sprite that shot() records is cleared to -1.
void Runner::ring(int n, bool named_killer) {
    World& w = world();
    double a = r(360);
    for (int i = 0; i < n; ++i) {
        a += 360.0 / n;
        auto& b = shot<EnemyBullet2>(a, 4);
        if (!named_killer) b.hit_id = -1;
        w.create<AcidStreak>(x, y)->motion_add(a, 8);
    }
}

void Runner::bursts(int n) {
    World& w = world();
    for (int i = 0; i < n; ++i) w.create<ExploderExplo>(x, y)->motion_add(r(360), 2 + r(2));
}

void Exploder::create() {
    create_with(kExploder);
    started();
}

void Exploder::on_gas(ToxicGas&) {
    // It becomes a cloud of gas, meleeable from the start, with a frog in
    // its place: no death, so no kill, corpse or rads.
    World& w = world();
    // These are set before the change because the gas keeps the fields both kinds share. Its own
    // creation handler does not run to set them.
    image_angle = r(360);
    motion_add(r(360), r(1.5) + 0.2);
    friction = 0.01;
    image_speed = 0;
    image_index = r(5);
    image_xscale = image_yscale = 0.6;
    // The position is read before the change, after which this object is no longer an Exploder.
    // The frog is created even when the change returns null.
    const double px = x, py = y;
    if (auto* gas = change_kind<ToxicGas>(*this)) {
        gas->team = team::neutral;
        gas->typ = projectile_kind::destroyed;
    }
    w.create<SuperFrog>(px, py);
}

void Exploder::destroy() {
    World& w = world();
    enemy::destroy();
    ring(8, true);
    BackCont::add_shake(w, 10);
    bursts(3);
    snd_play(w, enemy_snd::exploder_burst);
}

void SuperFrog::create() {
    World& w = world();
    create_with(kSuperFrog);
    started();
    alarm_[2] = 5;
    // The frog starts inside its own gas, and touching gas heals it.
    for (int i = 0; i < 10; ++i) w.create<ToxicGas>(x, y);
}

void SuperFrog::alarm(int n) {
    if (n != 2) return Runner::alarm(n);
    // Its trail of bullets, as long as it lives.
    shot<EnemyBullet2>(r(360), 2);
    // Re-arming keeps the trail going at one bullet every 3 steps. Without it the first shot would
    // be the last.
    alarm_[2] = 3;
}

void SuperFrog::on_gas(ToxicGas&) {
    // Gas heals one point per contact, never past max_hp. A frog whose starting hp was cut, say to
    // 17 of 21, can recover the rest this way.
    if (hp < max_hp) hp += 1;
}

void SuperFrog::destroy() {
    World& w = world();
    enemy::destroy();
    // Gas released at death names the frog as the killer, while the bullets of the ring below name
    // none.
    for (int i = 0; i < 40; ++i) w.create<ToxicGas>(x, y)->hit_id = spr_idle;
    snd_play(w, enemy_snd::super_frog_burst);
    ring(20, false);
    BackCont::add_shake(w, 20);
    bursts(5);
    snd_play(w, enemy_snd::exploder_burst);
    w.create<PortalClear>(x, y);
}

} // namespace hvx

#include "projectiles/bursts.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/recoil.h"

namespace hvx {

HVX_REGISTER(Burst)
HVX_REGISTER(HeavyBurst)
HVX_REGISTER(ROVUBurst)
HVX_REGISTER(ProjectileBurst)

namespace {
constexpr SoundId kSndMachinegun = 131, kSndROVUBurst = 740;
constexpr double kShotSpeed = 16, kSpread = 2;
} // namespace

Player* BurstSpawner::begin_tick() {
    ammo -= 1;
    alarm_[0] = time;
    Player* c = world().find_as<Player>(creator);
    if (!c) return nullptr;
    x = c->x;
    y = c->y;
    direction = c->wepangle;
    return c;
}

projectile* BurstSpawner::shoot(const TypeInfo& kind, const Player& c, double dir, double spd) {
    Instance* i = world().create_instance(kind, x, y);
    i->motion_add(dir, spd);
    i->image_angle = dir;
    if (!i->is<projectile>()) return nullptr;
    auto* s = static_cast<projectile*>(i);
    s->creator = c.id;
    s->team = team;
    return s;
}

void BurstSpawner::kick(Player& c, double push_dir) {
    World& w = world();
    view_push(w, push_dir, 6);
    view_shake(w, 3);
    c.wkick = 4;
}

// ---- Burst, HeavyBurst, ROVUBurst.

const RifleBurstLook& Burst::look() const {
    static constexpr RifleBurstLook l{kSndMachinegun, &Bullet1::static_type, nullptr, false};
    return l;
}
const RifleBurstLook& HeavyBurst::look() const {
    static constexpr RifleBurstLook l{kSndMachinegun, &HeavyBullet::static_type, nullptr, false};
    return l;
}
const RifleBurstLook& ROVUBurst::look() const {
    static constexpr RifleBurstLook l{kSndROVUBurst, &Bullet1::static_type, "sprROVUBullet", true};
    return l;
}

void RifleBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick()) {
        const RifleBurstLook& l = look();
        snd_play(w, l.snd);
        // Off the held angle, not the aim: a gun held at 0 throws it to the left.
        eject_shell(w, x, y, direction + 180 + w.rand.random_range(-25, 25), w.rand.random_range(2, 4));
        projectile* b = shoot(l.shot(), *c, c->gunangle + w.rand.random_range(-kSpread, kSpread), kShotSpeed);
        if (b && l.shot_sprite) b->sprite_index = sprite_of(w, l.shot_sprite);
        const double away = l.push_against_pointer
                                ? point_direction(x, y, w.mouse_world_x(), w.mouse_world_y()) + 180
                                : c->gunangle + 180;
        kick(*c, away);
    }
    if (ammo == 0) instance_destroy();
}

// ---- ProjectileBurst.

void ProjectileBurst::create() {
    // The creation tick: the firer sets its fields only after creation, so
    // it always finds every one missing, fills the defaults, arms the next
    // tick and fires nothing. The firer then gives its own values.
    time = 3;
    ammo = 3;
    ammo -= 1;
    alarm_[0] = time;
    snd = kSndMachinegun;
    spread = kSpread;
    spd = kShotSpeed;
    const Player* first = world().first<Player>();
    creator = first ? first->id : noone;
    team = team::all;
    proj = &Bullet1::static_type();
}

void ProjectileBurst::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (Player* c = begin_tick(); c && proj) {
        snd_play(w, snd);
        shoot(*proj, *c, c->gunangle + random_spread(w, spread), spd);
        kick(*c, point_direction(x, y, w.mouse_world_x(), w.mouse_world_y()) + 180);
    }
    if (ammo <= 0) instance_destroy();
}

} // namespace hvx

/*
 * Effects built on one base that plays a sprite once and then destroys the instance. Kinds with
 * their own create() call the base first and adjust afterwards, since the base sets the sprite and
 * image_speed and would overwrite earlier choices. Alarm 0 decides the lifetime when it is
 * running; otherwise the end of the animation does. The kinds that follow someone copy that
 * instance's position in endStep, after the step's movement, so they do not trail behind.
 */
#include "world/fx.h"

#include "engine/fields.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/back_cont.h"
#include "run/depths.h"
#include "run/tiles.h"
#include "world/looks.h"
#include "world/puffs.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
constexpr char kNoMask[] = "";
}

void OneShot::create() {
    dress_kind(*this, object_type().name, kNoMask);
    image_speed = 0.4;
}

void OneShot::alarm(int n) {
    if (n == 0) instance_destroy();
}

void OneShot::animationEnd() {
    // An alarm that was never set is not above 0, so the effect ends here; a running one lets the
    // animation repeat until alarm() destroys it.
    if (!(alarm_[0] > 0)) instance_destroy();
}

HVX_REGISTER(PlasmaTrail)
HVX_REGISTER(Wind)
void Wind::step() {
    // A still look (a chest's) would never end.
    if (image_speed <= 0) image_speed = 0.4;
}
HVX_REGISTER(FXChestOpen)
HVX_REGISTER(SmallChestPickup)
HVX_REGISTER(SmallChestFade)
HVX_REGISTER(EBulletHit)
HVX_REGISTER(LightningHit)
HVX_REGISTER(LightningSpawn)
HVX_REGISTER(HitWarning)
HVX_REGISTER(ReviveFX)
HVX_REGISTER(Deflect)
HVX_REGISTER(MeleeHitWall)
HVX_REGISTER(DiscTrail)
HVX_REGISTER(DiscBounce)
HVX_REGISTER(DiscDisappear)
HVX_REGISTER(LaserCharge)

HVX_REGISTER(RadEat)
void RadEat::create() {
    OneShot::create();
    // Replaces the sprite the base has just chosen from the type's name.
    wear_sprite(*this, "sprEatRad");
    image_speed = 1;
}

HVX_REGISTER(ThrowHit)
void ThrowHit::create() {
    OneShot::create();
    image_speed = 1;
    image_angle = world().rand.random(360);
}

HVX_REGISTER(BulletHit)
void BulletHit::create() {
    OneShot::create();
    image_angle = world().rand.random(360);
}

HVX_REGISTER(ImpactWrists)
void ImpactWrists::create() {
    OneShot::create();
    image_angle = world().rand.random(360);
}

HVX_REGISTER(ScorpionBulletHit)
void ScorpionBulletHit::create() {
    OneShot::create();
    RuntimeRandom& r = world().rand;
    image_angle = r.random(360);
    // The push is below 1 and friction takes 0.4 a step, so it stops within three steps.
    fling(*this, r.random(1));
    friction = 0.4;
    image_speed = 0.3 + r.random(0.4);
}

HVX_REGISTER(FishBoost)
void FishBoost::create() {
    OneShot::create();
    RuntimeRandom& r = world().rand;
    image_angle = r.random(360);
    // No push is given here, so friction only slows motion added after creation.
    friction = 0.3;
    image_speed = 0.3 + r.random(0.2);
}

HVX_REGISTER(AllyDamage)
void AllyDamage::create() {
    OneShot::create();
    fling(*this, 2);
}

HVX_REGISTER(Breath)
void Breath::create() {
    OneShot::create();
    image_alpha = 0.8;
}

HVX_REGISTER(HealFX)
void HealFX::create() {
    OneShot::create();
    // Negative is upward, as y grows down the screen.
    vspeed = -2;
}

HVX_REGISTER(Bubble)
void Bubble::create() {
    OneShot::create();
    image_angle = 0;
    image_xscale = image_yscale = 1;
    motion_add(90, 4 + world().rand.random(4));
}

HVX_REGISTER(GunGun)
void GunGun::create() {
    OneShot::create();
    depth = depth::particle;
}

HVX_REGISTER(Curse)
void Curse::create() {
    OneShot::create();
    RuntimeRandom& r = world().rand;
    image_angle = r.random(360);
    vspeed = -(0.5 + r.random(0.5));
    hspeed = r.random_range(-0.2, 0.2);
    // Barely a brake: even a rise of 0.5 would need about 100 steps to stop.
    friction = 0.005;
    image_speed = 0.3 + r.random(0.1);
}

HVX_REGISTER(ExploderExplo)
void ExploderExplo::create() {
    OneShot::create();
    World& w = world();
    // The smoke and the shake happen once, at creation; after that only the sprite plays on.
    ring(w, 6, [&](double dir) {
        spawn_moving<Smoke>(w, x, y, dir, 4 + w.rand.random(1));
    });
    BackCont::add_shake(w, 6);
}

HVX_REGISTER(ROVUPortalCharge)
void ROVUPortalCharge::create() {
    OneShot::create();
    // Picks one of frames 0 to 3 and holds it. A still frame never reaches an animation end, so
    // alarm 0 has to be set by whoever makes it, or it stays.
    image_index = world().rand.irandom(3);
    image_speed = 0;
}

HVX_REGISTER(AcidStreak)
void AcidStreak::create() {
    OneShot::create();
    friction = 0.4;
}

HVX_REGISTER(BloodStreak)
HVX_COLLISION(BloodStreak, Wall, on_wall)
void BloodStreak::create() {
    OneShot::create();
    image_angle = world().rand.random(360);
    friction = 0.4;
}
// Only the movement stops; the animation plays on and still ends the streak.
void BloodStreak::on_wall(Instance&) { speed = 0; }

HVX_REGISTER(SmokeOLD)
HVX_COLLISION(SmokeOLD, Wall, on_wall)
void SmokeOLD::create() {
    OneShot::create();
    RuntimeRandom& r = world().rand;
    image_angle = r.random(360);
    friction = 0.2;
    image_speed = 0.2 + r.random(0.1);
}
void SmokeOLD::on_wall(Instance&) { world().move_bounce_solid(*this); }

HVX_REGISTER(StrongSpiritRefill)
HVX_FIELDS(StrongSpiritRefill, t) {
    t.number("creator", &StrongSpiritRefill::creator);
}
void StrongSpiritRefill::endStep() {
    // The creator is looked up by id each time because it may be gone by now; the effect then
    // stays at its last place and plays out.
    if (Instance* c = world().find(creator)) x = c->x, y = c->y;
}

HVX_REGISTER(RobotEat)
void RobotEat::endStep() {
    // Without a player it keeps its position.
    if (Player* p = world().first<Player>()) x = p->x, y = p->y;
}

HVX_REGISTER(AnimParticle)
HVX_FIELDS(AnimParticle, t) {
    t.number("creator", &AnimParticle::creator);
}
void AnimParticle::create() {
    OneShot::create();
    // Holds only until the first end step that finds the creator, which then sets the depth.
    depth = depth::particle;
}
void AnimParticle::endStep() {
    if (Instance* c = world().find(creator)) {
        x = c->x, y = c->y;
        // Lower depths are drawn later, so this puts it just in front of the creator.
        depth = c->depth - 1;
    }
}

} // namespace hvx

/*
 * Turns a broken car into a running one and sets off the blast when either is destroyed. A shank
 * or energy shank touching the broken car can lead to repair(), which puts a CarVenusFixed on the
 * same spot and starts the engine loop. The fixed car shows its repair picture once, then idles,
 * and silences the loop when it goes.
 */
#include "world/venus_cars.h"

#include "core/utils.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/arcs.h"
#include "render/snd.h"
#include "weapons/weapon_names.h"
#include "world/explosive_props.h"

namespace hvx {

namespace {
constexpr int kBlasts = 5;
constexpr double kFlamesLo = 2, kFlamesHi = 5;

bool holds_screwdriver(const Player& p) {
    return p.wep == weapon::screwdriver || p.wep == weapon::golden_screwdriver;
}
} // namespace

HVX_REGISTER(CarVenus)
HVX_FIELDS(CarVenus, t) {
    t.flag("screwed", &CarVenus::screwed);
}
HVX_COLLISION(CarVenus, Shank, on_shank)
HVX_COLLISION(CarVenus, EnergyShank, on_energy_shank)

void CarVenus::create() {
    prop::create();
    image_xscale = 1;
    screwed = 0;
}

void CarVenus::beginStep() { car_begin_step(screwed == 0); }

void CarVenus::destroy() {
    car_blast(*this, kBlasts, kFlamesLo, kFlamesHi, false);
    prop::destroy();
}

void CarVenus::on_shank(Shank&) {
    // Judged by the nearest player, not by who made the shank; an energy shank needs no such test.
    const Player* p = world().nearest<Player>(x, y);
    if (p && holds_screwdriver(*p)) repair();
}

void CarVenus::on_energy_shank(EnergyShank&) { repair(); }

void CarVenus::repair() {
    // Two touches in one step would otherwise make two cars.
    if (!exists()) return;
    World& w = world();
    screwed = 1;
    w.create<CarVenusFixed>(x, y);
    snd_loop(w, kCarEngineLoop);
    instance_destroy(false);
}

HVX_REGISTER(CarVenusFixed)
HVX_FIELDS(CarVenusFixed, t) {
    t.text("name", &CarVenusFixed::name);
}

void CarVenusFixed::create() {
    World& w = world();
    // A scorch mark turned back into a car keeps the mark's fields.
    wear_set(*this, "CarVenusFixed");
    prop::create();
    image_xscale = 1;
    visible = true; // a burnt car's mark is unseen
    friction = 1.5;
    name = "CAR";
    sprite_index = sprite_named(w, "sprVenusCarFix");
    image_index = 0;
}

void CarVenusFixed::beginStep() {
    // The hurt flash waits until animationEnd() has moved on from the repair picture, so it cannot
    // cut that short.
    if (sprite_index != sprite_named(world(), "sprVenusCarFix")) hurt_flash();
    speed = 0;
    if (broken_now()) return;
    count_inframes();
}

void CarVenusFixed::animationEnd() {
    if (sprite_index == sprite_named(world(), "sprVenusCarFix")) sprite_index = spr_idle;
}

void CarVenusFixed::destroy() {
    car_blast(*this, kBlasts, kFlamesLo, kFlamesHi, false);
    prop::destroy();
    snd_stop(world(), kCarEngineLoop);
}

// The loop does not end by itself, so leaving the room has to stop it just as destroy() does.
void CarVenusFixed::roomEnd() { snd_stop(world(), kCarEngineLoop); }

} // namespace hvx

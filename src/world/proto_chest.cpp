/*
 * Hands a weapon over between levels and runs through the protowep value. create reads it from
 * UberCont or, in co-op, from the CoopController; open_by and on_weapon trade the weapon with
 * players; roomEnd writes the result back. The sprite is the sole record of open or closed, so
 * changing it changes what the other methods do.
 */
#include "world/proto_chest.h"

#include "coop/coop_kinds.h"
#include "core/id_fields.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_names.h"
#include "weapons/weapon_table.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/payouts.h"
#include "world/vault.h"

namespace hvx {

namespace {
bool daily(World& w) {
    const UberCont* uc = uber(w);
    return uc && uc->daily_run != 0;
}
} // namespace

bool proto_weapon_ok(double wep) {
    // The range is tested before the cast, since converting a double too large for int is
    // undefined in C++. 12 passes, 12.5 fails as not whole, and the golden frog pistol is let
    // through by name because it lies above weapon_maxwep.
    return wep == weapon::golden_frog_pistol || (wep >= 1 && wep <= weapon_maxwep && wep == static_cast<int>(wep));
}

HVX_REGISTER(ProtoChest)
HVX_FIELDS(ProtoChest, t) {
    checked_field(t, "wep", &ProtoChest::wep, proto_weapon_ok);
}
HVX_COLLISION(ProtoChest, WepPickup, on_weapon)
HVX_COLLISION(ProtoChest, Wall, on_wall)
HVX_COLLISION(ProtoChest, CrownPed, on_pedestal)

void ProtoChest::create() {
    chestprop::create();
    // The base creation may already have removed the chest, in which case nothing more is set up.
    if (!exists()) return;
    World& w = world();
    const UberCont* uc = uber(w);
    double kept = uc ? uc->protowep : weapon::rusty_revolver;
    if (daily(w)) kept = weapon::rusty_revolver;
    // The co-op value is read last and so overrides both the daily run's revolver and UberCont's
    // value.
    if (const CoopController* cc = w.first<CoopController>()) kept = cc->protowep;
    // An unusable stored number falls back to the revolver rather than reaching weapon_pickup.
    wep = proto_weapon_ok(kept) ? kept : weapon::rusty_revolver;
    wear_sprite(*this, "sprProtoChest");
}

bool ProtoChest::is_open() const { return sprite_index == sprite_named(world(), "sprProtoChestOpen"); }

void ProtoChest::open_by(Player& p) {
    if (is_open()) return;
    World& w = world();
    wear_sprite(*this, "sprProtoChestOpen");
    // wep isn't cleared here. From now on the open sprite tells roomEnd that the weapon has been
    // taken.
    weapon_pickup(w, x, y, wep, 0, 0);
    w.create<FXChestOpen>(x, y);
    hatred_penalty(p, *this);
    snd_play(w, "sndWeaponChest");
}

void ProtoChest::on_weapon(Instance& other) {
    World& w = world();
    // With no players the check below would find everyone away, so that case is ruled out first.
    if (sprite_index == sprite_named(w, "sprProtoChest") || !w.exists<Player>()) return;
    // Only once every player has walked away, so that a weapon dropped by
    // one player is not swallowed while another still stands at the chest.
    bool all_away = true;
    // One player at 32 px or nearer is enough to keep the chest from closing.
    w.with<Player>([&](Player& p) { all_away = all_away && point_distance(x, y, p.x, p.y) > 32; });
    if (!all_away) return;
    auto& pickup = static_cast<WepPickup&>(other);
    if (proto_weapon_ok(pickup.wep)) wep = pickup.wep;
    wear_sprite(*this, "sprProtoChest");
    pickup.instance_destroy();
}

void ProtoChest::on_wall(Instance&) {
    const Floor* f = world().nearest<Floor>(x, y);
    if (!f) return;
    const double dir = point_direction(x, y, f->x, f->y);
    // Steps 8 px toward the nearest floor on each wall contact, so a chest deep in a wall needs
    // several contacts to get out.
    x += lengthdir_x(8, dir);
    y += lengthdir_y(8, dir);
}

void ProtoChest::on_pedestal(Instance&) {
    Instance* f = world().random_of(Floor::static_type());
    if (!f) return;
    // The previous position moves too, so the jump isn't taken for movement from the old spot.
    x = xprevious = f->x + 16;
    y = yprevious = f->y + 16;
}

void ProtoChest::roomEnd() {
    World& w = world();
    // Daily runs start with the revolver, and nothing from them is carried out.
    if (daily(w)) return;
    // A frog pistol left in the chest comes back as the golden one. This has to come before keep
    // is worked out.
    if (wep == weapon::frog_pistol) wep = weapon::golden_frog_pistol;
    const double keep = is_open() ? weapon::rusty_revolver : wep;
    if (CoopController* cc = w.first<CoopController>()) {
        cc->protowep = keep;
        // In co-op the controller alone carries the weapon; the player's own UberCont value and
        // save stay as they were.
        return;
    }
    UberCont* uc = uber(w);
    if (!uc) return;
    uc->protowep = keep;
    if (!is_open()) save_set_val(w, "etc", "protowep", wep);
}

} // namespace hvx

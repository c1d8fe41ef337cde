// When the robot uses its character's ability: each where it helps, never at random.
#include "app/bot.h"

#include "bosses/bosses.h"
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "player/allies.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "weapons/weapon_table.h"
#include "world/effects.h"
#include "world/pickups.h"

namespace hvx {

namespace {

constexpr double kBox = 200; // what telekinesis and the corpse blast reach, about

bool dry(const Player& p, double wep) {
    const WeaponRow* row = p.row_of(wep);
    if (!row) return true;
    if (row->wep_type == ammo_type::melee) return false;
    const auto t = static_cast<std::size_t>(row->wep_type);
    return t >= p.ammo.size() || p.ammo[t] < row->wep_cost;
}

int near_count(World& w, const TypeInfo& t, double x, double y, double r) {
    int n = 0;
    w.with(t, [&](Instance& i) { n += point_distance(x, y, i.x, i.y) < r; });
    return n;
}

// A body lies at rest beside an enemy within reach, and not beside the player.
bool corpse_by_enemy(World& w, const Player& p) {
    bool found = false;
    w.with<Corpse>([&](Corpse& c) {
        if (found || c.image_speed != 0 || point_distance(p.x, p.y, c.x, c.y) > kBox ||
            point_distance(p.x, p.y, c.x, c.y) < 56)
            return;
        found = near_count(w, enemy::static_type(), c.x, c.y, 40) > 0;
    });
    return found;
}

} // namespace

bool Bot::ability(World& w, Player& p, const Sight& s) {
    if (special_wait_ > 0) --special_wait_;
    if (special_left_ > 0) {
        --special_left_;
        return true;
    }
    const double race = p.race;
    const bool aimed = s.target != nullptr;
    // What acts while held: a second gun, a pull, a beam.
    if (race == character::steroids) return aimed && !dry(p, p.bwep);
    if (race == character::eyes) {
        if (aimed || near_count(w, enemy::static_type(), p.x, p.y, kBox) > 0) return false;
        // Their shared base is no registered kind: each kind by itself.
        int loot = 0;
        for (const TypeInfo* t : {&Rad::static_type(), &HPPickup::static_type(), &AmmoPickup::static_type()})
            loot += near_count(w, *t, p.x, p.y, kBox);
        return loot > 0;
    }
    if (race == character::horror) {
        const GameCont* gc = game_cont(w);
        const bool boss = aimed && s.target->is<boss_enemy>();
        return aimed && gc && gc->rad > 30 && (dry(p, p.wep) || s.crowd >= 2 || boss);
    }
    if (special_wait_ > 0) return false;
    // The rest act on a press: held for `frames`, then left up at least `gap` frames.
    bool want = false;
    int frames = 1, gap = 30;
    if (race == character::fish) {
        want = s.incoming > 0 || s.crowd >= 2, gap = 20;
    } else if (race == character::crystal) {
        want = s.incoming >= 3, frames = 25;
    } else if (race == character::melting) {
        want = corpse_by_enemy(w, p), gap = 15;
    } else if (race == character::plant) {
        want = aimed && s.target_d < 160, gap = 45;
    } else if (race == character::zu) {
        want = aimed && s.target_d < 180 && !dry(p, p.wep), gap = 40;
    } else if (race == character::robot) {
        // Eats the dry gun for its drop; low on health, either, for the medkit it likely gives.
        want = p.bwep > 0 && ((dry(p, p.wep) && !dry(p, p.bwep)) || p.hp <= p.max_hp / 3), gap = 60;
    } else if (race == character::chicken) {
        // A dry gun still hurts, thrown; it goes back for it after.
        want = p.wep > 0 && dry(p, p.wep) && aimed && s.target_d < 150;
    } else if (race == character::rebel) {
        want = aimed && !w.exists<Ally>() && p.hp > 3, gap = 90;
    } else if (race == character::rogue) {
        want = aimed && p.rogue_ammo > 0 &&
               (s.target->is<boss_enemy>() ||
                near_count(w, enemy::static_type(), s.target->x, s.target->y, 48) >= 3),
        gap = 60;
    } else if (race == character::viz_ozi) {
        // The missiles set off in every direction before they turn: never with a foe near.
        want = aimed && s.target_d > 2 * kBox / 3 && s.crowd == 0 && s.incoming == 0 &&
               p.ammo[ammo_type::explosives] >= 6,
        gap = 90;
    } else if (race == character::skeleton) {
        const WeaponRow* row = p.row_of(p.wep);
        want = aimed && p.hp >= 5 && row && row->wep_type != ammo_type::melee && dry(p, p.wep) && row->wep_cost > 0,
        gap = 20;
    } else if (race == character::frog) {
        want = s.crowd >= 2 && s.incoming == 0, frames = 26, gap = 60;
    }
    if (!want) return false;
    special_left_ = frames - 1;
    special_wait_ = frames + gap;
    return true;
}

} // namespace hvx

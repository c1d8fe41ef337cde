#pragma once
// A player at rest in an empty room, firing one weapon again and again on
// a clean slate, with a camera to push.
#include "projectiles/shot_world.h"

#include "projectiles/bursts.h"
#include "render/back_cont.h"
#include "weapons/fire.h"
#include "world/effect_kinds.h"

#include <vector>

namespace hvx::test {

constexpr double kAim = 30;

struct Range {
    double lo, hi;
};

// A player aiming at kAim with every ammunition plentiful, and a camera.
struct Firing : ShotWorld {
    Player& p;
    BackCont& cam;
    explicit Firing(WeaponId wep, double accuracy = 1)
        : p(player(10000, 10000)), cam(*w.create<BackCont>(0, 0)) {
        p.wep = wep;
        p.gunangle = kAim;
        p.accuracy = accuracy;
    }
    // One pull of the trigger on a clean slate.
    void fire(double pay = 1) {
        w.destroy_all(projectile::static_type(), false);
        w.destroy_all(Shell::static_type(), false);
        for (const TypeInfo* t : {&Burst::static_type(), &HeavyBurst::static_type(), &ROVUBurst::static_type(),
                                  &ProjectileBurst::static_type(), &Dust::static_type()})
            w.destroy_all(*t, false);
        cam.viewx2 = cam.viewy2 = cam.shake = 0;
        p.speed = 0;
        p.wkick = 0;
        p.ammo = {999, 999, 99, 99, 99, 99};
        scrFire(p, p.wep, pay);
    }
    std::vector<projectile*> shots() {
        std::vector<projectile*> out;
        w.with<projectile>([&](projectile& s) { out.push_back(&s); });
        return out;
    }
    std::vector<Instance*> casings() {
        std::vector<Instance*> out;
        w.with<Shell>([&](Shell& s) { out.push_back(&s); });
        return out;
    }
};

} // namespace hvx::test

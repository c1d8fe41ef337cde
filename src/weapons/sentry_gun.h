#pragma once
// The turret the SENTRY GUN throws: it slides to a stop, then shoots the
// nearest enemy it sees every 5 frames until its 24 shots are spent or it
// is destroyed. It fights on its thrower's side and can itself be hit.
#include "player/hitme.h"

namespace hvx {

class Wall;

class SentryGun : public hitme {
    HVX_OBJECT(SentryGun, hitme)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;
    void draw() override;
    void on_wall(Wall&);

    double meleedamage = 0, ammo = 24, gunangle = 0, right = 1;
    InstId creator = noone;
    double sticky = 0;
    InstId target = noone;
};

} // namespace hvx

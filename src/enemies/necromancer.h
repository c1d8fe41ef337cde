#pragma once
// The labs' caster: it keeps its distance and raises the dead as Freaks
// through the circles it lays on corpses.
#include "enemies/enemy.h"

namespace hvx {

class Necromancer : public enemy {
    HVX_OBJECT(Necromancer, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

private:
    void tick();
    // Lays a circle on the nearest corpse when nothing walls it off; the
    // tick is then re-armed for `rearm`.
    void cast(double rearm_base);
};

// No enemy: 30 frames after it appears it raises every corpse within 2 px
// of its box as a Freak that adds no kill, removes those lying in a wall,
// and goes. A dying MELTING inside one turns SKELETON.
class ReviveCircle : public Instance {
    HVX_OBJECT(ReviveCircle, Instance)
public:
    void create() override;
    void alarm(int n) override;

    static constexpr double kDelay = 30, kReach = 2;
};

} // namespace hvx

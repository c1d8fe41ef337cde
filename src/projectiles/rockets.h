#pragma once
// Rockets: unarmed for a few frames, then armed and accelerating (the nuke
// steered by its firer's aim); each ends at its first wall, target or blast.
#include "engine/fields.h"
#include "projectiles/projectile.h"
#include "render/snd.h"

namespace hvx {

class Explosion;
class Wall;

// What the four rockets share. Not an object type of its own. Alarm 1 arms.
class RocketShot : public projectile {
public:
    void alarm(int n) override;
    void step() override;
    void draw() override;
    void animationEnd() override { frame_hold(); }
    void on_hitme(hitme& t);
    void on_wall(Wall&) { instance_destroy(); }
    void on_blast(Explosion&) { instance_destroy(); }

    double active = 0;
    double snd = -1;

protected:
    // What sets a rocket apart.
    struct Look {
        const char* sprite;
        const char* exhaust;
        double arm_at;
        SoundId snd;
        bool looped;
        double accel, top; // speed gained a frame while armed and below `top`
        double damage;
        bool passes_players; // a Player with inframes lets it pass
        bool marks_first;
    };
    virtual const Look& look() const = 0;
    void make();
    // Each frame while armed.
    virtual void fly();
};

// The fields every rocket carries.
template <class T> FieldTable<T>& rocket_fields(FieldTable<T>& t) {
    return t.flag("active", &T::active).asset("snd", &T::snd);
}

class Rocket : public RocketShot {
    HVX_OBJECT(Rocket, projectile)
public:
    void create() override { make(); }
    void destroy() override;

protected:
    const Look& look() const override;
};

// The police rocket.
class ROVURocket : public RocketShot {
    HVX_OBJECT(ROVURocket, projectile)
public:
    void create() override { make(); }
    void destroy() override;

protected:
    const Look& look() const override;
};

class JockRocket : public RocketShot {
    HVX_OBJECT(JockRocket, projectile)
public:
    void create() override { make(); }
    void destroy() override;

protected:
    const Look& look() const override;
};

// Steered: it turns toward its firer's aim while the firer lives.
class Nuke : public RocketShot {
    HVX_OBJECT(Nuke, projectile)
public:
    void create() override { make(); }
    void step() override;
    void destroy() override;

protected:
    const Look& look() const override;
    void fly() override;
};

} // namespace hvx

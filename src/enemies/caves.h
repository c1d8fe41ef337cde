#pragma once
// The crystal caves and their cursed counterpart: the spiders, the laser
// and lightning crystals, and the cursed kinds that shed curse particles.
#include "enemies/enemy.h"

namespace hvx {

// What both spiders share: the lunge and the quick walk.
class SpiderBody : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

    void tick();
    double maxspeed = 3;

protected:
    void start(const EnemyRow& row);
};

class Spider : public SpiderBody {
    HVX_OBJECT(Spider, enemy)
public:
    void create() override;
    void destroy() override;
};

// Splits now and then at death; its offspring give nothing.
class InvSpider : public SpiderBody {
    HVX_OBJECT(InvSpider, enemy)
public:
    void create() override;
    void destroy() override;
    void user(int n) override;
};

// What the three crystals share: the bounce, the drift, the charge
// particles and the self-destruction the cave boss orders (alarm 4).
class CrystalBody : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

    // Marked by the cave boss: `explode` 1 and alarm 4 at 40.
    void mark_for_explosion();
    double explode = 0;

protected:
    void start(const EnemyRow& row, double first_tick);
    virtual void tick() = 0;
    virtual void burst() = 0;     // alarm 2
    virtual void radial(double angle) = 0;
    virtual double cap() const { return 1.5; }
    // The ways it turns with a target in sight but not in range.
    void turn_off(const Instance& t);
    // With no target in sight or reach, or none at all.
    void idle_tick(bool has_target);
    void self_destruct();
    void beam(double angle);
};

// What both laser crystals share.
class LaserCrystalBody : public CrystalBody {
public:
    void user(int n) override;

protected:
    void tick() override;
    void burst() override;
    void radial(double angle) override { beam(angle); }
    // Its charge particles, and the cursed one's count of lines.
    void charge(int lines);
    // The decision itself; true when a target existed.
    bool decide();
    virtual bool cursed() const { return false; }
};

class LaserCrystal : public LaserCrystalBody {
    HVX_OBJECT(LaserCrystal, enemy)
public:
    void create() override;
    void destroy() override;
};

class InvLaserCrystal : public LaserCrystalBody {
    HVX_OBJECT(InvLaserCrystal, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;

    double hoptries = 0; // frames a blocked hop has been retried

protected:
    void tick() override;
    bool cursed() const override { return true; }
};

class LightningCrystal : public CrystalBody {
    HVX_OBJECT(LightningCrystal, enemy)
public:
    void create() override;
    void destroy() override;
    void user(int n) override;

protected:
    void tick() override;
    void burst() override;
    void radial(double angle) override;
    double cap() const override { return 1.8; }
    void chain(double angle, double links);
};

} // namespace hvx

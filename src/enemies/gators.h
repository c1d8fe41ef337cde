#pragma once
// The sewer gators: the shotgun gator, its armoured flak variant, and the
// smoking one that wakes into a gator.
#include "enemies/enemy.h"

namespace hvx {

// What both gators share: the range band, the warned shot, the walk.
class GatorBody : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    void tick();
    // The warned shot, 10 (15) frames after the warning.
    void warned_shot();

protected:
    void start(const EnemyRow& row);
    virtual double rearm() = 0;      // the tick's own interval
    virtual double warn_delay() const = 0;
    virtual void fire() = 0;         // the shot itself, aimed
    virtual const char* gun() const = 0;
};

class Gator : public GatorBody {
    HVX_OBJECT(Gator, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    double rearm() override { return 20 + r(10); }
    double warn_delay() const override { return 10; }
    void fire() override;
    const char* gun() const override { return "sprShotgun"; }
};

class BuffGator : public GatorBody {
    HVX_OBJECT(BuffGator, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    double rearm() override { return 30 + r(10); }
    double warn_delay() const override { return 15; }
    void fire() override;
    const char* gun() const override { return "sprEnemyFlak"; }
};

// A gator with a smoking look; its first owner step makes it a gator.
class GatorSmoke : public Gator {
    HVX_OBJECT(GatorSmoke, Gator)
public:
    void create() override;
    void user(int n) override;
};

} // namespace hvx

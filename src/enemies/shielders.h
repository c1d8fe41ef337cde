#pragma once
// The police heavies and their shields. The Shielder fires eight-shot
// bullet bursts and raises a PopoShield that pins it in place for 60 frames
// and turns foreign shots back or destroys them; the EliteShielder fires
// slow plasma bursts and raises an EliteShield, which after 60 frames
// teleports it to a floor 120 to 300 px away.
#include "enemies/police_unit.h"

namespace hvx {

class projectile;

class Shielder : public PoliceUnit {
    HVX_OBJECT(Shielder, enemy)
public:
    void create() override;
    void destroy() override;
    void user(int n) override;

protected:
    const PoliceRow& row() const override;

private:
    void tick() override;
    void raise();
    // Stops for good at the first shot it would fire inside a shield.
    void attack() override;
};

class EliteShielder : public PoliceUnit {
    HVX_OBJECT(EliteShielder, enemy)
public:
    void create() override;
    void destroy() override;
    // The motion step and the meter here and again in user event 0: on
    // the peer that owns the world it moves and fills twice a frame.
    void step() override;
    void user(int n) override;

protected:
    const PoliceRow& row() const override;

private:
    void tick() override;
    void raise();
    // A shield does not stop this one.
    void attack() override;
};

// What both shields share. Not an object type of its own.
class ShieldBody : public Instance {
public:
    void animationEnd() override;
    void on_projectile(projectile& o);
    void on_hitme(hitme& o);

    InstId creator = noone;
    double team = 3;

    // It blocks from the end of its raise until it starts vanishing.
    bool raised() const { return image_speed == 0 && !vanishing(); }
    bool vanishing() const;
    void vanish();

protected:
    struct Rules {
        const char* raise;  // the raise animation, held on its last frame
        const char* vanish; // played once, then the shield is gone
        const char* owner;  // the creator's kind: the idle sprite turned shots name
    };
    virtual const Rules& rules() const = 0;
    void raise_here();
    virtual void gone() {}
};

class PopoShield : public ShieldBody {
    HVX_OBJECT(PopoShield, Instance)
public:
    void create() override;
    void endStep() override;
    void alarm(int n) override;

protected:
    const Rules& rules() const override;
    // Every Shielder in the level waits 20 frames more.
    void gone() override;
};

class EliteShield : public ShieldBody {
    HVX_OBJECT(EliteShield, Instance)
public:
    void create() override;
    void endStep() override;
    void alarm(int n) override;

    // The teleport's distance draws after the first, at most.
    static constexpr int kRedraws = 102;

protected:
    const Rules& rules() const override;

private:
    void teleport(enemy& owner);
};

} // namespace hvx

#pragma once
// Chests that bite: the mimic in place of an ammunition chest and the
// super mimic in place of a health chest.
#include "enemies/enemy.h"

namespace hvx {

// What both mimics share; each names its figures.
class MimicBody : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;
    void destroy() override;
    void on_wall(Wall& wall) { reflect(); }

    double spr_closed = -1, spr_blink = -1;

protected:
    struct Figures {
        EnemyRow row;
        std::string_view blink;                        // its blinking sprite
        double blink_base, blink_range, blink_length; // the next blink after base + r(range)
        SoundId blink_sound;
    };
    virtual const Figures& figures() const = 0;
    // What it leaves besides its two drops.
    virtual void extra_drop() {}
    void start();
};

class Mimic : public MimicBody {
    HVX_OBJECT(Mimic, enemy)
public:
    void create() override { start(); }
    void draw() override;

protected:
    const Figures& figures() const override;
};

class SuperMimic : public MimicBody {
    HVX_OBJECT(SuperMimic, enemy)
public:
    void create() override { start(); }

protected:
    const Figures& figures() const override;
    void extra_drop() override;
};

} // namespace hvx

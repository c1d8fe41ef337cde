#pragma once
// The labs' rushers. Once a freak has seen its target it pushes every frame
// for the rest of its life; the exploding and the rhino kinds also steer
// around walls toward it.
#include "enemies/enemy.h"

namespace hvx {

// What the three freaks share; no object type of its own.
class FreakKind : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;

protected:
    struct Rush {
        double spread, thrust, cap;
        bool paths; // a 1 px path step toward the target each frame
    };
    void started();
    virtual const Rush& rush() const = 0;

private:
    void tick();
};

class Freak : public FreakKind {
    HVX_OBJECT(Freak, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    const Rush& rush() const override;
};

// Every death of it ends in a blast: by damage, by touching a player, or
// by bumping a wall with the first player near.
class ExploFreak : public FreakKind {
    HVX_OBJECT(ExploFreak, enemy)
public:
    void create() override;
    void destroy() override;
    void on_player(Player& p);
    void on_wall(Wall& wall);

    static constexpr double kWallReach = 96;

protected:
    const Rush& rush() const override;
};

class RhinoFreak : public FreakKind {
    HVX_OBJECT(RhinoFreak, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    const Rush& rush() const override;
};

} // namespace hvx

#pragma once
// The basic gunner of the early areas.
#include "enemies/enemy.h"

namespace hvx {

class Bandit : public enemy {
    HVX_OBJECT(Bandit, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    void tick();
};

} // namespace hvx

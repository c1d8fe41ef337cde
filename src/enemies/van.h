#pragma once
// The police van: it drives in breaking walls and running over whatever
// enemy stands in its way, unloads a squad at frame 50, can carry the
// player to the police headquarters while its doors stand open (frames 40
// to 85), and explodes when killed. On late loops it carries no squad and
// bursts into freaks. It never keeps a level open.
#include "enemies/enemy.h"

#include <string>

namespace hvx {

class Van : public enemy {
    HVX_OBJECT(Van, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_wall(Wall& wall);
    void on_enemy(enemy& other);

    double can_hq = 0;     // boardable while it shows the unloading sprite
    double drawspr = -1, drawimg = 0;
    std::string name = "VAN";
    double drive = 1;       // 0 once told to stop
    double drivespeed = 8;  // px a frame, falling by 1 a frame once stopped
    double break_walls = 24;
    double freak = 0;       // bursts into freaks at frame 50

    bool boardable() const;

private:
    void unload();
};

} // namespace hvx

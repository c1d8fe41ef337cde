#pragma once
// The boot object of the start room: fixes the platform flag and the data
// folder, makes the persistent controller, and then offers "CONTINUE?" for
// an interrupted run or moves on to the game room.
#include "engine/instance.h"
#include "engine/value.h"

#include <string>

namespace hvx {

class MakeGame : public Instance {
    HVX_OBJECT(MakeGame, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void drawGui() override;

    double firstry = 0;
    double message = -1;
    double loading = 0;
    Value cont = Value::object();   // the saved run state
    Value player = Value::object(); // the saved local player
    Value skills = Value::array();
    double pos = 0;
    double posy = 8;

    // Where YES and NO lie, in overlay pixels (16 px around each).
    double choice_x(bool yes) const;
    double choice_y() const;
    // The route shows its last 15 steps: the first one revealed.
    static double first_waypoint(double waypoints);

  private:
    void boot_step();
    void choose(bool yes);
    void refuse_snapshot(const std::string& error);
    double waypoints() const;
};

} // namespace hvx

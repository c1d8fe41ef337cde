#pragma once
// The robot's dodge: what can hurt it soon (shots, clouds, fire, blasts,
// bodies), each as a moving circle, and the key direction that keeps it
// clear of them over the next frames, tried for all eight and for standing.
#include <optional>
#include <vector>

namespace hvx {

class FloorGrid;

struct Threat {
    double x = 0, y = 0, vx = 0, vy = 0;
    double reach = 0; // it hurts a body whose centre comes this near
    // Frames from now when it starts and stops hurting: a charging beam or a
    // lit fuse is harmless until it goes off.
    double from = 0, until = 1e9;
};

class Dodge {
  public:
    static constexpr int kFrames = 24; // how far ahead it looks

    std::vector<Threat> threats;
    double vx = 0, vy = 0; // the body's motion now

    // How bad moving along `dir` (degrees; none stands) at `speed` is: the
    // frames spent in threats, the sooner the worse. Walls stop the body on the grid.
    double danger(const FloorGrid& grid, double x, double y, double half, std::optional<double> dir,
                  double speed) const;
    // The key direction (a multiple of 45; none stands) nearest `want` among
    // the safest; nothing when `want` itself is safe.
    // The last frame's dodge is kept on a near tie: two equal ways out taken
    // in turn would leave the body where it stood.
    std::optional<std::optional<double>> choose(const FloorGrid& grid, double x, double y, double half,
                                                std::optional<double> want, double speed);

  private:
    std::optional<std::optional<double>> last_;
};

} // namespace hvx

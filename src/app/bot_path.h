#pragma once
// The robot's map of the level: 16 px cells of floor without a wall, read
// again whenever the walls change (explosions break them), and a
// breadth-first spread from where it stands, so it walks around walls
// instead of into them and knows what it cannot reach.
#include <cstdint>
#include <optional>
#include <vector>

namespace hvx {

class World;

class FloorGrid {
  public:
    static constexpr double kCell = 16;

    struct Point {
        double x = 0, y = 0;
    };

    // Reads the floors and walls again when the level or its walls changed.
    void refresh(World& w, double level_key);
    bool empty() const { return cols_ == 0; }
    bool walkable_at(double x, double y) const;

    // Steps to every cell reachable from (x, y): eight neighbours, no corner cut.
    void spread_from(double x, double y);
    // Path length in cells from the spread's start to near the point; none when walled off.
    std::optional<int> steps_to(double x, double y) const;
    // Where to steer from (x, y) on the way to the target: the furthest cell of the
    // spread's path that a body of half-width `half` reaches in a straight line.
    std::optional<Point> waypoint(double x, double y, double tx, double ty, double half) const;
    // Of the cells within `most` steps, the one furthest from (fx, fy): where to
    // run from a blast without backing into a corner.
    std::optional<Point> refuge(double fx, double fy, int most) const;
    // A body of half-width `half` crosses from one point to the other over floor only.
    bool clear(double x1, double y1, double x2, double y2, double half) const;

  private:
    int index(int cx, int cy) const { return cy * cols_ + cx; }
    bool open(int cx, int cy) const {
        return cx >= 0 && cy >= 0 && cx < cols_ && cy < rows_ && open_[static_cast<std::size_t>(index(cx, cy))];
    }
    int cell_x(double x) const;
    int cell_y(double y) const;
    // The cell nearest (x, y) that the spread reached, within two cells.
    std::optional<int> reached_near(double x, double y) const;

    double key_ = -1;
    long walls_ = -1, floors_ = -1;
    double left_ = 0, top_ = 0;
    int cols_ = 0, rows_ = 0;
    std::vector<std::uint8_t> open_;
    std::vector<int> steps_;   // -1 not reached
    std::vector<int> parent_;  // cell the spread came from
    std::vector<int> queue_;
    int start_ = -1;
};

} // namespace hvx

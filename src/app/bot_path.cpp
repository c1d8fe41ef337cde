/*
 * Rasterises the level's floors and walls into a cell grid, floods it breadth-first from a
 * position, and answers path and line queries from the result. The grid has to be built first,
 * then the spread run, since step counts and refuges come from the spread's arrays. Rebuilding the
 * grid invalidates the spread through `start_`, so those queries give nothing until it runs again.
 * The straight-line test needs the grid alone, and steering tries that before it follows the
 * spread's parent links.
 */
#include "app/bot_path.h"

#include "engine/world.h"
#include "run/tiles.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {

// Far beyond any level the generator lays; a stray floor so far off is left out of the map.
constexpr int kMaxCells = 1024 * 1024;
// How far along the path it looks for a straight stretch.
constexpr int kLookAhead = 14;

} // namespace

// Floor, not a bare cast: 8 px left of the grid is -0.5, which a cast would round to cell 0 but
// floor makes -1, which `open` rejects.
int FloorGrid::cell_x(double x) const { return static_cast<int>(std::floor((x - left_) / kCell)); }
int FloorGrid::cell_y(double y) const { return static_cast<int>(std::floor((y - top_) / kCell)); }

bool FloorGrid::walkable_at(double x, double y) const { return open(cell_x(x), cell_y(y)); }

void FloorGrid::refresh(World& w, double level_key) {
    const long walls = w.count<Wall>(), floors = w.count<Floor>();
    // A change is noticed by the level key and the counts of walls and floors, not by their
    // positions.
    if (level_key == key_ && walls == walls_ && floors == floors_) return;
    // Stored before the early returns below, so a level that yields no grid is not read again
    // until one of the three changes.
    key_ = level_key, walls_ = walls, floors_ = floors;
    cols_ = rows_ = 0;
    // The old step and parent arrays belong to the old cell indices; this keeps the queries off
    // them until the next spread.
    start_ = -1;
    std::vector<Box> floor_boxes;
    Box all{1e18, 1e18, -1e18, -1e18};
    w.with<Floor>([&](Floor& f) {
        Box b;
        if (!w.bbox(f, b)) return;
        floor_boxes.push_back(b);
        all.left = std::min(all.left, b.left), all.top = std::min(all.top, b.top);
        all.right = std::max(all.right, b.right), all.bottom = std::max(all.bottom, b.bottom);
    });
    if (floor_boxes.empty()) return;
    left_ = std::floor(all.left / kCell) * kCell, top_ = std::floor(all.top / kCell) * kCell;
    const double cols = std::ceil((all.right - left_) / kCell), rows = std::ceil((all.bottom - top_) / kCell);
    // Compared while still double, so a huge extent is turned away before the casts to int could
    // overflow. The grid then stays empty.
    if (cols * rows > kMaxCells) return;
    cols_ = static_cast<int>(cols), rows_ = static_cast<int>(rows);
    open_.assign(static_cast<std::size_t>(cols_ * rows_), 0);
    // A cell is floor or wall by its centre; tiles sit on the 16 px grid.
    auto mark = [&](const Box& b, std::uint8_t v) {
        const int x0 = std::max(0, cell_x(b.left)), y0 = std::max(0, cell_y(b.top));
        // Right and bottom are exclusive, hence the -1: a box from 16 to 48 past the left edge
        // covers cells 1 and 2, not 3.
        const int x1 = std::min(cols_ - 1, cell_x(b.right - 1)), y1 = std::min(rows_ - 1, cell_y(b.bottom - 1));
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const double mx = left_ + (cx + 0.5) * kCell, my = top_ + (cy + 0.5) * kCell;
                if (mx >= b.left && mx < b.right && my >= b.top && my < b.bottom)
                    open_[static_cast<std::size_t>(index(cx, cy))] = v;
            }
    };
    // Floors go first and walls second, so a cell with both ends up closed.
    for (const Box& b : floor_boxes) mark(b, 1);
    w.with<Wall>([&](Wall& wall) {
        Box b;
        if (w.bbox(wall, b)) mark(b, 0);
    });
}

void FloorGrid::spread_from(double x, double y) {
    start_ = -1;
    if (empty()) return;
    steps_.assign(open_.size(), -1);
    parent_.assign(open_.size(), -1);
    queue_.clear();
    int sx = cell_x(x), sy = cell_y(y);
    // Pressed against a wall, the body's centre may stand over a wall cell's edge.
    if (!open(sx, sy)) {
        bool found = false;
        for (int r = 1; r <= 2 && !found; ++r)
            for (int dy = -r; dy <= r && !found; ++dy)
                for (int dx = -r; dx <= r && !found; ++dx)
                    if (open(sx + dx, sy + dy)) sx += dx, sy += dy, found = true;
        if (!found) return;
    }
    start_ = index(sx, sy);
    steps_[static_cast<std::size_t>(start_)] = 0;
    queue_.push_back(start_);
    // Walked by index because the loop appends to the queue, which may reallocate. Nothing is
    // removed, so afterwards it lists every reached cell in order of steps.
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const int c = queue_[head], cx = c % cols_, cy = c / cols_;
        const int next = steps_[static_cast<std::size_t>(c)] + 1;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !open(cx + dx, cy + dy)) continue;
                // A diagonal needs both cells beside it open, or the body would clip the corner.
                // It costs one step, the same as a straight move.
                if (dx != 0 && dy != 0 && !(open(cx + dx, cy) && open(cx, cy + dy))) continue;
                const int n = index(cx + dx, cy + dy);
                if (steps_[static_cast<std::size_t>(n)] >= 0) continue;
                steps_[static_cast<std::size_t>(n)] = next;
                parent_[static_cast<std::size_t>(n)] = c;
                queue_.push_back(n);
            }
    }
}

std::optional<FloorGrid::Point> FloorGrid::refuge(double fx, double fy, int most) const {
    if (start_ < 0) return std::nullopt;
    std::optional<Point> best;
    double best_d = -1;
    auto centre = [&](int c) { return Point{left_ + (c % cols_ + 0.5) * kCell, top_ + (c / cols_ + 0.5) * kCell}; };
    const Point from = centre(start_);
    // The spread's queue is in order of steps. A cell past the danger is no way out.
    for (const int c : queue_) {
        if (steps_[static_cast<std::size_t>(c)] > most) break;
        const Point at = centre(c);
        // A negative dot product means the cell lies back toward the danger. With the danger at 0
        // and the start at 40, a cell at 24 gives -16 * 40 and is skipped; the start itself gives
        // 0 and stays a candidate.
        if ((at.x - from.x) * (from.x - fx) + (at.y - from.y) * (from.y - fy) < 0) continue;
        const double d = std::hypot(at.x - fx, at.y - fy);
        // On equal distance the earlier cell is kept, which is the one with no more steps.
        if (d > best_d + 1e-9) best = at, best_d = d;
    }
    return best;
}

std::optional<int> FloorGrid::reached_near(double x, double y) const {
    if (start_ < 0) return std::nullopt;
    const int cx = cell_x(x), cy = cell_y(y);
    // Things stand on a wall's edge, or half in a wall: the nearest reached cell beside them.
    for (int r = 0; r <= 2; ++r) {
        int best = -1;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Only the rim of each square is looked at, the inner cells having failed already.
                // A closer ring wins even if a further one has fewer steps.
                if (std::max(std::abs(dx), std::abs(dy)) != r || !open(cx + dx, cy + dy)) continue;
                const int n = index(cx + dx, cy + dy);
                const int s = steps_[static_cast<std::size_t>(n)];
                if (s >= 0 && (best < 0 || s < steps_[static_cast<std::size_t>(best)])) best = n;
            }
        if (best >= 0) return best;
    }
    return std::nullopt;
}

std::optional<int> FloorGrid::steps_to(double x, double y) const {
    const std::optional<int> c = reached_near(x, y);
    if (!c) return std::nullopt;
    return steps_[static_cast<std::size_t>(*c)];
}

bool FloorGrid::clear(double x1, double y1, double x2, double y2, double half) const {
    if (empty()) return false;
    const double len = std::hypot(x2 - x1, y2 - y1);
    // Samples lie at most 4 px apart: 10 px gives 3 intervals. At least one, so equal points do
    // not divide by zero.
    const int n = std::max(1, static_cast<int>(std::ceil(len / 4)));
    // Half a pixel is shaved off so that a body exactly as wide as a gap fits: with half 8 at a
    // cell's centre the corners fall at 0.5 and 15.5, not in the next cell at 16.
    const double h = std::max(0.0, half - 0.5);
    for (int i = 0; i <= n; ++i) {
        const double px = x1 + (x2 - x1) * i / n, py = y1 + (y2 - y1) * i / n;
        if (!walkable_at(px - h, py - h) || !walkable_at(px + h, py - h) || !walkable_at(px - h, py + h) ||
            !walkable_at(px + h, py + h))
            return false;
    }
    return true;
}

std::optional<FloorGrid::Point> FloorGrid::waypoint(double x, double y, double tx, double ty, double half) const {
    if (clear(x, y, tx, ty, half)) return Point{tx, ty};
    const std::optional<int> goal = reached_near(tx, ty);
    if (!goal) return std::nullopt;
    // The path from the start, nearest cells first.
    std::vector<int> path;
    // The start's parent is -1, which ends the walk; the path therefore holds at least one cell.
    for (int c = *goal; c >= 0; c = parent_[static_cast<std::size_t>(c)]) path.push_back(c);
    std::reverse(path.begin(), path.end());
    auto centre = [&](int c) {
        return Point{left_ + (c % cols_ + 0.5) * kCell, top_ + (c / cols_ + 0.5) * kCell};
    };
    // The body has moved on since the spread: from the path cell nearest it.
    std::size_t from = 0;
    const int here = index(cell_x(x), cell_y(y));
    // Only an exact match among the first cells counts; a body off the path leaves `from` at the
    // spread's start.
    for (std::size_t i = 0; i < path.size() && i < kLookAhead; ++i)
        if (path[i] == here) from = i;
    const std::size_t last = std::min(path.size() - 1, from + kLookAhead);
    // Furthest first: with 30 cells and `from` at 3, cells 17 down to 4 are tried.
    for (std::size_t i = last; i > from; --i) {
        const Point p = centre(path[i]);
        if (clear(x, y, p.x, p.y, half)) return p;
    }
    // With no cell in a clear line, it steers for the next one on the path, or the goal cell when
    // the path ends there.
    return centre(path[std::min(path.size() - 1, from + 1)]);
}

} // namespace hvx

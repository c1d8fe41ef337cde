// Masks, the wall grid and the collision queries.
#include "engine/gmath.h"
#include "engine/log.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace hvx {
namespace {

// A mask placed in the room: its bounding box and, when rotated, its corners.
struct Shape {
    Box box;
    bool rotated = false;
    double px[4], py[4]; // set, and read, only when rotated
    // A turned shape's edge normals and its own extent along each, worked
    // out once for all the shapes it is tested against.
    mutable bool axes_known = false;
    mutable double nx[4], ny[4], lo[4], hi[4];
};

} // namespace

struct MaskMemoAccess {
    using Memo = Instance::MaskMemo;
    static Memo& of(const Instance& i) { return i.mask_memo_; }
};

namespace {

bool same_bits(const double* a, const double* b, int n) { return std::memcmp(a, b, sizeof(double) * n) == 0; }

// The instance's mask relative to its position, worked out again only when
// what it comes from changed. The sums below keep the order of the full
// sum, so a shape built from the memo is the same to the last bit.
const MaskMemoAccess::Memo& mask_memo(const SpriteTable* sprites, const Instance& inst) {
    MaskMemoAccess::Memo& m = MaskMemoAccess::of(inst);
    const double as[5] = {inst.sprite_index, inst.mask_index, inst.image_xscale, inst.image_yscale,
                          inst.image_angle};
    const std::uint64_t changes = sprites ? sprites->changes() : 0;
    if (m.known && m.table == sprites && m.table_changes == changes && same_bits(m.as, as, 5)) return m;
    const bool same_angle = m.known && same_bits(m.as + 4, as + 4, 1);
    m.known = true;
    m.table = sprites;
    m.table_changes = changes;
    std::memcpy(m.as, as, sizeof as);
    // The sine and cosine are kept while only the scale or the sprite changes.
    if (!same_angle) {
        const double a = inst.image_angle == 0 ? 0.0 : wrap(inst.image_angle, 360.0);
        m.turned = a != 0;
        if (a == 0) m.c = 1, m.sn = 0;
        else if (a == 90) m.c = 0, m.sn = 1;
        else if (a == 180) m.c = -1, m.sn = 0;
        else if (a == 270) m.c = 0, m.sn = -1;
        else m.c = dcos(a), m.sn = dsin(a);
    }
    const SpriteInfo* s = sprite_at(sprites, inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index);
    // An empty box (right left of left) is a mask that touches nothing.
    m.none = !s || s->bbox_right < s->bbox_left || s->bbox_bottom < s->bbox_top;
    if (m.none) return m;
    double l = (s->bbox_left - s->xorigin) * inst.image_xscale;
    double r = (s->bbox_right + 1 - s->xorigin) * inst.image_xscale;
    double t = (s->bbox_top - s->yorigin) * inst.image_yscale;
    double b = (s->bbox_bottom + 1 - s->yorigin) * inst.image_yscale;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    m.l = l, m.t = t, m.r = r, m.b = b;
    if (!m.turned) return m;
    const double c = m.c, sn = m.sn;
    const double cx[4] = {l, r, r, l}, cy[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
        m.xc[i] = cx[i] * c, m.ys[i] = cy[i] * sn;
        m.xs[i] = cx[i] * sn, m.yc[i] = cy[i] * c;
    }
    m.rotated = (c != 0 && sn != 0);
    return m;
}

bool make_shape(const SpriteTable* sprites, const Instance& inst, double x, double y, Shape& out) {
    const MaskMemoAccess::Memo& m = mask_memo(sprites, inst);
    if (m.none) return false;
    if (!m.turned) {
        out.box = {x + m.l, y + m.t, x + m.r, y + m.b};
        out.rotated = false;
        return true;
    }
    double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
    for (int i = 0; i < 4; ++i) {
        // Counter-clockwise on screen, with y pointing down.
        out.px[i] = x + m.xc[i] + m.ys[i];
        out.py[i] = y - m.xs[i] + m.yc[i];
        minx = std::min(minx, out.px[i]), maxx = std::max(maxx, out.px[i]);
        miny = std::min(miny, out.py[i]), maxy = std::max(maxy, out.py[i]);
    }
    out.box = {minx, miny, maxx, maxy};
    out.rotated = m.rotated;
    return true;
}

// The mask as it stands: the filed box when it is current, else from the sprite.
bool shape_now(const SpriteTable* sprites, const Instance& o, const Box* filed, Shape& out) {
    if (filed) {
        out.box = *filed;
        out.rotated = false;
        return true;
    }
    return make_shape(sprites, o, o.x, o.y, out);
}

bool box_overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void corners(const Shape& s, double* px, double* py) {
    if (s.rotated) {
        std::copy(s.px, s.px + 4, px);
        std::copy(s.py, s.py + 4, py);
    } else {
        px[0] = s.box.left, py[0] = s.box.top, px[1] = s.box.right, py[1] = s.box.top;
        px[2] = s.box.right, py[2] = s.box.bottom, px[3] = s.box.left, py[3] = s.box.bottom;
    }
}

// Separating axes between two convex quadrilaterals.
bool quads_overlap(const Shape& a, const Shape& b) {
    double ax[4], ay[4], bx[4], by[4];
    corners(a, ax, ay);
    corners(b, bx, by);
    auto separated = [](const double* px, const double* py, const double* qx, const double* qy) {
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            double nx = py[j] - py[i], ny = px[i] - px[j];
            double pmin = 1e300, pmax = -1e300, qmin = 1e300, qmax = -1e300;
            for (int k = 0; k < 4; ++k) {
                double p = px[k] * nx + py[k] * ny, q = qx[k] * nx + qy[k] * ny;
                pmin = std::min(pmin, p), pmax = std::max(pmax, p);
                qmin = std::min(qmin, q), qmax = std::max(qmax, q);
            }
            if (pmax <= qmin || qmax <= pmin) return true;
        }
        return false;
    };
    // Boxes that overlap are rarely parted along a flat shape's own edges:
    // a turned shape's edges go first (the answer does not depend on the order).
    if (!a.rotated) return !separated(bx, by, ax, ay) && !separated(ax, ay, bx, by);
    return !separated(ax, ay, bx, by) && !separated(bx, by, ax, ay);
}

void own_axes(const Shape& s) {
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double nx = s.py[j] - s.py[i], ny = s.px[i] - s.px[j];
        double lo = 1e300, hi = -1e300;
        for (int k = 0; k < 4; ++k) {
            const double p = s.px[k] * nx + s.py[k] * ny;
            lo = std::min(lo, p), hi = std::max(hi, p);
        }
        s.nx[i] = nx, s.ny[i] = ny, s.lo[i] = lo, s.hi[i] = hi;
    }
    s.axes_known = true;
}

// Coordinates small enough that no product or sum below overflows or
// reaches the general test's starting bounds (NaN fails too).
bool moderate(const Shape& r, const Box& f) {
    constexpr double kMax = 1e100;
    bool ok = std::fabs(f.left) < kMax && std::fabs(f.right) < kMax && std::fabs(f.top) < kMax &&
              std::fabs(f.bottom) < kMax;
    for (int k = 0; k < 4; ++k) ok = ok && std::fabs(r.px[k]) < kMax && std::fabs(r.py[k]) < kMax;
    return ok;
}

// A turned shape against a flat one: the same products and comparisons
// as the general test, without those that repeat. A flat shape's opposite
// edges give the same test (l - r is exactly -(r - l)), and along its edges
// a coordinate times zero adds nothing but the sign of a zero.
bool turned_meets_flat(const Shape& r, const Box& f) {
    if (!r.axes_known) own_axes(r);
    for (int i = 0; i < 4; ++i) {
        const double nx = r.nx[i], ny = r.ny[i];
        const double lx = f.left * nx, rx = f.right * nx, ty = f.top * ny, by = f.bottom * ny;
        const double q0 = lx + ty, q1 = rx + ty, q2 = rx + by, q3 = lx + by;
        const double qlo = std::min(std::min(std::min(q0, q1), q2), q3);
        const double qhi = std::max(std::max(std::max(q0, q1), q2), q3);
        if (r.hi[i] <= qlo || qhi <= r.lo[i]) return false;
    }
    auto apart = [](double a0, double a1, const double* c, double k) {
        const double p0 = a0 * k, p1 = a1 * k;
        const double plo = std::min(p0, p1), phi = std::max(p0, p1);
        double qlo = 1e300, qhi = -1e300;
        for (int m = 0; m < 4; ++m) {
            const double q = c[m] * k;
            qlo = std::min(qlo, q), qhi = std::max(qhi, q);
        }
        return phi <= qlo || qhi <= plo;
    };
    return !apart(f.top, f.bottom, r.py, f.right - f.left) && !apart(f.left, f.right, r.px, f.bottom - f.top);
}

bool shapes_overlap(const Shape& a, const Shape& b) {
    if (!box_overlap(a.box, b.box)) return false;
    if (!a.rotated && !b.rotated) return true;
    if (a.rotated != b.rotated) {
        const Shape& r = a.rotated ? a : b;
        const Box& f = a.rotated ? b.box : a.box;
        if (moderate(r, f)) return turned_meets_flat(r, f);
    }
    return quads_overlap(a, b);
}

bool point_in_shape(const Shape& s, double px, double py) {
    if (!(px >= s.box.left && px < s.box.right && py >= s.box.top && py < s.box.bottom)) return false;
    if (!s.rotated) return true;
    // Inside when on the same side of every edge.
    double sgn = 0;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        double cr = (s.px[j] - s.px[i]) * (py - s.py[i]) - (s.py[j] - s.py[i]) * (px - s.px[i]);
        if (cr == 0) continue;
        if (sgn == 0) sgn = cr;
        else if ((cr > 0) != (sgn > 0)) return false;
    }
    return true;
}

// Where along the segment (0 at its start, 1 at its end) it first meets the shape.
bool segment_entry(const Shape& s, double x1, double y1, double x2, double y2, double& t_out) {
    // Liang-Barsky clipping against the box.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - s.box.left, s.box.right - x1, y1 - s.box.top, s.box.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // Parallel: outside, or running along the far (exclusive) edge.
            if (q[i] < 0 || (q[i] == 0 && i % 2 == 1)) return false;
        } else {
            const double r = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, r);
            else t1 = std::min(t1, r);
            if (t0 > t1) return false;
        }
    }
    // Touching only at a far edge or corner is no hit.
    if (t0 == t1) {
        const double mx = x1 + dx * t0, my = y1 + dy * t0;
        if (mx == s.box.right || my == s.box.bottom) return false;
    }
    if (!s.rotated) {
        t_out = t0;
        return true;
    }
    if (point_in_shape(s, x1, y1)) {
        t_out = 0;
        return true;
    }
    double best = 2;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double ex = s.px[j] - s.px[i], ey = s.py[j] - s.py[i];
        const double denom = dx * ey - dy * ex;
        if (denom == 0) continue;
        const double ax = s.px[i] - x1, ay = s.py[i] - y1;
        const double t = (ax * ey - ay * ex) / denom, u = (ax * dy - ay * dx) / denom;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) best = std::min(best, t);
    }
    if (best > 1) return false;
    t_out = best;
    return true;
}

double point_segment_distance(double px, double py, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0, 1) : 0;
    return point_distance(px, py, ax + t * dx, ay + t * dy);
}

double shape_point_distance(const Shape& s, double px, double py) {
    if (!s.rotated) {
        double dx = std::max({s.box.left - px, 0.0, px - s.box.right});
        double dy = std::max({s.box.top - py, 0.0, py - s.box.bottom});
        return std::hypot(dx, dy);
    }
    if (point_in_shape(s, px, py)) return 0;
    double best = 1e300;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        best = std::min(best, point_segment_distance(px, py, s.px[i], s.py[i], s.px[j], s.py[j]));
    }
    return best;
}

long long cell_key(int cx, int cy) {
    return static_cast<long long>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
                                  static_cast<std::uint32_t>(cy));
}

// The cell of a coordinate, kept in a range that cannot overflow. Cell
// sizes are powers of two, so multiplying by the inverse is exact.
int cell_of(double v, double inv_cell) {
    const double t = v * inv_cell;
    if (!(t > -1e9)) return -1000000000; // NaN lands here too
    if (t >= 1e9) return 1000000000;
    // floor() without the library call: truncation, one down for negatives.
    int c = static_cast<int>(t);
    if (c > t) --c;
    return c;
}

// The cell of the last coordinate before v: where a box whose far edge is
// v (exclusive) ends.
[[gnu::noinline]] int cell_before_tiny(double v, double inv_cell) {
    return cell_of(std::nextafter(v, -1e300), inv_cell);
}

inline int cell_before(double v, double inv_cell) {
    // Zero, subnormals and NaN: the scaled neighbour may not be exact.
    if (!(std::fabs(v) >= 1e-290)) return cell_before_tiny(v, inv_cell);
    const double t = v * inv_cell;
    if (t > -1e9 && t <= 1e9) {
        int c = static_cast<int>(t);
        if (c > t) --c;
        return c == t ? c - 1 : c;
    }
    return cell_of(v, inv_cell);
}

// The shape is its box: no rotation off the axes.
bool is_flat(const Shape& s) { return !s.rotated; }

// A mask covering more cells than this is kept in a list of its own: every
// query of its partition meets it, but filing it costs one entry, not one per
// cell (a tunnel ring grown to a thousand times its size covers tens of
// thousands).
constexpr long long kMaxCells = 256;

} // namespace

// ---------------------------------------------------------------- masks

bool World::has_mask(const Instance& inst) const {
    Shape s;
    return make_shape(sprites, inst, inst.x, inst.y, s);
}

bool World::bbox(const Instance& inst, Box& out) const { return bbox_at(inst, inst.x, inst.y, out); }

bool World::bbox_at(const Instance& inst, double x, double y, Box& out) const {
    Shape s;
    if (!make_shape(sprites, inst, x, y, s)) return false;
    out = s.box;
    return true;
}

bool World::overlaps(const Instance& a, double ax, double ay, const Instance& b) const {
    Shape sa, sb;
    if (!make_shape(sprites, a, ax, ay, sa) || !make_shape(sprites, b, b.x, b.y, sb)) return false;
    return shapes_overlap(sa, sb);
}

bool World::point_in_instance(const Instance& inst, double px, double py) const {
    Shape s;
    return make_shape(sprites, inst, inst.x, inst.y, s) && point_in_shape(s, px, py);
}

// ---------------------------------------------------------------- the grid

namespace {
// The ancestor just below the root; a root is its own family. Every
// descendant of a type that is not a root shares its family.
const TypeInfo& family_of(const TypeInfo& t) {
    const auto& chain = t.ancestors_and_self;
    return chain.size() >= 2 ? *chain[chain.size() - 2] : t;
}
} // namespace

World::SpatialHash& World::dyn_part(Instance& inst) {
    if (inst.dyn_part_ < 0) {
        const auto id = static_cast<std::size_t>(family_of(inst.object_type()).id);
        if (id >= dyn_part_of_.size()) dyn_part_of_.resize(id + 1, -1);
        int& k = dyn_part_of_[id];
        if (k < 0) {
            k = static_cast<int>(dyn_parts_.size());
            dyn_parts_.push_back(std::make_unique<SpatialHash>(64));
        }
        inst.dyn_part_ = k;
    }
    return *dyn_parts_[static_cast<std::size_t>(inst.dyn_part_)];
}

template <class G> void World::dyn_parts_for(const TypeInfo& t, G&& g) const {
    if (t.ancestors_and_self.size() < 2) {
        // A root (or a type not placed yet): every family may hold some.
        for (const auto& h : dyn_parts_)
            if (!h->members.empty()) g(*h);
        return;
    }
    const auto id = static_cast<std::size_t>(family_of(t).id);
    if (id < dyn_part_of_.size() && dyn_part_of_[id] >= 0) g(*dyn_parts_[static_cast<std::size_t>(dyn_part_of_[id])]);
}

void World::set_grid_type(const TypeInfo& t) {
    while (!grid_.members.empty()) {
        Instance& i = *grid_.members.back();
        hash_remove(grid_, i);
        i.in_grid_ = false;
        if (i.alive_ && i.active_) {
            hash_add(dyn_part(i), i);
            i.in_dyn_ = true;
        }
    }
    grid_.cells.clear();
    grid_types_.clear();
    grid_reset_at_ = ++grid_clock_;
    grid_type_ = nullptr;
    add_grid_type(t);
}

void World::add_grid_type(const TypeInfo& t) {
    if (std::find(grid_types_.begin(), grid_types_.end(), &t) != grid_types_.end()) return;
    grid_types_.push_back(&t);
    grid_reset_at_ = ++grid_clock_;
    if (!grid_type_) grid_type_ = &t;
    Snapshot snap(*this, t);
    for (Instance* i : snap)
        if (i->alive_ && i->active_) file_instance(*i);
}

bool World::in_grid_type(const Instance& inst) const { return type_in_grid(inst.object_type()); }

bool World::type_in_grid(const TypeInfo& t) const {
    for (const TypeInfo* g : grid_types_)
        if (t.is_a(*g)) return true;
    return false;
}

bool World::grid_inside(const TypeInfo& t) const {
    for (const TypeInfo* g : grid_types_)
        if (g->is_a(t)) return true;
    return false;
}

void World::hash_file(SpatialHash& h, Instance& inst) {
    placement_of(inst, inst.filed_);
    inst.grid_x0_ = 0, inst.grid_x1_ = -1, inst.grid_y0_ = 0, inst.grid_y1_ = -1;
    Shape s;
    // No mask, nothing to collide with; it stays a member so that a later mask files it.
    if (!make_shape(sprites, inst, inst.x, inst.y, s)) return;
    const int x0 = cell_of(s.box.left, h.inv_cell), y0 = cell_of(s.box.top, h.inv_cell);
    const int x1 = cell_before(s.box.right, h.inv_cell), y1 = cell_before(s.box.bottom, h.inv_cell);
    if (!std::isfinite(s.box.left + s.box.right) || !std::isfinite(s.box.top + s.box.bottom) ||
        (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1) > kMaxCells) {
        inst.grid_big_ = true;
        h.big.push_back(CellEntry{&inst, s.box, false, is_flat(s)});
        h.big_stamp = ++grid_clock_;
        return;
    }
    inst.grid_x0_ = x0, inst.grid_y0_ = y0, inst.grid_x1_ = x1, inst.grid_y1_ = y1;
    const CellEntry e{&inst, s.box, x1 > x0 || y1 > y0, is_flat(s)};
    const std::uint64_t now = ++grid_clock_;
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy) h.cells.at(cell_key(cx, cy), now).push_back(e);
}

void World::hash_unfile(SpatialHash& h, Instance& inst) {
    auto drop = [&](std::vector<CellEntry>& v) {
        for (auto& e : v) {
            if (e.inst != &inst) continue;
            e = v.back();
            v.pop_back();
            return;
        }
    };
    if (inst.grid_big_) {
        inst.grid_big_ = false;
        drop(h.big);
    }
    for (int cx = inst.grid_x0_; cx <= inst.grid_x1_; ++cx) {
        for (int cy = inst.grid_y0_; cy <= inst.grid_y1_; ++cy) {
            if (auto* v = h.cells.find(cell_key(cx, cy))) drop(*v);
        }
    }
    inst.grid_x0_ = 0, inst.grid_x1_ = -1, inst.grid_y0_ = 0, inst.grid_y1_ = -1;
}

void World::hash_add(SpatialHash& h, Instance& inst) {
    inst.grid_slot_ = h.members.size();
    h.members.push_back(&inst);
    hash_file(h, inst);
}

void World::hash_remove(SpatialHash& h, Instance& inst) {
    hash_unfile(h, inst);
    // Order in the member list does not matter: swap the last one in.
    const std::size_t slot = inst.grid_slot_;
    if (slot < h.members.size() && h.members[slot] == &inst) {
        h.members[slot] = h.members.back();
        h.members[slot]->grid_slot_ = slot;
        h.members.pop_back();
    }
}

void World::hash_refresh(SpatialHash& h, Instance& inst) {
    if (placed_as(inst, inst.filed_)) return;
    if (!inst.grid_big_ && inst.grid_x1_ >= inst.grid_x0_) {
        // Most moves keep the cells the mask covers: then only the records change.
        Shape s;
        if (make_shape(sprites, inst, inst.x, inst.y, s) && std::isfinite(s.box.left + s.box.right + s.box.top + s.box.bottom) &&
            cell_of(s.box.left, h.inv_cell) == inst.grid_x0_ && cell_of(s.box.top, h.inv_cell) == inst.grid_y0_ &&
            cell_before(s.box.right, h.inv_cell) == inst.grid_x1_ &&
            cell_before(s.box.bottom, h.inv_cell) == inst.grid_y1_) {
            const std::uint64_t now = ++grid_clock_;
            int missing = 0;
            for (int cx = inst.grid_x0_; cx <= inst.grid_x1_; ++cx) {
                for (int cy = inst.grid_y0_; cy <= inst.grid_y1_; ++cy) {
                    auto* v = h.cells.find_changing(cell_key(cx, cy), now);
                    auto e = v ? std::find_if(v->begin(), v->end(), [&](const CellEntry& c) { return c.inst == &inst; })
                               : std::vector<CellEntry>::iterator{};
                    if (!v || e == v->end()) {
                        ++missing;
                        continue;
                    }
                    e->box = s.box;
                    e->flat = is_flat(s);
                }
            }
            if (missing == 0) {
                placement_of(inst, inst.filed_);
                return;
            }
        }
    }
    hash_unfile(h, inst);
    hash_file(h, inst);
}

void World::file_instance(Instance& inst) {
    if (!inst.alive_ || !inst.active_) return;
    const bool wall = in_grid_type(inst);
    if (inst.in_dyn_ && wall) {
        hash_remove(dyn_part(inst), inst);
        inst.in_dyn_ = false;
    }
    if (wall) {
        if (!inst.in_grid_) {
            hash_add(grid_, inst);
            inst.in_grid_ = true;
        } else {
            hash_refresh(grid_, inst);
        }
    } else if (!inst.in_dyn_) {
        hash_add(dyn_part(inst), inst);
        inst.in_dyn_ = true;
    } else {
        hash_refresh(dyn_part(inst), inst);
    }
}

void World::unfile_instance(Instance& inst) {
    if (inst.in_grid_) {
        hash_remove(grid_, inst);
        inst.in_grid_ = false;
    }
    if (inst.in_dyn_) {
        hash_remove(dyn_part(inst), inst);
        inst.in_dyn_ = false;
    }
}

void World::touched(Instance& inst) {
    // Walls are re-filed once a frame and when moved by motion; the others
    // after every handler of theirs.
    if (inst.in_dyn_) hash_refresh(*dyn_parts_[static_cast<std::size_t>(inst.dyn_part_)], inst);
    note_solid(inst);
}

void World::refresh_dynamic() {
    for (const auto& h : dyn_parts_)
        for (Instance* i : h->members) {
            hash_refresh(*h, *i);
            note_solid(*i);
        }
}

void World::grid_update(Instance& inst) {
    if (inst.alive_ && inst.active_) file_instance(inst);
}

template <class F> auto World::entries_once(F& f) const {
    const std::uint64_t stamp = ++query_counter_;
    // An entry filed in one cell cannot come twice; others are stamped.
    return [stamp, &f](const CellEntry& e) {
        if (e.multi) {
            if (e.inst->query_stamp_ == stamp) return;
            e.inst->query_stamp_ = stamp;
        }
        f(e);
    };
}

template <class F> void World::hash_candidates(const SpatialHash& h, const Box& area, F&& f, bool open_far) const {
    auto offer = entries_once(f);
    for (const CellEntry& e : h.big) f(e);
    // An open area of no width still meets the boxes around its edge.
    const bool open_x = open_far && area.right > area.left, open_y = open_far && area.bottom > area.top;
    const int x0 = cell_of(area.left, h.inv_cell);
    const int x1 = open_x ? cell_before(area.right, h.inv_cell) : cell_of(area.right, h.inv_cell);
    const int y0 = cell_of(area.top, h.inv_cell);
    const int y1 = open_y ? cell_before(area.bottom, h.inv_cell) : cell_of(area.bottom, h.inv_cell);
    if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<long long>(h.cells.size())) {
        // A huge area: walking every cell is cheaper than looking each one up.
        for (const auto& v : h.cells.all())
            for (const CellEntry& e : v) offer(e);
        return;
    }
    for (int cx = x0; cx <= x1; ++cx) {
        for (int cy = y0; cy <= y1; ++cy) {
            if (const auto* v = h.cells.find(cell_key(cx, cy)))
                for (const CellEntry& e : *v) offer(e);
        }
    }
}

template <class F>
void World::hash_candidates_line(const SpatialHash& h, double x1, double y1, double x2, double y2, F&& f,
                                 const double* stop_t) const {
    int cx = cell_of(x1, h.inv_cell), cy = cell_of(y1, h.inv_cell);
    const int ex = cell_of(x2, h.inv_cell), ey = cell_of(y2, h.inv_cell);
    if (!std::isfinite(x1 + y1 + x2 + y2) ||
        std::abs(static_cast<long long>(ex) - cx) + std::abs(static_cast<long long>(ey) - cy) > 65536) {
        hash_candidates(h, Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, f);
        return;
    }
    auto offer = entries_once(f);
    auto visit = [&](int a, int b) {
        if (const auto* v = h.cells.find(cell_key(a, b)))
            for (const CellEntry& e : *v) offer(e);
    };
    for (const CellEntry& e : h.big) f(e);
    // The cells the segment passes through, in order from its start, with
    // both side cells where it passes exactly through a corner.
    const double dx = x2 - x1, dy = y2 - y1, inf = std::numeric_limits<double>::infinity();
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    double tmx = sx > 0 ? ((cx + 1) * h.cell - x1) / dx : sx < 0 ? (cx * h.cell - x1) / dx : inf;
    double tmy = sy > 0 ? ((cy + 1) * h.cell - y1) / dy : sy < 0 ? (cy * h.cell - y1) / dy : inf;
    const double tdx = sx ? h.cell / std::fabs(dx) : inf, tdy = sy ? h.cell / std::fabs(dy) : inf;
    for (;;) {
        visit(cx, cy);
        if (cx == ex && cy == ey) return;
        const double t_exit = std::min(tmx, tmy);
        if (t_exit > 1) break; // rounding carried it past the end
        // Anything not yet seen meets the segment beyond this cell.
        if (stop_t && *stop_t < t_exit) return;
        if (std::fabs(tmx - tmy) <= 1e-12) {
            visit(cx + sx, cy);
            visit(cx, cy + sy);
            cx += sx, cy += sy, tmx += tdx, tmy += tdy;
        } else if (tmx < tmy) {
            cx += sx, tmx += tdx;
        } else {
            cy += sy, tmy += tdy;
        }
    }
    visit(ex, ey);
}

// The instances of t a query may meet: a short list is scanned (exact,
// whoever moved what), a long one looked up in the grid; walls always are.
// visit(grid, g, walls) hands the grid's entries for the query to g.
template <class Visit, class Pre, class F>
void World::candidates_by(const TypeInfo& t, Visit&& visit, Pre&& pre, F&& f) const {
    auto of_type = [&](const CellEntry& e) {
        if (!pre(e.box)) return;
        Instance* i = e.inst;
        if (i->alive_ && i->active_ && i->object_type().is_a(t)) f(i, &e);
    };
    if (type_in_grid(t)) {
        visit(grid_, of_type, true);
        return;
    }
    if (t.id < 0 || t.id >= static_cast<int>(by_type_.size())) return;
    const auto& list = by_type_[t.id];
    if (list.size() <= kScanMax) {
        for (Instance* i : list)
            if (i->alive_ && i->active_ && !i->in_grid_) f(i, nullptr);
    } else {
        dyn_parts_for(t, [&](const SpatialHash& h) { visit(h, of_type, false); });
    }
    if (grid_inside(t)) visit(grid_, of_type, true);
}

template <class Pre, class F>
void World::candidates(const TypeInfo& t, const Box& area, Pre&& pre, F&& f, bool open_far) const {
    candidates_by(
        t, [&](const SpatialHash& h, auto& g, bool) { hash_candidates(h, area, g, open_far); }, pre, f);
}

inline const Box* World::filed_shape(const CellEntry* e) {
    // The sprite table does not change once instances are filed.
    return e && e->flat && placed_as(*e->inst, e->inst->filed_) ? &e->box : nullptr;
}

template <class Pre, class F>
void World::candidates_line(const TypeInfo& t, double x1, double y1, double x2, double y2, Pre&& pre, F&& f,
                            const double* stop_t) const {
    candidates_by(
        t,
        [&](const SpatialHash& h, auto& g, bool walls) {
            hash_candidates_line(h, x1, y1, x2, y2, g, walls ? stop_t : nullptr);
        },
        pre, f);
}

// ---------------------------------------------------------------- queries

namespace {
// Keeps the first instance in creation order among matches (ids follow creation).
struct FirstMatch {
    Instance* best = nullptr;
    void offer(Instance* i) {
        if (!best || i->id < best->id) best = i;
    }
};
void sort_by_creation(std::vector<Instance*>& v) {
    std::sort(v.begin(), v.end(), [](const Instance* a, const Instance* b) { return a->id < b->id; });
}
} // namespace

namespace {
bool point_in_box(const Box& b, double px, double py) {
    return px >= b.left && px < b.right && py >= b.top && py < b.bottom;
}
double box_point_distance(const Box& b, double px, double py) {
    const double dx = std::max({b.left - px, 0.0, px - b.right});
    const double dy = std::max({b.top - py, 0.0, py - b.bottom});
    return std::hypot(dx, dy);
}
} // namespace

Instance* World::instance_place(const Instance& inst, double x, double y, const TypeInfo& t) const {
    Shape me;
    if (!make_shape(sprites, inst, x, y, me)) return nullptr;
    FirstMatch m;
    candidates(
        t, me.box, [&](const Box& b) { return box_overlap(me.box, b); },
        [&](Instance* o, const CellEntry* e) {
            if (o == &inst) return;
            Shape s;
            if (shape_now(sprites, *o, filed_shape(e), s) && shapes_overlap(me, s)) m.offer(o);
        },
        true);
    return m.best;
}

void World::collect_place(const Instance& inst, double x, double y, const TypeInfo& t, std::vector<Instance*>& out,
                          bool* met_other) const {
    Shape me;
    if (!make_shape(sprites, inst, x, y, me)) return;
    candidates(
        t, me.box, [&](const Box& b) { return box_overlap(me.box, b); },
        [&](Instance* o, const CellEntry* e) {
            if (o == &inst) return;
            if (met_other) *met_other = true;
            Shape s;
            if (shape_now(sprites, *o, filed_shape(e), s) && shapes_overlap(me, s)) out.push_back(o);
        },
        true);
    sort_by_creation(out);
}

bool World::collisions_still_clear(const Instance& inst) const {
    if (inst.clear_since_ == 0 || inst.clear_since_ < grid_reset_at_ || grid_.big_stamp > inst.clear_since_ ||
        !placed_as(inst, inst.clear_as_))
        return false;
    for (int k = 0; k < inst.clear_ncells_; ++k)
        if (grid_.cells.stamp_at(inst.clear_cells_[k]) > inst.clear_since_) return false;
    return true;
}

void World::note_collisions_clear(Instance& inst, std::uint64_t since) {
    inst.clear_since_ = 0;
    for (const CollisionDef* def : inst.object_type().collisions)
        if (!type_in_grid(*def->other)) return;
    Shape me;
    if (!make_shape(sprites, inst, inst.x, inst.y, me) || me.rotated) return;
    // The cells the queries looked at, as hash_candidates picks them.
    const Box& a = me.box;
    if (!std::isfinite(a.left + a.right + a.top + a.bottom)) return;
    const int x0 = cell_of(a.left, grid_.inv_cell), y0 = cell_of(a.top, grid_.inv_cell);
    const int x1 = a.right > a.left ? cell_before(a.right, grid_.inv_cell) : cell_of(a.right, grid_.inv_cell);
    const int y1 = a.bottom > a.top ? cell_before(a.bottom, grid_.inv_cell) : cell_of(a.bottom, grid_.inv_cell);
    if (x1 < x0 || y1 < y0 || static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > 4) return;
    int n = 0;
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy) inst.clear_cells_[n++] = grid_.cells.index_of(cell_key(cx, cy));
    inst.clear_ncells_ = n;
    inst.clear_since_ = since;
    placement_of(inst, inst.clear_as_);
}

std::vector<Instance*> World::instance_place_list(const Instance& inst, double x, double y, const TypeInfo& t) const {
    std::vector<Instance*> out;
    collect_place(inst, x, y, t, out);
    return out;
}

bool World::place_free(const Instance& inst, double x, double y) const {
    Shape me;
    if (!make_shape(sprites, inst, x, y, me)) return true;
    bool blocked = false;
    auto test = [&](Instance* o, const CellEntry* e) {
        if (blocked || o == &inst || !o->alive_ || !o->active_ || !o->solid) return;
        Shape s;
        if (shape_now(sprites, *o, filed_shape(e), s) && shapes_overlap(me, s)) blocked = true;
    };
    if (!grid_.members.empty())
        hash_candidates(
            grid_, me.box,
            [&](const CellEntry& e) {
                if (!blocked && box_overlap(me.box, e.box)) test(e.inst, &e);
            },
            true);
    for (Instance* o : solid_others_) test(o, nullptr);
    return !blocked;
}

bool World::position_free(double px, double py) const {
    bool blocked = false;
    auto test = [&](Instance* o, const CellEntry* e) {
        if (blocked || !o->alive_ || !o->active_ || !o->solid) return;
        Shape s;
        if (shape_now(sprites, *o, filed_shape(e), s) && point_in_shape(s, px, py)) blocked = true;
    };
    if (!grid_.members.empty())
        hash_candidates(grid_, Box{px, py, px, py}, [&](const CellEntry& e) {
            if (!blocked && point_in_box(e.box, px, py)) test(e.inst, &e);
        });
    for (Instance* o : solid_others_) test(o, nullptr);
    return !blocked;
}

Instance* World::collision_point(double px, double py, const TypeInfo& t, const Instance* notme) const {
    FirstMatch m;
    candidates(
        t, Box{px, py, px, py}, [&](const Box& b) { return point_in_box(b, px, py); },
        [&](Instance* o, const CellEntry* e) {
            if (o == notme) return;
            Shape s;
            if (shape_now(sprites, *o, filed_shape(e), s) && point_in_shape(s, px, py)) m.offer(o);
        });
    return m.best;
}

std::vector<Instance*> World::collision_rectangle_list(double x1, double y1, double x2, double y2, const TypeInfo& t,
                                                       const Instance* notme) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The rectangle includes its far edges, as pixel rectangles do.
    Shape r;
    r.box = {x1, y1, std::nextafter(x2, 1e300), std::nextafter(y2, 1e300)};
    std::vector<Instance*> out;
    candidates(
        t, r.box, [&](const Box& b) { return box_overlap(r.box, b); },
        [&](Instance* o, const CellEntry* e) {
            if (o == notme) return;
            Shape s;
            if (shape_now(sprites, *o, filed_shape(e), s) && shapes_overlap(r, s)) out.push_back(o);
        },
        true);
    sort_by_creation(out);
    return out;
}

Instance* World::collision_rectangle(double x1, double y1, double x2, double y2, const TypeInfo& t,
                                     const Instance* notme) const {
    auto v = collision_rectangle_list(x1, y1, x2, y2, t, notme);
    return v.empty() ? nullptr : v.front();
}

Instance* World::collision_line(double x1, double y1, double x2, double y2, const TypeInfo& t,
                                const Instance* notme) const {
    Instance* best = nullptr;
    double best_t = 2;
    // The filed box is met no later than the mask inside it.
    auto pre = [&](const Box& b) {
        Shape s;
        s.box = b;
        double at = 0;
        return segment_entry(s, x1, y1, x2, y2, at) && at <= best_t;
    };
    candidates_line(
        t, x1, y1, x2, y2, pre,
        [&](Instance* o, const CellEntry* e) {
            if (o == notme) return;
            Shape s;
            double at = 0;
            if (!shape_now(sprites, *o, filed_shape(e), s) || !segment_entry(s, x1, y1, x2, y2, at)) return;
            if (!best || at < best_t || (at == best_t && o->id < best->id)) best = o, best_t = at;
        },
        &best_t);
    return best;
}

std::vector<Instance*> World::collision_circle_list(double cx, double cy, double r, const TypeInfo& t,
                                                    const Instance* notme) const {
    std::vector<Instance*> out;
    candidates(
        t, Box{cx - r, cy - r, cx + r, cy + r}, [&](const Box& b) { return box_point_distance(b, cx, cy) <= r; },
        [&](Instance* o, const CellEntry* e) {
            if (o == notme) return;
            Shape s;
            if (shape_now(sprites, *o, filed_shape(e), s) && shape_point_distance(s, cx, cy) <= r) out.push_back(o);
        });
    sort_by_creation(out);
    return out;
}

Instance* World::collision_circle(double cx, double cy, double r, const TypeInfo& t, const Instance* notme) const {
    auto v = collision_circle_list(cx, cy, r, t, notme);
    return v.empty() ? nullptr : v.front();
}

double World::distance_to_object(const Instance& a, const Instance& b) const {
    Box ba, bb;
    if (!bbox(a, ba) || !bbox(b, bb)) return point_distance(a.x, a.y, b.x, b.y);
    double dx = std::max({0.0, ba.left - bb.right, bb.left - ba.right});
    double dy = std::max({0.0, ba.top - bb.bottom, bb.top - ba.bottom});
    return std::hypot(dx, dy);
}

double World::distance_to_point(const Instance& a, double px, double py) const {
    Box b;
    if (!bbox(a, b)) return point_distance(a.x, a.y, px, py);
    double dx = std::max({0.0, b.left - px, px - b.right});
    double dy = std::max({0.0, b.top - py, py - b.bottom});
    return std::hypot(dx, dy);
}

// ---------------------------------------------------------------- motion against solids

void World::move_contact_solid(Instance& inst, double dir, double maxdist) {
    if (maxdist <= 0) maxdist = 1000;
    if (!place_free(inst, inst.x, inst.y)) return;
    const double sx = inst.x, sy = inst.y;
    const int steps = static_cast<int>(std::ceil(std::min(maxdist, 100000.0)));
    for (int i = 1; i <= steps; ++i) {
        const double d = std::min(static_cast<double>(i), maxdist);
        const double nx = sx + lengthdir_x(d, dir), ny = sy + lengthdir_y(d, dir);
        if (!place_free(inst, nx, ny)) break;
        inst.x = nx, inst.y = ny;
    }
}

void World::move_bounce_solid(Instance& inst) {
    const double h = inst.hspeed_, v = inst.vspeed_;
    if (place_free(inst, inst.x + h, inst.y + v)) return;
    const bool hx = !place_free(inst, inst.x + h, inst.y);
    const bool vy = !place_free(inst, inst.x, inst.y + v);
    double nh = h, nv = v;
    if (hx) nh = -h;
    if (vy) nv = -v;
    // Only the diagonal is blocked: a corner sends it straight back.
    if (!hx && !vy) nh = -h, nv = -v;
    inst.hspeed_ = nh;
    inst.vspeed = nv;
}

std::optional<double> World::mp_potential_dir(const Instance& inst, double tx, double ty, double stepsize,
                                              double heading, const TypeInfo* avoid) const {
    if (!(stepsize > 0)) return std::nullopt;
    auto free_at = [&](double px, double py) {
        return avoid ? instance_place(inst, px, py, *avoid) == nullptr : place_free(inst, px, py);
    };
    const double goal = point_direction(inst.x, inst.y, tx, ty);
    const int ahead = std::max(1, static_cast<int>(mp_ahead));
    auto clear = [&](double dir, int steps) {
        for (int k = 1; k <= steps; ++k) {
            const double d = stepsize * k;
            if (!free_at(inst.x + lengthdir_x(d, dir), inst.y + lengthdir_y(d, dir))) return false;
        }
        return true;
    };
    // Directions nearest the goal first, on the side the heading already
    // leans to before the other: a body that met a wall keeps turning the
    // same way and follows the wall round instead of dithering at its face.
    // Each direction may turn the heading by at most mp_maxrot.
    const int tries = mp_rotstep > 0 ? static_cast<int>(180 / mp_rotstep) : 0;
    const int first = angle_difference(heading, goal) < 0 ? -1 : 1;
    for (int steps : {ahead, 1}) {
        for (int sgn : {first, -first}) {
            for (int k = sgn == first ? 0 : 1; k <= tries; ++k) {
                const double dir = goal + sgn * k * mp_rotstep;
                if (std::fabs(angle_difference(dir, heading)) > mp_maxrot + 1e-9) continue;
                if (clear(dir, steps)) return dir;
            }
        }
        if (ahead == 1) break;
    }
    return std::nullopt;
}

bool World::mp_potential_step(Instance& inst, double tx, double ty, double stepsize, const TypeInfo* avoid) {
    if (!(stepsize > 0)) return false;
    const double dist = point_distance(inst.x, inst.y, tx, ty);
    if (dist <= stepsize) {
        const bool free = avoid ? instance_place(inst, tx, ty, *avoid) == nullptr : place_free(inst, tx, ty);
        if (free) {
            inst.x = tx, inst.y = ty;
            return true;
        }
        if (dist == 0) return true;
    }
    const double heading = inst.direction_;
    if (const auto dir = mp_potential_dir(inst, tx, ty, stepsize, heading, avoid)) {
        inst.x += lengthdir_x(stepsize, *dir);
        inst.y += lengthdir_y(stepsize, *dir);
        inst.direction = *dir; // the heading turns toward the way taken
        return false;
    }
    if (mp_onspot) inst.direction = heading + mp_maxrot;
    return false;
}

} // namespace hvx

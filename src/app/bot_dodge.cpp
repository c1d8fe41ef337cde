#include "app/bot_dodge.h"

#include "app/bot_path.h"
#include "engine/gmath.h"

#include <cmath>

namespace hvx {

namespace {

constexpr int kStep = 2; // frames between the samples of a path
constexpr int kTurn = 3; // frames a body takes to turn to a new heading

} // namespace

double Dodge::danger(const FloorGrid& grid, double x, double y, double half, std::optional<double> dir,
                     double speed) const {
    // Where the body stands at each sample: on as it moves for the first frames
    // (it turns no faster), then along dir until a wall.
    constexpr int kSamples = kFrames / kStep;
    double px[kSamples + 1], py[kSamples + 1];
    px[0] = x, py[0] = y;
    const double dx = dir ? lengthdir_x(speed, *dir) : 0, dy = dir ? lengthdir_y(speed, *dir) : 0;
    for (int i = 1; i <= kSamples; ++i) {
        double nx = px[i - 1], ny = py[i - 1];
        for (int f = (i - 1) * kStep; f < i * kStep; ++f) {
            const double k = f < kTurn ? static_cast<double>(f + 1) / (kTurn + 1) : 1;
            nx += vx * (1 - k) + dx * k, ny += vy * (1 - k) + dy * k;
        }
        const bool free = grid.empty() || grid.clear(px[i - 1], py[i - 1], nx, ny, half);
        px[i] = free ? nx : px[i - 1], py[i] = free ? ny : py[i - 1];
    }
    // Every sample inside a threat counts, the sooner the more: leaving one
    // quickly beats staying in it, and a near miss costs a little.
    double total = 0;
    for (const Threat& t : threats)
        for (int i = 1; i <= kSamples; ++i) {
            const double f = i * kStep;
            if (f < t.from || f > t.until) continue;
            const double ex = t.x + t.vx * f - px[i], ey = t.y + t.vy * f - py[i];
            const double d2 = ex * ex + ey * ey, soon = 1 - f / (kFrames + kStep);
            if (d2 < t.reach * t.reach)
                total += soon;
            else if (d2 < t.reach * t.reach * 2)
                total += soon * 0.1;
        }
    return total;
}

std::optional<std::optional<double>> Dodge::choose(const FloorGrid& grid, double x, double y, double half,
                                                   std::optional<double> want, double speed) {
    const auto chosen = [&](std::optional<std::optional<double>> c) { return last_ = c; };
    if (threats.empty()) return chosen(std::nullopt);
    const std::optional<double> keyed =
        want ? std::optional<double>(std::fmod(std::round(*want / 45) * 45 + 360, 360)) : std::nullopt;
    const double here = danger(grid, x, y, half, keyed, speed);
    if (here < 0.01) return chosen(std::nullopt);
    std::optional<double> best = keyed;
    double best_score = here * 10;
    auto consider = [&](std::optional<double> dir) {
        double score = danger(grid, x, y, half, dir, speed) * 10;
        // Near the way it wanted to go, and moving rather than standing.
        if (want && dir) score += (1 - std::cos((*dir - *want) * M_PI / 180)) * 0.5;
        if (!dir) score += 0.6;
        if (last_ && *last_ == dir) score -= 0.8;
        if (score < best_score - 1e-9) best = dir, best_score = score;
    };
    for (int k = 0; k < 8; ++k) consider(k * 45.0);
    consider(std::nullopt);
    return chosen(best);
}

} // namespace hvx

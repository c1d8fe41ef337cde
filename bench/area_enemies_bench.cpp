// A logic frame of a generated level of the scrapyard, the caves or the
// frozen city crowded with 200 of their own kinds in sight of a standing
// player, kept busy (snipers and tanks charging, salamanders streaming,
// crystals firing), with 1,000 enemy shots in flight; and apart, the laser
// sights of one drawn frame.
#include "engine/launch.h"
#include "shipped_sprites.h"
#include "core/game.h"
#include "enemies/kinds.h"
#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "run/level_dump.h"
#include "run/tiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace hvx::bench {
namespace {

// Both counts are targets: enemies are placed only while there are cells in the player's sight,
// and shots are topped up again during the run.
constexpr int kEnemies = 200, kShots = 1000;

// A kind listed twice gets a double share, because the crowd is dealt by index modulo the list's
// length. With five entries 200 enemies give 80 snipers and 40 of each other kind; with four, the
// repeated kind gets 100.
std::vector<const TypeInfo*> kinds_of(double a) {
    if (a == area::scrapyard)
        return {&Raven::static_type(), &Sniper::static_type(), &Salamander::static_type(), &MeleeBandit::static_type(),
                &Sniper::static_type()};
    if (a == area::caves)
        return {&Spider::static_type(), &LaserCrystal::static_type(), &LightningCrystal::static_type(),
                &LaserCrystal::static_type()};
    return {&SnowBot::static_type(), &SnowTank::static_type(), &Wolf::static_type(), &SnowTank::static_type()};
}

// Every one of them set to its busiest state.
void busy(World& w) {
    w.with<Sniper>([](Sniper& s) {
        // Only a sniper that is not yet charging is set off, so calling this again never restarts
        // a charge in progress. The ammo tests below do the same for the other kinds.
        if (s.gonnafire < 0.5) s.gonnafire = 1, s.alarm_[2] = 30;
    });
    auto charge = [](SnowTankBody& t) {
        if (t.ammo <= 0) t.ammo = 16, t.alarm_[2] = 40;
    };
    w.with<SnowTank>(charge);
    w.with<GoldSnowTank>(charge);
    w.with<Salamander>([](Salamander& s) {
        if (s.ammo <= 0) s.ammo = 45, s.alarm_[2] = 1;
    });
    w.with<enemy>([](enemy& e) {
        if ((e.is<LaserCrystal>() || e.is<LightningCrystal>()) && e.ammo <= 0) e.ammo = 4, e.alarm_[2] = 5;
    });
}

// Builds one scene from a seed. The player must exist before the crowd, since cells and shots are
// chosen around its position, read only after the level is generated. The level's own enemies are
// removed first, so that just the listed kinds are left.
std::unique_ptr<World> crowded(double a, std::uint32_t seed) {
    LevelSpec want;
    want.seed = seed;
    want.area = a;
    want.subarea = 1;
    auto w = make_level_world(&shipped_sprites(), want);
    auto* p = w->create<Player>(0, 0);
    p->sprite_index = p->spr_idle;
    p->hp = p->max_hp = 1e9;
    generate_level(*w);
    w->destroy_all(enemy::static_type(), false);
    std::vector<const Floor*> cells;
    w->with<Floor>([&](Floor& f) {
        // The line runs to the cell's centre, 16 in from its corner, and the cell counts only if
        // no wall crosses it.
        if (!w->collision_line(p->x, p->y, f.x + 16, f.y + 16, Wall::static_type())) cells.push_back(&f);
    });
    const auto kinds = kinds_of(a);
    for (int i = 0; i < kEnemies && !cells.empty(); ++i) {
        // Enemies go round the visible cells in turn and share them when there are too few: with
        // 60 cells, numbers 0, 60, 120 and 180 all stand in the first, set apart by the random
        // offset of up to 6.
        const Floor& f = *cells[i % cells.size()];
        w->create_instance(*kinds[i % kinds.size()], f.x + 16 + w->rand.random_range(-6, 6),
                           f.y + 16 + w->rand.random_range(-6, 6));
    }
    for (int i = 0; i < kShots; ++i) {
        auto* s = w->create<EnemyBullet1>(p->x + w->rand.random_range(-200, 200), p->y + w->rand.random_range(-200, 200));
        s->team = 1;
        s->motion_add(w->rand.random(360), 4);
    }
    busy(*w);
    return w;
}

void BM_AreaEnemiesLogicFrame(benchmark::State& state) {
    set_log_to_stderr(false);
    const double a = static_cast<double>(state.range(0));
    std::uint32_t seed = 1;
    auto w = crowded(a, seed);
    int frame = 0;
    double enemies = 0, shots = 0, instances = 0, samples = 0;
    for (auto _ : state) {
        // Replacing the world also frees the old one, so both happen while the clock is stopped.
        // Frame 300 is a multiple of 10 too, so a fresh crowd is topped up and sampled before its
        // first step.
        if (++frame % 300 == 0) {
            state.PauseTiming();
            w = crowded(a, ++seed);
            state.ResumeTiming();
        }
        if (frame % 10 == 0) {
            state.PauseTiming();
            busy(*w);
            // Shots that left keep the count near a thousand.
            const Player* p = w->first<Player>();
            // The count takes in every projectile, the enemies' own shots included, and only the
            // shortfall is made: with 940 alive, 60 are added. Without a player there is no centre
            // to place them around, so none are.
            for (int n = w->count<projectile>(); p && n < kShots; ++n) {
                auto* s = w->create<EnemyBullet1>(p->x + w->rand.random_range(-200, 200),
                                                  p->y + w->rand.random_range(-200, 200));
                s->team = 1;
                s->motion_add(w->rand.random(360), 4);
            }
            // Sampled after the top-up and before the step, so the averages describe the load
            // going into a frame.
            enemies += w->count<enemy>();
            shots += w->count<projectile>();
            instances += static_cast<double>(w->instance_count_total());
            ++samples;
            state.ResumeTiming();
        }
        w->step_frame();
    }
    state.counters["enemies"] = enemies / samples;
    state.counters["shots"] = shots / samples;
    state.counters["instances"] = instances / samples;
}
BENCHMARK(BM_AreaEnemiesLogicFrame)
    ->ArgName("area")
    ->Arg(area::scrapyard)
    ->Arg(area::caves)
    ->Arg(area::frozen_city)
    ->Unit(benchmark::kMicrosecond);

// Only the sights: every charging sniper and tank of the crowd draws its own.
void BM_LaserSightsOfAFrame(benchmark::State& state) {
    set_log_to_stderr(false);
    const double a = static_cast<double>(state.range(0));
    auto w = crowded(a, 1);
    Renderer r(shipped_sprites(), ::hvx::source_assets_dir());
    r.attach(*w);
    const Player* p = w->first<Player>();
    r.begin_world(p->x - 160, p->y - 120, 320, 240);
    // Gathered before the timed loop, so that it measures only the drawing. The pointers stay good
    // because the world is not stepped again.
    std::vector<std::pair<const Instance*, double>> sights;
    w->with<Sniper>([&](Sniper& s) { sights.emplace_back(&s, s.gunangle); });
    w->with<SnowTank>([&](SnowTank& t) { sights.emplace_back(&t, t.gunangle); });
    w->with<GoldSnowTank>([&](GoldSnowTank& t) { sights.emplace_back(&t, t.gunangle); });
    for (auto _ : state)
        for (const auto& [who, angle] : sights) draw_laser_sight(*who, angle);
    state.counters["sights"] = static_cast<double>(sights.size());
    r.detach();
}
// The caves are left out because their crowd has no snipers or tanks, and so no sights to gather.
BENCHMARK(BM_LaserSightsOfAFrame)->ArgName("area")->Arg(area::scrapyard)->Arg(area::frozen_city)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hvx::bench

// A logic frame of a generated labs level crowded with its own kinds and the
// palace's guardians, a player among them: 200 enemies thinking (freak
// packs taking path steps, turrets bursting, guardians teleporting), marker
// spots testing their lines, and 1,000 enemy shots in flight. Apart, the
// path steps alone that 200 freaks take in one frame.
#include "core/game.h"
#include "enemies/kinds.h"
#include "engine/gmath.h"
#include "engine/launch.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "run/level_dump.h"
#include "run/tiles.h"
#include "shipped_sprites.h"

#include "crowd_frames.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hvx;

constexpr int kEnemies = 200, kMarkers = 20, kShots = 1000;

struct Scene {
    std::unique_ptr<World> w;
    Player* p = nullptr;
    std::vector<const Floor*> near; // cells in the player's sight, nearest first
};

Scene labs(std::uint32_t seed) {
    LevelSpec want;
    want.seed = seed;
    want.area = area::labs;
    want.subarea = 1;
    Scene s;
    s.w = make_level_world(&bench::shipped_sprites(), want);
    World& w = *s.w;
    s.p = w.create<Player>(0, 0);
    s.p->sprite_index = s.p->spr_idle;
    generate_level(w);
    s.p->hp = s.p->max_hp = 1e9; // nothing ends the frame's work early
    w.destroy_all(enemy::static_type(), false);
    w.destroy_all(BecomeTurret::static_type(), false);
    w.with<Floor>([&](Floor& f) {
        if (!w.collision_line(f.x + 16, f.y + 16, s.p->x, s.p->y, Wall::static_type())) s.near.push_back(&f);
    });
    return s;
}

Scene crowd(std::uint32_t seed, int enemies, int shots) {
    Scene s = labs(seed);
    World& w = *s.w;
    // Mostly freaks, as the labs hold them, then turrets, casters and guardians.
    const TypeInfo* kinds[] = {&Freak::static_type(),      &Freak::static_type(),        &Freak::static_type(),
                               &ExploFreak::static_type(), &RhinoFreak::static_type(),   &Turret::static_type(),
                               &Necromancer::static_type(), &Guardian::static_type(),    &Exploguardian::static_type(),
                               &DogGuardian::static_type()};
    for (int i = 0; i < enemies && !s.near.empty(); ++i) {
        const Floor& f = *s.near[(i * 7) % s.near.size()];
        auto* e = static_cast<enemy*>(w.create_instance(*kinds[i % std::size(kinds)], f.x + 16, f.y + 16));
        e->alarm_[1] = 1 + i % 10; // thinking from the first frames
    }
    for (int i = 0; i < kMarkers && enemies > 0 && !s.near.empty(); ++i) {
        const Floor& f = *s.near[(i * 13) % s.near.size()];
        w.create<BecomeTurret>(f.x + 16, f.y + 16);
    }
    for (int i = 0; i < shots; ++i) {
        auto* b = w.create<EnemyBullet1>(s.p->x + w.rand.random_range(-240, 240), s.p->y + w.rand.random_range(-240, 240));
        b->team = team::enemies;
        b->motion_add(w.rand.random(360), 4);
    }
    return s;
}

void BM_LateEnemiesLogicFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), fired = static_cast<int>(state.range(1));
    hvx::bench::crowd_frames(state, [&](std::uint32_t seed) { return crowd(seed, n, fired); });
}
BENCHMARK(BM_LateEnemiesLogicFrame)
    ->ArgNames({"enemies", "shots"})
    ->Args({kEnemies, kShots})
    ->Args({kEnemies, 0})
    ->Args({0, kShots})
    ->Unit(benchmark::kMicrosecond);

// The 1 px steps toward the player around walls, for 200 freaks.
void BM_FreakPathSteps(benchmark::State& state) {
    Scene s = labs(1);
    World& w = *s.w;
    std::vector<Instance*> freaks;
    for (int i = 0; i < kEnemies && !s.near.empty(); ++i) {
        const Floor& f = *s.near[(i * 7) % s.near.size()];
        auto* e = w.create<ExploFreak>(f.x + 16, f.y + 16);
        e->alarm_[1] = 1e9;
        freaks.push_back(e);
    }
    std::vector<std::pair<double, double>> home;
    for (Instance* f : freaks) home.emplace_back(f->x, f->y);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            state.PauseTiming();
            for (std::size_t i = 0; i < freaks.size(); ++i) freaks[i]->x = home[i].first, freaks[i]->y = home[i].second;
            state.ResumeTiming();
        }
        for (Instance* f : freaks) w.mp_potential_step(*f, s.p->x, s.p->y, 1);
    }
    state.counters["freaks"] = static_cast<double>(freaks.size());
}
BENCHMARK(BM_FreakPathSteps)->Unit(benchmark::kMicrosecond);

} // namespace

// A logic frame of a generated headquarters level full of awake police: 60
// units with full meters, four raised shields, two Inspectors with their
// control on, a van driving in and 500 police shots; and the captain's frame
// as his ball bursts into 80 bullets.
#include "bosses/captain.h"
#include "core/game.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/launch.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "run/level_dump.h"
#include "run/tiles.h"

#include "crowd_frames.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hvx;

// Loaded on the first call and kept until the process ends, since each world built here is handed
// the table's address.
const SpriteTable& sprites() {
    static const SpriteTable t = [] {
        SpriteTable s;
        s.load_manifest(std::string(::hvx::source_assets_dir()) + "/sprites.txt");
        return s;
    }();
    return t;
}

constexpr int kUnits = 60, kShields = 4, kShots = 500;

// Player and floor pointers point into the world that w owns, so they are good only as long as it
// lives. Moving a Scene keeps them valid, because the world itself stays put on the heap.
struct Scene {
    std::unique_ptr<World> w;
    Player* p = nullptr;
    std::vector<const Floor*> cells;
};

Scene level(std::uint32_t seed, double area) {
    LevelSpec want;
    want.seed = seed;
    want.area = area;
    want.subarea = 1;
    Scene s;
    s.w = make_level_world(&sprites(), want);
    World& w = *s.w;
    s.p = w.create<Player>(0, 0);
    s.p->sprite_index = s.p->spr_idle;
    generate_level(w);
    s.p->hp = s.p->max_hp = 1e9; // nothing ends the frame's work early
    // The generated enemies and the pending police and van spawners go, so that the load is what
    // the caller adds and not what the seed happened to place.
    w.destroy_all(enemy::static_type(), false);
    w.destroy_all(WantPopo::static_type(), false);
    w.destroy_all(WantVan::static_type(), false);
    w.with<Floor>([&](Floor& f) { s.cells.push_back(&f); });
    return s;
}

Scene awake_police(std::uint32_t seed) {
    Scene s = level(seed, area::headquarters);
    World& w = *s.w;
    // Seven entries dealt out in turn, with Grunt listed twice for a double share: 60 units make
    // 18 Grunts, 9 each of Shielder and Inspector, and 8 of each elite kind.
    const TypeInfo* kinds[] = {&Grunt::static_type(),        &Grunt::static_type(),
                               &Shielder::static_type(),     &Inspector::static_type(),
                               &EliteGrunt::static_type(),   &EliteInspector::static_type(),
                               &EliteShielder::static_type()};
    std::vector<Shielder*> shielders;
    std::vector<Inspector*> inspectors;
    for (int i = 0; i < kUnits && !s.cells.empty(); ++i) {
        // Steps of seven spread the units over the level and wrap round: with 100 floors, units 0,
        // 1 and 15 take floors 0, 7 and 5. The loop's empty check also keeps this modulo from
        // dividing by zero.
        const Floor& f = *s.cells[(i * 7) % s.cells.size()];
        // The unchecked cast holds only while every type in kinds derives from PoliceUnit.
        auto* u =
            static_cast<PoliceUnit*>(w.create_instance(*kinds[i % std::size(kinds)], f.x + 16, f.y + 16));
        u->freeze = 1000;
        if (auto* sh = dynamic_cast<Shielder*>(u)) shielders.push_back(sh);
        if (auto* in = dynamic_cast<Inspector*>(u)) inspectors.push_back(in);
    }
    for (int i = 0; i < kShields && i < static_cast<int>(shielders.size()); ++i) {
        auto* shield = w.create<PopoShield>(shielders[i]->x, shielders[i]->y);
        // The shield is tied to its bearer by instance id, not by pointer.
        shield->creator = shielders[i]->id;
        shield->image_index = 4;
        shield->image_speed = 0; // raised
        shield->alarm_[0] = 1e9;
    }
    for (int i = 0; i < 2 && i < static_cast<int>(inspectors.size()); ++i) {
        inspectors[i]->control = 1;
        inspectors[i]->alarm_[1] = 1e9; // kept on
    }
    w.create<Van>(s.p->x + 160, s.p->y);
    // The shots start anywhere in a 480 pixel square centred on the player, each pushed in a
    // random direction.
    for (int i = 0; i < kShots; ++i) {
        auto* b = w.create<ROVUBullet>(s.p->x + w.rand.random_range(-240, 240),
                                       s.p->y + w.rand.random_range(-240, 240));
        b->team = team::police;
        b->motion_add(w.rand.random(360), 4);
    }
    return s;
}

void BM_PoliceLogicFrame(benchmark::State& state) {
    hvx::bench::crowd_frames(state, [](std::uint32_t seed) { return awake_police(seed); });
}
BENCHMARK(BM_PoliceLogicFrame)->Unit(benchmark::kMicrosecond);

// The frame in which his ball bursts, and the ones right after it.
void BM_CaptainBallBurst(benchmark::State& state) {
    std::uint32_t seed = 1;
    // Each call takes the next seed, so successive fights run on different levels.
    auto fight = [&] {
        Scene s = level(seed++, area::headquarters);
        s.w->create<Last>(s.p->x + 96, s.p->y);
        return s;
    };
    Scene s = fight();
    int frame = 0;
    for (auto _ : state) {
        // True on frames 1, 11, 21 and so on, so each burst is followed through ten timed steps.
        // Building the level and bursting the ball happen with the clock stopped.
        if (++frame % 10 == 1) {
            state.PauseTiming();
            // Frame 1 uses the fight built before the loop; later ones replace it, which frees the
            // old world.
            if (frame > 1) s = fight();
            auto* ball = s.w->create<LastBall>(s.p->x + 48, s.p->y);
            ball->team = team::enemies;
            ball->instance_destroy(); // 80 bullets from here
            state.ResumeTiming();
        }
        s.w->step_frame();
    }
}
BENCHMARK(BM_CaptainBallBurst)->Unit(benchmark::kMicrosecond);

} // namespace

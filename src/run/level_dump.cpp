/*
 * Generates a single level outside normal play and reports it as JSON with a digest.
 * run_level_dump drives the rest: it turns the options into a spec, has a world set up with its
 * run record, then steps frames until the generator is gone. The finished world is then read
 * twice, once for the digest and once for the instance lists, and both go into one output object.
 */
#include "run/level_dump.h"
#include "core/areas.h"

#include "core/game.h"
#include "core/rooms.h"
#include "engine/data/files.h"
#include "engine/log.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/level_sprites.h"
#include "run/tiles.h"
#include "run/world_dump.h"

#include <cmath>
#include <cstdio>

namespace hvx {

// Counts levels along a loop of 16 and adds 16 per loop: scrapyard 2 on loop 1 gives 4 + 2 + 16 =
// 22. An area not listed keeps index 1.
double natural_hard(double area, double subarea, double loops) {
    double index = 1;
    if (area == area::desert)
        index = subarea;
    else if (area == area::sewers)
        index = 4;
    else if (area == area::scrapyard)
        index = 4 + subarea;
    else if (area == area::caves || area == area::cursed_caves)
        index = 8;
    else if (area == area::frozen_city)
        index = 8 + subarea;
    else if (area == area::labs)
        index = 12;
    else if (area == area::palace)
        index = 12 + subarea;
    else if (area == area::night)
        index = 16;
    return index + 16 * loops;
}

std::unique_ptr<World> make_level_world(const SpriteTable* sprites, const LevelSpec& want) {
    auto w = std::make_unique<World>(sprites);
    w->make_globals = [] { return std::make_unique<Game>(); };
    // The globals must exist before game() is asked for them on the next line.
    w->globals = w->make_globals();
    Game& g = game(*w);
    w->add_room({std::string(room_name(RoomId::romGame)), nullptr});
    w->start(0);
    g.is_server = 1; // single play: this peer owns the world
    // The run's creation seeds it, as every run start does.
    g.platform.launch_seed = want.seed;
    GameCont* gc = w->create<GameCont>(0, 0);
    gc->area = want.area;
    gc->subarea = want.subarea;
    gc->loops = want.loops;
    // An optional, so an explicit difficulty of 0 is kept rather than replaced by the natural one.
    gc->hard = want.hard ? *want.hard : natural_hard(want.area, want.subarea, want.loops);
    g.rng.rng_reset(gc->area, gc->subarea, gc->loops);
    // The room was started before this record existed, so its room start handler is called by
    // hand, once the position and streams are set.
    gc->roomStart();
    return w;
}

LevelResult generate_level(World& w) {
    LevelResult r;
    w.create<GenCont>(0, 0);
    while (w.exists<GenCont>() && r.frames < kMaxGenerationFrames) {
        w.step_frame();
        ++r.frames;
    }
    // Tested by the generator's absence, not the frame count, so a level that completes on the
    // very last allowed frame still counts as finished.
    r.finished = !w.exists<GenCont>();
    return r;
}

Value level_json(World& w) {
    Value out = Value::object();
    Value floors = Value::array(), walls = Value::array(), tops = Value::array(), all = Value::array();
    // Floors, walls and tops are listed twice: briefly in their own array and in full among all
    // instances.
    w.with(w.all(), [&](Instance& i) {
        if (i.is<Floor>()) floors.push_back(Value::array({i.x, i.y, static_cast<Floor&>(i).styleb}));
        else if (i.is<Wall>()) walls.push_back(Value::array({i.x, i.y}));
        else if (i.is<TopSmall>() || i.is<Top>()) tops.push_back(Value::array({i.x, i.y}));
        all.push_back(instance_json(i));
    });
    out["floors"] = std::move(floors);
    out["walls"] = std::move(walls);
    out["tops"] = std::move(tops);
    out["instances"] = std::move(all);
    return out;
}

// Each byte is xored in and then multiplied, so the same instances in another order give another
// digest.
std::uint64_t level_digest(World& w) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 1099511628211ULL;
    };
    w.with(w.all(), [&](Instance& i) {
        mix(i.object_name().data(), i.object_name().size());
        const double v[] = {i.x, i.y, i.image_index, i.image_xscale};
        for (double d : v) {
            // Rounds to thousandths, so tiny floating-point differences mostly vanish: 1.0001 and
            // 1.0002 both give 1000.
            const long long q = std::llround(d * 1000);
            mix(&q, sizeof q);
        }
    });
    return h;
}

int run_level_dump(const LaunchOptions& opts) {
    LevelSpec want;
    want.seed = opts.seed.value_or(0);
    want.area = opts.area;
    want.subarea = opts.subarea;
    want.loops = opts.loop;
    want.hard = opts.hard;
    const std::string assets_dir = find_assets_dir(opts);
    // Declared before the world, so it is destroyed after it, as the world's pointer to it
    // requires.
    SpriteTable sprites;
    sprites.load_manifest(assets_dir + "/sprites.txt");
    add_generation_sprites(sprites);
    auto world = make_level_world(&sprites, want);
    const LevelResult r = generate_level(*world);
    if (!r.finished) {
        log_error("level generation did not finish within " + std::to_string(kMaxGenerationFrames) + " frames");
        return 1;
    }
    Value out = Value::object();
    out["seed"] = want.seed;
    out["area"] = want.area;
    out["subarea"] = want.subarea;
    out["loop"] = want.loops;
    // Read from the run record, because want.hard may be empty.
    out["hard"] = game_cont(*world)->hard;
    out["frames"] = r.frames;
    char digest[32];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(level_digest(*world)));
    out["digest"] = digest;
    Value level = level_json(*world);
    // Puts the level's lists at the top level of the output, beside the seed and digest.
    for (auto it = level.begin(); it != level.end(); ++it) out[it.key()] = it.value();
    // Atomic, so a failed write leaves no half file.
    if (!file_write_text(opts.dump_level, value_dump(out, 1) + "\n")) return 1;
    return 0;
}

} // namespace hvx

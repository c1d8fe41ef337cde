// Whole generated levels of a real game: a test player standing in for the
// player's own step walks into everything, breaks the barrels (as a shot
// would) and the canister, opens every chest and takes what falls.
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "projectiles/shot_kinds.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"
#include "world/hazards.h"
#include "world/effects.h"
#include "world/pickups.h"
#include "world/props.h"
#include "world/world_kinds.h"
#include "../world/world_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace hvx;
using namespace hvx::test;

namespace {

struct Played {
    TempDir dir;
    GameWorld gw;
    Audio& audio = world_audio();
    GameCont* gc = nullptr;
    Player* me = nullptr;

    explicit Played(double area, std::uint32_t seed) : gw(dir.path().string(), nullptr, seed) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw.world.sprites = &world_sprites();
        gw.world.audio = &audio;
        gw.start();
        gw.frame();
        gc = gw.world.create<GameCont>(0, 0);
        gc->area = area;
        gc->subarea = 0; // the room end makes it the area's first level
        me = gw.world.create<Player>(0, 0);
        me->wep = 1;
        me->mask_index = world_sprites().find("mskPlayer");
        gw.world.rand.set_seed(static_cast<std::uint32_t>(gw.g().rng.seed()));
        gw.world.room_restart();
        gw.frame();
    }
    ~Played() { gw.world.audio = nullptr; }
    World& w() { return gw.world; }

    int played(std::string_view name) const {
        const int snd = audio.find(name);
        int n = 0;
        for (const AudioEvent& e : audio.events()) n += e.kind == AudioEventKind::Play && e.sound == snd;
        return n;
    }
    // Stands on the thing for a few frames (while it lasts), as if it had walked there.
    void visit(InstId id, int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            if (const Instance* at = w().find(id)) me->x = at->x, me->y = at->y;
            gw.frame();
        }
    }
    template <class T> std::vector<InstId> ids() {
        std::vector<InstId> out;
        w().with<T>([&](T& i) { out.push_back(i.id); });
        return out;
    }
    // Walks over every lying rad and health or ammunition pickup until none is left.
    void collect() {
        for (int round = 0; round < 20; ++round) {
            std::vector<InstId> left = ids<Rad>();
            for (InstId id : ids<HPPickup>()) left.push_back(id);
            for (InstId id : ids<AmmoPickup>()) left.push_back(id);
            for (InstId id : ids<CursedPickup>()) left.push_back(id);
            if (left.empty()) return;
            for (InstId id : left) visit(id, 1);
            gw.frame();
        }
    }
};

struct Level {
    double area;
    const char* name;
};

TEST(DropsScenario, ABarrelTheCanisterAndEveryChestOpenAndWhatFallsIsTaken) {
    for (const Level l : {Level{1, "1-1"}, Level{3, "3-1"}, Level{5, "5-1"}, Level{101, "the oasis"}}) {
        for (std::uint32_t seed : {11u, 12u}) {
            SCOPED_TRACE(testing::Message() << l.name << " seed " << seed);
            Played p(l.area, seed);
            ASSERT_TRUE(p.gw.finish_level());
            ASSERT_EQ(p.gc->area, l.area);
            ASSERT_EQ(p.gc->subarea, 1);
            World& w = p.w();
            // Keep the test player alive through the chests' prices.
            p.me->max_hp = p.me->hp = 1000;

            // Every barrel goes up as a shot would break it.
            int barrels = 0;
            for (InstId id : p.ids<prop>()) {
                auto* b = w.find_as<prop>(id);
                if (b && (b->is<Barrel>() || b->is<ToxicBarrel>() || b->is<GoldBarrel>())) b->hp = 0, ++barrels;
            }
            p.gw.frame();
            if (barrels) EXPECT_GE(w.count<Scorchmark>(), barrels);

            // The canister: walked into, broken at its next step, its rads spilled.
            const int canisters = w.count<RadChest>() + w.count<RadMaggotChest>();
            const double noradch_before = p.gc->noradch;
            for (InstId id : p.ids<RadChest>()) p.visit(id);
            for (InstId id : p.ids<RadMaggotChest>()) p.visit(id);
            EXPECT_EQ(w.count<RadChest>() + w.count<RadMaggotChest>(), 0);
            if (w.count<RadChest>() == 0 && canisters > 0 && noradch_before > 0) EXPECT_EQ(p.gc->noradch, 0);

            // Every chest of the family opens and leaves its remains.
            const int chests = w.count<chestprop>();
            EXPECT_GT(chests, 0) << "a level has its chests";
            for (InstId id : p.ids<chestprop>()) p.visit(id);
            EXPECT_EQ(w.count<chestprop>(), 0);
            EXPECT_GE(w.count<ChestOpen>(), chests);
            EXPECT_GT(p.played("sndWeaponChest") + p.played("sndClamChest") + p.played("sndBigWeaponChest") +
                          p.played("sndCursedChest"),
                      0);

            // What fell is taken: the rads count, and every pickup says what it gave.
            double worth = p.gc->rad;
            w.with<Rad>([&](Rad& r) { worth += r.worth(); });
            const int lying = w.count<Rad>();
            p.collect();
            EXPECT_EQ(w.count<Rad>() + w.count<HPPickup>() + w.count<AmmoPickup>() + w.count<CursedPickup>(), 0);
            EXPECT_EQ(p.gc->rad, worth) << "every rad counted once";
            if (lying > 0) EXPECT_GT(p.played("sndRadPickup"), 0);
            bool texts = false;
            w.with<PopupText>([&](PopupText& t) { texts = texts || !t.mytext.empty(); });
            EXPECT_TRUE(texts) << "the chests and pickups say what they gave";
            EXPECT_GT(w.count<WepPickup>(), 0) << "the weapon chest's weapon lies there";
        }
    }
}

// A level of area 3 stands still until its traps wake, and fire at their
// times; a portal silences them.
TEST(DropsScenario, ScrapyardTrapsFireAfterTheLevelStarts) {
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        Played p(3, seed);
        ASSERT_TRUE(p.gw.finish_level());
        if (p.w().count<Trap>() == 0) continue;
        SCOPED_TRACE(seed);
        EXPECT_EQ(p.w().count<TrapFire>(), 0);
        p.gw.frames(130);
        EXPECT_GT(p.w().count<TrapFire>(), 0);
        EXPECT_GT(p.played("snd217"), 0);
        return;
    }
    FAIL() << "no scrapyard level with a trap among the seeds tried";
}

} // namespace

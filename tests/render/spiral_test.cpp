// The transition spiral: a ring's life, the tunnel of each area, the spiral
// drawn between levels and behind the level-up offers, the picked
// mutation's line over the next level's generation; and the route map on
// the pause screen and on the "CONTINUE?" offer.
#include "coop/coop_kinds.h"
#include "coop/coop_menu.h"
#include "bosses/scene_kinds.h"
#include "core/localisation.h"
#include "flow/make_game.h"
#include "frontend/area_labels.h"
#include "frontend/logo.h"
#include "frontend/main_menu.h"
#include "frontend/screen_kinds.h"
#include "modding/pack_manager.h"
#include "modding/resource_packs.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "render/drawn_game.h"
#include "render/roadmap.h"
#include "render/spiral_cont.h"
#include "run/gen_cont.h"
#include "run/snapshot_fixture.h"
#include "world/spiral_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hvx::test {
namespace {

// Steps one ring by itself until it is gone; the steps it took.
int steps_to_gone(World& w, Spiral& s, int limit = 500) {
    // The id is copied out first: a step may end the ring, so the loop asks the world whether that
    // id still exists instead of reading the ring again. A ring that outlives `limit` gives back
    // `limit`, so a test that expects an exact count fails instead of hanging.
    const InstId id = s.id;
    int n = 0;
    while (w.find(id) && n < limit) {
        s.step();
        ++n;
    }
    return n;
}

TEST(Spiral, ARingLivesEightySixStepsAndRacesOutOnceTheControllerGoes) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    World& w = gw.world;
    SpiralCont* c = w.create<SpiralCont>(0, 0);
    EXPECT_EQ(c->active, 1);
    EXPECT_GE(w.count<Spiral>(), 85) << "the tunnel is full before its first frame";

    // This ring is stepped by hand and no world frame runs in between, so the count is of its own
    // steps alone. The rings of the full tunnel stay as they are.
    Spiral* s = w.create<Spiral>(0, 0);
    s->lanim = -1000; // no lightning to hold it
    EXPECT_EQ(steps_to_gone(w, *s), 86);

    // A flash holds the ring until its lightning is over.
    Spiral* lit = w.create<Spiral>(0, 0);
    // The start value is -28, against -1000 for the ring without lightning. The test asks for more
    // than 86 steps and leaves open how many more.
    lit->lanim = -80 * 0.35;
    EXPECT_GT(steps_to_gone(w, *lit), 86);

    // The third ring is brought to scale 1 while the controller still exists, so the race outwards
    // starts from a known size. Destroying the controller earlier would make the bound of 9 steps
    // meaningless.
    Spiral* late = w.create<Spiral>(0, 0);
    late->lanim = -1000;
    while (late->image_xscale < 1) late->step();
    c->instance_destroy();
    const int out = steps_to_gone(w, *late);
    // steps_to_gone gives 0 for a ring that is already gone, so this shows that the ring was still
    // alive when the controller went. Together the two checks allow 1 to 9 steps.
    EXPECT_GT(out, 0);
    EXPECT_LE(out, 9) << "with the controller gone a ring of scale 1 passes 4 within 9 steps";
}

// Runs one spiral controller per area and looks at what its creation alone put into the world,
// since no frame is stepped afterwards. The vault differs from the rest by its uneven rings, the
// headquarters by centred ones, and two areas have stars in place of rings.
TEST(Spiral, EachAreaHasItsTunnel) {
    const struct {
        const char* name;
        double area;
        const char* ring; // nullptr: no rings, stars instead
        bool centred;     // rings born at the view's centre
    } cases[] = {
        {"a plain area", area::desert, "sprSpiral", false},
        {"the crown vault", area::vault, "sprSpiralProto", false},
        {"the police headquarters", area::headquarters, "sprSpiralROVU", true},
        {"stars in 103", area::zezez, nullptr, true},
        {"stars in the crib", area::crib, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case boots a game of its own in a fresh folder, so rings or stars left by one area
        // can't be counted in the next.
        TempDir dir;
        GameWorld gw(dir.path().string());
        // The rings are told apart by sprite name further down, which needs the shipped sprite
        // table in place before the game starts.
        gw.use_shipped_sprites();
        gw.start();
        gw.frame();
        World& w = gw.world;
        // The area has to be set before the spiral controller is created: the controller's copy of
        // it is compared right after creation, with no frame in which it could catch up.
        w.create<GameCont>(0, 0)->area = c.area;
        SpiralCont* sc = w.create<SpiralCont>(0, 0);
        EXPECT_EQ(sc->area, c.area);
        if (!c.ring) {
            EXPECT_FALSE(w.exists<Spiral>());
            EXPECT_FALSE(w.exists<SpiralDebris>());
            EXPECT_GT(w.count<SpiralStar>(), 0);
            continue;
        }
        ASSERT_TRUE(w.exists<Spiral>());
        EXPECT_FALSE(w.exists<SpiralStar>());
        // The three flags gather differently. `named` and `uneven` start false and one matching
        // ring sets them, while `centred` starts true and one ring off the centre clears it. For a
        // plain area the expected false therefore means that at least one ring was born elsewhere.
        bool named = false, centred = true, uneven = false;
        w.with<Spiral>([&](Spiral& s) {
            named = named || w.sprites->get(static_cast<int>(s.sprite_index))->name == c.ring;
            centred = centred && s.x == w.view_w / 2 && s.y == w.view_h / 2;
            uneven = uneven || s.image_xscale != s.image_yscale;
        });
        EXPECT_TRUE(named);
        EXPECT_EQ(centred, c.centred);
        // Outside the vault a single ring with unequal scales fails this; in the vault at least
        // one such ring is required.
        EXPECT_EQ(uneven, c.area == area::vault) << "vault rings are born at a scale of their own per axis";
    }
}

// ---- Drawn on the real game.

bool covers_view(const DrawCall& d, const World& w) {
    // The far corner of a rectangle is its last pixel, hence the -1: a view 320 wide at x 0 is
    // covered by a fill from 0 to 319. Colour, opacity and pass must match too, so a letterbox bar
    // or a faded fill doesn't count.
    return d.kind == DrawCall::Kind::rectangle && d.pass == DrawPass::world && d.colour == c_black &&
           d.alpha == 1 && d.x == w.view_x && d.y == w.view_y && d.x2 == w.view_x + w.view_w - 1 &&
           d.y2 == w.view_y + w.view_h - 1;
}

// The log is in drawing order, so a larger index means drawn later and on top. -1 stands for no
// match, which is why callers first check that a result is at least 0 before comparing two of
// them.
std::ptrdiff_t first_index(const DrawLog& log, const std::function<bool(const DrawCall&)>& f) {
    const auto it = std::find_if(log.begin(), log.end(), f);
    return it == log.end() ? -1 : it - log.begin();
}

TEST(SpiralDrawn, CoversTheViewBetweenLevelsAndTurnsFromFrameToFrame) {
    DrawnGame g(false);
    g.gw.start_run();
    World& w = g.world();
    ASSERT_TRUE(w.exists<GenCont>());
    ASSERT_TRUE(w.exists<SpiralCont>());
    // This log is copied, because the test draws another frame and then compares the two. The
    // picture is copied for the same reason before the second frame is drawn.
    const DrawLog first = g.frame();
    const Image before = g.renderer.frame();
    const DrawLog& second = g.frame();
    // Both logs must come from the time of generation; had the level been finished by the second
    // frame, the loop below would look for a spiral that is already gone.
    ASSERT_TRUE(w.exists<GenCont>()) << "still generating";
    for (const DrawLog* log : {&first, &second}) {
        const std::ptrdiff_t fill = first_index(*log, [&](const DrawCall& d) { return covers_view(d, w); });
        const std::ptrdiff_t ring =
            first_index(*log, [](const DrawCall& d) { return d.sprite == "sprSpiral" && d.pass == DrawPass::world; });
        ASSERT_GE(fill, 0) << "a black fill over the whole view";
        ASSERT_GT(ring, fill) << "the rings over it";
        EXPECT_GT(sprites_named(*log, "sprSpiral", DrawPass::world).size(), 80u);
    }
    // The newest ring is the last drawn: born at the spin angle, which turns.
    EXPECT_NE(sprites_named(first, "sprSpiral", DrawPass::world).back().angle,
              sprites_named(second, "sprSpiral", DrawPass::world).back().angle);
    EXPECT_FALSE(before.px == g.renderer.frame().px) << "the tunnel moves";

    // Runs the generation to its end. After that the black fill must be gone along with the
    // controller, while rings that already exist may still be drawn.
    ASSERT_TRUE(g.gw.finish_level());
    EXPECT_FALSE(w.exists<SpiralCont>()) << "the level is ready: the spiral goes";
    const DrawLog& after = g.frame();
    EXPECT_EQ(first_index(after, [&](const DrawCall& d) { return covers_view(d, w); }), -1);
    EXPECT_FALSE(sprites_named(after, "sprSpiral", DrawPass::world).empty())
        << "the rings left behind race out over the level, drawn by the top layer";
}

TEST(SpiralDrawn, TheLevelUpScreenDrawsItBehindTheOffersAndThePickedLineShowsOverTheNextLevel) {
    DrawnGame g(false);
    // The skill point is given while the run is being set up, so the run opens on the level-up
    // screen and not in generation.
    g.gw.start_run([](GameCont& gc) { gc.skillpoints = 1; });
    World& w = g.world();
    ASSERT_TRUE(w.exists<LevCont>());
    for (int i = 0; i < 3; ++i) g.frame();
    const DrawLog& screen = g.frame();
    const std::ptrdiff_t ring =
        first_index(screen, [](const DrawCall& d) { return d.sprite == "sprSpiral" && d.pass == DrawPass::world; });
    const std::ptrdiff_t offer =
        first_index(screen, [](const DrawCall& d) { return d.sprite == "sprSkillIcon" && d.pass == DrawPass::world; });
    ASSERT_GE(ring, 0);
    ASSERT_GE(offer, 0);
    EXPECT_LT(ring, offer) << "the spiral behind the offers";
    EXPECT_GE(first_index(screen, [&](const DrawCall& d) { return covers_view(d, w); }), 0);

    SkillIcon* pick = w.first<SkillIcon>();
    ASSERT_NE(pick, nullptr);
    // The offer is applied directly, without a click, and one frame is stepped so that the pick
    // can take effect. Only then are the generator and the single mutation line expected.
    pick->apply();
    g.gw.frame();
    ASSERT_TRUE(w.exists<GenCont>()) << "the pick builds the next level";
    ASSERT_EQ(w.count<SkillText>(), 1);
    // `txt` goes through the localisation lookup before it is compared, since the log holds the
    // text as drawn. The line must not be empty, or the text checks below would say nothing about
    // it.
    const std::string line = loc(w, w.first<SkillText>()->txt);
    ASSERT_FALSE(line.empty());
    const DrawLog& building = g.frame();
    EXPECT_FALSE(w.exists<LevCont>());
    EXPECT_TRUE(drew_text(building, line)) << "the top layer shows the taken mutation while the spiral turns";

    // With the long alarm the line still exists after the generation, as the check below confirms.
    // Its absence from the drawing then comes from the missing spiral and not from the line having
    // run out.
    w.first<SkillText>()->alarm_[0] = 1000; // a line that outlives the generation
    ASSERT_TRUE(g.gw.finish_level());
    ASSERT_TRUE(w.exists<SkillText>());
    EXPECT_FALSE(drew_text(g.frame(), line)) << "the top layer shows it only while the spiral turns";
}

TEST(RouteMapDrawn, ThePauseScreenShowsTheRunsRouteWithItsAreaMarked) {
    DrawnGame g;
    UberCont& uc = g.uc();
    uc.opt_keyboard = 1;
    World& w = g.world();
    GameCont& gc = *g.run;
    // Adds the stops 1-2, 1-3, 2-1 and 3-1 and raises the waypoint counter by hand beside each
    // one. The first pair names its type so that the braced pairs after it can take the same.
    for (auto [a, s] : {std::pair{1.0, 2.0}, {1, 3}, {2, 1}, {3, 1}}) {
        gc.add_waypoint(a, s, 0);
        gc.waypoints += 1;
    }
    // The current level is set to match the last stop added, 3-1, because the area label and the
    // player's place on the map are both checked against it.
    gc.area = area::scrapyard;
    gc.subarea = 1;
    // The player icon on the map is expected at the frame equal to this record's race, here 4. The
    // offer test does the same with race 6.
    uc.playerinstances["0"] = Value{{"index", 0}, {"race", 4}, {"skin", 0}, {"hp", 8}};
    g.add_player();
    // The key goes down in one frame and up in the next, so it isn't still held when the paused
    // frame is inspected.
    g.gw.frame_with([](InputState& in) { in.key_down(vk::escape); });
    g.gw.frame_with([](InputState& in) { in.key_up(vk::escape); });
    ASSERT_EQ(uc.paused, 1);
    const DrawLog& log = g.frame();

    // The pause map is drawn in the world pass, so its centre includes the view's corner. The
    // offer test uses the GUI size instead, with no corner to add.
    const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
    const auto maps = sprites_named(log, "sprMap", DrawPass::world);
    ASSERT_EQ(maps.size(), 2u) << "the map's outline and its tinted frame";
    EXPECT_EQ(maps[0].x, cx);
    EXPECT_EQ(maps[0].y, cy);
    EXPECT_TRUE(drew_text(log, area_get_name(w, gc.area, gc.subarea, gc.loops), DrawPass::world))
        << "the area label";
    // The limit of 1000 is far above the number of waypoints, so the expected stops are those of
    // the whole route.
    const auto stops = route_stops(route_of(gc), 1000);
    ASSERT_FALSE(stops.empty());
    const auto dots = sprites_named(log, "sprMapDot", DrawPass::world);
    // Not every stop has to carry a dot, so the stops flagged for one are counted instead of
    // taking the size of the list.
    EXPECT_EQ(dots.size(),
              static_cast<std::size_t>(std::count_if(stops.begin(), stops.end(), [](auto& s) { return s.dot; })));
    const auto icons = sprites_named(log, "sprMapIcon", DrawPass::world);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].frame, 4);
    // Stop positions are relative to a point 64 px left of the centre. With the last stop at 36
    // the icon belongs at cx - 28.
    EXPECT_EQ(icons[0].x, cx - 64 + stops.back().at.x) << "the player stands on the run's last level";
    EXPECT_EQ(icons[0].y, cy + stops.back().at.y);
    EXPECT_EQ(stops.back().at.x, 36) << "3-1";
}

// The start room with a saved run, drawn: the boot reads it for the offer.
struct OfferGame {
    // The order of these members matters. Building `gw` calls saved(), which writes into `dir` and
    // fills `sprites`, so both must be constructed before it, and the renderer takes the filled
    // table.
    TempDir dir;
    SpriteTable sprites;
    GameWorld gw;
    Renderer renderer;
    DrawLog log;
    explicit OfferGame(const std::function<void(GameWorld&, GameCont&, Player&)>& run)
        : gw(saved(dir, sprites, run), nullptr, 7), renderer(sprites, assets_dir()) {
        gw.world.sprites = &sprites;
        renderer.attach(gw.world);
        renderer.set_draw_log(&log);
        // Starting comes last, when the sprites, the renderer and the log are all connected, so
        // the first frames are drawn and recorded like later ones.
        gw.start();
    }
    // `log` is declared after `renderer` and so is destroyed before it. The renderer has to let go
    // of the pointer while the log still exists.
    ~OfferGame() { renderer.set_draw_log(nullptr); }
    const DrawLog& frame() {
        // The log is emptied first, so it holds one frame. Callers get a reference to this same
        // log, and what they need from an earlier frame must be taken out before the next call.
        log.clear();
        gw.frame();
        return log;
    }

  private:
    // Runs while the members are still being built, so it is static and takes what it needs as
    // arguments. The save must be on disk before the game boots on the returned folder.
    static std::string saved(const TempDir& dir, SpriteTable& sprites,
                             const std::function<void(GameWorld&, GameCont&, Player&)>& run) {
        save_a_run(dir.path().string(), run);
        sprites.load_manifest(assets_dir() + "/sprites.txt");
        return dir.path().string();
    }
};

TEST(RouteMapDrawn, TheContinueOfferRevealsTheSavedRouteOverTheSpiral) {
    // Twenty levels of the first loop, the run at 3-1 when it was saved.
    OfferGame g([](GameWorld& run, GameCont& gc, Player&) {
        // Three levels per area: i = 4 gives 2-2, and the last one, i = 18, gives 7-1. The
        // remainder by 7 would bring the areas back to 1 from i = 21 on.
        for (int i = 0; i < 19; ++i) {
            gc.add_waypoint(1 + (i / 3) % 7, 1 + i % 3, 0);
            gc.waypoints += 1;
        }
        run.uc()->playerinstances["0"] = Value{{"index", 0}, {"race", 6}, {"skin", 0}, {"hp", 4}};
    });
    World& w = g.gw.world;
    g.frame(); // the boot step reads the snapshot
    ASSERT_EQ(w.room(), w.room_index("romInit")) << "the offer is up";
    ASSERT_TRUE(w.exists<SpiralCont>());

    const DrawLog& early = g.frame();
    EXPECT_FALSE(sprites_named(early, "sprSpiral", DrawPass::world).empty()) << "over the spiral";
    int bars = 0;
    // A difference of 35 between the edges is a bar 36 px high, as both edge rows are drawn. The
    // letterbox test below counts the same bars with the 1 added.
    for (const DrawCall& d : early)
        bars += d.kind == DrawCall::Kind::rectangle && d.pass == DrawPass::world && d.colour == c_black &&
                d.y2 - d.y == 35;
    EXPECT_EQ(bars, 2) << "the letterbox of the start screen";
    // The number is taken now, because `early` refers to the log that the next frame clears.
    const std::size_t dots_early = sprites_named(early, "sprMapDot").size();

    const MakeGame* offer = w.first<MakeGame>();
    ASSERT_NE(offer, nullptr);
    const double waypoints = value_number(offer->cont["waypoints"]);
    ASSERT_GT(waypoints, 15);
    // Nineteen waypoints were added to the run, so at one level a frame twenty more frames are
    // enough to walk the route out.
    for (int i = 0; i < 20; ++i) g.frame();
    const DrawLog& shown = g.frame();
    // The expected route is rebuilt from the record the offer itself holds, so the drawing is
    // compared with what was read back from the save.
    const RouteRecord route = route_of_record(offer->cont);
    const auto stops = route_stops(route, waypoints);
    const auto dots = sprites_named(shown, "sprMapDot");
    EXPECT_EQ(dots.size(),
              static_cast<std::size_t>(std::count_if(stops.begin(), stops.end(), [](auto& s) { return s.dot; })));
    EXPECT_LT(dots_early, dots.size()) << "the route is walked out a level a frame";
    const double cx = w.gui_w / 2, cy = w.gui_h / 2;
    EXPECT_TRUE(drew_text(shown, area_get_name(w, route.area, route.subarea, route.loops))) << "the area label";
    const auto icons = sprites_named(shown, "sprMapIcon");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].frame, 6);
    EXPECT_EQ(icons[0].x, cx - 64 + stops.back().at.x) << "the saved run's player on its last level";
    EXPECT_EQ(icons[0].y, cy + stops.back().at.y);
    EXPECT_EQ(sprites_named(shown, "sprHealthBar").size(), 1u) << "the saved player's HUD";
}

TEST(SpiralDrawn, TheLetterboxNarrowsUnderThePackScreenAndFollowsTheScreensThatKeepIt) {
    DrawnGame g(false);
    World& w = g.world();
    // The start room's own buttons, logo and offer are removed so that none of them can bring the
    // bars with it. The empty result below is the baseline for the screens that follow.
    w.destroy_all(MainMenuButton::static_type(), false);
    w.destroy_all(Logo::static_type(), false);
    w.destroy_all(MakeGame::static_type(), false);
    auto bars = [&] {
        // Draws the spiral's overlay by itself instead of a whole frame. The height limit of 100
        // leaves out a black fill over the whole view, and the 1 turns a distance between edge
        // rows into a height.
        const DrawLog& log = g.overlay([&] { scrDrawSpiral(*g.gw.uc()); });
        std::vector<double> heights;
        for (const DrawCall& d : log)
            if (d.kind == DrawCall::Kind::rectangle && d.colour == c_black && d.y2 - d.y < 100)
                heights.push_back(d.y2 - d.y + 1);
        return heights;
    };
    ASSERT_TRUE(bars().empty()) << "no screen that keeps the bars";
    for (const TypeInfo* screen : {&DrawStats::static_type(), &AchievementsMenu::static_type(), &CoopMenu::static_type()}) {
        SCOPED_TRACE(screen->name);
        Instance* s = w.create_instance(*screen, 0, 0);
        EXPECT_EQ(bars(), (std::vector<double>{36, 36}));
        // Each screen is removed and a frame stepped before the next is made, so the bars measured
        // belong to one screen at a time.
        s->instance_destroy(false);
        g.frame();
    }
    // The two screens exist together here: the statistics screen keeps the bars, and the pack
    // screen over it narrows them from 36 to 32.
    w.create<DrawStats>(0, 0);
    w.create<ResourcepackManager>(0, 0);
    EXPECT_EQ(bars(), (std::vector<double>{32, 32}));
}

TEST(SpiralDrawn, ThePortraitsStayAwayWhileTheSecondSeatBossLiesDead) {
    DrawnGame g;
    World& w = g.world();
    const Player* p = find_local_player(w);
    ASSERT_NE(p, nullptr);
    w.create<SpiralCont>(0, 0);
    ASSERT_NE(g.sprites.get(static_cast<int>(p->spr_hurt)), nullptr);
    // The portrait is recognised by the name of the player's hurt sprite, so the test holds for
    // whichever character the player was given.
    const std::string hurt = g.sprites.get(static_cast<int>(p->spr_hurt))->name;
    auto portraits = [&] {
        return sprites_named(g.overlay([&] { scrDrawSpiral(*g.gw.uc()); }), hurt).size();
    };
    EXPECT_EQ(portraits(), 1u);
    // Nothing else changes between the two measurements, so the corpse alone accounts for the
    // portrait's disappearance.
    w.create<Nothing2Corpse>(0, 0);
    EXPECT_EQ(portraits(), 0u);
}

} // namespace
} // namespace hvx::test

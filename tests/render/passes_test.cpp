// The shadow, bloom and darkness passes and the seat boss's hurt flash, on
// the pixels of a real level drawn headless.
#include "render/drawn_game.h"

#include "bosses/nothing.h"
#include "core/areas.h"
#include "core/uber_cont.h"
#include "bosses/bosses.h"
#include "enemies/enemy.h"
#include "enemies/snow.h"
#include "engine/gmath.h"
#include "player/ids.h"
#include "projectiles/bolts.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/pellets.h"
#include "render/spiral_cont.h"
#include "render/top_cont.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/spiral_pieces.h"
#include "world/props.h"

#include <cstdlib>

namespace hvx::test {
namespace {

struct Rgb {
    int r, g, b;
};
constexpr int kMaskGrey = make_colour_rgb(128, 128, 128);
Rgb rgb(Pixel p) { return {pixel_r(p), pixel_g(p), pixel_b(p)}; }

// Each channel of `got` is `want` give or take one.
::testing::AssertionResult near(Rgb got, Rgb want) {
    if (std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " want " << want.r
                                         << "," << want.g << "," << want.b;
}

// A quiet level around the player: no enemy walks in, no weather blows by,
// no tunnel lingers, the camera rests on the player.
struct QuietLevel {
    DrawnGame g;
    Player* p = nullptr;

    explicit QuietLevel(const std::function<void(GameCont&)>& prepare = nullptr) : g(true, nullptr, prepare) {
        World& w = g.world();
        g.uc().opt_prtcls = 1;
        w.destroy_all(enemy::static_type(), false);
        w.destroy_all(prop::static_type(), false);
        // The tunnel's last rings race out over the first frames of a level.
        for (const TypeInfo* t : {&SpiralCont::static_type(), &Spiral::static_type(), &SpiralDebris::static_type(),
                                 &SpiralStar::static_type()})
            w.destroy_all(*t, false);
        p = &g.add_player();
        g.frame();
        g.frame();
    }
    World& w() { return g.world(); }
    // The frame's colour at a room position.
    Rgb at(double x, double y) const {
        const World& w = g.gw.world;
        return rgb(g.renderer.frame().at(static_cast<int>(x - w.view_x), static_cast<int>(y - w.view_y)));
    }
    // A floor tile with floors on its four sides, at least `away` px from the player
    // and well inside the view: its top-left corner.
    std::pair<double, double> open_floor(double away) {
        World& w = g.world();
        const TypeInfo& floor = Floor::static_type();
        std::pair<double, double> best{0, 0};
        bool found = false;
        w.with<Floor>([&](Floor& f) {
            if (found) return;
            const double cx = f.x + 16, cy = f.y + 16;
            if (std::abs(cx - p->x) < away && std::abs(cy - p->y) < away) return;
            if (std::abs(cx - p->x) > 130 || std::abs(cy - p->y) > 90) return;
            for (const auto& [i, j] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                if (!w.collision_point(cx + 32 * i, cy + 32 * j, floor) ||
                    w.collision_point(cx + 32 * i, cy + 32 * j, Wall::static_type()))
                    return;
            best = {f.x, f.y};
            found = true;
        });
        if (!found) ADD_FAILURE() << "an open floor in the view";
        return best;
    }
};

// The run start's room end moves the run on a level: from 1-3 into the
// sewers, where only the lights the test makes shine (no glowing floors).
struct DarkLevel : QuietLevel {
    DarkLevel() : QuietLevel([](GameCont& gc) { gc.subarea = 3; }) {
        w().with<Floor>([](Floor& f) { f.styleb = 0; });
    }
};

// ---------------------------------------------------------------- shadows

TEST(ShadowPass, ACasterDarkensTheFloorUnderItAtOneDarknessHoweverManyOverlap) {
    QuietLevel q;
    World& w = q.w();
    const auto [fx, fy] = q.open_floor(48);
    // A cactus whose shadow falls clear of its body, onto the tile below it
    // (its creation's nudge undone).
    auto cactus = [&](double x) {
        Cactus* c = w.create<Cactus>(x, fy - 12);
        c->x = x, c->y = fy - 12;
        c->spr_shadow_y = 36;
        return c;
    };
    Cactus* c = cactus(fx + 16);
    const double sx = fx + 16, sy = fy + 28;
    c->visible = false;
    q.g.frame();
    const Rgb bare = (q.at(sx, sy));
    ASSERT_GT(bare.r + bare.g + bare.b, 60) << "a lit floor to darken";
    auto shaded = [&](Rgb tint) {
        return Rgb{(bare.r * 6 + tint.r * 4 + 5) / 10, (bare.g * 6 + tint.g * 4 + 5) / 10,
                   (bare.b * 6 + tint.b * 4 + 5) / 10};
    };

    c->visible = true;
    q.g.frame();
    EXPECT_TRUE(near(q.at(sx, sy), shaded({0, 0, 0}))) << "40% toward black in the desert";

    Cactus* twin = cactus(fx + 18);
    q.g.frame();
    EXPECT_TRUE(near(q.at(sx, sy), shaded({0, 0, 0}))) << "two shadows merge";

    BackCont* back = w.first<BackCont>();
    ASSERT_NE(back, nullptr);
    back->shadow_color = make_colour_rgb(0, 36, 140);
    q.g.frame();
    EXPECT_TRUE(near(q.at(sx, sy), shaded({0, 36, 140}))) << "in the area's tint";

    q.g.renderer.lose_surfaces();
    q.g.frame();
    EXPECT_TRUE(near(q.at(sx, sy), shaded({0, 36, 140}))) << "a lost layer is made again";

    c->visible = twin->visible = false;
    q.g.frame();
    EXPECT_TRUE(near(q.at(sx, sy), bare)) << "the invisible cast none";
}

TEST(ShadowPass, AWallCastsItsOutlineDownwardUnlessAWallTopLiesBelowIt) {
    QuietLevel q;
    World& w = q.w();
    const DrawLog& log = q.g.frame();
    int casting = 0, covered = 0;
    for (InstId id : run_globals(w).lisUpdateWalls) {
        const Wall* wall = w.find_as<Wall>(id);
        if (!wall) continue;
        (w.collision_point(wall->x, wall->y + 16, TopSmall::static_type()) ? covered : casting) += 1;
    }
    ASSERT_GT(casting, 0);
    ASSERT_GT(covered, 0);
    int outlines = 0;
    for (const DrawCall& d : log)
        if (d.kind == DrawCall::Kind::sprite && d.pass == DrawPass::surface && d.yscale == -1) ++outlines;
    EXPECT_EQ(outlines, casting);
}

// ---------------------------------------------------------------- bloom

TEST(BloomPass, GlowingShotsBrightenTheFloorAroundThemAndNothingWithBloomOff) {
    QuietLevel q;
    World& w = q.w();
    const auto [fx, fy] = q.open_floor(48);
    const double bx = fx + 16, by = fy + 16;
    auto shot = [&](auto* s) {
        s->speed = 0;
        s->image_speed = 0;
        return s;
    };
    // Each case a shot at rest in the middle of the tile.
    const struct {
        const char* name;
        std::function<Instance*()> make;
    } cases[] = {
        {"bullet", [&] { return shot(w.create<Bullet1>(bx, by)); }},
        {"enemy bullet", [&] { return shot(w.create<EnemyBullet1>(bx, by)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Instance* s = c.make();
        // The light on the floor round the shot; additive halos only ever add.
        auto sum = [&] {
            int total = 0;
            for (double dy = -20; dy < 20; ++dy)
                for (double dx = -20; dx < 20; ++dx) {
                    const Rgb v = q.at(bx + dx, by + dy);
                    total += v.r + v.g + v.b;
                }
            return total;
        };
        q.g.uc().opt_bloom = 0;
        q.g.frame();
        const int plain = sum();
        q.g.uc().opt_bloom = 1;
        q.g.frame();
        EXPECT_GT(sum(), plain + 4) << "the halo reaches past the shot";
        s->instance_destroy(false);
    }
}

// The halos' own rules, read from the draw log: additive copies of the shot.
TEST(BloomPass, ABonusShellGlowsFourTimesAndADiscWhereItWasAStepAgo) {
    QuietLevel q;
    World& w = q.w();
    auto halos = [&](const DrawLog& log, double spr) {
        const std::string name = q.g.sprites.get(static_cast<int>(spr))->name;
        std::vector<DrawCall> out;
        for (const DrawCall& d : log)
            if (d.kind == DrawCall::Kind::sprite && d.blend == BlendMode::Add && d.pass == DrawPass::world &&
                d.sprite == name)
                out.push_back(d);
        return out;
    };
    const auto [fx, fy] = q.open_floor(48);
    Bullet2* shell = w.create<Bullet2>(fx, fy + 16); // across open floor, fast enough not to fade
    shell->direction = 0;
    shell->speed = 7;
    shell->friction = 0;
    const double spr = shell->sprite_index;
    std::vector<DrawCall> h = halos(q.g.frame(), spr);
    ASSERT_EQ(h.size(), 2u) << "the point-blank bonus is still on";
    EXPECT_DOUBLE_EQ(h[0].alpha + h[1].alpha, 0.4);
    EXPECT_DOUBLE_EQ(h[0].xscale, 2);
    q.g.gw.frames(3);
    h = halos(q.g.frame(), spr);
    ASSERT_EQ(h.size(), 1u) << "once the bonus is spent";
    EXPECT_DOUBLE_EQ(h[0].alpha, 0.1);
    shell->instance_destroy(false);

    Disc* disc = w.create<Disc>(fx, fy + 16);
    disc->team = q.p->team;
    disc->direction = 0;
    disc->speed = 3;
    h = halos(q.g.frame(), disc->sprite_index);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_DOUBLE_EQ(h[0].x, disc->xprevious);
    EXPECT_NE(h[0].x, disc->x);
    EXPECT_DOUBLE_EQ(h[0].xscale, 1);

    q.g.uc().opt_bloom = 0;
    EXPECT_TRUE(halos(q.g.frame(), disc->sprite_index).empty());
}

// ---------------------------------------------------------------- darkness

TEST(DarknessPass, ADarkLevelIsBlackAwayFromThePlayerHalfLitAroundAndLitNearIt) {
    const struct {
        const char* name;
        double race;
        double is_me;
        double unlit; // how much of a far pixel stays: 0 black, 0.5 half
        double lit_reach; // a pixel this far from the player is fully lit
    } cases[] = {
        {"the local player", character::fish, 1, 0, 30},
        {"EYES sees in the dark", character::eyes, 1, 0.5, 70},
        {"no local player", character::fish, 0, 0.5, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DarkLevel q;
        World& w = q.w();
        TopCont* top = w.first<TopCont>();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(top->darkness, 1);
        q.p->race = c.race;
        q.p->is_me = c.is_me;
        const double x = q.p->x, y = q.p->y;
        const double far_x = x + 150, half_x = x + 100, lit_x = x + c.lit_reach;
        auto frame = [&](double dark) {
            top->darkness = dark;
            top->fogscroll = 0;
            q.g.frame();
            return std::array<Rgb, 3>{(q.at(far_x, y)), (q.at(half_x, y)), (q.at(lit_x, y))};
        };
        const auto bare = frame(0);
        const auto dark = frame(1);
        // What the mask leaves of a colour: none under white, half under mid grey.
        auto kept = [](Rgb v, double share) {
            const int left = share == 0 ? 0 : 127;
            auto ch = [&](int c) { return (c * left + 127) / 255; };
            return Rgb{ch(v.r), ch(v.g), ch(v.b)};
        };
        EXPECT_TRUE(near(dark[0], kept(bare[0], c.unlit))) << "far from every light";
        EXPECT_TRUE(near(dark[1], kept(bare[1], 0.5))) << "in the half light";
        EXPECT_TRUE(near(dark[2], bare[2])) << "lit";
    }
}

TEST(DarknessPass, ALightLevelDrawsNoMask) {
    QuietLevel q;
    TopCont* top = q.w().first<TopCont>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->darkness, 0);
    EXPECT_LT(top->dark, 0) << "no surface made";
}

TEST(ShadowPass, ThrownAndCarriedCarsCastTheWideShadow) {
    for (const TypeInfo* kind : {&CarThrow::static_type(), &SnowBotCar::static_type()}) {
        SCOPED_TRACE(kind->name);
        QuietLevel q;
        World& w = q.w();
        const auto [fx, fy] = q.open_floor(48);
        const double cx = fx + 16, cy = fy + 16;
        const Rgb bare = q.at(cx + 12, cy);
        Instance* car = w.create_instance(*kind, cx, cy);
        car->visible = false; // the body hides nothing: only the shadow shows
        // Held still for the frame: the robot would walk or throw its car.
        for (double& a : car->alarm_) a = -1;
        // The carrier is only ever a robot that picked up a car, and keeps its health.
        if (auto* robot = w.find_as<enemy>(car->id)) robot->hp = robot->max_hp = 50;
        q.g.frame();
        const Rgb shaded = q.at(cx + 12, cy);
        EXPECT_LT(shaded.r + shaded.g + shaded.b, bare.r + bare.g + bare.b) << "12 px out: wider than a 24 px shadow";
    }
}

// Read on the darkness layer itself (black lit, mid grey half lit, white
// dark), since the frame's bare background darkens by its own rule. The
// points stand well out of the player's light.
TEST(DarknessPass, TheCrystalBossLightsAsFarAsItsCrystalsOrbit) {
    constexpr int lit = c_black, half = kMaskGrey, dark = c_white;
    const struct {
        double dist; // the crystals' orbit
        double dy;   // the point below the boss
        int mask;
    } cases[] = {
        // Fully lit out to 30 + orbit / 10 (and 3 of flicker), half lit out to 30 + orbit (and 4).
        {60, 32, lit}, {60, 45, half}, {60, 85, half}, {60, 100, dark},
        {20, 28, lit}, {20, 42, half}, {20, 60, dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orbit " << c.dist << ", " << c.dy << " px below");
        DarkLevel q;
        World& w = q.w();
        TopCont* top = w.first<TopCont>();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(top->darkness, 1);
        const double x = q.p->x - 150, y = q.p->y;
        // An enemy off the floor would be removed.
        w.create<Floor>(x - 16, y - 16);
        auto* boss = w.create<HyperCrystal>(x, y);
        boss->visible = false;
        // Held at one orbit: no decision, no summoning, no drift.
        for (double& a : boss->alarm_) a = -1;
        boss->dist = boss->wantdist = c.dist;
        boss->friction = 1000;
        q.g.frame();
        ASSERT_TRUE(w.exists<HyperCrystal>());
        const Image* mask = q.g.renderer.surface_image(static_cast<int>(top->dark));
        ASSERT_NE(mask, nullptr);
        // Below the boss, or above where the view ends first: the light is round.
        const double sy = boss->y + c.dy < w.view_y + w.view_h ? boss->y + c.dy : boss->y - c.dy;
        const int mx = static_cast<int>(boss->x - w.view_x), my = static_cast<int>(sy - w.view_y);
        ASSERT_TRUE(mx >= 0 && my >= 0 && mx < mask->w && my < mask->h) << "inside the view";
        EXPECT_EQ(pixel_colour(mask->at(mx, my)), c.mask);
        EXPECT_GT(point_distance(mx + w.view_x, my + w.view_y, q.p->x, q.p->y), 134) << "beyond the player's light";
    }
}

// ---------------------------------------------------------------- the seat boss

TEST(NothingFlash, TheBodyIsWhiteInTheFramesOfAHit) {
    QuietLevel q;
    World& w = q.w();
    Nothing* n = w.create<Nothing>(q.p->x, q.p->y - 40);
    n->alarm_[1] = 1000; // it stands
    auto body = [&](const DrawLog& log) {
        int drawn = 0, white = 0;
        for (const DrawCall& d : log)
            if (d.kind == DrawCall::Kind::sprite && d.pass == DrawPass::world && d.sprite.rfind("sprNothing", 0) == 0 &&
                d.sprite.find("Beam") == std::string::npos) {
                ++drawn;
                white += d.flat && d.flat_colour == c_white;
            }
        EXPECT_GT(drawn, 8) << "legs and layers";
        return drawn == white ? 1 : white == 0 ? 0 : -1;
    };
    EXPECT_EQ(body(q.g.frame()), 0);
    w.create<Bullet1>(n->x, n->y)->team = q.p->team;
    EXPECT_EQ(body(q.g.frame()), 1) << "hit this frame";
    EXPECT_TRUE(near(q.at(n->x, n->y), {255, 255, 255}));
    q.g.gw.frames(2);
    EXPECT_EQ(n->sprite_index, n->spr_hurt);
    EXPECT_EQ(body(q.g.frame()), 0) << "past the hurt animation's first frame";
}

} // namespace
} // namespace hvx::test

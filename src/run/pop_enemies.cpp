// Which enemies one floor cell receives, by area.
#include "core/areas.h"
#include "core/game.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "frontend/tutorial.h"
#include "run/cell_draws.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/populate.h"
#include "run/tiles.h"
#include "world/props.h"

#include <span>

namespace hvx {

namespace {
struct Cell : CellDraws {
    // A draw from 0 to 2 below a draw from 0 to the loop count.
    bool loop_test(double loops) const {
        // The chance grows with the loop count: 1 loop gives 1/4, 2 loops 1/2, 4 loops 3/4, and
        // with none b cannot exceed 0, so the test fails. The two draws are separate statements
        // because C++ leaves the order of operands open, and a seeded level needs a fixed order.
        const double a = w.rand.random(2);
        const double b = w.rand.random(loops);
        return a < b;
    }
};

// Takes the address of the static_type function without calling it, which lets the tables below be
// constexpr.
#define K(Name) &Name::static_type

// The branches are tried in order, and each roll is made only when the ones before it failed. On a
// plain cell past the loop test, the nest comes up 1 time in 7, the barrel group 6/7 x 1/30 =
// 1/35, and the plain list takes the rest.
void desert(const Cell& c, const GameCont& gc) {
    if (c.w.exists<TutorialCont>()) return;
    static constexpr Kind kLoop[] = {K(Scorpion), K(Scorpion), K(Bandit),      K(Bandit), K(Maggot),
                                     K(JungleFly), K(JungleFly), K(MeleeBandit), K(Sniper)};
    static constexpr Kind kStyleB[] = {K(MaggotSpawn), K(BigMaggot), K(BigMaggot), K(Maggot)};
    static constexpr Kind kNest[] = {K(MaggotSpawn), K(Scorpion)};
    // Repeated entries act as weights: six of the eight are Bandit, one is Maggot and one
    // Scorpion.
    static constexpr Kind kPlain[] = {K(Bandit), K(Bandit), K(Bandit), K(Bandit), K(Bandit), K(Bandit), K(Maggot), K(Scorpion)};
    if (c.loop_test(gc.loops)) c.pick(kLoop);
    else if (c.f.styleb == 1) c.pick(kStyleB);
    else if (c.one_in(7)) c.pick(kNest);
    else if (c.one_in(30)) {
        c.at_centre(K(Barrel));
        for (int i = 0; i < 3; ++i) c.within(K(Bandit), 2);
    } else c.pick(kPlain);
}

// There is no empty outcome here: a cell that reaches this function gets one pick from one of the
// four lists.
void sewers(const Cell& c, const GameCont& gc) {
    static constexpr Kind kLoop[] = {K(Ratking), K(Ratking), K(BuffGator), K(LaserCrystal),
                                     K(Rat),     K(Exploder), K(Exploder), K(SuperFireBaller)};
    static constexpr Kind kStyleB[] = {K(Rat), K(Rat), K(Gator), K(Gator), K(Exploder)};
    static constexpr Kind kRare[] = {K(Exploder), K(Exploder), K(Exploder), K(Ratking), K(Ratking), K(Ratking), K(MeleeFake)};
    static constexpr Kind kPlain[] = {K(Rat), K(Rat), K(Rat), K(Rat), K(Rat), K(Rat), K(Rat), K(Bandit)};
    if (c.loop_test(gc.loops)) c.pick(kLoop);
    else if (c.f.styleb == 1) c.pick(kStyleB);
    else if (c.one_in(9)) c.pick(kRare);
    else c.pick(kPlain);
}

void scrapyard(const Cell& c, const GameCont& gc) {
    // Four cells in five pass, and subarea 3 then halves that to two in five. The second draw is
    // made only in subarea 3.
    if (!c.a_in(4, 5)) return;
    if (gc.subarea == 3 && !c.one_in(2)) return;
    static constexpr Kind kLoop[] = {K(Sniper), K(Sniper), K(MeleeFake), K(MeleeFake),
                                     K(Salamander), K(SnowBot), K(Raven), K(Raven), K(BuffGator)};
    static constexpr Kind kSnipers[] = {K(MeleeBandit), K(Sniper), K(Sniper), K(Sniper), K(Sniper),
                                        K(MeleeFake),   K(MeleeFake), K(Exploder)};
    static constexpr Kind kRavens[] = {K(Raven), K(Raven), K(Bandit)};
    // A styleb cell that misses its one in three falls through to the common rolls below. The last
    // test may fail too, which leaves the cell empty.
    if (c.loop_test(gc.loops)) c.pick(kLoop);
    else if (c.f.styleb == 1 && c.one_in(3)) c.at_centre(K(Salamander));
    else if (c.one_in(4)) c.pick(kSnipers);
    else if (c.one_in(10)) {
        // The Car is an extra on top of the two Ravens, not a replacement for them.
        if (c.one_in(8)) c.at_centre(K(Car));
        for (int i = 0; i < 2; ++i) c.within(K(Raven), 2);
    } else if (c.one_in(20)) c.at_centre(K(Salamander));
    else if (c.a_in(3, 4)) c.pick(kRavens);
}

void caves(const Cell& c, const GameCont& gc) {
    static constexpr Kind kLoop[] = {K(LaserCrystal), K(LaserCrystal), K(LaserCrystal), K(RhinoFreak), K(LightningCrystal),
                                     K(BuffGator),    K(ExploFreak),   K(Spider),       K(Spider)};
    static constexpr Kind kPlain[] = {K(Spider), K(Spider), K(Spider), K(Spider), K(LaserCrystal)};
    if (c.loop_test(gc.loops)) c.pick(kLoop);
    else c.pick(kPlain);
}

// Takes no GameCont because the loop count has no say here; the Inv kinds are placed directly, and
// one cell in five stays empty.
void cursed_caves(const Cell& c) {
    static constexpr Kind kList[] = {K(InvSpider), K(InvSpider), K(InvSpider), K(InvSpider), K(InvLaserCrystal), K(InvLaserCrystal)};
    if (c.a_in(4, 5)) c.pick(kList);
}

void city(const Cell& c, const GameCont& gc) {
    static constexpr Kind kLoop[] = {K(SnowTank), K(SnowTank), K(DogGuardian), K(Exploguardian), K(SnowBot),
                                     K(SnowBot),  K(SnowBot),  K(Wolf),        K(Necromancer)};
    static constexpr Kind kPlain[] = {K(SnowBot), K(SnowBot), K(SnowBot), K(SnowTank), K(Wolf), K(Wolf)};
    // When the loop test fails, a third of the cells stay empty.
    if (c.loop_test(gc.loops)) c.pick(kLoop);
    else if (c.a_in(2, 3)) c.pick(kPlain);
}

void labs(const Cell& c, const GameCont& gc) {
    // Stricter than the caller's check, since it measures from the cell's own x, y and needs more
    // than 160, so a distance of exactly 160 gets nothing.
    if (!(point_distance(c.f.x, c.f.y, kSpawnX, kSpawnY) > 160)) return;
    static constexpr Kind kLoop[] = {K(Ratking), K(RhinoFreak), K(RhinoFreak), K(ExploFreak), K(Necromancer), K(LaserCrystal), K(BecomeTurret)};
    static constexpr Kind kPack[] = {K(Freak), K(Freak), K(Freak), K(Freak), K(Freak), K(Freak), K(Freak), K(Freak),
                                     K(Freak), K(Freak), K(Freak), K(Freak), K(Freak), K(ExploFreak), K(ExploFreak), K(RhinoFreak)};
    static constexpr Kind kNecro[] = {K(Necromancer), K(Necromancer), K(Necromancer), K(Necromancer), K(Necromancer), K(Necromancer),
                                      K(ExploFreak),  K(RhinoFreak),  K(BecomeTurret), K(BecomeTurret), K(BecomeTurret)};
    if (c.loop_test(gc.loops)) c.pick(kLoop);
    else if (c.one_in(14)) {
        // Each of the ten members is drawn on its own, so packs are mixed. Thirteen of the sixteen
        // entries are Freak, about eight in a pack of ten.
        for (int i = 0; i < 10; ++i) c.within(kPack[c.w.rand.pick_index(std::size(kPack))], 4);
    } else if (c.one_in(8)) c.pick(kNecro);
}

void palace(const Cell& c, const GameCont& gc) {
    // Subarea 3 leaves before any draw is made; elsewhere half of the cells go on.
    if (gc.subarea == 3 || !c.one_in(2)) return;
    static constexpr Kind kLoop[] = {K(Exploguardian), K(Exploguardian), K(DogGuardian), K(DogGuardian),
                                     K(Sniper),        K(ExploFreak),    K(JungleBandit), K(JungleBandit)};
    static constexpr Kind kGuards[] = {K(Exploguardian), K(DogGuardian), K(Guardian), K(Guardian), K(Guardian), K(Guardian)};
    if (c.loop_test(gc.loops)) c.pick(kLoop);
    else if (c.one_in(4)) c.pick(kGuards);
    else if (c.one_in(16)) c.at_centre(K(ROVUSpawn));
}

// A quarter of the cells get a Crab, 3/4 x 1/3 = another quarter get three BoneFish, and half stay
// empty.
void oasis(const Cell& c) {
    if (c.one_in(4)) c.at_centre(K(Crab));
    else if (c.one_in(3))
        for (int i = 0; i < 3; ++i) c.within(K(BoneFish), 2);
}

void zezez(const Cell& c) {
    static constexpr Kind kBallers[] = {K(FireBaller), K(FireBaller), K(FireBaller), K(Jock), K(Jock), K(SuperFireBaller)};
    static constexpr Kind kMoles[] = {K(Molefish), K(Molefish), K(Molefish), K(Molefish), K(Molesarge)};
    // Ballers take 1/5 of the cells and moles 4/5 x 1/4 = another 1/5, so three cells in five stay
    // empty.
    if (c.one_in(5)) c.pick(kBallers);
    else if (c.one_in(4)) {
        if (c.one_in(5)) c.at_centre(K(GoldBarrel));
        // Three separate picks, so a Molesarge can turn up among Molefish.
        for (int i = 0; i < 3; ++i) c.pick(kMoles);
    }
}

void headquarters(const Cell& c, const GameCont& gc) {
    if (gc.subarea == 3) return;
    // Drawn before the count is looked at, so the cell uses up this draw whether or not the result
    // matters.
    const bool roll = c.one_in(12);
    // While the level has no enemy, each cell may try; once one exists, only the one in twelve
    // that made the roll goes on. This keeps the squads few and scattered.
    if (!roll && c.w.count<enemy>() != 0) return;
    static constexpr Kind kElite[] = {K(EliteGrunt), K(EliteShielder), K(EliteInspector)};
    static constexpr Kind kSquad[] = {K(Grunt), K(Shielder), K(Inspector)};
    if (c.one_in(7)) c.pick(kElite);
    else if (c.one_in(4))
        for (int i = 0; i < 5; ++i) c.at_centre(K(Grunt));
    else if (c.one_in(3)) c.pick(kSquad);
}

// Loops change nothing here, and each cell that arrives gets something: a JungleFly, a barrel
// group or one plain pick.
void jungle(const Cell& c) {
    static constexpr Kind kPlain[] = {K(JungleBandit), K(JungleBandit), K(JungleBandit), K(JungleBandit), K(JungleBandit),
                                      K(JungleBandit), K(Maggot),       K(MeleeFake),    K(MeleeFake)};
    if (c.one_in(8)) c.at_centre(K(JungleFly));
    else if (c.one_in(30)) {
        c.at_centre(K(Barrel));
        for (int i = 0; i < 3; ++i) c.within(K(JungleBandit), 2);
    } else c.pick(kPlain);
}
#undef K
} // namespace

// Fills one cell from the table of its spawnarea, which the passes in populate.cpp must set first.
// A call may place nothing, either because a check here refuses the cell or because the area's own
// rolls fail, so callers cannot count on an enemy per call.
void scrPopEnemies(Floor& cell) {
    World& w = cell.world();
    // These refusals come before the draw from the Enemies stream, so a refused cell does not
    // shift the seeds of later ones.
    if (w.distance_to_point(cell, kSpawnX, kSpawnY) < 160) return;
    if (w.place_meeting(cell, cell.x, cell.y, Wall::static_type())) return;
    GameCont* gc = game_cont(w);
    if (!gc) return;
    RngStreams& rs = game(w).rng;
    // Restarts the shared generator from the Enemies stream, so the picks below do not depend on
    // how many general draws came before. The restart outlasts the call: the caller's next w.rand
    // draws continue from this seed.
    w.rand.set_seed(static_cast<std::uint32_t>(rs.rng_next_int(RngStream::Enemies)));
    // The inner braces fill the CellDraws base, the outer ones the Cell itself.
    const Cell c{{cell, w}};
    switch (static_cast<int>(cell.spawnarea)) {
    case int(area::desert):
        desert(c, *gc);
        break;
    case int(area::sewers):
        sewers(c, *gc);
        break;
    case int(area::scrapyard):
        scrapyard(c, *gc);
        break;
    case int(area::caves):
        caves(c, *gc);
        break;
    case int(area::cursed_caves):
        cursed_caves(c);
        break;
    case int(area::frozen_city):
        city(c, *gc);
        break;
    case int(area::labs):
        labs(c, *gc);
        break;
    case int(area::palace):
        palace(c, *gc);
        break;
    case int(area::pizza_sewers):
        // These do not stay as placed: the pizza_sewers step in populate.cpp later turns the
        // enemies into position markers and puts one group at the furthest.
        c.at_centre(&Turtle::static_type);
        break;
    case int(area::oasis):
        oasis(c);
        break;
    case int(area::zezez):
        zezez(c);
        break;
    case int(area::headquarters):
        headquarters(c, *gc);
        break;
    case int(area::jungle):
        jungle(c);
        break;
    default: break; // 0, 100 and 107 have no enemies of their own
    }
}

} // namespace hvx

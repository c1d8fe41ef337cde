/*
 * Runs a boss that carries a ring of crystals around itself. decide on alarm 1 summons the ring,
 * marks it for renewal when half of it is gone, and sets the wanted radius in wantdist; user then
 * moves dist, angle and the crystals on each call. When the target hides, decide stops the spin
 * and sets alarm 2, whose detonate arms a crystal near the target. The ids in crystal are carried
 * while crystals is 1, and cnumber stays as create set it.
 */
#include "bosses/hyper_crystal.h"

#include "bosses/boss_intro.h"
#include "core/areas.h"
#include "core/game.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "frontend/unlocks.h"
#include "player/player.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/drops.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(HyperCrystal)
HVX_FIELDS(HyperCrystal, t) {
    t.whole("cnumber", &HyperCrystal::cnumber, 0, HyperCrystal::kMaxRing)
        .numbers("crystal", &HyperCrystal::crystal)
        .flag("crystals", &HyperCrystal::crystals)
        .whole("type", &HyperCrystal::type, 0, 2)
        .number("angle", &HyperCrystal::angle)
        .number("dist", &HyperCrystal::dist)
        .number("wantdist", &HyperCrystal::wantdist)
        .number("fastspin", &HyperCrystal::fastspin)
        .number("nospin", &HyperCrystal::nospin)
        .flag("intro", &HyperCrystal::intro)
        .flag("sndhalfhp", &HyperCrystal::sndhalfhp)
        .flag("sndlowhp", &HyperCrystal::sndlowhp)
        .flag("sndtaunt", &HyperCrystal::sndtaunt)
        .number("tauntdelay", &HyperCrystal::tauntdelay);
}
HVX_COLLISION(HyperCrystal, Wall, on_wall)

namespace {

constexpr int kAchievementHyperCrystal = 36;

constexpr EnemyRow kHyperCrystal{
    .hp = 550,
    .rads = 150,
    .bite = 200,
    .size = 4,
    .sprites = {.idle = "sprHyperCrystalIdle",
                .walk = "sprHyperCrystalIdle",
                .hurt = "sprHyperCrystalHurt",
                .dead = "sprHyperCrystalDead",
                .fire = "sprHyperCrystalIdle"},
    .shadow = "sprShadowBig",
    .shadow_y = 16,
};

const TypeInfo& kind_of(double type) {
    if (type == crystal_kind::inv_laser) return InvLaserCrystal::static_type();
    if (type == crystal_kind::lightning) return LightningCrystal::static_type();
    return LaserCrystal::static_type();
}

bool cursed(World& w) {
    const GameCont* gc = game_cont(w);
    return gc && gc->area == area::cursed_caves;
}

} // namespace

double* crystal_explode(Instance& c) {
    if (auto* l = dynamic_cast<LaserCrystal*>(&c)) return &l->explode;
    if (auto* l = dynamic_cast<InvLaserCrystal*>(&c)) return &l->explode;
    if (auto* l = dynamic_cast<LightningCrystal*>(&c)) return &l->explode;
    return nullptr;
}

// One player on loop 0 faces 550; two players on loop 3 face 550 * 1.5 * 2 = 1650.
double HyperCrystal::health(double players, double loops) { return 550 * (players / 2 + 0.5) * (1 + loops / 3); }

bool HyperCrystal::carried(const Instance& c) {
    const auto* e = dynamic_cast<const enemy*>(&c);
    return e && e->hp > e->max_hp / 3;
}

int HyperCrystal::living() const {
    int n = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(kMaxRing, static_cast<std::size_t>(cnumber)); ++i)
        if (world().find(crystal[i])) ++n;
    return n;
}

void HyperCrystal::create() {
    World& w = world();
    EnemyRow row = kHyperCrystal;
    row.hp = health(game(w)._KeyCont.players, boss_loops(w));
    create_with(row);
    spr_fire = spr_idle;
    for (const auto& [dx, dy] : {std::pair{-48, 0}, {48, 0}, {0, -48}, {0, 48}}) w.create<PortalClear>(x + dx, y + dy);
    snd_hurt = snd_named(w, "sndHyperCrystalHurt");
    snd_dead = snd_named(w, "sndHyperCrystalDead");
    alarm_[1] = 30 + w.rand.irandom(90);
    crystals = fastspin = nospin = dist = wantdist = angle = intro = 0;
    // Capped because crystal has kMaxRing slots and the loops in summon and user run to cnumber
    // without checking again.
    cnumber = std::min<double>(kMaxRing, ring_size(boss_loops(w)));
    crystal.fill(noone);
}

void HyperCrystal::alarm(int n) {
    World& w = world();
    switch (n) {
    case 1: decide(); break;
    case 2: detonate(); break;
    case 3:
        if (boss_loops(w) == 1)
            scrBossIntro(w, cursed(w) ? boss_intro::hyper_crystal_cursed : boss_intro::hyper_crystal);
        break;
    default: enemy::alarm(n);
    }
}

void HyperCrystal::decide() {
    World& w = world();
    alarm_[1] = 50;
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (one_in(10)) {
            motion_add(r(360), 0.4);
            alarm_[1] = 10 + w.rand.irandom(30);
        }
        return;
    }
    const bool seen = in_sight(*t);
    if (intro == 0 && seen) {
        intro = 1;
        alarm_[3] = 2;
        snd_play(w, "sndHyperCrystalIntro");
        MusCont::cue(w, MusicCue::boss);
    }
    if (crystals == 0) return summon();
    // At half the ring or less the ring is given up, and the next decision, 50 frames on, can
    // summon a full new one. With 5 crystals that happens at 2 living. The leftovers live on but
    // are no longer carried.
    if (living() <= cnumber / 2) {
        crystals = 0;
        snd_play(w, "sndHyperCrystalRenew");
        return;
    }
    wantdist = 80;
    if (!seen && intro == 1) {
        snd_play(w, "sndHyperCrystalHide");
        // The ring widens and the boss stands still for 50 frames until detonate runs. The next
        // decision is put at 80, so it cannot reset wantdist before that.
        wantdist = 120;
        nospin = 50;
        alarm_[2] = 50;
        alarm_[1] = 80;
    }
}

void HyperCrystal::summon() {
    World& w = world();
    snd_play(w, "sndHyperCrystalSummon");
    fastspin = 50;
    dist = 0;
    wantdist = 25;
    const bool inv = cursed(w);
    for (std::size_t i = 0; i < static_cast<std::size_t>(cnumber); ++i) {
        // A cursed ring mixes two kinds, about three inv_laser to one lightning. type keeps the
        // kind of the last crystal made, and detonate looks for that kind alone.
        type = !inv ? crystal_kind::laser : r(4) < 3 ? crystal_kind::inv_laser : crystal_kind::lightning;
        crystal[i] = w.create_instance(kind_of(type), x, y)->id;
        // Each crystal made takes one kill off the run, so a ring of 5 lowers the count by 5.
        if (GameCont* gc = game_cont(w)) gc->kills -= 1;
    }
    crystals = 1;
}

void HyperCrystal::detonate() {
    World& w = world();
    const TypeInfo& kind = kind_of(type);
    const Player* t = target_player();
    // Nothing is armed while the boss is unhurt or has not yet seen a target; the next decision
    // then comes in 5 frames.
    if (w.count(kind) == 0 || !t || intro != 1 || hp == max_hp) {
        alarm_[1] = 5;
        return;
    }
    wantdist = 60;
    Instance* c = w.nearest(t->x, t->y, kind);
    if (!c || point_distance(c->x, c->y, t->x, t->y) > 140) return;
    if (double* e = crystal_explode(*c)) *e = 1;
    c->alarm_[4] = 40;
    snd_play(w, "sndHyperCrystalDetonate");
}

void HyperCrystal::user(int n) {
    if (n != 0) return;
    World& w = world();
    // Idle and fire are the same sprite here, so this push comes while another one, such as hurt,
    // is showing.
    if (sprite_index != spr_fire) motion_add(direction, 0.5);
    if (speed > 1.5) speed = 1.5;
    dist = dist < wantdist ? std::min(wantdist, dist + 5) : std::max(wantdist, dist - 5);
    if (nospin > 0) {
        // Going back to the previous position undoes movement already made, so the boss holds its
        // place.
        x = xprevious;
        y = yprevious;
        speed = 0;
        nospin -= 1;
    } else {
        angle += 1;
        if (fastspin > 0) {
            angle += 20;
            fastspin -= 1;
        }
    }
    if (crystals == 1) {
        // Each crystal is set on the boss and pushed out along its angle, so a solid stops it
        // short of dist. Five crystals sit 72 degrees apart. One at a third of its health or less
        // is left where it is, though living still counts it.
        for (std::size_t i = 0; i < static_cast<std::size_t>(cnumber); ++i) {
            Instance* c = w.find(crystal[i]);
            if (!c || !carried(*c)) continue;
            c->x = x;
            c->y = y;
            w.move_contact_solid(*c, angle + i * 360 / cnumber, dist);
        }
    }
    boss_voice_below(*this, sndhalfhp, 0.5, "sndHyperCrystalHalfHP");
    boss_voice_below(*this, sndlowhp, 0.25, "sndHyperCrystalLowHP");
    boss_taunt(*this, sndtaunt, tauntdelay, "sndHyperCrystalTaunt");
}

void HyperCrystal::on_wall(Wall&) { world().move_bounce_solid(*this); }

void HyperCrystal::destroy() {
    World& w = world();
    scrDrop(*this, 0, 5);
    MusCont::cue(w, MusicCue::boss_cleared);
    enemy::destroy();
    unlock_boss_skin(w, SkinBoss::hyper_crystal);
    scrAchievement(w, kAchievementHyperCrystal);
    for (int i = 0; i < 3; ++i) scrDrop(*this, 100, 0);
}

} // namespace hvx

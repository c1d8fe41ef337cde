/*
 * Sets up the campfire scene and runs what stands in it. place_campfire_scene empties the menu's
 * char_ slots, fills slot 0 with the fire, places the unlocked fixed figures, then scatters the
 * other unlocked ones, testing each against the slots already filled. Collision handlers sort out
 * what still overlaps: the fire and log remove props, and the TV breaks walls and shifts away from
 * figures. The figures read the menu's race to choose their animation, and the TV reads it to
 * pause while the chicken is chosen.
 */
#include "frontend/campfire.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "frontend/char_select.h"
#include "projectiles/blasts.h"
#include "render/mus_cont.h"
#include "render/pen.h"
#include "render/snd.h"
#include "run/depths.h"
#include "run/tiles.h"
#include "world/debris.h"
#include "world/effect_kinds.h"

#include <string>

namespace hvx {

HVX_REGISTER(Campfire)
HVX_REGISTER(LogMenu)
HVX_REGISTER(TV)
HVX_FIELDS(TV, t) {
    t.whole("tv", &TV::tv, 1, 4).asset("myscreen", &TV::myscreen).number("anim", &TV::anim).whole("stuck", &TV::stuck, 0, 11);
}
HVX_COLLISION(TV, NightCactus, on_cactus)
HVX_COLLISION(TV, Debris, on_debris)
HVX_COLLISION(TV, Wall, on_wall)
HVX_COLLISION(TV, CampChar, on_figure)
HVX_COLLISION(TV, Campfire, on_campfire)
HVX_REGISTER(CampChar)
HVX_FIELDS(CampChar, t) {
    t.whole("num", &CampChar::num, 0, kCharacterMax)
        .whole("race", &CampChar::race, 0, kCharacterMax)
        .asset("spr_menu", &CampChar::spr_menu)
        .asset("spr_to", &CampChar::spr_to)
        .asset("spr_slct", &CampChar::spr_slct)
        .asset("spr_from", &CampChar::spr_from);
}
HVX_COLLISION(Campfire, prop, on_prop)
HVX_COLLISION(LogMenu, prop, on_prop)
HVX_COLLISION(CampChar, Wall, on_wall)
HVX_COLLISION(CampChar, Cactus, on_cactus)
HVX_COLLISION(CampChar, NightCactus, on_cactus)

namespace {

constexpr double kFireHp = 1000000;
// The alternate fire, 1 in this many, cues the campfire song.
constexpr double kAltFireOdds = 200;
// Counted in steps, as the value goes straight into an alarm.
constexpr double kCampfireSongDelay = 2500;
constexpr int kCampfireSongCue = 6;

// A figure's first art and the name its four animations are built from:
// base + "Select" (played once on being chosen), "Selected" (the loop while
// chosen), "Deselect" (played once on losing the choice), "Waiting" (the
// loop while not chosen). SKELETON and FROG show their idle art throughout.
struct FigureArt {
    const char* first;
    const char* base;
};
// Indexed by character id. Row 0 is blank because ids start at 1, and an empty base means the
// first art serves for all four animations.
constexpr FigureArt kFigureArt[16] = {
    {"", ""},
    {"sprFishMenu", "sprFishMenu"},
    {"sprCrystalMenu", "sprCrystalMenu"},
    {"sprEyesMenu", "sprEyesMenu"},
    {"sprMeltingMenu", "sprMeltingMenu"},
    {"sprPlantMenu", "sprPlantMenu"},
    {"sprZezezMenu", "sprZezezMenu"},
    {"sprSteroidsMenu", "sprSteroidsMenu"},
    {"sprRobotMenu", "sprRobotMenu"},
    {"sprChickenMenu", "sprChickenMenu"},
    {"sprRebelMenu", "sprRebelMenu"},
    {"sprHorrorMenu", "sprHorrorMenu"},
    {"sprRogueMenu", "sprRogueMenu"},
    {"sprScrapBossSleep", "sprVizOziMenu"},
    {"sprMutant14Idle", ""},
    {"sprMutant15Idle", ""},
};

// The figures with fixed places (1-4); the others walk out from the start.
struct FixedPlace {
    CharacterId id;
    double x, y;
};
constexpr FixedPlace kFixed[] = {{character::fish, 64, 32},
                                 {character::crystal, 64, 96},
                                 {character::eyes, 104, 64},
                                 {character::melting, 24, 64}};
constexpr double kLogY = 34;
// Tries at a random place before the last one is kept: a cramped scene
// must not stop the menu from opening.
constexpr int kMaxPlaceTries = 500;

bool unlocked(World& w, CharacterId id) {
    const UberCont* uc = uber(w);
    const double* got = uc ? progress_slot(uc->cgot, id) : nullptr;
    return got && *got != 0;
}

// True when no placed figure is nearer than kFigureSpacing to the point. Empty slots and instances
// that no longer exist are passed over. The fire sits in slot 0, so it keeps its distance too.
bool far_from_figures(World& w, const Menu& m, double x, double y, InstId except) {
    for (InstId f : m.char_) {
        if (f == noone || f == except) continue;
        const Instance* i = w.find(f);
        if (i && point_distance(x, y, i->x, i->y) < kFigureSpacing) return false;
    }
    return true;
}

// Sends a figure out from the start point in a random direction until it lands clear of the
// others. The caller stores it in char_ only afterwards, so it is not yet among the slots it is
// tested against.
CampChar* place_at_random(World& w, Menu& m, CharacterId id) {
    auto* c = w.create<CampChar>(kCampStartX, kCampStartY);
    c->dress(id);
    for (int tries = 0; tries < kMaxPlaceTries; ++tries) {
        // Each try begins at the start point again; otherwise the distances of failed tries would
        // add up.
        c->x = c->xprevious = kCampStartX;
        c->y = c->yprevious = kCampStartY;
        const double dir = w.rand.random(360);
        // Drawn in separate statements because the order of evaluation inside one expression is
        // unspecified, and a seeded sequence would then depend on the compiler. The distance runs
        // from 32 to just under 128: draws of 10, 40 and 0.5 give 32 + 10 + 20 = 62.
        const double r1 = w.rand.random(32), r2 = w.rand.random(64), r3 = w.rand.random(1);
        w.move_contact_solid(*c, dir, 32 + r1 + r2 * r3);
        c->x = c->xprevious = round_even(c->x);
        c->y = c->yprevious = round_even(c->y);
        // The chicken also needs a free spot 32 pixels above, where its TV will go.
        const bool tv_room = id != character::chicken || far_from_figures(w, m, c->x, c->y - 32, c->id);
        if (far_from_figures(w, m, c->x, c->y, c->id) && tv_room) break;
    }
    // The coordinates were written directly, so the grid is brought up to date once the final
    // place is known.
    w.grid_update(*c);
    return c;
}

void figure_slot(Menu& m, CharacterId id, const Instance& i) {
    m.char_[static_cast<std::size_t>(id)] = i.id;
}

} // namespace

// ---------------------------------------------------------------- the fire

void Campfire::create() {
    World& w = world();
    max_hp = kFireHp;
    size = 1;
    const bool alternate = w.rand.random(kAltFireOdds) < 1;
    spr_idle = sprite_named(w, alternate ? "sprCampfireAlt" : "sprCampfire");
    spr_hurt = sprite_named(w, "sprCampfireHurt");
    spr_dead = sprite_named(w, "sprCampfireDead");
    sprite_index = spr_idle;
    prop::create();
    // Set after prop::create so that this value holds whatever the base sets.
    image_speed = 0.4;
    if (alternate) w.with<MusCont>([](MusCont& m) { m.alarm_[kCampfireSongCue] = kCampfireSongDelay; });
}

// Clears props that overlap the fire. The TV is spared, as it moves itself away in on_campfire.
void Campfire::on_prop(prop& other) {
    if (!other.is<TV>()) other.instance_destroy();
}

void Campfire::destroy() {
    World& w = world();
    w.create<Explosion>(x, y);
    w.create<Scorchmark>(x, y + 6);
    prop::destroy();
}

void LogMenu::create() {
    World& w = world();
    max_hp = 1;
    size = 1;
    spr_idle = sprite_index = sprite_named(w, "sprLogMenu");
    spr_hurt = sprite_named(w, "sprCampfireHurt");
    spr_dead = sprite_named(w, "sprCampfireDead");
    prop::create();
    image_speed = 0.4;
}

void LogMenu::on_prop(prop& other) {
    other.instance_destroy();
}

// The log replaces itself at the same spot, so destroying it leaves a fresh one.
void LogMenu::destroy() {
    world().create<LogMenu>(x, y);
    prop::destroy();
}

namespace {
constexpr double kChannelOdds = 21; // 1 in this many sets show the special channel
constexpr double kMostMoves = 11;
constexpr double kScreenOffset = 5;
constexpr double kScreenStep = 0.4;

// Channels 1 to 3 have three variants each, so tv 2 with pick 0 gives "sprTVScreen2a"; channel 4
// has one screen and uses no random draw.
double channel_screen(World& w, double tv) {
    if (tv == 4) return sprite_named(w, "sprTVScreen4");
    static constexpr const char* kLetter[] = {"a", "b", "c"};
    return sprite_named(w, "sprTVScreen" + number_text(tv) + kLetter[w.rand.pick_index(3)]);
}

// Waits from 30 to just under 120 steps.
void next_change(TV& t) { t.alarm_[0] = 30 + t.world().rand.random(90); }

bool chicken_chosen(World& w) {
    const Menu* m = w.first<Menu>();
    return m && m->race == character::chicken;
}
} // namespace

void TV::create() {
    World& w = world();
    max_hp = 1;
    size = 1;
    spr_idle = spr_hurt = spr_dead = sprite_named(w, "sprTV");
    prop::create();
    snd_hurt = 219;
    // irandom includes its upper bound, so this gives 1, 2 or 3; channel 4 comes from the separate
    // roll below.
    tv = 1 + w.rand.irandom(2);
    myscreen = channel_screen(w, tv);
    if (w.rand.random(kChannelOdds) < 1) {
        tv = 4;
        myscreen = channel_screen(w, tv);
    }
    next_change(*this);
    anim = 0;
    stuck = 0;
}

// Swaps in another variant of the same channel, since tv itself does not change. While the chicken
// is chosen the picture is held, but the alarm is still set again so that changes resume
// afterwards.
void TV::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    if (!chicken_chosen(w)) myscreen = channel_screen(w, tv);
    next_change(*this);
}

void TV::draw() {
    World& w = world();
    Pen pen(w);
    pen.sprite(Pen::spr(sprite_index), image_index, x, y, image_xscale, image_yscale);
    pen.sprite(Pen::spr(myscreen), anim, x - kScreenOffset, y - kScreenOffset);
    if (chicken_chosen(w)) pen.sprite(Pen::spr(sprite_named(w, "sprTVPause")), anim, x - kScreenOffset, y - kScreenOffset);
    // Advanced while drawing, so the screen's animation runs at the rate of draw calls.
    anim += kScreenStep;
}

void TV::on_cactus(Instance& cactus) { cactus.instance_destroy(false); }

void TV::on_debris(Debris& d) { d.instance_destroy(); }

void TV::on_wall(Instance& wall) {
    // The position is copied before the wall is destroyed, because the floor piece takes its exact
    // place.
    const double wx = wall.x, wy = wall.y;
    wall.instance_destroy();
    world().create<FloorExplo>(wx, wy);
}

// The frog is pushed away from the TV, while for the other figures the TV itself moves. The frog's
// step sets its speed back to 3, so what lasts of the push is the change of direction.
void TV::on_figure(CampChar& c) {
    if (c.race == character::frog) {
        c.motion_add(point_direction(x, y, c.x, c.y), 1);
        if (c.speed > 8) c.speed = 8;
        return;
    }
    on_campfire(c);
}

// Moves the TV 2 pixels straight away from the other instance per contact. The count is shared by
// the fire and the figures, so after 11 moves, 22 pixels of travel at most, it stays put even if
// it still overlaps.
void TV::on_campfire(Instance& other) {
    if (stuck >= kMostMoves) return;
    const double dir = point_direction(other.x, other.y, x, y);
    x += lengthdir_x(2, dir);
    y += lengthdir_y(2, dir);
    stuck += 1;
}

// ---------------------------------------------------------------- the figures

void CampChar::create() {
    image_speed = 0.4;
    depth = depth::camp_figure;
    friction = 0.4;
}

void CampChar::dress(CharacterId id) {
    World& w = world();
    const auto slot = id_index(id, 1, 15);
    // An id outside 1 to 15 leaves the figure without art and with its old num and race, and keeps
    // the table index below in range.
    if (!slot) return;
    num = id;
    // Here race marks special behaviour and is 1 for ordinary figures; num holds the real
    // character, so compare num with the menu's choice.
    race = id == character::viz_ozi ? 13 : id == character::frog ? 15 : 1;
    const FigureArt& art = kFigureArt[*slot];
    sprite_index = sprite_named(w, art.first);
    if (*art.base) {
        const std::string base = art.base;
        spr_to = sprite_named(w, base + "Select");
        spr_menu = sprite_named(w, base + "Selected");
        spr_from = sprite_named(w, base + "Deselect");
        spr_slct = sprite_named(w, base + "Waiting");
    } else {
        spr_to = spr_menu = spr_from = spr_slct = sprite_index;
    }
    if (id == character::viz_ozi) mask_index = sprite_named(w, "mskScrapBoss");
    // The frog walks without pause, so the friction set in create must go.
    if (race == 15) friction = 0;
}

// Does work for the frog alone: it keeps walking and sorts its depth against the nearest other
// figure.
void CampChar::step() {
    World& w = world();
    if (race != 15) return;
    sprite_index = sprite_named(w, "sprMutant15Walk");
    speed = 3;
    image_xscale = hspeed < 0 ? -1 : 1;
    const Instance* near = nullptr;
    double best = 0;
    w.with<CampChar>([&](CampChar& o) {
        if (o.id == id) return;
        const double d = point_distance(x, y, o.x, o.y);
        if (!near || d < best) near = &o, best = d;
    });
    // A larger depth is drawn further back. With the frog at y 50 and its neighbour at y 80, the
    // frog gets the neighbour's depth plus 1 and passes behind it.
    if (near) depth = near->y > y ? near->depth + 1 : near->depth - 1;
}

void CampChar::on_wall(Instance&) {
    World& w = world();
    w.move_bounce_solid(*this);
    // A turn of up to 3 degrees either way keeps the frog from bouncing along the same line
    // forever.
    if (race == 15) direction += w.rand.random_range(-3, 3);
}

// Pushes the figure out of the cactus; except for the frog, friction then brings it to rest.
void CampChar::on_cactus(Instance& cactus) {
    motion_add(point_direction(cactus.x, cactus.y, x, y), 1);
    if (speed > 8) speed = 8;
}

// Changes art when an animation ends, so each one plays out first. A chosen figure goes from
// Waiting to Select to Selected and stays there; losing the choice leads through Deselect back to
// Waiting. The first art is none of these where a base is set, so an unchosen figure plays
// Deselect once at the start.
void CampChar::animationEnd() {
    const Menu* m = world().first<Menu>();
    const bool chosen = m && m->race == num;
    if (chosen && sprite_index != spr_menu) sprite_index = sprite_index == spr_to ? spr_menu : spr_to;
    if (!chosen && sprite_index != spr_slct) sprite_index = sprite_index == spr_from ? spr_slct : spr_from;
}

// ---------------------------------------------------------------- placing

void place_campfire_scene(Menu& m) {
    World& w = m.world();
    // Must come before any placing, since the distance test reads each slot.
    m.char_.fill(noone);
    auto* fire = w.create<Campfire>(kFireX, kFireY);
    m.char_[0] = fire->id;
    // Fixed figures go first so that the scattered ones can avoid them.
    for (const FixedPlace& f : kFixed) {
        if (!unlocked(w, f.id)) continue;
        auto* c = w.create<CampChar>(f.x, f.y);
        c->dress(f.id);
        figure_slot(m, f.id, *c);
        if (f.id == character::fish) w.create<LogMenu>(f.x, kLogY);
    }
    if (UberCont* uc = uber(w)) {
        // Puts the fire in the middle of the view by taking off half the view's size.
        uc->view_xview_val = kFireX - w.view_w / 2;
        uc->view_yview_val = kFireY - w.view_h / 2;
    }
    const UberCont* uc = uber(w);
    const bool april = uc && uc->april_fools != 0;
    for (CharacterId id = character::plant; id <= character::frog; ++id) {
        // This character needs both its unlock and the april_fools flag; the others need their
        // unlock alone.
        if ((id == character::viz_ozi && !april) || !unlocked(w, id)) continue;
        CampChar* c = place_at_random(w, m, id);
        figure_slot(m, id, *c);
        if (id == character::chicken) {
            // The TV lands within 2 pixels sideways and 4 up or down of the spot that
            // place_at_random kept free.
            const double tx = c->x + w.rand.random_range(-2, 2), ty = c->y - 32 + w.rand.random_range(-4, 4);
            w.create<TV>(tx, ty);
            w.create<PortalClear>(tx, ty);
        } else if (id == character::viz_ozi) {
            for (const auto& d : {std::pair{-32, 0}, {32, 0}, {0, -32}, {0, 32}})
                w.create<PortalClear>(c->x + d.first, c->y + d.second);
        }
    }
    // Runs last so that it covers the fire and each figure at its final place; empty slots find no
    // instance and are skipped.
    for (InstId f : m.char_)
        if (const Instance* i = w.find(f)) w.create<PortalClear>(i->x, i->y);
    w.with<MusCont>([&](MusCont& mus) {
        // The old ambience is stopped before its handle is overwritten, or it could no longer be
        // stopped through amb.
        if (mus.amb >= 0) snd_stop(w, mus.amb);
        mus.amb = snd_named(w, "ambMenu");
        snd_loop(w, mus.amb);
    });
}

} // namespace hvx

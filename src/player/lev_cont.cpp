/*
 * Runs the screens where pending points are spent, one kind at a time. LevCont::create seeds the
 * random source, lays out the icons for the first kind of point still pending and lets april_fools
 * replace them; draw then slides the banner and title into place. level_up_continue decides what
 * follows: another LevCont while points remain, otherwise a GenCont. SkillText lines run on their
 * own timers, stack upwards and are drawn through drawGui while a screen is open.
 */
#include "player/lev_cont.h"

#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/level_icons.h"
#include "player/player.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace hvx {

HVX_REGISTER(LevCont)
HVX_FIELDS(LevCont, t) {
    // The range matches the draws in create, which go from 0 to 999999 inclusive.
    t.numbers("mutseed", &LevCont::mutseed, 0, 999999)
        .flag("placeonpatience", &LevCont::placeonpatience)
        .flag("splat", &LevCont::splat)
        .number("appear", &LevCont::appear);
}
HVX_REGISTER(SkillText)
HVX_FIELDS(SkillText, t) {
    t.text("txt", &SkillText::txt).number("disappear", &SkillText::disappear);
}

namespace {

constexpr double kTextLife = 40;
constexpr double kTextFade = 10;
constexpr double kTextLift = 40; // the lines move up while a screen is open

// The first pass and the looped row of crowns, after NO CROWN.
constexpr std::array<CrownId, 6> kCrownsFirst{crown::life, crown::guns, crown::haste,
                                              crown::destiny, crown::curses, crown::risk};
constexpr std::array<CrownId, 6> kCrownsLooped{crown::death, crown::hatred, crown::blood,
                                               crown::love, crown::luck, crown::protection};

// Going through a signed 64-bit integer drops the fraction and then wraps to 32 bits; casting a
// double straight to an unsigned type is undefined when the value does not fit.
void seed_rand(World& w, double seed) {
    w.rand.set_seed(static_cast<std::uint32_t>(static_cast<long long>(seed)));
}

bool any_player_is(World& w, CharacterId race) {
    bool found = false;
    w.with<Player>([&](Player& p) { found = found || p.race == race; });
    return found;
}

void move_texts(World& w, double dy) {
    w.with<SkillText>([&](SkillText& t) { t.y += dy; });
}

} // namespace

void LevCont::create() {
    World& w = world();
    Game& g = game(w);
    GameCont* gc = game_cont(w);
    // Outside a run there is nothing to offer: an empty screen.
    if (!gc) return;
    // Starting from the run's seed gives the same list of mutation seeds each time a screen opens,
    // so an offer depends on the run and the level, not on earlier random draws.
    seed_rand(w, g.rng.seed());
    for (double& s : mutseed) s = w.rand.irandom(999999);
    // Co-op DESTINY can leave more choices pending than the level: clamp.
    const int index = static_cast<int>(std::clamp(gc->level - gc->skillpoints, 0.0, 15.0));
    // Level minus pending points picks the seed: level 5 with 2 points uses entry 3, and once one
    // is spent, entry 4. The additions give a former skeleton or a DESTINY run a different offer
    // from the same entry.
    seed_rand(w, mutseed[static_cast<std::size_t>(index)] + 10203 * gc->wasskeleton +
                     1000 * (gc->crown == crown::destiny ? 1 : 0));
    w.view_x = w.view_y = 0;
    if (UberCont* uc = uber(w)) uc->view_xview_val = uc->view_yview_val = 0;
    placeonpatience = 0;
    // Replaces the seed chosen above and clears patiencepick, so the special offer comes up once.
    if (gc->patiencepick == 1) {
        seed_rand(w, g.rng.seed() + 200500);
        gc->patiencepick = 0;
        placeonpatience = 1;
    }
    // Comes last among the seeds, so it overrides both the level's seed and the patience one.
    if (gc->area == area::jungle && gc->skillpoints == 1) {
        g.rng.rng_set_all(g.rng.seed() + 15000);
        seed_rand(w, g.rng.seed() + 15000);
    }
    // The icons must exist before april_fools, which works by swapping those already laid out.
    lay_out();
    april_fools();
    splat = 0;
    // The slide-in is skipped when lines of text are already showing.
    appear = w.exists<SkillText>() ? 0 : w.view_h / 2;
    move_texts(w, -kTextLift);
}

// Only the first kind with points left gets icons; the others wait for a later screen.
void LevCont::lay_out() {
    GameCont& gc = *game_cont(world());
    if (gc.crownpoints > 0) lay_out_crowns();
    else if (gc.skillpoints > 0) lay_out_mutations();
    else if (gc.ultrapoints > 0) lay_out_ultras();
}

void LevCont::lay_out_crowns() {
    World& w = world();
    const GameCont& gc = *game_cont(w);
    const double y = w.view_h - 20;
    const auto& row = gc.loops == 0 ? kCrownsFirst : kCrownsLooped;
    for (int n = 0; n < 7; ++n) {
        // Seven slots 32 apart, centred on the view: at a width of 320 they run from 64 to 256. NO
        // CROWN takes slot 0, hence the n - 1 into the row.
        CrownIcon* c = w.create<CrownIcon>(w.view_w / 2 - 96 + 32 * n, y);
        c->num = n;
        c->crown = n == 0 ? crown::none : row[static_cast<std::size_t>(n - 1)];
    }
}

void LevCont::lay_out_mutations() {
    World& w = world();
    GameCont& gc = *game_cont(w);
    int n = gc.crown == crown::destiny ? 1 : 4;
    // Each HORROR in play adds one choice, so DESTINY with one HORROR offers 2.
    w.with<Player>([&](Player& p) { n += p.race == character::horror ? 1 : 0; });
    const double y = w.view_h - 20;
    for (int place = 1; place <= n; ++place) {
        // Keeps the row centred for any n: with 4 icons in a view 320 wide they stand at 112, 144,
        // 176 and 208.
        SkillIcon* icon = w.create<SkillIcon>(w.view_w / 2 - 16 * n + 32 * place - 16, y);
        icon->num = place;
        // scrDecideSkill avoids what the existing icons hold, so each one must get its skill
        // before the next is created.
        icon->skill = scrDecideSkill(w);
        if (icon->skill == mutation::none) icon->instance_destroy(false);
    }
    // HEAVY HEART takes over the first icon rather than adding one. wantheavy is set only when
    // there was an icon to change, and it stops the offer from being forced again.
    if (!skill_get(&gc.skills, mutation::heavy_heart) && gc.wantheavy == 0 && gc.heavyheart >= 3)
        if (SkillIcon* first = w.first<SkillIcon>()) {
            first->skill = mutation::heavy_heart;
            gc.wantheavy = 1;
        }
    if (!w.exists<SkillIcon>()) {
        // Nothing left to offer: the choice is spent rather than leaving a
        // screen with nothing to pick.
        print(w, "No mutation left to offer; the choice is spent.");
        // Spent before level_up_continue reads the counters; otherwise the same empty choice would
        // open again.
        gc.skillpoints -= 1;
        instance_destroy(false);
        level_up_continue(w);
    }
}

void LevCont::lay_out_ultras() {
    World& w = world();
    const GameCont& gc = *game_cont(w);
    const double cx = w.view_w / 2, y = w.view_h - 20;
    const bool destiny = gc.crown == crown::destiny;
    const bool networked = w.exists<CoopController>();
    UltraIcon* a = w.create<UltraIcon>(cx - 20, y);
    a->num = 1;
    UltraIcon* b = w.create<UltraIcon>(cx + 20, y);
    b->num = 2;
    if (destiny) {
        // DESTINY removes one of the pair at random and centres the survivor.
        UltraIcon* gone = w.rand.irandom(1) == 0 ? a : b;
        UltraIcon* kept = gone == a ? b : a;
        gone->instance_destroy(false);
        kept->x = cx;
    }
    const Player* first = w.first<Player>();
    // The third choice shifts the others left to stay centred: offsets -40, 0 and 40 normally, or
    // -20 and 20 under DESTINY. It looks at the first Player only and does not apply in networked
    // play.
    if (!networked && first && first->race == character::horror) {
        w.with<UltraIcon>([](UltraIcon& u) { u.x -= 20; });
        UltraIcon* c = w.create<UltraIcon>(destiny ? cx + 20 : cx + 40, y);
        c->num = 3;
    }
    if (networked)
        w.with<UltraIcon>([&](UltraIcon& u) {
            u.race = 0;
            u.sprite_index = sprite_named(w, "sprUltraIconCoop");
        });
}

// Acts only in a daily run with the april_fools flag set. Every icon ends up offering OPEN MIND in
// its old position and number.
void LevCont::april_fools() {
    World& w = world();
    const UberCont* uc = uber(w);
    if (!uc || uc->daily_run == 0 || uc->april_fools == 0) return;
    GameCont& gc = *game_cont(w);
    w.with<SkillIcon>([](SkillIcon& s) { s.skill = mutation::open_mind; });
    auto replace = [&](LevelIcon& icon) {
        SkillIcon* s = w.create<SkillIcon>(icon.x, icon.y);
        s->skill = mutation::open_mind;
        s->num = icon.num;
        icon.instance_destroy(false);
    };
    // The replacements are mutation icons, so the pending points are exchanged for one skill point
    // to match. These checks must run before the replacements below destroy the icons they look
    // for.
    if (w.exists<UltraIcon>()) {
        gc.skillpoints += 1;
        gc.ultrapoints = 0;
    }
    if (w.exists<CrownIcon>()) {
        gc.skillpoints += 1;
        gc.crownpoints = 0;
    }
    w.with<UltraIcon>(replace);
    w.with<CrownIcon>(replace);
}

void LevCont::destroy() { move_texts(world(), kTextLift); }

void LevCont::step() {
    World& w = world();
    // Icons and title are placed from the view's size alone, so the view has to stay at the origin
    // for them to remain on screen.
    w.view_x = w.view_y = 0;
    if (UberCont* uc = uber(w)) uc->view_xview_val = uc->view_yview_val = 0;
}

void LevCont::draw() {
    World& w = world();
    scrDrawSpiral(*this);
    Renderer* r = w.renderer;
    const double cw = w.view_w, ch = w.view_h;
    if (r) {
        if (splat == 1) r->draw_sprite(static_cast<int>(sprite_named(w, "sprSkillSplat")), 0, cw / 2, ch - 31);
        const int banner = static_cast<int>(sprite_named(w, "sprLevelUpBanner"));
        const double frame = w.exists<CrownIcon>() ? 1 : w.exists<UltraIcon>() ? 2 : 0;
        // A black copy one pixel right and down serves as the shadow. The banner adds appear and
        // the title subtracts it, so they slide in from opposite sides.
        r->draw_sprite_ext(banner, frame, cw / 2 + 1, 49 + appear, 1, 1, 0, c_black, 1);
        r->draw_sprite(banner, frame, cw / 2, 48 + appear);
        r->draw_set_halign(HAlign::Centre);
        draw_text_hvx(w, cw / 2 + 1, 75 - appear, "@s" + title_line(w));
        r->draw_set_halign(HAlign::Left);
    }
    // The slide advances with each draw: from 120 it goes to 30, then 7.5, closing in on 0.
    appear *= 0.25;
}

std::string LevCont::title_line(World& w) const {
    const GameCont* run = game_cont(w);
    if (!run) return "";
    const GameCont& gc = *run;
    if (gc.crownpoints > 0) return loc_sfmt(w, "%CHOOSE WISELY", {""});
    const bool one = gc.skillpoints <= 1;
    std::string prefix = "SELECT ", word = one ? " @gMUTATION" : " @gMUTATIONS";
    if (gc.race == character::robot) {
        prefix = "INSTALL ";
        word = one ? " @gUPDATE" : " @gUPDATES@s#DON'T TURN OFF THE ROBOT";
    }
    std::string count = number_text(gc.skillpoints);
    if (w.exists<CrownIcon>()) count.clear();
    // An ultra screen shows the word in place of the number, since the count comes from
    // skillpoints.
    if (w.exists<UltraIcon>()) count = loc(w, "@gULTRA");
    return loc_sfmt(w, prefix + "%" + word, {count});
}

void LevCont::drawGui() {
    World& w = world();
    draw_skill_texts(w);
}

// Draws until it finds a mutation that is neither none, held, nor already on an icon. LAST WISH is
// also refused under DESTINY unless a HORROR plays. The limit of 100 draws keeps the loop finite
// when nothing fits.
MutationId scrDecideSkill(World& w) {
    const GameCont* gc = game_cont(w);
    const double maxskill = gc ? gc->maxskill : 28;
    const bool destiny = gc && gc->crown == crown::destiny;
    const bool horror = any_player_is(w, character::horror);
    double m = 0;
    for (int draws = 0; draws < 100; ++draws) {
        m = w.rand.irandom(maxskill);
        bool offered = false;
        w.with<SkillIcon>([&](SkillIcon& s) { offered = offered || s.skill == m; });
        const bool held = skill_get(gc ? &gc->skills : nullptr, m);
        const bool wish = m == mutation::last_wish && destiny && !horror;
        if (m != mutation::none && !offered && !held && !wish) break;
    }
    return m;
}

// Whoever spends a point must lower its counter before calling this, as the counters alone decide
// between another screen and the generator.
void level_up_continue(World& w) {
    const GameCont* gc = game_cont(w);
    if (gc && (gc->crownpoints > 0 || gc->skillpoints > 0 || gc->ultrapoints > 0)) w.create<LevCont>(0, 0);
    else w.create<GenCont>(0, 0);
}

void SkillText::create() {
    World& w = world();
    x = w.gui_w / 2;
    y = w.gui_h / 2 + 36;
    const double line = w.renderer ? w.renderer->string_height("Aa") : 8;
    // Older lines move up by one line height so the new one can take the bottom place. The new
    // line is already in the world here and must skip itself.
    w.with<SkillText>([&](SkillText& t) {
        if (&t != this) t.y -= line;
    });
    alarm_[0] = kTextLife;
}

void SkillText::alarm(int n) {
    if (n == 0) disappear = kTextFade;
}

void SkillText::step() {
    // Zero means the fade has not begun, so the line waits for its alarm: 40 steps shown in full,
    // then 10 counting down.
    if (disappear <= 0) return;
    disappear -= 1;
    if (disappear <= 0) instance_destroy();
}

SkillText& make_skill_text(World& world, std::string txt) {
    SkillText* t = world.create<SkillText>(0, 0);
    // Set after create has run, so create cannot depend on the text.
    t->txt = std::move(txt);
    return *t;
}

void draw_skill_texts(World& w) {
    Renderer* r = w.renderer;
    if (!r) return;
    r->draw_set_halign(HAlign::Centre);
    w.with<SkillText>([&](SkillText& t) {
        // During the fade only even counts are drawn, so the line blinks: 8 shows, 7 hides, 6
        // shows.
        const bool shown = t.disappear == 0 || std::fmod(t.disappear, 2) == 0;
        if (shown) draw_text_hvx(w, t.x, t.y, "@d" + loc(w, t.txt));
    });
    r->draw_set_halign(HAlign::Left);
}

} // namespace hvx

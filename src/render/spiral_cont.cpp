/*
 * Builds the tunnel out of short-lived pieces and draws whatever pieces exist. A controller step
 * turns the spin angle, moves the centre and spawns a ring or a star; a ring's own step grows it
 * until it passes a size limit and destroys itself. Rings keep view coordinates and get the view's
 * origin added when drawn, while debris and stars are created in room coordinates. scrDrawSpiral
 * can run for other instances than the controller, because it finds the pieces and the controller
 * through the world.
 */
#include "render/spiral_cont.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "core/id_fields.h"
#include "core/utils.h"
#include "core/rooms.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/char_select.h"
#include "frontend/credits.h"
#include "frontend/daily_list.h"
#include "frontend/logo.h"
#include "frontend/main_menu.h"
#include "frontend/play_button.h"
#include "frontend/screen_kinds.h"
#include "player/crown_companion.h"
#include "player/lev_cont.h"
#include "player/player.h"
#include "render/back_cont.h"
#include "render/pen.h"
#include "render/snd.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/sit_down.h"
#include "world/spiral_pieces.h"

#include <cmath>
#include <string>

namespace hvx {

HVX_REGISTER(SpiralCont)
HVX_FIELDS(SpiralCont, t) {
    // Only a number that id_index accepts between the first and last look changes the type;
    // otherwise it stays as it was and the setter returns false.
    t.custom(
        "type", [](const SpiralCont& s) { return Value(static_cast<int>(s.type)); },
        [](SpiralCont& s, const Value& v) {
            constexpr int kFirst = static_cast<int>(SpiralLook::rings),
                          kLast = static_cast<int>(SpiralLook::stars);
            const auto look = v.is_number() ? id_index(v.get<double>(), kFirst, kLast) : std::nullopt;
            if (look) s.type = static_cast<SpiralLook>(*look);
            return look.has_value();
        });
    t.number("time", &SpiralCont::time);
    area_field(t, "area", &SpiralCont::area);
    t.flag("bossfight", &SpiralCont::bossfight).flag("active", &SpiralCont::active);
}
HVX_REGISTER(Spiral)
HVX_FIELDS(Spiral, t) {
    t.number("grow", &Spiral::grow)
        .number("langle", &Spiral::langle)
        .number("lanim", &Spiral::lanim)
        .flag("lsound", &Spiral::lsound);
}

namespace {

// Height in pixels of the black bar at the top and of the one at the bottom.
constexpr double kLetterbox = 36;
constexpr int kLightningVariants = 8;

// The room's half size, about which the spiral wanders: the game room is
// taken as the size of the view, so the tunnel wanders about its centre.
double room_half_w(const World& w) { return w.view_w / 2; }
double room_half_h(const World& w) { return w.view_h / 2; }

bool centred_on_view(SpiralLook t) { return t == SpiralLook::police || t == SpiralLook::stars; }

// Drawn white, then again in black at `shade` (nothing is drawn at no opacity).
void shaded(Pen& pen, int spr, double sub, double x, double y, double xs, double ys, double angle, double shade) {
    pen.sprite(spr, sub, x, y, xs, ys, angle);
    if (shade > 0) pen.sprite(spr, sub, x, y, xs, ys, angle, c_black, shade);
}

// The boot object lives only in the start room.
bool boot_screen(const World& w) {
    return in_room(w, RoomId::romInit);
}

bool letterboxed(World& w) {
    // Tested first, so these two scenes go without bars even while a player or a menu exists.
    if (w.exists<NothingSpiral>() || w.exists<Credits>()) return false;
    return w.exists<MainMenuButton>() || w.exists<Logo>() || w.exists<DailyList>() || w.exists<MenuOptions>() ||
           w.exists<DrawStats>() || w.exists<AchievementsMenu>() ||
           w.exists<Player>() || w.exists<PlayButton>() || boot_screen(w);
}

void rings(Pen& pen, bool campfire) {
    World& w = pen.world();
    const double vx = w.view_x, vy = w.view_y;
    const int lightning = static_cast<int>(sprite_named(w, "sprPortalLightning"));
    w.with<Spiral>([&](Spiral& s) {
        const double x = vx + s.x, y = vy + s.y, xs = s.image_xscale, ys = s.image_yscale;
        if (!campfire && s.lightning()) {
            // The sound is played from the draw, on the first frame that shows this ring's
            // lightning, so a spiral that is not drawn stays silent. irandom(7) gives 0 to 7,
            // hence names ending in 1 to 8, and the draw takes a number from w.rand.
            if (s.lsound == 0) {
                const auto n = static_cast<long long>(w.rand.irandom(kLightningVariants - 1)) + 1;
                snd_play_pitch(w, "sndPortalLightning" + std::to_string(n), 0.2);
                s.lsound = 1;
            }
            shaded(pen, lightning, s.lanim, x, y, xs, ys, s.image_angle + s.langle, 0.4 - xs / 2);
        }
        // A newborn ring at scale 0 gets a black copy at opacity 0.8, one at scale 0.3 gets 0.5,
        // and from 0.8 on the copy is left out: rings brighten as they come nearer.
        shaded(pen, Pen::spr(s.sprite_index), s.image_index, x, y, 10 * xs, 10 * ys, s.image_angle + 45, 0.8 - xs);
    });
}

template <class Piece> void pieces(Pen& pen) {
    pen.world().with<Piece>([&](Piece& d) {
        if (d.sprite_index < 0) return;
        shaded(pen, Pen::spr(d.sprite_index), d.image_index, d.x, d.y, d.image_xscale, d.image_yscale,
               d.image_angle, 1 - d.image_xscale);
    });
}

// The worn crown and every player's hurt picture turning about the centre.
void portraits(Pen& pen) {
    World& w = pen.world();
    if (w.exists<Nothing2>() || w.exists<Nothing2Death>() || w.exists<Credits>()) return;
    const GameCont* gc = game_cont(w);
    // The sprite name is built from the crown's number; -1 leaves the crown out when there is no
    // run or no Crown instance.
    const int crown = gc && w.exists<Crown>()
                          ? static_cast<int>(sprite_named(w, "sprCrown" + number_text(gc->crown) + "Idle"))
                          : -1;
    w.with<SpiralCont>([&](SpiralCont& c) {
        const double ox = w.view_x + c.x, oy = w.view_y + c.y, a = c.image_angle;
        if (crown >= 0) {
            // Derived from the spin angle alone, so no extra state is kept: the crown circles 11
            // to 19 px from the centre at a scale of 0.35 to 0.85.
            const double d = 15 + 4 * std::sin(a / 60), k = 0.6 + std::sin(a / 200) / 4;
            pen.sprite(crown, 1, ox + lengthdir_x(d, -a / 5.3), oy + lengthdir_y(d, -a / 5.3), k, k, -2.2 * a);
        }
        int n = 0;
        w.with<Player>([&](Player& p) {
            // Each further player is 50 degrees ahead and 8 px right, 6 px down, so the portraits
            // do not cover one another exactly.
            const double an = a + 50 * n, k = 0.8 + std::sin(an / 200) / 5;
            pen.sprite(Pen::spr(p.spr_hurt), 1, ox + 8 * n, oy + 6 * n, k, k, -2 * an);
            ++n;
        });
    });
}

} // namespace

void scrDrawSpiral(Instance& self) {
    World& w = self.world();
    Pen pen(w);
    const bool campfire = self.is<Menu>();
    const double vx = w.view_x, vy = w.view_y, vw = w.view_w, vh = w.view_h;
    if (!campfire) pen.rect(vx, vy, vx + vw - 1, vy + vh - 1, c_black);
    rings(pen, campfire);
    if (!campfire) pieces<SpiralDebris>(pen);
    pieces<SpiralStar>(pen);
    portraits(pen);
    // Drawn last, so that the bars cover rings and pieces reaching into them.
    if (letterboxed(w)) {
        pen.rect(vx, vy, vx + vw - 1, vy + kLetterbox - 1, c_black);
        pen.rect(vx, vy + vh - kLetterbox, vx + vw - 1, vy + vh - 1, c_black);
    }
}

// ---------------------------------------------------------------- SpiralCont

void SpiralCont::create() {
    World& w = world();
    depth = depth::spiral_cont;
    if (w.exists<Nothing2>() || w.exists<Nothing2Appear>()) bossfight = 1;
    image_angle = w.rand.random(1000);
    // While this is 0, done() is false, so the step() calls below cannot destroy the controller in
    // the middle of its own creation.
    active = 0;
    time = 0;
    const GameCont* gc = game_cont(w);
    area = gc ? gc->area : 0;
    // Must be set before the loop, as the steps choose the motion and the pieces by it.
    type = area_row(gc ? gc->area : area::desert).spiral;
    // Filled before its first frame is shown.
    for (int i = 0; i < kPrewarmSteps; ++i) {
        // The controller goes first, then the pieces. A ring normally outgrows its limit in under
        // 100 steps, so 150 passes are enough to fill the tunnel from the centre to the edge.
        step();
        w.with<Spiral>([](Spiral& s) { s.step(); });
        w.with<SpiralDebris>([](SpiralDebris& d) { d.step(); });
        w.with<SpiralStar>([](SpiralStar& s) { s.step(); });
    }
    active = 1;
}

void SpiralCont::step() {
    World& w = world();
    RuntimeRandom& r = w.rand;
    double& a = image_angle;
    // The angle is a running total and must not be wrapped at 360: the slow sines here, the
    // wandering centre and the depth of the pieces read its full value. It gains 8 to 13 a step in
    // the proto look and 7 to 9 in the others.
    if (type == SpiralLook::proto) a += 10 + 2 * std::sin(a / 300) + r.random(1);
    else a += 8 + std::sin(a / 300);
    time += 1;
    if (centred_on_view(type)) {
        x = w.view_w / 2;
        y = w.view_h / 2;
    } else {
        // The product of two sines of different periods keeps the centre within 80 px across and
        // 50 px down of the middle without an obvious repeat.
        x = room_half_w(w) + 80 * std::sin(a / 921) * std::sin(a / 500);
        y = room_half_h(w) + 50 * std::cos(a / 583) * std::sin(a / 500);
    }
    spawn_pieces();
    if (done()) instance_destroy();
}

void SpiralCont::spawn_pieces() {
    World& w = world();
    RuntimeRandom& r = w.rand;
    const double a = image_angle;
    // Pieces fly in room space, from the centre as it stands on screen.
    const double px = w.view_x + x, py = w.view_y + y;
    // The stars look has neither rings nor debris.
    if (type == SpiralLook::stars) {
        w.create<SpiralStar>(px, py);
        return;
    }
    // A chance of 1 in 12 a step in the proto look and 1 in 36 in the other ringed looks; the
    // second roll is made only when the first succeeds and the look is not proto.
    if (r.random(12) < 1 && (type == SpiralLook::proto || r.random(3) < 1) && bossfight == 0)
        w.create<SpiralDebris>(px, py)->depth = a;
    Spiral* s = type == SpiralLook::police ? w.create<Spiral>(room_half_w(w), room_half_h(w))
                                           : w.create<Spiral>(x, y);
    s->image_angle = a;
    s->depth = a;
    if (type == SpiralLook::police) {
        // Picks two neighbouring rings out of every eleven: times 11 and 12 give 0 and 1, times 13
        // to 21 give 2 to 10.
        const auto m = static_cast<long long>(time) % 11;
        s->sprite_index = sprite_named(w, m == 0 || m == 1 ? "sprSpiralROVU2" : "sprSpiralROVU");
    } else if (type == SpiralLook::proto) {
        s->sprite_index = sprite_named(w, "sprSpiralProto");
        // Replaces the zero scale from create(). The axes are rolled apart, so these rings start
        // slightly uneven.
        s->image_xscale = r.random(0.01);
        s->image_yscale = r.random(0.01);
    }
}

// The next level is ready (or play resumed): the tunnel goes, except in
// the second seat fight's arena.
bool SpiralCont::done() const {
    const World& w = world();
    return (area != 0 || !w.exists<NothingSpiral>()) && !w.exists<LevCont>() && !w.exists<GenCont>() &&
           !w.exists<SitDown>() && !w.exists<Credits>() && w.exists<BackCont>() && active == 1;
}

void SpiralCont::draw() {
    World& w = world();
    // In these scenes another instance calls scrDrawSpiral as `self`; drawing here as well would
    // paint the backdrop twice.
    if (!w.exists<GenCont>() && !w.exists<NothingSpiral>() && !w.exists<LevCont>()) scrDrawSpiral(*this);
}

// ---------------------------------------------------------------- Spiral

void Spiral::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprSpiral");
    image_speed = 2;
    image_xscale = image_yscale = 0;
    grow = 0;
    langle = w.rand.random(360);
    // Starts up to 300 frames before the lightning. At 0.35 a step a normal ring gains less than
    // 35 in its life, so a start below -35 never flashes, which is the case for well over four
    // rings in five.
    lanim = -w.rand.random(300);
    lsound = 0;
}

void Spiral::step() {
    const bool alone = !world().exists<SpiralCont>();
    grow += 0.0004;
    image_xscale += grow;
    image_yscale += grow;
    // Compounds on 1 + grow, so larger rings speed up more: at scale 1 a grow of 0.02 becomes 1.02
    // * 1.0005 - 1 = 0.02051.
    grow = (grow + 1) * (1 + 0.0005 * image_xscale) - 1;
    if (alone) {
        if (grow <= 0.0004) {
            image_speed = 0;
            image_index = 1;
        }
        // Rings left without a controller gain half as much speed again every step, and the limit
        // below rises from 2 to 4, so the rest of the tunnel rushes outward.
        grow *= 1.5;
    }
    // A ring past its limit stays until lanim has left 0 to 6, so a flash is not cut short.
    if (image_xscale > (alone ? 4 : 2) && !(lanim >= 0 && lanim <= 6)) instance_destroy();
    lanim += 0.35;
}

} // namespace hvx

/*
 * Gives enemies their shared life cycle: creation from a row of figures, per-step upkeep, contacts
 * and drawing. A kind calls create_with, which loads the row, runs the base creation over it and
 * then puts the row's sounds back on top. After that, step drives everything on the co-op host: it
 * destroys an enemy whose hp has run out, picks the pose, refreshes the target and hands over to
 * the kind's own motion through user(0). Contacts only change speed, hp and the bite latch, so a
 * death they cause is carried out by a later step.
 */
#include "enemies/enemy.h"

#include "bosses/bosses.h"
#include "coop/coop_globals.h"
#include "coop/coop_kinds.h"
#include "coop/coop_codec.h"
#include "engine/gmath.h"
#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "enemies/looks.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/player.h"
#include "player/skills.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/props.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hvx {

HVX_REGISTER(enemy)
// The alarms too: the co-op host sends them with the rest.
HVX_FIELDS(enemy, t) {
    enemy_fields(t);
    t.numbers("alarm", &enemy::alarm_);
}
// These handlers are not virtual. A kind with its own version of one has to register it for
// itself, as the runners and ExploFreak do.
HVX_COLLISION(enemy, Player, on_player)
HVX_COLLISION(enemy, enemy, on_enemy)
HVX_COLLISION(enemy, Wall, on_wall)
HVX_COLLISION(enemy, prop, on_prop)
HVX_COLLISION(enemy, chestprop, on_chestprop)

namespace {

template <class... T> bool is_any(const Instance& i) { return (i.is<T>() || ...); }

// The bosses CROWN OF LUCK never brings down to one hit point.
bool spared_by_luck(const enemy& e) {
    return is_any<BanditBoss, ScrapBoss, LilHunter, Nothing, Nothing2, BallMum, HyperCrystal, TechnoMancer, Last>(e);
}

// Without a running game no mutation counts as taken.
bool taken(World& w, MutationId m) {
    GameCont* gc = game_cont(w);
    return gc && skill_get(&gc->skills, m);
}

} // namespace

void enemy::create() {
    World& w = world();
    GameCont* gc = game_cont(w);
    hitme::create();
    // A kind's own look is its idle sprite; one the manifest lacks still
    // leaves a body to hit.
    if (sprite_index < 0) sprite_index = spr_idle;
    if (sprite_index < 0 && mask_index < 0) mask_index = sprite_named(w, kEnemyMask);
    wkick = 0;
    image_speed = 0.4;
    friction = 0.4;
    right = w.rand.choose({1.0, -1.0});

    // Scaling comes before hp is copied from max_hp, so both start from the same figure.
    max_hp *= 1 + (gc ? gc->loops : 0) / 20;
    hp = max_hp;
    inframes = 0;
    gunangle = 0;
    canmelee = 1;
    // Only hp is cut, and max_hp keeps the full figure: an enemy of 7 starts at 6 of 7 (5.6
    // rounded). Code that heals up to max_hp can therefore undo the cut.
    if (taken(w, mutation::scarier_face)) hp = round_even(hp * 0.8);
    if (run_globals(w).hardmode > 0.5) raddrop = std::floor(raddrop / 2);
    // This can leave raddrop at -1 for a kind with no rads. The drop loops then simply make
    // nothing.
    if (gc && gc->crown == crown::blood) raddrop -= 1;
    // The tests run left to right, so the random number is drawn only under this crown, and it is
    // drawn for spared bosses too. Moving the tests would change later draws from the same source.
    if (gc && gc->crown == crown::luck && w.rand.random(1) <= 0.1 && !spared_by_luck(*this)) hp = 1;

    team = team::enemies;
    target = noone;
    hit_id = spr_idle;
    givekill = 1;
    corpse = 1;
    // A default EnemySounds holds the base sounds. They overwrite whatever was set earlier, which
    // is why create_with assigns the row's sounds after this call.
    const EnemySounds plain;
    snd_hurt = plain.hurt;
    snd_dead = plain.dead;
    snd_mele = plain.melee;
    index = 0;
    // In co-op each enemy takes the next running number as its key in the shared list. The death
    // code erases the entry by the same key. Outside co-op the index stays 0.
    if (w.exists<CoopController>()) {
        CoopGlobals& cg = coop_globals(w);
        cg.hitme_index += 1;
        index = cg.hitme_index;
        cg.coopenemylist[number_text(index)] = id;
    }
}

void enemy::step() {
    if (game(*this).is_server <= 0.5) return; // a co-op client takes all this from the host
    // Recoil moves one unit per step towards zero from either side and stops there: 2.5 goes to
    // 1.5, 0.5, then 0.
    wkick = wkick > 0 ? std::max(0.0, wkick - 1) : std::min(0.0, wkick + 1);
    // The step goes on after the death: the destroy handler has run by then.
    if (hp <= 0) instance_destroy();
    sprite_state();
    if (inframes != 0) inframes -= 1;
    scrTarget(*this);
    user(0);
}

void enemy::sprite_state() {
    const bool hurt = sprite_index == spr_hurt;
    // Kinds with a charge sprite never show the walk sprite here. Hurt and charge poses both play
    // until the frame passes 2 and then fall back to idle.
    if (spr_chrg >= 0) {
        if (!hurt && sprite_index != spr_chrg) sprite_index = spr_idle;
        if ((hurt || sprite_index == spr_chrg) && image_index > 2) sprite_index = spr_idle;
        return;
    }
    // A firing pose is the kind's to end.
    const bool posing = spr_fire >= 0 && sprite_index == spr_fire;
    // A hurt sprite is left alone here, otherwise it would be replaced in the step after the hit.
    // The next line ends it once its frame passes 2.
    if (!hurt && !posing) sprite_index = speed == 0 ? spr_idle : spr_walk;
    if (sprite_index == spr_hurt && image_index > 2) sprite_index = spr_idle;
}

// Alarm 11 reopens the bite latch that on_player shuts. A kind that overrides alarm must pass on
// the numbers it does not handle, or it could bite only once.
void enemy::alarm(int n) {
    if (n == 11) canmelee = 1;
}

void enemy::draw() { draw_body(); }

// Order matters. Figures and sprites go first because the base creation copies max_hp into hp and
// spr_idle into hit_id; sounds go last because it resets them.
void enemy::create_with(const EnemyRow& row) {
    max_hp = row.hp;
    raddrop = row.rads;
    meleedamage = row.bite;
    size = row.size;
    looks(row.sprites);
    enemy::create();
    const EnemySounds& s = row.wet && flooded(world()) ? *row.wet : row.sounds;
    snd_hurt = s.hurt;
    snd_dead = s.dead;
    snd_mele = s.melee;
    if (!row.shadow.empty()) {
        spr_shadow = sprite_named(world(), row.shadow);
        spr_shadow_y = row.shadow_y;
    }
}

void enemy::looks(const EnemySprites& s) {
    const World& w = world();
    auto named = [&](std::string_view n) { return n.empty() ? -1.0 : sprite_named(w, n); };
    spr_idle = named(s.idle);
    spr_walk = named(s.walk);
    spr_hurt = named(s.hurt);
    spr_dead = named(s.dead);
    spr_fire = named(s.fire);
    spr_chrg = named(s.chrg);
}

// ---------------------------------------------------------------- contacts

void enemy::on_player(Player& p) {
    if (meleedamage > 0 && canmelee > 0.5 && p.team != team) {
        // This return leaves the latch open, so the bite can land on the first contact after the
        // protection ends. It also skips the push at the end.
        if (p.inframes > 0 || (hp <= 6 && taken(world(), mutation::gamma_guts))) return;
        // A player still in the hurt pose takes no damage, yet the latch below shuts for 30 frames
        // all the same.
        if (p.sprite_index != p.spr_hurt) {
            snd_play_hit_big(*this, snd_mele, 0.2);
            p.sprite_index = p.spr_hurt;
            p.image_index = 0;
            p.last_hit = hit_id;
            snd_play_hit(*this, p.snd_hurt, 0.2);
            p.hp -= meleedamage;
            push_away(p, x, y, 4);
        }
        canmelee = 0;
        alarm_[11] = 30;
    }
    if (size <= 2) push_away(*this, p.x, p.y, 1);
}

void enemy::on_enemy(enemy& other) {
    // The smaller enemy gives way, and equals both qualify. The jitter of up to one pixel gives
    // two enemies on the same spot a varied direction to part in.
    if (size <= other.size) push_away(*this, other.x + pm(1), other.y + pm(1), 1);
    if (speed > 16) speed = 16;
}

void enemy::on_wall(Wall&) { slide_off_walls(*this); }

// Adding the old heading to the bounced one cancels the part that runs into the wall and keeps the
// part along it. Heading 315 into a floor bounces to 45, and the two sum to 0, so the instance
// slides right at its old speed.
void slide_off_walls(Instance& self) {
    World& w = self.world();
    const double d = self.direction, s = self.speed;
    w.move_bounce_solid(self);
    self.motion_add(d, self.speed);
    self.speed = s;
    // Ease each blocked part of the motion off the wall by friction. Without
    // friction there is nothing to ease by: the part stops at once.
    auto ease = [&](MotionProp& part, bool horizontal) {
        auto blocked = [&] {
            return horizontal ? !w.place_free(self, self.x + self.hspeed, self.y)
                              : !w.place_free(self, self.x, self.y + self.vspeed);
        };
        // The place is tested again after each cut, so only as much speed goes as the wall
        // demands. With friction 0.4, a blocked part of 1 goes to 0.6, 0.2, then 0, stopping early
        // once the way is free.
        while (part != 0 && blocked()) {
            const double v = part;
            const double f = self.friction;
            part = f > 0 ? (v > 0 ? std::max(0.0, v - f) : std::min(0.0, v + f)) : 0;
        }
    };
    ease(self.hspeed, true);
    ease(self.vspeed, false);
}

void enemy::on_prop(prop& p) {
    push_away(*this, p.x, p.y, 0.5);
    // The bite latch plays no part here, so a larger enemy damages the prop again on each contact
    // until its hp runs out.
    if (p.team != team && p.hp > 0 && size > p.size && meleedamage > 0) {
        p.hp -= meleedamage;
        p.sprite_index = p.spr_hurt;
        p.image_index = 0;
    }
}

void enemy::on_chestprop(chestprop& c) { push_away(*this, c.x, c.y, 0.5); }

// ---------------------------------------------------------------- drawing

void draw_facing(const Instance& i, double right, double angle) {
    Renderer* r = i.world().renderer;
    if (!r || i.sprite_index < 0) return;
    r->draw_sprite_ext(static_cast<int>(i.sprite_index), i.image_index, i.x, i.y, right, 1, angle,
                       colour_from(i.image_blend), i.image_alpha);
}

void enemy::draw_body() { draw_facing(*this, right); }

void enemy::draw_gun(double gun_sprite, double gun_frame) {
    Renderer* r = world().renderer;
    if (!r || gun_sprite < 0) return;
    // The gun is shifted against its aim by wkick: a kick of 4 at angle 0 draws it 4 pixels to the
    // left. Facing goes into the vertical scale because the sprite is already rotated, and at
    // angle 180 a scale of -1 keeps it upright.
    r->draw_sprite_ext(static_cast<int>(gun_sprite), gun_frame, x - lengthdir_x(wkick, gunangle),
                       y - lengthdir_y(wkick, gunangle), 1, right, gunangle, colour_from(image_blend), image_alpha);
}

void enemy::draw_gunner(double gun_sprite, double gun_frame) {
    if (gunangle <= 180) draw_gun(gun_sprite, gun_frame);
    draw_body();
    if (gunangle > 180) draw_gun(gun_sprite, gun_frame);
}

// ---------------------------------------------------------------- helpers

void push_away(Instance& i, double fx, double fy, double amount) {
    // The direction runs from (fx, fy) to the instance. The push is added to its motion, not its
    // position, so repeated contacts build up speed.
    i.motion_add(point_direction(fx, fy, i.x, i.y), amount);
}

double kind_sprite(const World& w, const TypeInfo& kind) {
    const double s = sprite_named(w, "spr" + kind.name + "Idle");
    return s >= 0 ? s : sprite_named(w, "spr" + kind.name);
}

Instance* change_kind(Instance& inst, const TypeInfo& to) {
    World& w = inst.world();
    Instance* now = w.change_type(inst, to, ChangeMode::NoHandlers);
    if (!now->object_type().is_a(to)) return nullptr;
    // The sprite has to be set by hand because the new kind's creation handler does not run.
    now->sprite_index = kind_sprite(w, to);
    return now;
}

} // namespace hvx

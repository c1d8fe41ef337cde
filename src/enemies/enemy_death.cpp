// An enemy's death bookkeeping: the kill, the last-enemy cue, the flung
// corpse, the rads, the on-kill mutation effects and the co-op message.
#include "coop/buffer_send.h"
#include "coop/coop_globals.h"
#include "coop/coop_kinds.h"
#include "coop/coop_codec.h"
#include "engine/gmath.h"
#include "core/localisation.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "enemies/enemy_sounds.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ability_objects.h"
#include "player/ids.h"
#include "player/player.h"
#include "player/skills.h"
#include "projectiles/bullets.h"
#include "projectiles/shot_kinds.h"
#include "render/popup_text.h"
#include "run/game_cont.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

namespace {

bool taken(const GameCont* gc, MutationId m) { return gc && skill_get(&gc->skills, m); }

// The first player as STALKER's owner: HORROR with its first ultra.
Player* stalker(World& w) {
    Player* p = w.first<Player>();
    return p && p->race == character::horror && p->ultra == 1 ? p : nullptr;
}

// Sends the beams along the pickup's own flight, so the pickup must be flung before this is
// called. A spread of 8 scatters each beam by up to 8 degrees either way; a spread of 0 follows
// the flight exactly and draws no random number.
void horror_beams(World& w, const Player& owner, const Instance& pickup, int beams, double spread) {
    for (int i = 0; i < beams; ++i) {
        auto* b = w.create<HorrorBullet>(pickup.x, pickup.y);
        b->creator = owner.id;
        b->motion_add(pickup.direction + (spread > 0 ? w.rand.random_range(-spread, spread) : 0), 9);
        b->image_angle = b->direction;
        b->team = owner.team;
        if (owner.bskin > 0.5) b->sprite_index = sprite_named(w, "sprHorrorBullet2");
    }
}

} // namespace

// Runs for every destroyed enemy, whether or not its hp ran out. Kill, corpse and rads do not look
// at hp, while the on-kill mutations need hp at 0.5 or less. An enemy destroyed with health left,
// such as an ExploFreak at a wall, therefore triggers none of them.
void enemy::destroy() {
    World& w = world();
    GameCont* gc = game_cont(w);
    if (givekill > 0.5 && gc) gc->kills += 1;
    // This one still counts: two means one is left.
    if (w.count<enemy>() == 2)
        w.with<Player>([](Player& p) { snd_play_hit_big(p, enemy_snd::last_enemy, 0.2); });
    if (corpse > 0.5) fling_corpse();
    snd_play(w, snd_dead);
    // Each melting player adds one rad. This has to come before drop_rads, which uses raddrop up.
    w.with<Player>([&](Player& p) {
        if (p.race == character::melting) raddrop += 1;
    });
    drop_rads();
    if (hp <= 0.5) on_kill_effects();
    coop_enemy_died(*this);
}

// Does nothing outside co-op. The message and the list entry both use the index given at creation,
// so that index must not change during the enemy's life.
void coop_enemy_died(const enemy& e) {
    World& w = e.world();
    if (!w.exists<CoopController>()) return;
    CoopGlobals& cg = coop_globals(w);
    write_enemy_died(e, cg.buffer);
    buffer_send(w, cg.buffer.written());
    cg.coopenemylist.erase(number_text(e.index));
}

void enemy::fling_corpse() {
    World& w = world();
    auto* c = w.create<CorpseActive>(x, y);
    c->size = size;
    c->mask_index = mask_index >= 0 ? mask_index : sprite_index;
    c->motion_set(direction, speed);
    // Damage beyond zero throws the corpse harder: hp of -10 adds 2 to the speed, while hp above
    // zero adds nothing.
    c->speed += std::max(0.0, -hp / 5);
    c->sprite_index = spr_dead;
    c->image_xscale = right;
    if (w.exists<Player>() && taken(game_cont(w), mutation::impact_wrists)) c->speed += 8;
    // The cap comes before the division by size, so a corpse of size 2 leaves at no more than 8.
    // The size test below avoids dividing by zero.
    c->speed = std::min<double>(c->speed, 16);
    if (size > 0) c->speed /= size;
}

void enemy::drop_rads() {
    World& w = world();
    Player* owner = stalker(w);
    // From the enemy's motion, thrown anywhere, then slowed by how fast it flies.
    auto fling = [&](Instance& rad) {
        // The throw depends on what is left in raddrop: with 10 left it adds between 5 and 10 to
        // the enemy's own motion.
        rad.motion_set(direction, speed);
        const double dir = w.rand.random(360);
        rad.motion_add(dir, w.rand.random(raddrop / 2) + 5);
        // The number of cuts is fixed before the loop, while speed is still whole. Speed 10 is cut
        // ten times to about 3.5, and speed 5 five times to about 3, so fast and slow throws end
        // close together.
        const double n = std::floor(rad.speed);
        for (double i = 0; i < n; ++i) rad.speed *= 0.9;
    };
    // Large drops are partly paid in big rads worth 10 each. The loop needs more than 15 to
    // repeat: 15 gives one big and 5 small, 25 gives one big and 15 small, and 26 gives two big
    // and 6 small.
    if (raddrop >= 15) {
        do {
            raddrop -= 10;
            auto* big = w.create<BigRad>(x, y);
            fling(*big);
            if (owner) horror_beams(w, *owner, *big, 4, 8);
        } while (raddrop > 15);
    }
    // Whatever the big rads left is paid one by one. Zero or less makes none.
    for (double i = 0; i < raddrop; ++i) {
        auto* rad = w.create<Rad>(x, y);
        fling(*rad);
        if (owner) horror_beams(w, *owner, *rad, 1, 0);
    }
}

// Each player present rolls separately for the mutation effects, so one kill can reward several
// players.
void enemy::on_kill_effects() {
    World& w = world();
    const GameCont* gc = game_cont(w);
    w.with<Player>([&](Player& p) {
        if (p.race == character::chicken && p.ultra == 1 && p.hp <= 0) p.bleed = 1;
        if (taken(gc, mutation::lucky_shot) && w.rand.random(10) < 1) {
            const AmmoType t = w.rand.irandom_range(1, 5);
            const double amount = round_even(p.weapons.typ_ammo(t).value_or(0) / 2);
            const double amax = p.weapons.typ_amax(t).value_or(0);
            const std::string name = loc(w, p.weapons.typ_name(t).value_or(""));
            double& held = p.ammo[static_cast<std::size_t>(t)];
            // The popup is chosen after the cap. With 250 held, a limit of 255 and a gain of 16,
            // the player ends at 255 and sees the MAX text instead of the amount.
            held = std::min(held + amount, amax);
            PopupText::show(w, p.x, p.y, held >= amax ? loc_sfmt(w, "MAX %", {name})
                                                      : "+" + number_text(amount) + " " + name);
        }
        if (taken(gc, mutation::bloodlust) && w.rand.random(15) < 1) {
            p.hp = std::min(p.hp + 1, p.max_hp);
            PopupText::show(w, p.x, p.y, p.hp >= p.max_hp ? "MAX HP" : "+1 HP");
            auto* fx = w.create<AnimParticle>(p.x, p.y);
            fx->sprite_index = sprite_named(w, "sprBloodLust");
            fx->image_speed = 0.4;
            snd_play(w, enemy_snd::bloodlust);
        }
        if (taken(gc, mutation::trigger_fingers)) {
            // A reload of 0 means no wait and is skipped, since the minimum of 1 would otherwise
            // add one. A running reload of 20 drops to 12, and one of 1 stays at 1.
            if (p.reload != 0) p.reload = std::max(1.0, std::floor(p.reload * 0.6));
            if (p.breload != 0) p.breload = std::max(1.0, std::floor(p.breload * 0.6));
            p.fingers = 6;
        }
    });
    // This stands outside the loop over players, so a kill grows at most one sapling, and only the
    // first player's character counts.
    const Player* first = w.first<Player>();
    if (first && first->race == character::plant && first->ultra == 2 &&
        w.place_meeting(*this, x, y, Tangle::static_type()))
        w.create<Sapling>(x, y);
}

void write_enemy_died(const enemy& e, ByteBuffer& buf) {
    write_enemy_died_message(buf, {e.index, e.x, e.y, e.direction, e.speed, e.hp});
}

} // namespace hvx

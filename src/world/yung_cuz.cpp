/*
 * The sprite itself is the state: idle and heya are the resting looks, from and to the turns
 * between them, and animationEnd moves one stage on each time an animation runs out. start_crying
 * overwrites all four looks with one sprite, which ends the turning for good, and roomEnd silences
 * the loop it began.
 */
#include "world/yung_cuz.h"

#include "core/uber_cont.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/player.h"
#include "render/snd.h"
#include "core/utils.h"
#include "world/world_rules.h"

namespace hvx {

namespace {
constexpr double kGreetReach = 64; // edge to edge
constexpr SoundId kTurnAway = 855, kCry = 856, kTurnToward = 857, kLeave = 860;
} // namespace

HVX_REGISTER(YungCuz)
HVX_FIELDS(YungCuz, t) {
    t.asset("spr_idle", &YungCuz::spr_idle)
        .asset("spr_to", &YungCuz::spr_to)
        .asset("spr_from", &YungCuz::spr_from)
        .asset("spr_heya", &YungCuz::spr_heya)
        .flag("chestsound", &YungCuz::chestsound);
}

void YungCuz::create() {
    World& w = world();
    image_speed = 0.4;
    depth = -2; // in front of the couch
    spr_idle = sprite_named(w, "sprCuzIdle");
    spr_to = sprite_named(w, "sprCuzTo");
    spr_from = sprite_named(w, "sprCuzFrom");
    spr_heya = sprite_named(w, "sprCuzHeya");
    sprite_index = spr_idle;
    chestsound = 0;
}

void YungCuz::step() {
    // Adds one for each step the resident exists, not one for each visit.
    if (UberCont* uc = uber(world())) uc->ctot_uniq[static_cast<std::size_t>(character::zu)] += 1;
}

void YungCuz::animationEnd() {
    World& w = world();
    const Player* p = w.nearest<Player>(x, y);
    // With no player at all it behaves as if left alone; at exactly 64 it still greets.
    if (!p || w.distance_to_object(*this, *p) > kGreetReach) {
        if (sprite_index == spr_idle) return;
        // Leaving takes two animation ends: heya to spr_to with the sound, then spr_to to idle. A
        // player who returns during the turn is noticed when it ends.
        if (sprite_index == spr_to) {
            sprite_index = spr_idle;
        } else {
            sprite_index = spr_to;
            snd_play_hit(*this, kTurnAway, 0.1);
        }
    } else {
        if (sprite_index == spr_heya) return;
        if (sprite_index == spr_from) {
            sprite_index = spr_heya;
        } else {
            sprite_index = spr_from;
            snd_play_hit(*this, kTurnToward, 0.1);
        }
    }
}

void YungCuz::roomEnd() {
    World& w = world();
    snd_stop(w, "sndCuzCry");
    snd_stop(w, kCry); // the loop the broken television started
    snd_play_hit(*this, kLeave, 0.1);
}

void YungCuz::start_crying() {
    World& w = world();
    snd_loop(w, kCry);
    // With the four looks equal, both branches of animationEnd return at their first test, so no
    // turning sound plays over the crying.
    spr_idle = spr_to = spr_from = spr_heya = sprite_named(w, "sprCuzCry");
    sprite_index = spr_idle;
}

} // namespace hvx

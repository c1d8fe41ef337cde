/*
 * Two player routines that share little but the Player they work on. scrTurnIntoSkeleton rewrites
 * the character in place, on the Player, the GameCont and the stored player record alike.
 * scrFootSteps compares the walk frame with p.footstep, the marker of the last step taken, plays
 * the sounds for the ground below and then moves the marker on to the next frame that should
 * sound.
 */
#include "player/footsteps.h"

#include "core/utils.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/decor.h"
#include "world/world_kinds.h"

#include <string>
#include <vector>

namespace hvx {

namespace {

struct StepSet {
    const char* group; // sound names "sndFoot" + group + A/B/C + 1-6
    double gain;
};

StepSet step_set(double race) {
    if (race == character::robot) return {"Robot", 0.1};
    if (race == character::zu || race == character::rebel) return {"Shoe", 0.2};
    if (race == character::plant) return {"Plant", 0.1};
    return {"Common", 0.2};
}

} // namespace

// The race is set first because the weapon list at the end is built from the races of the Players
// as they stand then.
void scrTurnIntoSkeleton(Player& p) {
    World& w = p.world();
    p.race = character::skeleton;
    GameCont* gc = game_cont(w);
    if (gc) {
        gc->level = 1;
        gc->rad = 0;
        gc->race = character::skeleton;
        gc->ultra = 0;
        gc->ultrapoints = 0;
        gc->patient = -10; // anything but 0: PATIENCE grants nothing more
        gc->skills.clear();
    }
    p.maxspeed = 3;
    p.accuracy = 1.5;
    p.max_hp = 4;
    const std::string spr = "sprMutant14", snd = "sndMutant14";
    p.spr_idle = sprite_named(w, spr + "Idle");
    p.spr_walk = sprite_named(w, spr + "Walk");
    p.spr_hurt = sprite_named(w, spr + "Hurt");
    p.spr_dead = sprite_named(w, spr + "Dead");
    p.spr_gosit = sprite_named(w, spr + "GoSit");
    p.spr_sit = sprite_named(w, spr + "Sit");
    // The seat and speech voices stay MELTING's.
    p.snd_hurt = snd_named(w, snd + "Hurt");
    p.snd_dead = snd_named(w, snd + "Dead");
    p.snd_chst = snd_named(w, snd + "Chst");
    p.snd_valt = snd_named(w, snd + "Valt");
    p.snd_wrld = snd_named(w, snd + "Wrld");
    p.snd_crwn = snd_named(w, snd + "Crwn");
    p.snd_lowa = snd_named(w, snd + "LowA");
    p.snd_lowh = snd_named(w, snd + "LowH");
    // The crown's penalty has to be applied again because max_hp was just reset: 4 becomes 3. hp
    // is then clamped to it, and lsthealth follows.
    if (gc && gc->crown == crown::death) {
        p.max_hp -= 1;
        p.hp = std::min(p.max_hp, p.hp);
        p.lsthealth = p.hp;
    }
    // The stored record holds its own race, so it must change along with the Player's.
    if (auto rec = playerinstance_get(w, p.index)) {
        rec->race = character::skeleton;
        playerinstance_set(w, *rec);
    }
    p.ultra = 0;
    p.inframes = 10;
    snd_play_hit_big(p, snd_named(w, "sndSkeletonTransform"), 0.2);
    std::vector<CharacterId> races;
    w.with<Player>([&](Player& o) { races.push_back(o.race); });
    p.weapons = scrWeapons(races, false);
}

void scrFootSteps(Player& p) {
    World& w = p.world();
    // Leaving the walk sprite clears the marker, so the next walk starts its rhythm from the
    // beginning.
    if (p.sprite_index != p.spr_walk || !p.visible || (p.race == character::zu && p.bskin == 1)) {
        p.footstep = 0;
        return;
    }
    const double r = round_even(p.image_index);
    // A step sounds when the frame is 2 past the marker: with the marker at 0, frame 2 is due and
    // frame 3 is too late. While footextra is 1 the upper limit is dropped.
    const bool due = p.roll == 0 && r >= p.footstep + 2 && (r < p.footstep + 3 || p.footextra == 1);
    if (!due) return;
    const Floor* floor = w.nearest<Floor>(p.x - 16, p.y - 16);
    if (!floor) return;
    double material = floor->material;
    if (w.place_meeting(p, p.x, p.y, Carpet::static_type())) material = 1;
    // Tested after the carpet, so it wins where both overlap the player.
    if (w.place_meeting(p, p.x, p.y, FloorMiddle::static_type())) material = 3;

    const GameCont* gc = game_cont(w);
    // footextra flips on each due step, so the dust appears on every other one.
    if (skill_get(gc ? &gc->skills : nullptr, mutation::extra_feet) && p.footextra == 0) {
        w.create<Dust>(p.x, p.y + 4)->sprite_index = sprite_named(w, "sprExtraFeetDust");
        p.footextra = 1;
    } else {
        p.footextra = 0;
    }

    if (p.race == character::viz_ozi) {
        snd_play_pitchvol(w, snd_named(w, "sndFootHeavy"), 0.2, 0.1);
    } else {
        const StepSet set = step_set(p.race);
        const char column = static_cast<char>('A' + static_cast<int>(wrap(material - 1, 3)));
        const std::string name = std::string("sndFoot") + set.group + column + number_text(1 + w.rand.irandom(5));
        snd_play_pitchvol(w, snd_named(w, name), 0.2, set.gain);
    }
    // Plays on top of the normal step, one time in five. The chance is drawn only when the ground
    // or the character qualifies, which affects how many random numbers are used.
    if ((material > 3 || p.race == character::melting) && w.rand.random(5) < 1)
        snd_play_pitchvol(w, snd_named(w, "sndFootWet" + number_text(1 + w.rand.irandom(5))), 0.2, 0.2);

    // The marker sets the rhythm. Here it runs 0, 1, 2 and back, sounding on frames 2, 3 and 4.
    // The next branch skips 2 and 5, giving frames 2, 3, 5 and 6, and the last one alternates 0
    // and 3, giving frames 2 and 5.
    if (p.race == character::plant) {
        p.footstep += 1;
        if (p.footstep >= 3) p.footstep -= 3;
    } else if (p.race == character::robot || p.race == character::horror) {
        p.footstep += 1;
        if (p.footstep == 2 || p.footstep == 5) p.footstep += 1;
        if (p.footstep >= 6) p.footstep -= 6;
    } else {
        p.footstep += 3;
        if (p.footstep >= 6) p.footstep -= 6;
    }
}

} // namespace hvx

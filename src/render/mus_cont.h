#pragma once
// The music and ambience controller: the title song and then the menu song,
// each area's song and ambience (kept across its levels), the cues that
// bosses, the vault, the final fight and the campfire set, the ambience
// lowered while a level is built, and the volume options applied every step.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

// The controller's frame alarms that cue music. Cues due in one step run in
// this order.
enum class MusicCue : int {
    menu = 0,            // the menu song after the title song
    boss_cleared = 1,    // the jingle, then the after-boss loop
    boss = 2,            // the area's boss song
    after_boss = 3,      // the loop after the jingle
    vault = 4,           // the vault song
    final_phase = 5,     // the last phase's song and ambience
    campfire = 6,        // the rare campfire song, while a campfire exists
    campfire_always = 7, // the campfire song (nothing sets it)
    area = 11,           // the area's song and ambience at a level start
};

class MusCont : public Instance {
    HVX_OBJECT(MusCont, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void roomStart() override;
    void roomEnd() override;

    // Arms the cue on the controller `delay` steps ahead (1: the next step).
    static void cue(World& world, MusicCue cue, double delay = 1);

    double song = -1, amb = -1; // mapped through the packs' replacements
    double ambfilter = 1;       // the ambience's share of its volume, 0.2-1
    double area = 0;            // the area at the last level start
    double wantmusic = 1;       // 0 when the no-music marker file is there

private:
    void arm(MusicCue c, double delay) { alarm_[static_cast<int>(c)] = delay; }
    void cancel(MusicCue c) { alarm_[static_cast<int>(c)] = -1; }
    void area_song();
    void menu_song();
    void boss_cleared();
    void boss_song();
    void after_boss();
    void vault_song();
    void final_phase();
    void campfire(bool only_at_campfire);
    void ambience_anywhere();
};

// Applies the volume options through every music controller (nothing
// while none exists): the master gain, the car loop's and the fixed music
// list's gains, each clamped to 0-1.
void scrVolume(World& world);

} // namespace hvx

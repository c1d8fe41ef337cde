/*
 * Turns the presence of bursts into a start sound, a loop and an end sound. Creating a holder
 * starts the first two; its steps then look for a burst of the matching type until the stream has
 * run out and the holder destroys itself. The two holder types share both helpers and differ only
 * in their sounds and burst type.
 */
#include "render/sound_holders.h"

#include "engine/fields.h"
#include "engine/world.h"
#include "projectiles/bursts.h"
#include "render/snd.h"

namespace hvx {

HVX_REGISTER(FlameSound)
HVX_FIELDS(FlameSound, t) {
    t.number("counter", &FlameSound::counter);
}
HVX_REGISTER(DragonSound)
HVX_FIELDS(DragonSound, t) {
    t.number("counter", &DragonSound::counter);
}

namespace {

struct StreamSounds {
    SoundId start, loop, end;
};
constexpr StreamSounds kFlame{snd_id::flame_start, snd_id::flame_loop, snd_id::flame_end};
constexpr StreamSounds kDragon{snd_id::dragon_start, snd_id::dragon_loop, snd_id::dragon_end};

void start_stream(Instance& holder, double& counter, const StreamSounds& s) {
    snd_play(holder.world(), s.start);
    snd_loop(holder.world(), s.loop);
    counter = 0;
}

// A stream that paused for one step goes on.
void watch_stream(Instance& holder, double& counter, bool bursting, const StreamSounds& s) {
    // From 0, the first empty step gives 1 and returns; a second in a row gives 2 and ends the
    // stream.
    counter = bursting ? 0 : counter + 1;
    if (counter <= 1) return;
    snd_stop(holder.world(), s.loop);
    snd_play(holder.world(), s.end);
    holder.instance_destroy();
}

} // namespace

void FlameSound::create() { start_stream(*this, counter, kFlame); }
void FlameSound::step() { watch_stream(*this, counter, world().exists<FlameBurst>(), kFlame); }

void DragonSound::create() { start_stream(*this, counter, kDragon); }
void DragonSound::step() { watch_stream(*this, counter, world().exists<DragonBurst>(), kDragon); }

} // namespace hvx

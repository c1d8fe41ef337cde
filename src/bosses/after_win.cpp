/*
 * Plays the closing scene after a win as a chain of alarms. start_after_win_scene makes a
 * persistent Cinematic and restarts the room; its alarms then turn the captain, switch on the TV
 * and arm the Messenger. Control passes to the Messenger as it walks down, and on reaching its
 * mark it sets the director's last alarm, which raises done. The two are tied by alarm counts, so
 * changing one delay shifts what follows it.
 */
#include "bosses/after_win.h"

#include "bosses/captain.h"
#include "core/areas.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/world.h"
#include "enemies/police.h"
#include "frontend/credits.h"
#include "player/crown_companion.h"
#include "player/player.h"
#include "render/back_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "render/top_cont.h"
#include "run/game_cont.h"
#include "run/run_kinds.h"
#include "run/snapshot.h"
#include "run/tiles.h"
#include "world/big_tv.h"
#include "world/props.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(Cinematic)
HVX_FIELDS(Cinematic, t) { t.flag("done", &Cinematic::done); }
HVX_REGISTER(Messenger)
HVX_FIELDS(Messenger, t) { t.flag("sighed", &Messenger::sighed); }

namespace {

void hide_players(World& w, double x, double y, bool move) {
    const double none = sprite_named(w, "mskNone");
    w.with<Player>([&](Player& p) {
        p.visible = false;
        p.mask_index = none;
        if (move) p.x = x, p.y = y;
    });
}

void hide_controls(World& w) {
    w.with<TopCont>([](TopCont& t) { t.drawcontrols = 0; });
}

void centre_view(World& w, const Instance& on) {
    w.view_x = on.x - w.view_w / 2;
    w.view_y = on.y - w.view_h / 2;
    if (UberCont* uc = uber(w)) uc->view_xview_val = w.view_x, uc->view_yview_val = w.view_y;
}

} // namespace

bool start_after_win_scene(World& w) {
    const GameCont* gc = game_cont(w);
    if (!gc || gc->area != area::palace || gc->subarea != 3) return false;
    w.destroy_all(Credits::static_type());
    w.destroy_all(SpiralCont::static_type());
    w.destroy_all(Spiral::static_type());
    // Made before the restart: its create moves the run to the headquarters, which the restarted
    // room then finds, and being persistent it lives through the change.
    w.create<Cinematic>(Cinematic::kStartX, Cinematic::kStartY);
    w.activate_all();
    w.room_restart();
    return true;
}

void Cinematic::create() {
    World& w = world();
    persistent = true;
    x = kStartX, y = kStartY;
    hide_controls(w);
    // The captain turns at frame 110, the TV comes on 35 later, and the view point drops 190 after
    // that, at about frame 335.
    alarm_[0] = 110;
    centre_view(w, *this);
    if (GameCont* gc = game_cont(w)) gc->area = area::headquarters, gc->subarea = 3;
    hide_players(w, x, y, true);
    done = 0;
    snapshot_delete(w);
}

// Repeated every step so that controls, players or police spawners that turn up during the scene
// are dealt with too.
void Cinematic::step() {
    World& w = world();
    hide_controls(w);
    hide_players(w, x, y, false);
    if (alarm_[0] == 10) y -= 75;
    w.destroy_all(Crown::static_type(), false);
    w.destroy_all(ROVUSpawn::static_type(), false);
    w.destroy_all(WantPopo::static_type(), false);
    w.destroy_all(WantVan::static_type(), false);
}

void Cinematic::endStep() {
    // Holds the view on the director for roughly the first 60 frames, while the alarm runs from
    // 110 down to 50. A spent alarm also fails this test.
    if (!(alarm_[0] >= 50)) return;
    World& w = world();
    centre_view(w, *this);
    w.activate_type(TopSmall::static_type());
}

void Cinematic::alarm(int n) {
    World& w = world();
    switch (n) {
    case 0: // the captain turns in his chair
        w.with<LastIntro>([](LastIntro& d) { d.turn(); });
        alarm_[1] = 35;
        break;
    case 1: // the TV comes on
        w.with<BigTV>([](BigTV& tv) { tv.turn_on(); });
        alarm_[2] = 190;
        // Set in this alarm phase, the messenger's own count down in it
        // too: one more keeps its walk at 190 frames and its sigh at 207.
        w.with<Messenger>([](Messenger& m) {
            m.alarm_[1] = 191;
            m.alarm_[0] = 208;
        });
        break;
    case 2: y += 176; break;
    case 3: done = 1; break;
    default: break;
    }
}

void Cinematic::cleanup() {
    World& w = world();
    w.with<BackCont>([](BackCont& b) {
        if (b.persistent) b.instance_destroy(false);
    });
}

// ---------------------------------------------------------------- the messenger

void Messenger::create() {
    World& w = world();
    max_hp = hp = 2;
    hitme::create();
    spr_idle = sprite_index = sprite_named(w, "sprMessengerSigh");
    image_index = 0;
    image_speed = 0;
    image_xscale = 1;
}

// Walking is tied to the sprite: 4 pixels a frame while the walk sprite shows, none during the
// sigh.
void Messenger::beginStep() {
    World& w = world();
    if (sprite_index == sprite_named(w, "sprMessengerWalk")) y += 4;
    // At 0.4 images a frame, image 4 lasts more than one step, so the playing check keeps the
    // growl from starting again.
    if (sprite_index == sprite_named(w, "sprMessengerSigh") && std::floor(image_index) == 4 && !snd_is_playing(w, "sndLastGrowl"))
        snd_play(w, "sndLastGrowl");
    if (y >= Cinematic::kMark) {
        // The director's end is set off by arrival, not by a fixed time, so a longer sigh delays
        // it.
        w.with<Cinematic>([](Cinematic& c) { c.alarm_[3] = Cinematic::kEndDelay; });
        instance_destroy();
    }
}

// Alarm 1 starts the walk and alarm 0 interrupts it for the sigh 17 frames later, after about 68
// pixels.
void Messenger::alarm(int n) {
    World& w = world();
    if (n == 1) {
        sprite_index = sprite_named(w, "sprMessengerWalk");
        image_speed = 0.4;
    } else if (n == 0) {
        sprite_index = sprite_named(w, "sprMessengerSigh");
        image_index = 0;
        image_speed = 0.4;
    }
}

void Messenger::animationEnd() {
    World& w = world();
    // The flag lets the sigh end once; after it the walk sprite stays and carries the figure to
    // the mark.
    if (sprite_index != sprite_named(w, "sprMessengerSigh") || sighed != 0) return;
    sighed = 1;
    sprite_index = sprite_named(w, "sprMessengerWalk");
}

} // namespace hvx

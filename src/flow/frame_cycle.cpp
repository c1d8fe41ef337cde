/*
 * Drives the controller's frame in three stages. The begin step builds a requested pause and fills
 * the input record, the step carries out restarts, pause presses and the quit and refreshes the
 * view, and the end step handles aiming, pad menus and digit keys. Requests travel as flags on
 * UberCont: a pause key sampled in one step is acted on in the next, which raises want_pause, and
 * the begin step after that builds the pause. Input is kept by player slot in KeyCont.
 */
#include "flow/frame_cycle.h"
#include "core/areas.h"
#include "run/run_globals.h"

#include "bosses/scene_kinds.h"
#include "coop/buffer_send.h"
#include "coop/coop_codec.h"
#include "coop/coop_kinds.h"
#include "core/files_gate.h"
#include "core/game.h"
#include "core/gpad_bindings.h"
#include "core/options.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "enemies/enemy.h"
#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "flow/input_fill.h"
#include "frontend/menu_button.h"
#include "frontend/pause_button.h"
#include "flow/gamepad_ui.h"
#include "frontend/screen_kinds.h"
#include "modding/console.h"
#include "player/level_icons.h"
#include "player/player.h"
#include "player/revive.h"
#include "player/spawn.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/top_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/snapshot.h"
#include "run/start_point.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/effects.h"
#include "world/rad_chest.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <array>

namespace hvx {

namespace {

// Index of this machine's player in the per-slot arrays of KeyCont.
std::size_t local_slot(World& world) { return input_slot(game(world).load.index); }

} // namespace

std::vector<std::uint8_t> run_restart_message(std::uint32_t seed) {
    ByteBuffer b;
    write_seed_message(b, coop_kind::run_restart, seed);
    // The bytes are copied out because the buffer ends with this function.
    return {b.written().begin(), b.written().end()};
}

// ---------------------------------------------------------------- begin step

void build_pause(UberCont& uc) {
    World& w = uc.world();
    // An early return leaves want_pause set, so a request that meets level generation is kept and
    // built in a later frame, once GenCont is gone and a Player exists.
    if (!uc.want_pause || !w.exists<Player>() || w.exists<GenCont>()) return;
    uc.want_pause = 0;
    // The buttons must be made before the keep list is gathered, or the deactivation below would
    // take them along with the world. During a boss intro none are made here.
    if (!uc.bossintro) scrMakePauseButtons(w);
    w.with<MobileUI>([](MobileUI& c) { c.index = -1; });
    std::vector<InstId> keep{uc.id};
    for (const TypeInfo* t : {&BackCont::static_type(), &GameCont::static_type(), &TopCont::static_type(),
                              &PauseButton::static_type(), &CoopController::static_type(),
                              &MusCont::static_type(), &Console::static_type()})
        w.with(*t, [&](Instance& i) { keep.push_back(i.id); });
    w.deactivate_all_except(keep);
    w.with<PauseButton>([](PauseButton& b) {
        b.hover = 5;
        b.visible = true;
        b.depth -= 1;
    });
}

void UberCont::beginStep() {
    World& w = world();
    Game& g = game(w);
    KeyCont& k = g._KeyCont;
    const std::size_t me = local_slot(w);

    build_pause(*this);
    // Cleared ahead of the input fill, since clearing afterwards would wipe whatever the fill had
    // written.
    k.press_horn[me] = 0;

    switch (control_mode(*this)) {
    case ControlMode::gamepad: scrSetGamepadInputs(w, g.load.index); break;
    case ControlMode::keyboard:
        scrSetKeyboardInputs(w, g.load.index);
        // In local co-op the keyboard player shares the machine with a pad player, whose input
        // goes to index 1.
        if (localcoop == 1) scrSetGamepadInputs(w, 1);
        break;
    case ControlMode::touch:
        for (int t = 0; t < 4; ++t) {
            // Counts the frames a finger has been down: 1, 2, 3 while held, then 0 in the first
            // frame without it.
            auto& d = touch_duration[static_cast<std::size_t>(t)];
            d = w.input.touch(t).state.held ? d + 1 : 0;
        }
        break;
    }
    // One queued volume key a frame, so a press and its release never meet.
    if (!volume_events.empty()) {
        const auto [type, key] = volume_events.front();
        volume_events.pop_front();
        scrHandleVolumeControl(w, type, key);
    }

    k.gamepad[me] = opt_gamepad ? 1 : 0;
    k.aimassist[me] = opt_assist;
}

// ---------------------------------------------------------------- step

void run_restart(UberCont& uc) {
    World& w = uc.world();
    Game& g = game(w);
    w.activate_all();

    if (w.exists<CoopController>() && g.is_server) {
        // A seed given at launch makes the restart repeatable; otherwise a fresh one is drawn.
        // Co-op clients skip this whole block and choose no seed of their own.
        if (g.platform.launch_seed) w.rand.set_seed(*g.platform.launch_seed);
        else w.rand.randomise();
        const std::uint32_t seed = w.rand.get_seed();
        g.rng.rng_set_delivered_seed(static_cast<double>(seed));
        // Sent before anything is destroyed, so clients restart from the same seed.
        buffer_send(w, run_restart_message(seed));
        // Set once more after sending, so the server's generator starts exactly at the seed the
        // clients were given, whatever was drawn in between.
        w.rand.set_seed(seed);
    }

    if (!w.exists<CoopController>()) g.is_server = 1; // single play owns its world
    uc.continued_run = 0;
    snapshot_delete(w);
    scrVolume(w);
    free_pause_picture(uc);
    uc.paused = 0;

    // Removed without their destroy handling: a restart is not a death.
    w.destroy_all(Player::static_type(), false);
    w.destroy_all(RadChest::static_type(), false);
    w.destroy_all(RadChestBig::static_type(), false);
    snd_play(w, "sndRestart");
    w.destroy_all(enemy::static_type(), false);
    // Persistent instances would outlive the room restart, so they are removed by hand. The loop
    // walks a snapshot because destroying changes the live set, and exists() skips those that an
    // earlier removal took along. The controller, the console and the co-op connection stay.
    for (Instance* i : w.snapshot(w.all())) {
        if (!i->persistent || !i->exists() || i->is<UberCont>() || i->is<Console>()) continue;
        if (i->is<CoopController>()) continue;
        i->persistent = false;
        i->instance_destroy(false);
    }

    // Made after the sweep above, which would otherwise remove the new GameCont too if it is
    // persistent.
    auto* gc = w.create<GameCont>(0, 0);
    gc->crown = g.crownpick;
    gc->skillpoints = 0;
    place_start_point(w); // a run of the testing aid begins again where it began
    scrSpawnPlayers(w, g.load.index);

    w.destroy_all(WepPickup::static_type(), true);
    w.destroy_all(MobileUI::static_type(), true);

    w.destroy_all(MusCont::static_type(), false);
    w.create<MusCont>(0, 0);
    w.room_restart();
    gc->area = area::desert; // its room end advances this to 1-1
    gc->subarea = 0;
    w.destroy_all(WepPickup::static_type(), true);
    // Zeroed a second time, so points added while placing the start point or spawning the players
    // do not carry into the run.
    gc->skillpoints = 0;
    // The step tests this flag each frame, so leaving it at 1 would restart the run again and
    // again.
    uc.want_restart = 0;
}

void quit_to_menu(UberCont& uc) {
    World& w = uc.world();
    w.activate_all();
    // Skills are emptied before the players are destroyed, so their destroy handling already runs
    // with an empty list.
    w.with<GameCont>([](GameCont& gc) { gc.skills.clear(); });
    // The players die with their handling (statistics, unlocks, the daily
    // result). Other damageable instances are only removed: an enemy's
    // death would count a kill and, in co-op, tell the peers it died.
    w.destroy_all(Player::static_type(), true);
    w.destroy_all(Revive::static_type(), true); // a downed co-op player is a player too
    // Unlike the run restart, this sweep takes non-persistent instances and the CoopController as
    // well.
    for (Instance* i : w.snapshot(w.all())) {
        if (!i->exists() || i->is<UberCont>() || i->is<Console>() || i->is<BackCont>()) continue;
        i->instance_destroy(false);
    }
    // BackCont was spared above; without persistence it goes with the room restart instead.
    w.with<BackCont>([](BackCont& b) { b.persistent = false; });

    if (w.audio) w.audio->stop_all();
    snapshot_delete(w);
    uc.continued_run = 0;
    w.room_restart();
    uc.want_menu = 1;
    uc.want_menu2 = 0;
}

void handle_pause_presses(UberCont& uc) {
    World& w = uc.world();
    Game& g = game(w);
    KeyCont& k = g._KeyCont;
    // The count is stored as a double, so it is clamped to the slots that exist before it becomes
    // a loop bound. With 2.0 players, slots 0 and 1 are looked at.
    const int players = static_cast<int>(std::clamp(k.players, 0.0, static_cast<double>(kInputSlots)));
    for (int i = 0; i < players; ++i) {
        if (!k.press_paus[static_cast<std::size_t>(i)]) continue;
        // While a level is generated, or credits or a cinematic run, a press neither opens nor
        // closes the pause.
        if (w.exists<GenCont>() || w.exists<Credits>() || w.exists<Cinematic>()) continue;
        if (!uc.paused) {
            if (w.exists<Player>()) {
                // Only the request is made here; the world keeps its instances active until
                // build_pause runs in a later begin step.
                uc.want_pause = 1;
                uc.paused = 1;
                uc.getpauseimg = 1;
                uc.splat_index = 0;
                if (Audio* a = w.audio) { // everything pauses but the music and the ambience
                    a->pause_all();
                    // The pause covers all sounds at once, then the two wanted ones are resumed by
                    // handle. A negative handle is passed over.
                    w.with<MusCont>([a](MusCont& m) {
                        if (m.song >= 0) a->resume(static_cast<int>(m.song));
                        if (m.amb >= 0) a->resume(static_cast<int>(m.amb));
                    });
                }
                // Brings the stored health up to date for players that already have a record under
                // their index; others get no new record.
                w.with<Player>([&](Player& p) {
                    const std::string key = number_text(p.index);
                    if (uc.playerinstances.is_object() && uc.playerinstances.contains(key) &&
                        uc.playerinstances[key].is_object())
                        uc.playerinstances[key]["hp"] = p.hp;
                });
                // Without this clear, a press left standing in a slot would be read by the next
                // step, now paused, as a wish to resume.
                k.press_paus[static_cast<std::size_t>(i)] = 0;
            }
        } else {
            w.with<PauseButton>([](PauseButton& b) {
                if (b.kind() != PauseButtonKind::resume) return;
                b.clicked = 1;
                b.leftReleased();
            });
        }
        // One press is handled a step. Two slots pressing together would otherwise open the pause
        // and go straight on to the resume branch.
        break;
    }
}

void update_view_lists(World& world) {
    Game& g = game(world);
    run_globals(g).lisUpdateWalls.clear();
    g.floor_screen.clear();
    // The view is widened by 32 on each side and the instance's own position must lie strictly
    // inside. With view_x 100 and view_w 320, x must be above 68 and below 452.
    const double l = world.view_x - 32, t = world.view_y - 32;
    const double r = world.view_x + world.view_w + 32, b = world.view_y + world.view_h + 32;
    auto near_view = [&](const Instance& i) { return i.x > l && i.y > t && i.x < r && i.y < b; };
    const bool cinematic = world.exists<Cinematic>();
    world.with<Wall>([&](Wall& i) {
        if (cinematic || near_view(i)) run_globals(g).lisUpdateWalls.push_back(i.id);
    });
    world.with<Floor>([&](Floor& i) {
        if (near_view(i)) g.floor_screen.push_back(i.id);
    });
}

void UberCont::step() {
    World& w = world();
    Game& g = game(w);
    KeyCont& k = g._KeyCont;
    const InputState& in = w.input;

    if (opt_console && !w.exists<Console>()) w.create<Console>(0, 0);
    // Counts 1, 2, 3 over the paused steps and then holds; opening the pause sets it back to 0.
    if (paused) splat_index = std::min(splat_index + 1, 3.0);
    if (want_restart == 1) run_restart(*this);
    handle_pause_presses(*this);

    // Pause sampling, acted on by the next frame's step. Keys typed into the
    // open console are text, in every control mode.
    const bool start_pressed = binding_pressed(in, g._gpad_key.start);
    const bool key_pressed = in.key_pressed(vk::escape) || in.key_pressed(vk::backspace);
    k.press_paus[local_slot(w)] = !g.console_active && (key_pressed || start_pressed) ? 1 : 0;

    if (want_menu2 == 1) quit_to_menu(*this);
    // Runs before the view is moved below, so the lists are built from the position the view had
    // until now.
    update_view_lists(w);

    // Closes 40 percent of the remaining gap each step, so from 0 the volume goes 0.4, 0.64, 0.784
    // and nears 1 without passing it.
    if (mainvol < 1) mainvol += (1 - mainvol) * 0.4;
    if (w.audio) w.audio->set_emitter_gain(mainvol);

    w.view_x = view_xview_val;
    w.view_y = view_yview_val;
    // The room's background: the area's colour, or a pack's for it.
    if (w.renderer) {
        const auto& bg = run_globals(g).background;
        w.renderer->set_background_colour(make_colour_rgb(static_cast<int>(bg[0]), static_cast<int>(bg[1]), static_cast<int>(bg[2])));
    }

    // With this setting the listed effects are cleared away each step, with their destroy
    // handling.
    if (opt_prtcls == 1)
        for (const TypeInfo* t : {&Smoke::static_type(), &Dust::static_type(), &Drip::static_type(),
                                  &Debris::static_type(), &RainSplash::static_type()})
            w.destroy_all(*t, true);

    g.time += 1;

    if (paused && w.exists<PauseButton>() && in.key_pressed('R')) {
        // The first matching button is remembered and pressed after the loop, so its handler can
        // create or destroy buttons without disturbing the walk over them.
        PauseButton* target = nullptr;
        w.with<PauseButton>([&](PauseButton& b) {
            if (!target && (b.kind() == PauseButtonKind::retry || b.kind() == PauseButtonKind::confirm_restart))
                target = &b;
        });
        if (target) target->leftReleased();
    }
}

// ---------------------------------------------------------------- end step

void UberCont::endStep() {
    World& w = world();
    Game& g = game(w);
    // In keyboard mode only: with the gamepad option the stick's aim stays.
    if (control_mode(*this) == ControlMode::keyboard) {
        if (const Player* p = find_local_player(w)) aim_at_mouse(w, *p, g.load.index);
    }
    if (control_mode(*this) == ControlMode::gamepad) scrGamepadUIControl(*this);
    // The pause screen gives the volume keys back their volume.
    if (paused != _pause_old && volume_keys_platform(w) && opt_gamepad == 0 && volume_control_option(w))
        g.host->set_volume_control(paused == 0);
    // Stored even when the host was not told, so the comparison is with the previous frame alone.
    _pause_old = paused;
    // Digit keys 1-9 press the menu buttons in instance order, one a frame.
    if (opt_keyboard != 0) {
        if (w.exists<ParButton>()) {
            for (int d = 1; d <= 9; ++d) {
                if (!w.input.key_pressed('0' + d)) continue;
                // Key 1 is instance 0, so key 3 presses the third button. A digit beyond the last
                // button finds nothing, and the lowest digit pressed wins.
                if (auto* b = static_cast<ParButton*>(w.nth(ParButton::static_type(), d - 1))) b->key_press();
                break;
            }
        }
    }
    g._KeyCont.crosshair[local_slot(w)] = opt_crosshair;
}

} // namespace hvx

#include "flow/make_game.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/rooms.h"
#include "core/print.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "engine/data/files.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/art_words.h"
#include "player/player.h"
#include "render/hud.h"
#include "render/roadmap.h"
#include "render/run_clock.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/snapshot.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(MakeGame)
HVX_FIELDS(MakeGame, t) {
    t.number("firstry", &MakeGame::firstry)
        .number("message", &MakeGame::message)
        .number("loading", &MakeGame::loading)
        .value("cont", &MakeGame::cont, [](const Value& v) { return v.is_object(); })
        .value("player", &MakeGame::player, [](const Value& v) { return v.is_object(); })
        .value("skills", &MakeGame::skills, [](const Value& v) { return v.is_array(); })
        .number("pos", &MakeGame::pos)
        .number("posy", &MakeGame::posy);
}

namespace {
constexpr const char* kSnapshot = kSnapshotFile;
// Frames of the offer's fade-in from black.
constexpr double kFadeFrames = 15;
} // namespace

void MakeGame::create() {
    Game& g = game(*this);
    if (world().renderer) use_art_words(*world().renderer);
#if defined(__ANDROID__)
    g.load.pc_build = 0;
#else
    g.load.pc_build = 1;
#endif
    // Storage access is an Android question; desktop builds have it.
    firstry = 0;
    const auto snapshot = work_file(world(), kSnapshot);
    loading = snapshot && file_exists(*snapshot) ? 1 : 0;
    pos = 0;
    posy = 8;
    message = -1;
    alarm_[0] = 1;
}

void MakeGame::alarm(int n) {
    if (n == 0) boot_step();
}

void MakeGame::boot_step() {
    World& w = world();
    Game& g = game(w);
    if (uber(w)) {
        scr_apply_view_size(w, true);
        instance_destroy();
        room_goto(w, RoomId::romGame);
        return;
    }
    // Desktop: the data folder is the working folder.
    g.platform.gamepath.clear();
    if (!g.data_dir().empty()) dir_create(g.data_dir());
    w.create<UberCont>(0, 0);
    if (loading == 0) {
        room_goto(w, RoomId::romGame);
        return;
    }
    SnapshotPreview preview;
    std::string error;
    if (!scrGameReadPreview(w, preview, error)) {
        refuse_snapshot(error);
        return;
    }
    UberCont& uc = *uber(w);
    run_globals(w).hardmode = preview.header["hardmode"].get<double>();
    uc.daily_run = preview.header["daily"].get<double>();
    uc.weekly_run = preview.header["weekly"].get<double>();
    uc.playerinstances = std::move(preview.records);
    cont = std::move(preview.cont);
    player = std::move(preview.player);
    skills = std::move(preview.skills);
    pos = first_waypoint(waypoints());
    g._KeyCont.players = 1;
    depth = -1000;
    w.create<SpiralCont>(0, 0);
}

// A snapshot that cannot be shown is kept as "m_gamestate.dat" (replacing an
// older one) and the start room begins again without it.
void MakeGame::refuse_snapshot(const std::string& error) {
    World& w = world();
    print_error(*this, "Failed to load gamestate:\n" + error, true);
    quarantine_snapshot(w);
    if (UberCont* uc = uber(w)) uc->instance_destroy();
    instance_destroy();
    w.activate_all();
    w.room_restart();
}

double MakeGame::first_waypoint(double waypoints) {
    return std::max(waypoints - 15, 0.0);
}

double MakeGame::waypoints() const { return cont.is_object() ? value_number(cont.value("waypoints", Value(0))) : 0; }

double MakeGame::choice_x(bool yes) const { return world().gui_w / 2 + (yes ? -48 : 48); }
double MakeGame::choice_y() const { return world().gui_h / 2 + 44; }

void MakeGame::step() {
    if (loading == 0 || !uber(world())) return;
    const InputState& in = world().input;
    auto near = [&](bool yes, double px, double py) {
        return point_distance(px, py, choice_x(yes), choice_y()) <= 16;
    };
    // Releases of the left button or of a touch, and the fixed face buttons.
    std::vector<std::pair<double, double>> releases;
    if (in.mouse_released(mb::left)) releases.emplace_back(in.mouse_x(), in.mouse_y());
    for (int t = 0; t < InputState::kTouches; ++t)
        if (in.touch(t).state.released) releases.emplace_back(in.touch(t).x, in.touch(t).y);
    bool no = in.pad_pressed(gp::face2), yes = in.pad_pressed(gp::face1);
    for (auto [px, py] : releases) {
        no = no || near(false, px, py);
        yes = yes || near(true, px, py);
    }
    if (no) choose(false);
    else if (yes) choose(true);
}

void MakeGame::choose(bool yes) {
    World& w = world();
    if (!yes) {
        snapshot_delete(w);
        UberCont* uc = uber(w);
        uc->playerinstances = Value::object();
        uc->daily_run = uc->weekly_run = 0;
        run_globals(w).hardmode = 0;
    }
    // After YES the snapshot stays: the dispatcher restores it.
    room_goto(w, RoomId::romGame);
    instance_destroy();
}

// The "CONTINUE?" screen, in overlay pixels around the view's centre: the
// saved run's route (revealed a level a frame) and its player's HUD, the
// question, NO and YES (YES dark while the route is still being revealed),
// the run clock and mutation row, then the fade-in from black. Its counters
// advance once per drawn frame, with a renderer or without.
void MakeGame::drawGui() {
    if (loading == 0) return;
    World& w = world();
    const double cx = w.gui_w / 2, cy = w.gui_h / 2;
    scrDrawRoadmap(w, cx, cy, pos, route_of_record(cont));
    HudPlayer saved = hud_player(player);
    scrDrawHUD(w, saved, hud_run(cont));
    const bool revealing = pos < waypoints();
    if (revealing) {
        pos += 1;
    } else {
        if (posy == 8) snd_play(w, "sndContinueChoices");
        if (posy > -8) posy -= 8;
    }
    const double fade = loading < kFadeFrames ? 1 - loading / kFadeFrames : 0;
    if (loading < kFadeFrames) loading += 1;
    Renderer* r = w.renderer;
    if (!r) return;
    const UberCont* uc = uber(w);
    const bool pad = uc && uc->opt_gamepad != 0;
    r->draw_set_alpha(1);
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_valign(VAlign::Middle);
    r->draw_set_colour(c_white);
    draw_text_hvx(w, cx, cy - 54, loc(w, "@sCONTINUE?@w"));
    draw_text_hvx(w, choice_x(false), cy + 36 + posy, "@s" + loc(w, "NO") + (pad ? " [O]" : "") + "@w");
    r->draw_set_colour(revealing ? make_colour_rgb(64, 64, 64) : c_white);
    draw_text_hvx(w, choice_x(true), cy + 36 + posy, loc(w, "YES") + (pad ? " [X]" : ""));
    r->draw_set_colour(c_white);
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);
    scrGameContDrawGUI(w, run_clock_view(cont, skills));
    if (fade > 0) {
        r->draw_set_alpha(fade);
        r->draw_set_colour(c_black);
        r->draw_rectangle(0, 0, w.gui_w, w.gui_h, false);
        r->draw_set_alpha(1);
        r->draw_set_colour(c_white);
    }
}

} // namespace hvx

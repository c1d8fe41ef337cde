/*
 * Runs the co-op lobby: it listens for announced games one port above the game port and lets the
 * player host, join or start a two-player game on this machine. step() hands over to choose(),
 * which reads keys, pad and mouse and sets pointed for drawGui() to highlight. Hosting and joining
 * set is_server and the address, close the listener and then create a CoopController, which reads
 * those values as it starts. From then on the menu mostly shows text, which the controller
 * updates.
 */
#include "coop/coop_menu.h"

#include "coop/coop_codec.h"
#include "coop/coop_controller.h"
#include "coop/coop_globals.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/gmath.h"
#include "engine/os/dialogs.h"
#include "frontend/back_button.h"
#include "frontend/main_menu.h"
#include "frontend/menu_gen.h"
#include "player/player_instance.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"

namespace hvx {

HVX_REGISTER(CoopMenu)
HVX_FIELDS(CoopMenu, t) {
    t.number("active", &CoopMenu::active).number("ipprompt", &CoopMenu::ipprompt);
}

namespace {

constexpr int c_dark = 4210752;
constexpr double kHostW = 96, kHostH = 24;

double text_w(World& w, const std::string& s) {
    // Without a renderer a width of 8 per byte stands in, so the hit boxes still work: "REMOTE IP:
    // LOCALHOST" has 20 characters and measures 160.
    return w.renderer ? w.renderer->string_width(utf8_upper(s)) : 8.0 * static_cast<double>(s.size());
}
double line_h(World& w) { return w.renderer ? w.renderer->string_height("A") : 8.0; }

// The left and top edges belong to the box, the right and bottom ones do not, so a point on the
// border of two rows hits just one of them.
bool inside(double x, double y, double l, double t, double r, double b) { return x >= l && x < r && y >= t && y < b; }

bool controller(World& w) { return w.exists<CoopController>(); }

std::string shown_address(const std::string& ip) { return ip == "127.0.0.1" ? "LOCALHOST" : ip; }

} // namespace

// LocalHost in any mix of cases becomes 127.0.0.1. Other text passes unchanged, including host
// names, which the controller resolves later.
std::string normalise_address(const std::string& typed) {
    return ascii_lower(typed) == "localhost" ? "127.0.0.1" : typed;
}

void open_coop_lobby(World& w) {
    remove_main_menu(w);
    w.create<CoopMenu>(0, 0);
    w.create<BackButton>(0, 0);
}

void CoopMenu::create() {
    World& w = world();
    CoopGlobals& cg = coop_globals(w);
    cg.ip = value_text(save_get_val(w, "coop", "lastip", "127.0.0.1"), "127.0.0.1");
    server = game(w).host->udp_open(cg.game_port + 1, true);
    depth = -100;
}

void CoopMenu::cleanup() { close_listener(); }

// May be called repeatedly: the -1 makes a second call do nothing and makes asyncNetworking()
// ignore datagrams still on their way.
void CoopMenu::close_listener() {
    if (server >= 0) game(world()).host->udp_close(server);
    server = -1;
}

void CoopMenu::host_game() {
    World& w = world();
    game(w).is_server = 1;
    close_listener();
    w.create<CoopController>(0, 0);
    text = "WAIT FOR OTHER PLAYER...";
}

void CoopMenu::join_remote(const std::string& address) {
    World& w = world();
    coop_globals(w).ip = address;
    // The role and the address must be in place before the controller is created, because its
    // create() reads both.
    game(w).is_server = 0;
    close_listener();
    w.create<CoopController>(0, 0);
    text = "CONNECTING TO#" + address + "...";
}

void CoopMenu::join_local(const LocalGame& g) {
    World& w = world();
    snd_play(w, "sndUiOpen");
    game(w).is_server = 0;
    coop_globals(w).ip = g.ip;
    close_listener();
    w.create<CoopController>(0, 0);
    text = "CONNECTING TO " + g.name + "...";
}

void CoopMenu::start_local_coop() {
    World& w = world();
    UberCont* uc = uber(w);
    // Nothing has been changed yet at this point, so without an UberCont the menu simply stays
    // open.
    if (!uc) return;
    // A client's enemies would never think with a controller left over.
    w.destroy_all(CoopController::static_type());
    uc->localcoop = 1;
    for (double i : {0.0, 1.0}) {
        PlayerInstance rec(i, w.rand.irandom_range(1, 11), w.rand.irandom(2) == 0 ? 1 : 0);
        // The starting weapon is looked up by race, so the record needs its race first.
        rec.cwep = uc->race_swep[static_cast<std::size_t>(rec.race)];
        playerinstance_set(w, rec);
    }
    w.destroy_all(SpiralCont::static_type());
    w.destroy_all(GameCont::static_type(), false);
    w.create<GameCont>(0, 0);
    w.create<MenuGen>(0, 0);
    instance_destroy();
}

void CoopMenu::take_address(const std::string& typed) {
    // An empty entry keeps the earlier address instead of saving a blank one.
    if (typed.empty()) return;
    World& w = world();
    const std::string ip = normalise_address(typed);
    coop_globals(w).ip = ip;
    save_set_val(w, "coop", "lastip", ip);
}

void CoopMenu::asyncDialog(const DialogEvent& e) {
    if (ipprompt < 0 || e.id != static_cast<int>(ipprompt)) return;
    // Cleared before the result is used, so the dialog is answered once. A cancelled dialog leaves
    // the address as it was.
    ipprompt = -1;
    if (e.status) take_address(e.result);
}

void CoopMenu::asyncNetworking(const Datagram& d) {
    if (d.socket != server || server < 0 || controller(world())) return;
    const auto name = read_lobby_announce(d.data);
    // Text that is no announcement gives no name and is ignored. Hosts repeat their announcement
    // while their lobby is open, so without the address test below one game would soon fill the
    // list.
    if (!name || local_games.size() >= kMaxLocalGames) return;
    for (const LocalGame& g : local_games)
        if (g.ip == d.address) return; // the first name heard stays
    local_games.push_back({d.address, d.port, *name});
}

void CoopMenu::step() { choose(); }

void CoopMenu::choose() {
    World& w = world();
    UberCont* uc = uber(w);
    if (uc && uc->showtutorial != 0) return;
    const InputState& in = w.input;
    // Tested before the controller check, so pad start works even while hosting or connecting; the
    // choices below are closed by then.
    if (in.pad_pressed(gp::start)) {
        start_local_coop();
        return;
    }
    if (controller(w)) return;
    if (in.key_pressed(vk::space)) {
        host_game();
        return;
    }
    if (in.key_pressed(vk::enter)) {
        join_remote(coop_globals(w).ip);
        return;
    }
    const double mx = in.mouse_x(), my = in.mouse_y(), vw = w.view_w, vh = w.view_h, lh = line_h(w);
    const bool press = in.mouse_pressed(mb::left), release = in.mouse_released(mb::left);
    pointed.clear();
    auto point = [&](const std::string& entry) {
        pointed = entry;
        // The sound plays when the pointer reaches a different entry. lastpoint is not cleared
        // when it leaves, so coming back to the same entry is silent.
        if (lastpoint != entry) snd_play(w, "sndUiHover");
        lastpoint = entry;
    };

    // active becomes 1 when the mouse button is released in this menu, and a press on the host
    // button counts only then. A click still held from an earlier screen thus has to end first.
    if (press && active == 1 && inside(mx, my, vw / 2 - kHostW / 2, vh / 2 - kHostH / 2, vw / 2 + kHostW / 2,
                                       vh / 2 + kHostH / 2)) {
        game(w).is_server = 1;
        close_listener();
        w.create<CoopController>(0, 0);
        text = "WAIT FOR OTHER PLAYERS...";
        snd_play(w, "sndUiOpen");
        return;
    }
    for (std::size_t i = 0; i < local_games.size(); ++i) {
        // Rows are one line apart and one line high, so they touch without overlapping: with a
        // height of 8 the first covers 52 up to 60 and the second 60 up to 68. drawGui() computes
        // the same y.
        const double y = 48 + lh * static_cast<double>(i + 1);
        if (!inside(mx, my, vw - 124, y - lh / 2, vw, y + lh / 2)) continue;
        point(local_games[i].ip);
        if (release) {
            join_local(local_games[i]);
            return;
        }
    }
    const std::string ip = coop_globals(w).ip;
    const double ay = vh - 56, jy = vh - 36;
    // The box is as wide as the text drawn, so the label here must match the pieces drawGui() puts
    // together.
    if (inside(mx, my, 4, ay - lh / 2, 4 + text_w(w, "REMOTE IP: " + shown_address(ip)), ay + lh / 2)) {
        point("remoteip");
        if (press) {
            // The answer comes later through asyncDialog(), which recognises it by this id.
            ipprompt = game(w).host->get_string("Enter IP:", ip);
            snd_play(w, "sndUiOpen");
        }
    } else if (inside(mx, my, 4, jy - lh / 2, 4 + text_w(w, "JOIN REMOTE (PORT IS 25000)"), jy + lh / 2)) {
        point("joinremote");
        if (press) {
            snd_play(w, "sndUiOpen");
            join_remote(ip);
            return;
        }
    }
    if (release) active = 1;
}

void CoopMenu::drawGui() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r) return;
    const UberCont* uc = uber(w);
    const double vw = w.view_w, vh = w.view_h, lh = line_h(w);
    r->draw_set_font(2);
    r->draw_set_valign(VAlign::Middle);
    // Returns the x just past the text, which lets two colours share a line. That holds for
    // left-aligned text only; the centred and right-aligned calls ignore the result.
    auto put = [&](double x, double y, const std::string& s, int colour) {
        r->draw_set_colour(colour);
        r->draw_text(x, y, utf8_upper(s));
        return x + text_w(w, s);
    };
    // choose() takes no input in this state either, so the notice replaces the whole menu.
    if (uc && uc->showtutorial != 0) {
        r->draw_set_halign(HAlign::Centre);
        put(vw / 2, vh / 2, "YOU HAVEN'T COMPLETED TUTORIAL LEVEL YET", c_white);
        r->draw_set_halign(HAlign::Left);
        return;
    }
    r->draw_set_halign(HAlign::Centre);
    put(vw / 2, vh / 2, text, c_white);
    // Once a controller exists the choices no longer react, so they are not drawn either and only
    // the status text remains.
    if (!controller(w)) {
        const int spr = static_cast<int>(sprite_named(w, "sprCoopButton"));
        r->draw_sprite_ext(spr, 0, vw / 2 + 1, vh / 2 + 1, 0.75, 0.75, 0, 0, 1);
        r->draw_sprite_ext(spr, 0, vw / 2 + 1, vh / 2, 0.75, 0.75, 0, 0, 1);
        r->draw_sprite_ext(spr, 0, vw / 2, vh / 2, 0.75, 0.75, 0, c_white, 1);
        r->draw_set_halign(HAlign::Right);
        put(vw - 4, 48, loc(w, "LOCAL GAMES"), local_games.empty() ? c_grey : c_white);
        for (std::size_t i = 0; i < local_games.size(); ++i) {
            const double y = 48 + lh * static_cast<double>(i + 1);
            put(vw - 4, y, local_games[i].name + "'s game", pointed == local_games[i].ip ? c_white : c_grey);
        }
        r->draw_set_halign(HAlign::Left);
        const std::string ip = coop_globals(w).ip;
        const double x = put(4, vh - 56, "REMOTE IP: ", pointed == "remoteip" ? c_green : c_grey);
        put(x, vh - 56, shown_address(ip), c_white);
        const double x2 = put(4, vh - 36, "JOIN REMOTE ", pointed == "joinremote" ? c_green : c_white);
        put(x2, vh - 36, "(PORT IS 25000)", c_dark);
    }
    // Puts back the alignment and colour changed above, so that later drawing does not inherit
    // them.
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);
    r->draw_set_colour(c_white);
}

} // namespace hvx

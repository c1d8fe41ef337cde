/*
 * Runs one networked session over a UDP socket, either as the host in slot 0 or as a client that
 * asks for a slot until it is given one. create() picks the role from is_server, so that flag and
 * the host address must be set before the instance is created. Alarms carry the slow traffic,
 * while step() sends inputs and, on the host, enemy states. Incoming datagrams pass from
 * asyncNetworking() to handle(), which checks the sender, and on to receive(), which acts on the
 * message. On the host, peers and playerindexes describe the same clients and must change
 * together.
 */
#include "coop/coop_controller.h"

#include "coop/coop_globals.h"
#include "coop/coop_menu.h"
#include "coop/coop_receive.h"
#include "core/gpad_bindings.h"
#include "core/print.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "enemies/enemy.h"
#include "frontend/menu_gen.h"
#include "frontend/char_select.h"
#include "frontend/pause_button.h"
#include "player/player.h"
#include "player/player_instance.h"
#include "player/revive.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/run_globals.h"
#include "run/exit_messages.h"
#include "player/level_icons.h"
#include "core/save.h"
#include "world/proto_chest.h"
#include "core/id_fields.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(CoopController)
HVX_FIELDS(CoopController, t) {
    checked_field(t, "protowep", &CoopController::protowep, proto_weapon_ok);
    // index admits -1 because a client has no slot before its Welcome. ai_seed stays within 16
    // bits because ai_seed_newer() compares modulo 65536.
    t.whole("index", &CoopController::index, -1, 3)
        .whole("ai_seed", &CoopController::ai_seed, 0, 65535)
        .whole("errorcount", &CoopController::errorcount, 0, kAnyNumber);
}

// Takes the most recently freed slot, or else a fresh one. create() sets netfreeid to 1, so the
// first joiners get 1, 2 and 3 while 0 stays the host's; if 2 leaves, the next joiner gets 2
// again.
double network_get_free_id(World& w) {
    CoopGlobals& cg = coop_globals(w);
    if (!cg.netidstack.empty()) {
        const double s = cg.netidstack.back();
        cg.netidstack.pop_back();
        return s;
    }
    return cg.netfreeid++;
}

// Return a slot once per departure: a number pushed twice would later be given to two peers.
void network_free_id(World& w, double slot) { coop_globals(w).netidstack.push_back(slot); }

bool level_already_left(double sent_hard, double hard) {
    // Comparing the low 8 bits survives the wrap of the sent value. Sent 255 against 256 gives 1,
    // a level already left; sent 5 against 5 gives 0 and sent 6 against 5 gives 255, and neither
    // counts as left.
    const auto behind = (static_cast<long long>(hard) - static_cast<long long>(sent_hard)) & 0xff;
    return behind >= 1 && behind <= 127;
}

bool ai_seed_newer(double seed, double last) {
    // The host's count runs 65534, 65535, 1, so a plain comparison would fail at the wrap. Seed 1
    // after 65535 gives 2 and is newer; a late 65535 after 1 gives 65534 and is not. A repeated
    // seed gives 0 and is not newer either.
    const auto ahead = (static_cast<long long>(seed) - static_cast<long long>(last)) & 0xffff;
    return ahead >= 1 && ahead <= 32767;
}

namespace {

constexpr int kStatusGrey = 128 + 128 * 256 + 128 * 65536;

bool lobby_open(World& w) { return w.exists<CoopMenu>(); }

} // namespace

// The times in CoopPeer::last and localdelay are compared with this clock, so they must be taken
// from it too.
std::int64_t CoopController::now() const {
    const CoopGlobals& cg = coop_globals(world());
    return cg.clock ? cg.clock() : micros_now();
}

void CoopController::create() {
    World& w = world();
    Game& g = game(w);
    CoopGlobals& cg = coop_globals(w);
    persistent = true;
    // The role is copied here and is_host() reads the copy, so a later change of is_server does
    // not alter a running session.
    host_ = g.is_server != 0 ? 1 : 0;
    g.coop = 1;
    cg.netfreeid = 1;
    cg.netidstack.clear();
    cg.buffer.clear();
    cg.coopenemylist.clear();
    cg.coopoptions = "{}";
    cg.hitme_index = 0;
    if (is_host()) {
        socket = g.host->udp_open(cg.game_port, false);
        socket_ok = socket >= 0;
        // The announcement and the ping keep the same bytes for the whole session, so they are
        // written once and resent by the alarms.
        write_lobby_announce(announce_, value_text(save_get_val(w, "etc", "name", "username"), "username"));
        write_empty(ping_, coop_kind::ping);
        index = 0;
        g.load.index = 0;
        alarm_[0] = 5;
        alarm_[2] = 30;
    } else {
        // A client needs no known port of its own: the host answers to the address and port a
        // request came from.
        socket = g.host->udp_open(0, false);
        socket_ok = socket >= 0;
        ip = cg.ip;
        // handle() compares this text with a datagram's sender, so it has to be the numeric form.
        // If the lookup fails it stays empty; send_direct() then sends nothing and handle()
        // refuses whatever arrives.
        host_address = resolve_ipv4(ip).value_or("");
        if (host_address.empty()) print(w, "CoopController: cannot find the host " + ip);
        index = -1;
        alarm_[1] = 1;
        alarm_[3] = 30;
    }
}

void CoopController::cleanup() {
    World& w = world();
    Game& g = game(w);
    if (socket >= 0) g.host->udp_close(socket);
    socket = -1;
    coop_globals(w).buffer.clear();
    coop_globals(w).netidstack.clear();
    // Puts the game back into its single-player state. The player records are emptied as well, so
    // the slots of this session do not reach a later run.
    g.coop = 0;
    g.is_server = 1;
    g.load.index = 0;
    if (UberCont* uc = uber(w)) uc->playerinstances = Value::object();
}

// ---------------------------------------------------------------- sending

void CoopController::send_direct(const std::string& address, int port, std::span<const std::uint8_t> bytes) {
    // A socket that failed to open or an unresolved host makes this a silent no-op, so callers
    // need not test for either.
    if (socket >= 0 && !address.empty()) game(world()).host->udp_send(socket, address, port, bytes);
}

void CoopController::send(std::span<const std::uint8_t> bytes) {
    if (is_host()) {
        for (const CoopPeer& p : peers) send_direct(p.address, p.port, bytes);
    } else {
        send_direct(host_address, coop_globals(world()).game_port, bytes);
    }
}

// Host only in practice, since clients keep no peers. The host's own slot is not listed and gives
// null. The pointer lasts until peers next grows or shrinks.
const CoopPeer* CoopController::peer_of_slot(double slot) const {
    for (const CoopPeer& p : peers)
        if (p.slot == slot) return &p;
    return nullptr;
}

// ---------------------------------------------------------------- alarms

void CoopController::alarm(int n) {
    World& w = world();
    CoopGlobals& cg = coop_globals(w);
    Game& g = game(w);
    switch (n) {
    case 0: // announce while the lobby is open
        // Returning before the rearm below ends the announcements once the lobby has closed.
        if (!lobby_open(w)) return;
        if (socket >= 0) {
            // A headless run announces to this machine only.
            const std::string to = !cg.announce_address.empty() ? cg.announce_address
                                   : g.platform.headless       ? std::string("127.0.0.1")
                                                               : std::string();
            if (to.empty())
                g.host->udp_broadcast(socket, cg.game_port + 1, announce_.written());
            else
                g.host->udp_send(socket, to, cg.game_port + 1, announce_.written());
        }
        alarm_[0] = 30;
        break;
    case 1: // ask to join until welcomed
        // A lost request is repeated after 5 ticks. Once a slot has arrived, leaving without a
        // rearm ends the asking.
        if (index != -1) return;
        alarm_[1] = 5;
        write_empty(out_, coop_kind::join_request);
        send(out_.written());
        break;
    case 2:
        liveness();
        alarm_[2] = 30;
        break;
    case 3:
        enemy_query();
        alarm_[3] = 10;
        break;
    default: break;
    }
}

// Pings the clients and drops those whose last accepted datagram is more than 15 seconds old. A
// client echoes the ping, which keeps it alive even when it sends nothing else, as in the lobby.
void CoopController::liveness() {
    World& w = world();
    const std::int64_t t = now();
    for (std::size_t i = 0; i < peers.size();) {
        send_direct(peers[i].address, peers[i].port, ping_.written());
        if (t - peers[i].last > kDropAfter) {
            // drop() erases entry i and the next peer moves into its place, so i must not advance.
            drop(i);
            continue;
        }
        ++i;
    }
    game(w)._KeyCont.players = static_cast<double>(std::max<std::size_t>(1, playerinstances(w).size()));
}

void CoopController::drop(std::size_t i) {
    World& w = world();
    // The slot is copied first because the erase below destroys the entry it is read from.
    const double slot = peers[i].slot;
    peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
    snd_play(w, "sndUiHover");
    const bool paused = uber(w) && uber(w)->paused != 0;
    // Players and revives are activated so that the search also reaches those put to sleep by a
    // pause; if the game is paused, the remaining ones are deactivated again afterwards.
    w.activate_type(Player::static_type());
    w.activate_type(Revive::static_type());
    for (const TypeInfo* t : {&Player::static_type(), &Revive::static_type()})
        w.with(*t, [&](Instance& p) {
            if (static_cast<PlayerBase&>(p).index == slot) p.instance_destroy(false);
        });
    if (paused) {
        w.deactivate_type(Player::static_type());
        w.deactivate_type(Revive::static_type());
    }
    network_free_id(w, slot);
    // The slot leaves the list too: the count and the limit stay true, and
    // the run start spawns no player for a peer that left.
    std::erase(playerindexes, slot);
    playerinstance_remove(w, slot);
    print(w, "CoopController: dropped the player in slot " + number_text(slot));
}

// Asks the host about one doubtful enemy per call: the first that is dead here or missing from the
// registry. The host answers only when it does not know the number either, so a repeated question
// does no harm.
void CoopController::enemy_query() {
    World& w = world();
    if (is_host()) return;
    const auto& list = coop_globals(w).coopenemylist;
    enemy* found = nullptr;
    w.with<enemy>([&](enemy& e) {
        if (!found && (e.hp <= 0.5 || !list.contains(number_text(e.index)))) found = &e;
    });
    if (!found) return;
    write_enemy_query(out_, found->index);
    send(out_.written());
}

// ---------------------------------------------------------------- the frame

void CoopController::step() {
    World& w = world();
    if (is_host() && lobby_open(w) && w.input.mouse_pressed(mb::left)) {
        // The button is 96 by 24, centred 72 below the middle of the view. In a 320 by 240 view it
        // covers x from 112 up to 208 and y from 180 up to 204. drawGui() uses the same centre, so
        // the two must move together.
        const double bx = w.view_w / 2, by = w.view_h / 2 + 72;
        const double mx = w.input.mouse_x(), my = w.input.mouse_y();
        if (mx >= bx - 48 && mx < bx + 48 && my >= by - 12 && my < by + 12) {
            start_game();
            return;
        }
    }
    // Without a slot there is no valid sender number for the input message, and while the lobby is
    // open there is no run to exchange.
    if (index == -1 || lobby_open(w)) return;
    send_input();
    if (!is_host()) hold_client_enemies();
    if (is_host()) send_enemies();
    if (!is_host()) {
        const double none = sprite_named(w, "mskNone");
        w.with<enemy>([&](enemy& e) {
            // Takes back the distance the enemy's own speed gives it, so that its position follows
            // the host's sync instead of drifting between messages.
            e.x -= e.hspeed;
            e.y -= e.vspeed;
            if (e.hp <= 0.5) {
                if (e.mask_index != none) {
                    // An enemy at 0.5 hp or less gets the empty mask and so stops colliding, but
                    // stays until the host settles its fate. try_emplace keeps the first mask
                    // stored, so the enemy's own mask is not overwritten later.
                    oldmask.try_emplace(e.id, e.mask_index);
                    e.mask_index = none;
                }
            } else if (e.mask_index == none && none >= 0) {
                // The host may report the enemy alive again, and then its own mask returns, or -1
                // if none was kept. The test for none >= 0 matters when the empty sprite is
                // missing, since -1 would then match ordinary enemies.
                const auto it = oldmask.find(e.id);
                e.mask_index = it == oldmask.end() ? -1 : it->second;
            }
        });
    }
}

// Adding 1 per step offsets the countdown, so a client's enemy alarms stand still and do not fire
// by themselves. Alarms below 1 are not running and are left alone.
void CoopController::hold_client_enemies() {
    world().with<enemy>([](enemy& e) {
        for (double& a : e.alarm_)
            if (a >= 1) a += 1;
    });
}

void CoopController::send_input() {
    World& w = world();
    if (!w.exists<Player>()) return;
    const KeyCont& k = game(w)._KeyCont;
    const std::size_t s = input_slot(index);
    PlayerInputMessage m;
    m.slot = index;
    m.dir_move = k.dir_move[s], m.dir_fire = k.dir_fire[s], m.moving = k.moving[s];
    m.gamepad = k.gamepad[s], m.aimassist = k.aimassist[s];
    for (std::size_t a = 0; a < kInputActions; ++a) {
        const auto act = static_cast<InputAction>(a);
        // Three flags per action, in the order press, release, hold: action 2 fills entries 6, 7
        // and 8. The receiver relies on this order.
        m.buttons[3 * a] = k.press(act)[s];
        m.buttons[3 * a + 1] = k.release(act)[s];
        m.buttons[3 * a + 2] = k.hold(act)[s];
    }
    m.crosshair = k.crosshair[s], m.activeforever = k.activeforever[s];
    // The local player may be gone while others still live. The buttons are sent all the same,
    // with the player fields at their defaults; receive() accepts a player of -1 for this.
    if (const Player* p = find_local_player(w)) {
        m.player = p->index, m.x = p->x, m.y = p->y, m.hp = p->hp, m.spirit = p->spirit;
        m.wep = p->wep, m.bwep = p->bwep, m.curse = p->curse, m.bcurse = p->bcurse;
        // Ammo types 1 to 5 travel as entries 0 to 4; entry 0 of the player's array is not sent.
        for (std::size_t t = 0; t < 5; ++t) m.ammo[t] = p->ammo[t + 1];
    }
    write_player_input(out_, m);
    send(out_.written());
}

void CoopController::send_enemies() {
    World& w = world();

    ai_seed += 1;
    const double sent = ai_seed;
    // The sent number runs from 1 to 65535 and then starts again at 1, which ai_seed_newer()
    // allows for.
    if (ai_seed >= 65535) ai_seed = 0;
    w.rand.set_seed(static_cast<std::uint32_t>(ai_seed));
    // The head states how many records follow, so the loop must write one for each counted enemy,
    // and nothing else may use out_ before the send.
    write_enemy_sync_head(out_, sent, w.count<enemy>());
    w.with<enemy>([&](enemy& e) {
        EnemyRecord r{e.index, e.x, e.y, e.speed, e.direction, e.hp, {}};
        // Running alarms go out unchanged and stopped ones go out one lower: 12 stays 12, while 0
        // becomes -1.
        for (int a = 0; a < 3; ++a) r.alarms[a] = e.alarm_[a] > 0 ? e.alarm_[a] : e.alarm_[a] - 1;
        write_enemy_record(out_, r);
    });
    send(out_.written());
    // Sent again each step, so a lost position is replaced by the next one.
    if (const Portal* p = w.first<Portal>()) {
        write_portal_position(out_, p->x, p->y);
        send(out_.written());
    }
}

void CoopController::roomEnd() {
    World& w = world();
    CoopGlobals& cg = coop_globals(w);
    // Enemy numbers are counted per level, so the registry and the counter have to be reset
    // together.
    cg.coopenemylist.clear();
    cg.hitme_index = 0;
    run_globals(w).hardmode = 0;
    ai_seed = 0;
    // The host's count starts again too. If the last level ended at 900, the new level's 1 would
    // give 64637 and be refused as old; with no remembered seed the first sync is accepted.
    last_sync_seed.reset();
    oldmask.clear();
    // A client that has not been welcomed still has index -1, which must not be used to index the
    // colour table.
    if (index >= 0 && index <= 3) {
        if (UberCont* uc = uber(w)) {
            const double c = game(w).load.TeamColor_val[static_cast<std::size_t>(index)];
            uc->opt_healthcol = uc->opt_cursorcol = c;
        }
    }
}

void CoopController::drawGui() {
    World& w = world();
    Renderer* r = w.renderer;
    CoopMenu* lobby = w.first<CoopMenu>();
    // This comes before the renderer test, so the text is kept up to date in a run without
    // graphics too. The extra 1 is the host, who is not in playerindexes.
    if (is_host() && lobby && !w.exists<Menu>() && socket_ok)
        lobby->text = "PLAYERS JOINED: " + number_text(static_cast<double>(playerindexes.size() + 1)) + "/4";
    if (!r) return;
    if (!lobby) {
        // The host shows its player count. A client shows whole milliseconds since the last ping,
        // so 250400 microseconds read as 250 and a growing number means the host has gone quiet.
        const std::string status = is_host() ? number_text(static_cast<double>(peers.size() + 1)) + "/4"
                                             : number_text(std::floor((now() - localdelay) / 1000.0));
        r->draw_set_font(3);
        r->draw_set_halign(HAlign::Left);
        r->draw_set_valign(VAlign::Top);
        r->draw_set_colour(0);
        r->draw_text(5, 3, status);
        r->draw_set_colour(kStatusGrey);
        r->draw_text(4, 2, status);
        r->draw_set_colour(16777215);
        return;
    }
    if (!is_host()) return;
    const int spr = static_cast<int>(sprite_named(w, "sprGoButton"));
    const double bx = w.view_w / 2, by = w.view_h / 2 + 72;
    // Two black copies, shifted down and down-right, form the shadow and must be drawn before the
    // button itself.
    r->draw_sprite_ext(spr, 0, bx + 1, by + 1, 1, 1, 0, 0, 1);
    r->draw_sprite_ext(spr, 0, bx, by + 1, 1, 1, 0, 0, 1);
    r->draw_sprite(spr, 0, bx, by);
}

// ---------------------------------------------------------------- starting

void CoopController::start_game() {
    World& w = world();
    Game& g = game(w);
    w.destroy_all(GameCont::static_type(), false);
    w.create<GameCont>(0, 0);
    // The host is added by hand because playerindexes holds only the joined clients.
    playerinstance_set(w, PlayerInstance(0, 0, 0));
    for (double s : playerindexes) playerinstance_set(w, PlayerInstance(s, 0, 0));
    // A headless run with --seed plays the same every time, in co-op too.
    if (g.platform.launch_seed) w.rand.set_seed(*g.platform.launch_seed);
    else w.rand.randomise();
    // Reading the seed back serves both the fixed and the random case. The generator is then
    // restarted from that number, the same one sent to the clients below.
    const double seed = w.rand.get_seed();
    g.rng.rng_set_delivered_seed(Value(seed));
    w.rand.set_seed(static_cast<std::uint32_t>(seed));
    w.destroy_all(SpiralCont::static_type());
    if (UberCont* uc = uber(w)) uc->daily_run = uc->weekly_run = 0;
    w.create<MenuGen>(0, 0);
    w.destroy_all(CoopMenu::static_type());
    // A restart in the new run may carry the same bytes as one from the previous run; it must not
    // be taken for a duplicate.
    last_run_restart.clear();
    write_game_start(out_, playerindexes, seed);
    send(out_.written());
}

// ---------------------------------------------------------------- receiving

void CoopController::asyncNetworking(const Datagram& d) {
    // Datagrams for other sockets, such as the lobby's listener, are ignored. The second test
    // matters after cleanup, when socket is -1.
    if (d.socket == socket && socket >= 0) handle(d);
}

void CoopController::refuse(const std::string& why) {
    print(world(), "CoopController exception: " + why);
    errorcount += 1;
}

void CoopController::handle(const Datagram& d) {
    World& w = world();
    if (d.data.empty()) return refuse("an empty datagram");
    const std::uint8_t kind = d.data[0];
    const CoopPeer* from = nullptr;
    std::size_t from_i = 0;
    // A sender counts as known when both address and port match, so two clients on one machine
    // stay apart. A stranger may send the host only a join request.
    if (is_host()) {
        for (std::size_t i = 0; i < peers.size(); ++i)
            if (peers[i].port == d.port && peers[i].address == d.address) from = &peers[i], from_i = i;
        if (!from && kind != coop_kind::join_request)
            return refuse("a datagram from " + d.address + ":" + std::to_string(d.port) + ", which has not joined");
    } else if (host_address.empty() || d.address != host_address || d.port != coop_globals(w).game_port) {
        return refuse("a datagram from " + d.address + ":" + std::to_string(d.port) + ", which is not the host");
    }
    // The reader and the checks in receive() throw on a malformed or forbidden message. Such a
    // datagram is counted as an error, and it is neither relayed nor taken as a sign of life.
    try {
        CoopReader r(d.data);
        r.kind();
        const CoopKindRow* row = coop_kind_row(kind);
        if (!row) CoopReader::fail("kind " + std::to_string(kind) + " is no message");
        receive(r, kind, d, from);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
    if (!is_host() || !from) return;
    // The handler may have dropped peers: find the sender again.
    from = nullptr;
    for (std::size_t i = 0; i < peers.size(); ++i)
        if (peers[i].port == d.port && peers[i].address == d.address) from = &peers[i], from_i = i;
    if (!from) return;
    const CoopKindRow* row = coop_kind_row(kind);
    // The bytes are passed on unchanged, and only after they were accepted here. With a single
    // client there is nobody else to tell.
    if (row && row->relayed && playerindexes.size() > 1)
        for (const CoopPeer& p : peers)
            if (!(p.port == d.port && p.address == d.address)) send_direct(p.address, p.port, d.data);
    peers[from_i].last = now();
}

void CoopController::admit(const Datagram& d) {
    World& w = world();
    const CoopPeer* known = nullptr;
    for (const CoopPeer& p : peers)
        if (p.port == d.port && p.address == d.address) known = &p;
    double slot = 0;
    if (known) {
        slot = known->slot; // its Welcome was lost: the same answer again
    } else {
        // Three clients and the host make four. A further request gets no answer, and its sender
        // goes on asking.
        if (playerindexes.size() >= 3) return;
        slot = network_get_free_id(w);
        peers.push_back({d.address, d.port, slot, now()});
        playerindexes.push_back(slot);
        snd_play(w, "sndNotice");
    }
    ByteBuffer b;
    write_welcome(b, slot, coop_globals(w).coopoptions);
    send_direct(d.address, d.port, b.written());
}

// Messages are read in full before the role is tested. Malformed bytes therefore count as errors
// on either side, while a valid message meant for the other role is dropped quietly.
void CoopController::receive(CoopReader& r, std::uint8_t kind, const Datagram& d, const CoopPeer* from) {
    World& w = world();
    switch (kind) {
    case coop_kind::join_request:
        r.end();
        if (is_host()) admit(d);
        return;
    case coop_kind::ping:
        r.end();
        if (!is_host()) {
            // Returning the same bytes is enough: the host ignores the content, but handle()
            // renews the sender's time.
            send_direct(d.address, d.port, d.data);
            localdelay = now();
        }
        return;
    case coop_kind::welcome: {
        const WelcomeMessage m = WelcomeMessage::read(r);
        if (is_host()) return;
        coop_globals(w).coopoptions = m.options;
        // A Welcome can come more than once, because the host repeats it for each request. The
        // slot stays the same and the sound plays just the first time.
        const bool first = index == -1;
        index = m.slot;
        game(w).load.index = m.slot;
        alarm_[1] = -1;
        if (first) snd_play(w, "sndNotice");
        if (CoopMenu* lobby = w.first<CoopMenu>()) lobby->text = "CONNECTED!#WAITING FOR HOST TO START THE GAME...";
        return;
    }
    case coop_kind::coop_options:
        coop_globals(w).coopoptions = read_options_text(r);
        snd_play(w, "sndUiClick");
        return;
    case coop_kind::game_start: {
        const GameStartMessage m = GameStartMessage::read(r);
        // A copy that arrives after the lobby has closed must not set up the run again.
        if (is_host() || !lobby_open(w)) return;
        playerindexes = m.slots;
        coop_receive_game_start(w, m);
        last_run_restart.clear();
        return;
    }
    case coop_kind::run_restart: {
        const SeedMessage m = SeedMessage::read(r);
        // The whole datagram is compared, so the same restart received twice restarts the run
        // once. Starting a run clears the memory.
        if (d.data == last_run_restart) return;
        last_run_restart = d.data;
        coop_receive_run_restart(w, m.seed);
        return;
    }
    case coop_kind::run_start: {
        const SeedMessage m = SeedMessage::read(r);
        if (!w.exists<Menu>()) return;
        last_run_restart.clear();
        coop_receive_run_start(w, m.seed);
        return;
    }
    case coop_kind::player_choice: {
        const PlayerChoiceMessage m = PlayerChoiceMessage::read(r);
        // As with the inputs: a peer chooses only its own character.
        if (is_host() && (!from || m.index != from->slot))
            CoopReader::fail("player " + number_text(m.index) + " is not the sender's");
        if (!is_host() && m.index == index) CoopReader::fail("player " + number_text(m.index) + " is this peer's own");
        coop_receive_player_choice(w, m);
        return;
    }
    case coop_kind::enemy_sync: {
        const EnemySyncMessage m = EnemySyncMessage::read(r);
        if (is_host()) return;
        // UDP may repeat or reorder datagrams. After seed 12 has been applied, a late 11 would
        // move the enemies back, so it is dropped.
        if (last_sync_seed && !ai_seed_newer(m.ai_seed, *last_sync_seed)) return;
        last_sync_seed = m.ai_seed;
        ai_seed = m.ai_seed;
        w.rand.set_seed(static_cast<std::uint32_t>(ai_seed));
        coop_apply_enemy_sync(w, m);
        return;
    }
    case coop_kind::player_input: {
        const PlayerInputMessage m = PlayerInputMessage::read(r);
        // One peer, one player: a client drives only its own slot.
        if (is_host() && (!from || m.slot != from->slot))
            CoopReader::fail("slot " + number_text(m.slot) + " is not the sender's");
        if (!is_host() && m.slot == index) CoopReader::fail("slot " + number_text(m.slot) + " is this peer's own");
        // -1 means that the sender has no living player to report; any other number has to agree
        // with the slot.
        if (m.player != -1 && m.player != m.slot)
            CoopReader::fail("player " + number_text(m.player) + " is not slot " + number_text(m.slot));
        coop_apply_player_input(w, m);
        return;
    }
    case coop_kind::enemy_query: {
        const IndexMessage m = IndexMessage::read(r);
        if (!is_host()) return;
        const auto& list = coop_globals(w).coopenemylist;
        const std::string key = number_text(m.index);
        // An enemy the host still knows needs no answer. Otherwise the whole registry goes to all
        // clients, together with the number to destroy.
        if (list.contains(key)) return;
        print(w, "unknown enemy ind", key, "found, destroying it");
        Value v = Value::object();
        for (const auto& [k, id] : list) v[k] = id;
        write_enemy_list_fix(out_, key, value_dump(v));
        send(out_.written());
        return;
    }
    case coop_kind::enemy_list_fix: {
        const EnemyListFixMessage m = EnemyListFixMessage::read(r);
        if (is_host()) return;
        coop_apply_enemy_list_fix(w, m);
        return;
    }
    case coop_kind::portal_position: {
        const PointMessage m = PointMessage::read(r);
        if (Portal* p = w.first<Portal>()) p->x = m.x, p->y = m.y;
        return;
    }
    case coop_kind::enemy_died:
        coop_receive_enemy_died(w, EnemyDiedMessage::read(r));
        return;
    case coop_kind::level_exit_spawn: {
        // These two messages are read from the first byte again, because r has already moved past
        // the kind.
        CoopReader all(d.data);
        const LevelExitSpawn m = LevelExitSpawn::read(all);
        // If this peer has a portal already, a second one must not appear.
        if (!w.exists<Portal>()) receive_level_exit_spawn(w, m);
        return;
    }
    case coop_kind::level_change: {
        CoopReader all(d.data);
        const LevelChange m = LevelChange::read(all);
        // Both portals may close before either peer hears of the other's,
        // and a datagram may come twice: a change that leaves a level this
        // peer has already left is old news.
        if (const GameCont* gc = game_cont(w); gc && level_already_left(m.hard, gc->hard)) return;
        receive_level_change(w, m);
        return;
    }
    case coop_kind::skill_highlight:
    case coop_kind::skill_chosen:
    case coop_kind::ultra_highlight:
    case coop_kind::ultra_chosen:
    case coop_kind::crown_highlight:
    case coop_kind::crown_chosen: {
        const LevelUpMessage m = LevelUpMessage::read(r);
        levelup_receive(w, kind, static_cast<std::uint8_t>(m.offer));
        return;
    }
    case coop_kind::unpause:
        r.end();
        resume_from_pause(w);
        return;
    default: return; // LobbyAnnounce belongs to the discovery port
    }
}

} // namespace hvx

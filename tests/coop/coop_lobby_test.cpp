// The co-op lobby: hosts heard on the discovery port, the typed address,
// HOST after a release, the same-device start and the back button.
#include "coop/coop_fixture.h"
#include "core/save.h"
#include "engine/os/dialogs.h"
#include "frontend/back_button.h"
#include "frontend/char_select.h"
#include "frontend/main_menu.h"
#include "frontend/menu_gen.h"
#include "player/player_instance.h"

namespace hvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Opens the lobby in a fresh game on a free port, with the tutorial flag cleared so that input is
// not gated, and runs one frame. Tests then drive that lobby with hand-made datagrams, dialog
// answers or input frames, and read the result from the menu, the globals and whichever objects
// exist afterwards.
struct Lobby : CoopGame {
    Lobby() : CoopGame(free_coop_port()) {
        if (UberCont* u = uber(w())) u->showtutorial = 0;
        open_coop_lobby(w());
        gw->frame();
    }
    CoopMenu* menu() { return w().first<CoopMenu>(); }
    // The real writer builds the body and only byte 0 is replaced, so a kind other than 7 differs
    // from a good announcement in nothing but its kind. The menu must exist, since its listening
    // socket's id goes into the datagram.
    Datagram announce(const std::string& address, const char* name, std::uint8_t kind = 7) {
        ByteBuffer b;
        write_lobby_announce(b, name);
        Bytes bytes = bytes_of(b);
        bytes[0] = kind;
        return {menu()->server, address, port, bytes};
    }
    // Press and release take a frame each. With release_after false the button stays down, and the
    // caller must send the release itself before another press can count as new.
    void press_at(double x, double y, bool release_after = true) {
        gw->frame_with([&](InputState& in) {
            in.mouse_move(x, y);
            in.mouse_down(mb::left);
        });
        if (release_after) gw->frame_with([](InputState& in) { in.mouse_up(mb::left); });
    }
};

// The address identifies a host, so "beta" from alpha's address neither adds a row nor renames it.
// Kind 8 is ignored, and the long name is cut to ten characters.
TEST(CoopLobby, ListsEachHostOnceUnderItsFirstName) {
    Lobby l;
    ASSERT_NE(l.menu(), nullptr);
    ASSERT_GE(l.menu()->server, 0) << "the discovery port is open";
    l.w().dispatch_datagram(l.announce("127.0.0.5", "alpha"));
    l.w().dispatch_datagram(l.announce("127.0.0.5", "beta"));
    l.w().dispatch_datagram(l.announce("127.0.0.6", "gamma", 8));
    l.w().dispatch_datagram(l.announce("127.0.0.7", "delta-with-a-long-name"));
    const auto& games = l.menu()->local_games;
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].ip, "127.0.0.5");
    EXPECT_EQ(games[0].name, "alpha");
    EXPECT_EQ(games[1].name, "delta-with");
    // Thirty new addresses on top of the two listed would make 32 rows without the cap.
    for (int i = 10; i < 40; ++i) l.w().dispatch_datagram(l.announce("127.0.1." + std::to_string(i), "x"));
    EXPECT_EQ(l.menu()->local_games.size(), CoopMenu::kMaxLocalGames);
}

TEST(CoopLobby, TheTypedAddressIsNormalisedAndKept) {
    for (auto [typed, stored] : {std::pair{"LocalHost", "127.0.0.1"}, {"localhost", "127.0.0.1"},
                                 {"10.0.0.2", "10.0.0.2"}, {"", ""}})
        EXPECT_EQ(normalise_address(typed), stored);
    Lobby l;
    CoopMenu& m = *l.menu();
    m.ipprompt = 3;
    // The answer's id equals ipprompt, so the address goes both to the globals and to the save's
    // "lastip".
    l.w().dispatch_dialog({3, DialogKind::Input, true, "10.0.0.2"});
    EXPECT_EQ(coop_globals(l.w()).ip, "10.0.0.2");
    EXPECT_EQ(value_text(save_get_val(l.w(), "coop", "lastip", "")), "10.0.0.2");
    m.ipprompt = 4;
    l.w().dispatch_dialog({4, DialogKind::Input, true, ""});
    EXPECT_EQ(coop_globals(l.w()).ip, "10.0.0.2") << "an empty answer keeps it";
    m.ipprompt = 5;
    // Dialog 9 is not the awaited 5: its answer is dropped and 5 stays pending, so the next line
    // is still accepted.
    l.w().dispatch_dialog({9, DialogKind::Input, true, "LOCALHOST"});
    EXPECT_EQ(coop_globals(l.w()).ip, "10.0.0.2") << "not the pending dialog";
    l.w().dispatch_dialog({5, DialogKind::Input, true, "LOCALHOST"});
    EXPECT_EQ(coop_globals(l.w()).ip, "127.0.0.1");
}

TEST(CoopLobby, HostNeedsAReleaseFirst) {
    Lobby l;
    const double cx = l.w().view_w / 2, cy = l.w().view_h / 2;
    l.press_at(cx, cy, false);
    EXPECT_FALSE(l.w().exists<CoopController>()) << "the click that opened the lobby";
    // This release, in a frame of its own, is what lets the next press at the same spot host.
    l.gw->frame_with([](InputState& in) { in.mouse_up(mb::left); });
    l.press_at(cx, cy);
    ASSERT_TRUE(l.w().exists<CoopController>());
    EXPECT_TRUE(l.cc()->is_host());
    EXPECT_EQ(l.menu()->server, -1) << "the listener closed";
    EXPECT_EQ(l.menu()->text, "PLAYERS JOINED: 1/4");
}

TEST(CoopLobby, TheTutorialGateAndTheKeys) {
    Lobby l;
    uber(l.w())->showtutorial = 1;
    // Both start inputs go down while the tutorial shows, and neither may create a controller or
    // close the lobby.
    l.gw->frame_with([](InputState& in) {
        in.key_down(vk::space);
        in.pad_down(gp::start);
    });
    EXPECT_FALSE(l.w().exists<CoopController>());
    EXPECT_TRUE(l.w().exists<CoopMenu>());
    uber(l.w())->showtutorial = 0;
    // Space and start are let go in the frame where Enter goes down, leaving Enter as the only new
    // press; it joins as a client.
    l.gw->frame_with([](InputState& in) { in.key_up(vk::space), in.pad_up(gp::start), in.key_down(vk::enter); });
    ASSERT_TRUE(l.w().exists<CoopController>());
    EXPECT_FALSE(l.cc()->is_host());
    EXPECT_EQ(l.menu()->text, "CONNECTING TO#127.0.0.1...");
}

TEST(CoopLobby, TheGamepadStartsASameDeviceRunAndEndsANetworkedOne) {
    Lobby l;
    l.gw->frame_with([](InputState& in) { in.key_down(vk::space); });
    ASSERT_TRUE(l.w().exists<CoopController>());
    // Seeded just before the frame that draws the characters, so that the second lobby below can
    // repeat the draw from 99.
    l.w().rand.set_seed(99);
    l.gw->frame_with([](InputState& in) {
        in.key_up(vk::space);
        in.pad_connect(true);
        in.pad_down(gp::start);
    });
    EXPECT_FALSE(l.w().exists<CoopController>()) << "no client left without its host's enemies";
    EXPECT_FALSE(l.w().exists<CoopMenu>());
    // Either object will do, as the select screen may still be generating after this one frame.
    EXPECT_TRUE(l.w().exists<MenuGen>() || l.w().exists<Menu>());
    EXPECT_EQ(uber(l.w())->localcoop, 1);
    const auto recs = playerinstances(l.w());
    ASSERT_EQ(recs.size(), 2u);
    for (const PlayerInstance& r : recs) {
        EXPECT_GE(r.race, 1);
        EXPECT_LE(r.race, 11);
        EXPECT_EQ(r.cwep, uber(l.w())->race_swep[static_cast<std::size_t>(r.race)]);
    }
    // The same seed draws the same pair.
    Lobby again;
    again.w().rand.set_seed(99);
    // Called directly, without input or a frame: the records must be there on return, and the draw
    // must depend on the seed alone, not on how the run was started.
    again.menu()->start_local_coop();
    const auto recs2 = playerinstances(again.w());
    ASSERT_EQ(recs2.size(), 2u);
    EXPECT_EQ(recs2[0].race, recs[0].race);
    EXPECT_EQ(recs2[1].skin, recs[1].skin);
}

TEST(CoopLobby, BackEndsTheCoopGameOrLeavesTheLobby) {
    Lobby l;
    l.menu()->host_game();
    ASSERT_TRUE(l.w().exists<CoopController>());
    // With a controller alive, back ends the co-op game, resets coop and is_server, and opens a
    // lobby again.
    l.w().first<BackButton>()->press();
    l.gw->frame();
    EXPECT_FALSE(l.w().exists<CoopController>());
    EXPECT_TRUE(l.w().exists<CoopMenu>()) << "a fresh lobby";
    EXPECT_TRUE(l.w().exists<BackButton>());
    EXPECT_EQ(game(l.w()).coop, 0);
    EXPECT_EQ(game(l.w()).is_server, 1);
    // The button is looked up afresh because the lobby was rebuilt. With no controller left, the
    // same press now leads to the main menu.
    l.w().first<BackButton>()->press();
    l.gw->frame();
    EXPECT_FALSE(l.w().exists<CoopMenu>());
    EXPECT_TRUE(l.w().exists<MainMenuButton>());
}

} // namespace
} // namespace hvx::test

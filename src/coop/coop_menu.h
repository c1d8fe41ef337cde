#pragma once
// The co-op lobby: host a game, join one heard on the local network or at
// a typed address, or start a same-device run with the gamepad.
#include "engine/instance.h"
#include "engine/net/udp.h"

#include <string>
#include <vector>

namespace hvx {

struct LocalGame {
    std::string ip;
    int port = 0;
    std::string name;
};

class CoopMenu : public Instance {
    HVX_OBJECT(CoopMenu, Instance)
public:
    static constexpr std::size_t kMaxLocalGames = 16;

    void create() override;
    void cleanup() override;
    void step() override;
    void drawGui() override;
    void asyncNetworking(const Datagram& d) override;
    void asyncDialog(const DialogEvent& e) override;

    void host_game();
    void join_remote(const std::string& address);
    void join_local(const LocalGame& g);
    // The gamepad's start: two players on this device, no network.
    void start_local_coop();
    void close_listener();
    // What the address dialog gave: "" keeps the address.
    void take_address(const std::string& typed);

    std::string text;                   // the status line
    std::vector<LocalGame> local_games; // in the order heard
    int server = -1;                    // the discovery listener
    std::string lastpoint = "127.0.0.1";
    double active = 0;
    double ipprompt = -1;
    // Pointing boxes of this frame's rows (overlay pixels), from the draw.
    std::string pointed;

private:
    void choose(); // the buttons' presses, read with the frame's input
};

// "localhost" in any case is 127.0.0.1; anything else stays as typed.
std::string normalise_address(const std::string& typed);
// Opens the lobby with its back button (the main menu's CO-OP).
void open_coop_lobby(World& world);

} // namespace hvx

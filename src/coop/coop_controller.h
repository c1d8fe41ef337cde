#pragma once
// The co-op session: the sockets, the player slots, the per-frame exchange
// of inputs and enemies, and the handling of every datagram that arrives on
// the game port. While one exists the game is networked.
#include "coop/coop_codec.h"
#include "engine/data/buffer.h"
#include "engine/instance.h"
#include "engine/net/udp.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hvx {

// A joined client, known by its address and port together.
struct CoopPeer {
    std::string address;
    int port = 0;
    double slot = 0;
    std::int64_t last = 0; // microseconds of its last handled datagram
};

class CoopController : public Instance {
    HVX_OBJECT(CoopController, Instance)
public:
    static constexpr std::int64_t kDropAfter = 15'000'000;

    void create() override;
    void cleanup() override;
    void step() override;
    void alarm(int n) override;
    void roomEnd() override;
    void drawGui() override;
    void asyncNetworking(const Datagram& d) override;

    // One datagram from the game socket, checked, handled, relayed.
    void handle(const Datagram& d);
    bool is_host() const { return host_ != 0; }
    // Sends to the host, or from the host to every joined client.
    void send(std::span<const std::uint8_t> bytes);
    // The host's start button: the run's campfire opens on every peer.
    void start_game();
    const CoopPeer* peer_of_slot(double slot) const;
    std::int64_t now() const;

    double index = -1; // this peer's slot; -1 on a client until Welcome
    std::string ip;    // client: the host as typed
    std::string host_address; // client: the host's numeric address, resolved once
    int socket = -1;
    bool socket_ok = false;
    std::vector<CoopPeer> peers;      // host: connectedports, portdelays and portindexes
    std::vector<double> playerindexes; // the joined slots in join order
    std::int64_t localdelay = 0;       // client: when the last Ping came
    double ai_seed = 0;
    double protowep = 56; // the proto chest's weapon for this co-op game
    double errorcount = 0;
    double host_ = 0;

    // Each one-off message takes effect once, though a datagram may come twice.
    std::vector<std::uint8_t> last_run_restart;
    std::optional<double> last_sync_seed; // the newest EnemySync applied in this level
    // `_oldmask`: the own masks of client enemies that wear the empty one.
    std::map<InstId, double> oldmask;

private:
    void refuse(const std::string& why);
    void receive(CoopReader& r, std::uint8_t kind, const Datagram& d, const CoopPeer* from);
    void admit(const Datagram& d);
    void liveness();
    void drop(std::size_t peer);
    void send_input();
    void send_enemies();
    void enemy_query();
    void hold_client_enemies();
    void send_direct(const std::string& address, int port, std::span<const std::uint8_t> bytes);

    ByteBuffer out_;       // the frame's PlayerInput and EnemySync
    ByteBuffer announce_;  // LobbyAnnounce, filled once
    ByteBuffer ping_;      // Ping, filled once
};

// Whether a level change sent with difficulty `sent_hard` (its low 8 bits)
// leaves a level behind the one at `hard`: every room end raises it.
bool level_already_left(double sent_hard, double hard);

// Whether a sent sync seed is newer than the last applied one (1-32767
// ahead modulo 65536).
bool ai_seed_newer(double seed, double last);

} // namespace hvx

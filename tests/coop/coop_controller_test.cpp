// Co-op controllers in one process over loopback, each in its own game:
// who gets in, what is passed on, who is dropped, and what a stranger or a
// broken peer can do (nothing but a log line).
#include "coop/buffer_send.h"
#include "coop/coop_fixture.h"
#include "core/utils.h"
#include "enemies/bandit.h"
#include "player/player_instance.h"

namespace hvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes options_message(const char* json) {
    ByteBuffer b;
    CoopWriter(b, coop_kind::coop_options).text(json);
    return bytes_of(b);
}

struct Lan {
    int port = free_coop_port();
    CoopGame host{port};
    std::vector<std::unique_ptr<CoopGame>> clients;
    Lan(int n) {
        host.host_game();
        for (int i = 0; i < n; ++i) {
            clients.push_back(std::make_unique<CoopGame>(port));
            clients.back()->join();
        }
    }
    void frames(int n, std::int64_t step_us = 33'333) {
        for (int i = 0; i < n; ++i) {
            host.clock += step_us;
            host.gw->frame();
            for (auto& c : clients) {
                c->clock += step_us;
                if (c->cc()) c->gw->frame();
            }
        }
    }
};

TEST(CoopController, AdmitsThreeRelaysAndDropsTheSilent) {
    Lan lan(4);
    ASSERT_NE(lan.port, 0);
    lan.frames(10);
    CoopController& h = *lan.host.cc();
    EXPECT_EQ(h.playerindexes, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(lan.clients[0]->cc()->index, 1);
    EXPECT_EQ(lan.clients[2]->cc()->index, 3);
    EXPECT_EQ(lan.clients[3]->cc()->index, -1) << "a fourth gets no answer";
    EXPECT_EQ(game(lan.clients[1]->w()).load.index, 2);

    // A relayed kind from client 1 reaches 2 and 3 through the host, not 1 again.
    const int sent = lan.host.host.sent;
    buffer_send(lan.clients[0]->w(), options_message(R"({"from":1})"));
    lan.frames(1);
    EXPECT_EQ(coop_globals(lan.clients[1]->w()).coopoptions, R"({"from":1})");
    EXPECT_EQ(coop_globals(lan.clients[2]->w()).coopoptions, R"({"from":1})");
    EXPECT_EQ(coop_globals(lan.clients[0]->w()).coopoptions, "{}");
    EXPECT_LE(lan.host.host.sent - sent, 2 + 4) << "two relays and at most a frame's syncs";
    EXPECT_EQ(coop_globals(lan.host.w()).coopoptions, R"({"from":1})");

    // Client 3 goes silent: it is dropped after 15 s, not before, and the
    // waiting fourth is admitted into the freed slot.
    const int silent = h.peer_of_slot(3)->port;
    lan.clients[2]->w().destroy_all(CoopController::static_type());
    lan.frames(30 * 14);
    EXPECT_EQ(h.peer_of_slot(3)->port, silent);
    lan.frames(30 * 3);
    ASSERT_NE(h.peer_of_slot(3), nullptr);
    EXPECT_NE(h.peer_of_slot(3)->port, silent);
    EXPECT_EQ(lan.clients[3]->cc()->index, 3);
    EXPECT_EQ(h.playerindexes, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(h.peers.size(), 3u);
    EXPECT_EQ(h.errorcount, 0);
}

TEST(CoopController, StrangersAndBrokenDatagramsChangeNothing) {
    Lan lan(1);
    lan.frames(5);
    CoopGame& host = lan.host;
    CoopController& h = *host.cc();
    ASSERT_EQ(h.peers.size(), 1u);
    const CoopPeer joined = h.peers[0];

    ByteBuffer b;
    PlayerInputMessage wrong;
    wrong.slot = 0; // the host's own slot
    write_player_input(b, wrong);
    const Bytes wrong_slot = bytes_of(b);
    wrong.slot = 1, wrong.player = 0; // its own slot, someone else's player
    write_player_input(b, wrong);
    const Bytes wrong_player = bytes_of(b);
    write_enemy_sync_head(b, 1, 500);
    const Bytes oversized = bytes_of(b);
    Bytes truncated = wrong_slot;
    truncated.resize(10);
    Bytes bad_json{coop_kind::coop_options, '{', 0};
    Bytes bad_numeral{coop_kind::enemy_query, '1', '.', '5', 'x', 0};
    struct Case {
        const char* what;
        Bytes msg;
        std::string address;
        int port;
    };
    const Case cases[] = {
        {"a stranger's options", options_message(R"({"evil":1})"), "127.0.0.1", joined.port + 1},
        {"a joined port on another address", options_message(R"({"evil":1})"), "127.0.0.2", joined.port},
        {"driving the host's slot", wrong_slot, joined.address, joined.port},
        {"moving another's player", wrong_player, joined.address, joined.port},
        {"an oversized count", oversized, joined.address, joined.port},
        {"truncated", truncated, joined.address, joined.port},
        {"bad JSON", bad_json, joined.address, joined.port},
        {"a bad numeral", bad_numeral, joined.address, joined.port},
        {"no kind", Bytes{2}, joined.address, joined.port},
    };
    const KeyCont before = game(host.w())._KeyCont;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double errors = h.errorcount;
        const std::size_t lines = host.log_size();
        const std::int64_t last = h.peers[0].last;
        host.clock += 1000;
        host.hand(c.msg, c.address, c.port);
        EXPECT_EQ(h.errorcount, errors + 1);
        EXPECT_EQ(host.log_size(), std::min<std::size_t>(lines + 1, 19));
        EXPECT_EQ(h.peers[0].last, last) << "no sign of life";
    }
    EXPECT_EQ(coop_globals(host.w()).coopoptions, "{}");
    EXPECT_EQ(game(host.w())._KeyCont.dir_fire, before.dir_fire);
    EXPECT_EQ(h.peers.size(), 1u);
    // A client takes datagrams from its host only.
    CoopGame& c = *lan.clients[0];
    const double errors = c.cc()->errorcount;
    c.hand(options_message(R"({"evil":1})"), "127.0.0.1", lan.port + 7);
    EXPECT_EQ(coop_globals(c.w()).coopoptions, "{}");
    EXPECT_EQ(c.cc()->errorcount, errors + 1);
}

TEST(CoopController, ALostWelcomeIsSentAgain) {
    Lan lan(1);
    lan.frames(5);
    CoopController& h = *lan.host.cc();
    CoopController& c = *lan.clients[0]->cc();
    ASSERT_EQ(c.index, 1);
    // As if the Welcome had not come: the client asks again and gets the same slot.
    c.index = -1;
    c.alarm_[1] = 1;
    lan.frames(3);
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(h.playerindexes, (std::vector<double>{1}));
    EXPECT_EQ(h.peers.size(), 1u);
}

TEST(CoopController, TheSyncSeedWrapsAndOldSyncsAreDropped) {
    for (auto [seed, last, newer] : {std::tuple{1.0, 65535.0, true}, {2.0, 1.0, true}, {1.0, 1.0, false},
                                     {65530.0, 1.0, false}, {32767.0, 0.0, true}, {32768.0, 0.0, false}})
        EXPECT_EQ(ai_seed_newer(seed, last), newer) << seed << " after " << last;
    Lan lan(1);
    lan.frames(5);
    CoopController& h = *lan.host.cc();
    CoopController& c = *lan.clients[0]->cc();
    h.ai_seed = 65533;
    c.last_sync_seed = 65533;
    lan.frames(1);
    EXPECT_EQ(h.ai_seed, 65534);
    lan.frames(1);
    EXPECT_EQ(h.ai_seed, 0) << "65535 went out; the host seeds with 0";
    EXPECT_EQ(c.ai_seed, 65535);
    lan.frames(1);
    EXPECT_EQ(h.ai_seed, 1);
    EXPECT_EQ(c.ai_seed, 1);
    // A late copy of an older sync is not applied.
    ByteBuffer b;
    write_enemy_sync_head(b, 65535, 0);
    lan.clients[0]->hand(bytes_of(b), "127.0.0.1", lan.port);
    EXPECT_EQ(c.ai_seed, 1);
}

// Difficulty rises by 1 each level (2 in hard mode) and travels as a byte.
TEST(CoopController, ALevelChangeFromALevelAlreadyLeftIsOld) {
    for (auto [sent, hard, left] : {std::tuple{5.0, 5.0, false}, {5.0, 6.0, true}, {5.0, 7.0, true},
                                    {6.0, 5.0, false}, {255.0, 256.0, true}, {0.0, 255.0, false}})
        EXPECT_EQ(level_already_left(sent, hard), left) << sent << " at " << hard;
}

TEST(CoopController, AClientHoldsItsEnemiesForTheHost) {
    CoopGame g(free_coop_port());
    CoopController& c = g.join();
    c.index = 1; // welcomed
    Bandit* b = g.w().create<Bandit>(10016, 10016);
    ASSERT_EQ(b->index, 1);
    b->alarm_[0] = 5;
    b->alarm_[1] = 2;
    b->alarm_[4] = -1;
    b->motion_set(0, 3);
    b->friction = 0;
    const double x = b->x;
    g.gw->frames(3);
    ASSERT_TRUE(g.w().exists<CoopController>());
    ASSERT_TRUE(g.w().exists<Bandit>());

    EXPECT_EQ(b->x, x) << "its motion undone";
    EXPECT_EQ(b->alarm_[0], 5) << "alarms move only by the host's sync";
    EXPECT_EQ(b->alarm_[1], 2);
    EXPECT_EQ(b->alarm_[4], -1);
    // The host's record moves it and sets its alarms; an unknown index is skipped.
    ByteBuffer m;
    write_enemy_sync_head(m, 1, 2);
    write_enemy_record(m, {99, 0, 0, 0, 0, 0, {1, 1, 1}});
    write_enemy_record(m, {1, 10050, 10020, 0, 0, 7, {9, -1, 3}});
    g.hand(bytes_of(m), "127.0.0.1", g.port);
    EXPECT_EQ(b->x, 10050);
    EXPECT_EQ(b->y, 10020);
    EXPECT_EQ(b->hp, 7);
    EXPECT_EQ(b->alarm_[0], 9);
    EXPECT_EQ(b->alarm_[1], -1);
    // A dead copy wears the empty mask until it has hp again.
    const double mask = b->mask_index;
    b->hp = 0;
    g.gw->frame();
    EXPECT_EQ(b->mask_index, sprite_named(g.w(), "mskNone"));
    b->hp = 3;
    g.gw->frame();
    EXPECT_EQ(b->mask_index, mask);
}

} // namespace
} // namespace hvx::test

// The level end's co-op messages: what one peer writes, another reads and
// acts on; what a broken or hostile peer sends is dropped.
#include "run/exit_fixture.h"
#include "run/exit_messages.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a message by hand: the head as raw bytes, then each text followed by a zero byte.
// text_bytes({18}, {"1", "2"}) gives 18, '1', 0, '2', 0. The length leaves out the terminator, so
// it is appended separately; an empty text becomes a lone zero.
Bytes text_bytes(std::initializer_list<int> head, std::initializer_list<const char*> texts = {}) {
    Bytes b(head.begin(), head.end());
    for (const char* t : texts) {
        b.insert(b.end(), t, t + std::char_traits<char>::length(t));
        b.push_back(0);
    }
    return b;
}

// Host and client are two separate games, so what the client ends up with can have come through
// the bytes alone. The values include a fraction (37.5 rads) and a number too large for one byte
// (1234 kills), which must both arrive whole.
TEST(ExitMessages, LevelChangeCarriesTheRunToAnotherPeer) {
    ExitLevel host, client;
    GameCont& h = *host.gc;
    h.area = area::oasis, h.subarea = 1, h.hard = 7, h.loops = 2, h.rad = 37.5, h.skillpoints = 3;
    h.kills = 1234, h.level = 6, h.ultrapoints = 1, h.crownpoints = 2;
    const Bytes msg = write_level_change(LevelChange::of(h));
    EXPECT_EQ(msg[0], 19);
    EXPECT_EQ(msg[1], 101);
    const auto got = read_level_change(client.w(), msg);
    ASSERT_TRUE(got);
    // The player is put to sleep first, so that its being active afterwards is the work of
    // receive_level_change.
    client.w().deactivate(*client.p);
    const double before = client.gc->subarea;
    receive_level_change(client.w(), *got);
    const GameCont& c = *client.gc;
    EXPECT_EQ(c.area, 101);
    EXPECT_EQ(c.subarea, 1);
    EXPECT_EQ(c.hard, 7);
    EXPECT_EQ(c.loops, 2);
    EXPECT_EQ(c.rad, 37.5);
    EXPECT_EQ(c.skillpoints, 3);
    EXPECT_EQ(c.kills, 1234);
    EXPECT_EQ(c.level, 6);
    EXPECT_EQ(c.ultrapoints, 1);
    EXPECT_EQ(c.crownpoints, 2);
    EXPECT_TRUE(client.p->is_active()) << "every instance is active again";
    // The client's room restarts: its own room end advances as the host's did.
    client.gw.frame();
    // The received record says 101-1, and the restart then advances it once more to 3-3. The
    // message thus carries the level being left, not the one to be entered.
    EXPECT_NE(c.subarea, before);
    EXPECT_EQ(c.area, 3);
    EXPECT_EQ(c.subarea, 3);
    // Counters past a byte are sent wrapped, as their low 8 bits.
    h.hard = 300;
    // Byte 3 is the difficulty, after the kind, the area and the sub-level: 300 - 256 = 44.
    EXPECT_EQ(write_level_change(LevelChange::of(h))[3], 44);
}

// The position travels as two whole decimal numbers in text. A floor's middle has no fraction, so
// the client's portal can be compared exactly.
TEST(ExitMessages, LevelExitSpawnOpensTheExitWhereTheHostDid) {
    ExitLevel host, client;
    const auto [x, y] = host.floor_spot();
    const Bytes msg = write_level_exit_spawn({x, y});
    EXPECT_EQ(msg, text_bytes({18}, {std::to_string(static_cast<long>(x)).c_str(),
                                     std::to_string(static_cast<long>(y)).c_str()}));
    // A hostile close to the exit on the client, where the host's level is already clear:
    // receiving the message has to remove it as well as open the portal.
    client.w().create<Bandit>(x + 50, y);
    const auto got = read_level_exit_spawn(client.w(), msg);
    ASSERT_TRUE(got);
    receive_level_exit_spawn(client.w(), *got);
    EXPECT_FALSE(client.w().exists<enemy>());
    ASSERT_NE(client.portal(), nullptr);
    EXPECT_EQ(client.portal()->x, x);
    EXPECT_EQ(client.portal()->y, y);
    // In area 0 the second seat boss appears instead.
    ExitLevel night;
    night.gc->area = area::night;
    receive_level_exit_spawn(night.w(), {x, y});
    EXPECT_TRUE(night.w().exists<Nothing2Appear>());
    EXPECT_FALSE(night.w().exists<Portal>());
}

// Each case has one defect, and the undamaged message is accepted first, so a refusal can be put
// down to that defect and not to the set-up.
TEST(ExitMessages, MalformedMessagesAreDroppedAndLogged) {
    ExitLevel lv;
    const Bytes good = write_level_change(LevelChange::of(*lv.gc));
    ASSERT_TRUE(read_level_change(lv.w(), good));
    struct Case {
        const char* what;
        Bytes msg;
        bool exit_spawn; // else a level change
    };
    Bytes trailing = good;
    trailing.push_back(0);
    // A level change as a peer with other counters would write it.
    auto changed = [&](const std::function<void(LevelChange&)>& f) {
        LevelChange m = LevelChange::of(*lv.gc);
        f(m);
        return write_level_change(m);
    };
    // The number texts fail for different reasons: "12x" has something after the digits, "inf" is
    // no finite value, and "1e300" is finite but far out of range. A reader that checks just one
    // of these lets the others through.
    const Case cases[] = {
        {"empty", {}, true},
        {"another kind", text_bytes({19}, {"1", "2"}), true},
        {"no end to a text", Bytes{18, '1', '2'}, true},
        {"one text only", text_bytes({18}, {"100"}), true},
        {"not a number", text_bytes({18}, {"12x", "5"}), true},
        {"an empty number", text_bytes({18}, {"", "5"}), true},
        {"not finite", text_bytes({18}, {"inf", "5"}), true},
        {"far outside any level", text_bytes({18}, {"1e300", "5"}), true},
        {"a text too long", text_bytes({18}, {"100000000000000000000000000000000000000", "5"}), true},
        {"cut short", Bytes(good.begin(), good.begin() + 6), false},
        {"bytes after the last field", trailing, false},
        {"area 55", changed([](LevelChange& m) { m.area = 55; }), false},
        {"sub-level 9", changed([](LevelChange& m) { m.subarea = 9; }), false},
        {"negative rads", changed([](LevelChange& m) { m.rad = -5; }), false},
        {"part of a kill", changed([](LevelChange& m) { m.kills = 2.5; }), false},
        {"level 0", changed([](LevelChange& m) { m.level = 0; }), false},
        {"two ultra points", changed([](LevelChange& m) { m.ultrapoints = 2; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t lines = game(lv.w()).console_log.size();
        const bool read = c.exit_spawn ? read_level_exit_spawn(lv.w(), c.msg).has_value()
                                       : read_level_change(lv.w(), c.msg).has_value();
        EXPECT_FALSE(read);
        // The console keeps at most 19 lines, so a refusal adds one line until then and the size
        // stays put afterwards: 18 becomes 19, and 19 stays 19.
        EXPECT_EQ(game(lv.w()).console_log.size(), std::min<std::size_t>(lines + 1, 19)) << "logged";
    }
}

} // namespace
} // namespace hvx::test

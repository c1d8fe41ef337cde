// The co-op wire: every kind written and read back, the numeral and half
// forms, and the readers' refusals.
#include "coop/coop_codec.h"
#include "run/exit_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace hvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes out, so a message taken this way stays as it was when the buffer is written
// again.
Bytes bytes_of(const ByteBuffer& b) { return {b.written().begin(), b.written().end()}; }

// The texts of a run of zero-ended fields.
Bytes texts(std::initializer_list<const char*> ts) {
    // texts({"1", "23"}) gives '1', 0, '2', '3', 0.
    Bytes b;
    for (const char* t : ts) {
        b.insert(b.end(), t, t + std::strlen(t));
        b.push_back(0);
    }
    return b;
}

TEST(CoopCodec, EveryKindReadsBackWhatWasWritten) {
    // The write puts down the whole message with its kind byte; the check starts at the first
    // field, as the loop below has read the kind by then.
    struct Case {
        std::uint8_t kind;
        std::function<void(ByteBuffer&)> write;
        std::function<void(CoopReader&)> check;
    };
    PlayerInputMessage in;
    in.slot = 2, in.dir_move = 2.0 / 3, in.dir_fire = 12.5, in.moving = 0.5, in.gamepad = 1, in.aimassist = 1;
    // Turns on buttons 1, 4, 7 and so on. The uneven pattern would show a button read from its
    // neighbour's place.
    for (std::size_t i = 0; i < in.buttons.size(); ++i) in.buttons[i] = i % 3 == 1;
    in.crosshair = 4, in.activeforever = 1, in.player = 2, in.x = 10016, in.y = -1, in.hp = 7.25, in.spirit = 1;
    in.wep = 12, in.bwep = 255, in.curse = 1, in.bcurse = 0, in.ammo = {1, 2, 3, 4, 55};
    const Case cases[] = {
        {coop_kind::join_request, [](ByteBuffer& b) { write_empty(b, coop_kind::join_request); },
         [](CoopReader& r) { r.end(); }},
        {coop_kind::welcome, [](ByteBuffer& b) { write_welcome(b, 3, R"({"a":1})"); },
         [](CoopReader& r) {
             const auto m = WelcomeMessage::read(r);
             EXPECT_EQ(m.slot, 3);
             EXPECT_EQ(m.options, R"({"a":1})");
         }},
        {coop_kind::game_start, [](ByteBuffer& b) { write_game_start(b, std::vector<double>{1, 3}, 4000000000.0); },
         [](CoopReader& r) {
             const auto m = GameStartMessage::read(r);
             EXPECT_EQ(m.slots, (std::vector<double>{1, 3}));
             // Above 2147483647, the largest signed 32-bit number, so the seed must travel
             // unsigned.
             EXPECT_EQ(m.seed, 4000000000.0);
         }},
        {coop_kind::run_restart, [](ByteBuffer& b) { write_seed_message(b, coop_kind::run_restart, 0x01020304); },
         [](CoopReader& r) { EXPECT_EQ(SeedMessage::read(r).seed, 0x01020304); }},
        {coop_kind::player_choice, [](ByteBuffer& b) { write_player_choice(b, {1, 13, 1, 300}); },
         [](CoopReader& r) {
             const auto m = PlayerChoiceMessage::read(r);
             EXPECT_EQ(m.index, 1);
             EXPECT_EQ(m.race, 13);
             EXPECT_EQ(m.skin, 1);
             // Too large for one byte: it would come back as 44 if it were cut to the low 8 bits.
             EXPECT_EQ(m.cwep, 300);
         }},
        {coop_kind::enemy_sync,
         [](ByteBuffer& b) {
             // The head announces two records, and just as many must follow it.
             write_enemy_sync_head(b, 65535, 2);
             write_enemy_record(b, {1, 2.0 / 3, 10016, 1.5, 90, 12.5, {3, -2, 0}});
             write_enemy_record(b, {7, 1, 2, 0, 0, 0, {-1, -1, -1}});
         },
         [](CoopReader& r) {
             const auto m = EnemySyncMessage::read(r);
             EXPECT_EQ(m.ai_seed, 65535);
             ASSERT_EQ(m.records.size(), 2u);
             EXPECT_EQ(m.records[0].x, 0.67) << "two decimals";
             EXPECT_EQ(m.records[0].hp, 12.5);
             EXPECT_EQ(m.records[0].alarms, (std::array<double, 3>{3, -2, 0}));
             EXPECT_EQ(m.records[1].index, 7);
         }},
        {coop_kind::player_input, [&](ByteBuffer& b) { write_player_input(b, in); },
         [&](CoopReader& r) {
             const auto m = PlayerInputMessage::read(r);
             EXPECT_EQ(m.dir_move, 0.67);
             EXPECT_EQ(m.dir_fire, 12.5);
             EXPECT_EQ(m.moving, 0.5);
             EXPECT_EQ(m.buttons, in.buttons);
             EXPECT_EQ(m.player, 2);
             EXPECT_EQ(m.y, -1);
             EXPECT_EQ(m.hp, 7.25);
             EXPECT_EQ(m.bwep, 255);
             EXPECT_EQ(m.ammo, in.ammo);
         }},
        {coop_kind::enemy_query, [](ByteBuffer& b) { write_enemy_query(b, 17); },
         [](CoopReader& r) { EXPECT_EQ(IndexMessage::read(r).index, 17); }},
        {coop_kind::enemy_list_fix, [](ByteBuffer& b) { write_enemy_list_fix(b, "4", R"({"1":100,"3":102})"); },
         [](CoopReader& r) {
             const auto m = EnemyListFixMessage::read(r);
             EXPECT_EQ(m.index, "4");
             // The keys of the JSON object are what is kept; the values 100 and 102 are dropped.
             EXPECT_EQ(m.live, (std::vector<std::string>{"1", "3"}));
         }},
        {coop_kind::portal_position, [](ByteBuffer& b) { write_portal_position(b, 10016, 9990.126); },
         [](CoopReader& r) {
             const auto m = PointMessage::read(r);
             EXPECT_EQ(m.x, 10016);
             // 9990.126 was written, and the numeral rounds it to two decimals.
             EXPECT_EQ(m.y, 9990.13);
         }},
        {coop_kind::enemy_died, [](ByteBuffer& b) { write_enemy_died_message(b, {5, 1, 2, 270, 3.5, -4}); },
         [](CoopReader& r) {
             const auto m = EnemyDiedMessage::read(r);
             EXPECT_EQ(m.index, 5);
             EXPECT_EQ(m.direction, 270);
             EXPECT_EQ(m.hp, -4);
         }},
        {coop_kind::crown_chosen, [](ByteBuffer& b) { write_levelup(b, coop_kind::crown_chosen, 1, 9); },
         [](CoopReader& r) {
             const auto m = LevelUpMessage::read(r);
             EXPECT_EQ(m.player, 1);
             EXPECT_EQ(m.offer, 9);
         }},
        {coop_kind::lobby_announce, [](ByteBuffer& b) { write_lobby_announce(b, "Åsa-Maria-Longname"); },
         [](CoopReader& r) { EXPECT_EQ(r.text("name"), "Åsa-Maria-"); }},
    };
    // The lobby row above shows that a name is cut by characters: ten are left of it, though they
    // take eleven bytes in UTF-8, where the first letter needs two.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ByteBuffer b;
        // Fills the buffer first, so a writer that failed to start afresh would leave this text
        // before or after its own message.
        b.write_string("a longer message written before, over which the next goes");
        c.write(b);
        const Bytes got = bytes_of(b);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], c.kind);
        CoopReader r(got);
        // Reading the kind also moves the reader on to the first field, so it has to come before
        // the check.
        EXPECT_EQ(r.kind(), c.kind);
        c.check(r);
    }
    // The table: kinds 1-26 less 2 and 5, and the relay flags.
    EXPECT_EQ(coop_kind_rows().size(), 24u);
    // 2 and 5 are gaps inside the range, 0 and 27 lie just outside it. An unknown kind gives a
    // null row, which a caller has to test for before it reads the flags.
    for (int k : {2, 5, 0, 27}) EXPECT_EQ(coop_kind_row(static_cast<std::uint8_t>(k)), nullptr);
    for (int k : {1, 3, 4, 8, 12, 14, 15}) EXPECT_FALSE(coop_kind_row(static_cast<std::uint8_t>(k))->relayed) << k;
    for (int k : {6, 9, 10, 11, 13, 16, 17, 18, 19, 20, 25, 26})
        EXPECT_TRUE(coop_kind_row(static_cast<std::uint8_t>(k))->relayed) << k;
}

TEST(CoopCodec, NumeralsHalvesAndBytesOnTheWire) {
    ByteBuffer b;
    // Whole numbers go without decimals and others with exactly two, so 12.5 becomes 12.50. A
    // small negative keeps its sign as -0.00, and a value that is not a number goes as 0.
    CoopWriter(b, 12).numeral(2.0 / 3).numeral(10016).numeral(-1).numeral(12.5).numeral(-0.004).numeral(NAN);
    Bytes want{12};
    const Bytes t = texts({"0.67", "10016", "-1", "12.50", "-0.00", "0"});
    want.insert(want.end(), t.begin(), t.end());
    EXPECT_EQ(bytes_of(b), want);

    struct Half {
        double v;
        std::uint16_t bits;
    };
    // 0.5 is 2 to the power -1: the exponent field is 15 - 1 = 14, and 14 shifted up by 10 bits is
    // 0x3800. 65504 is the largest finite half, so 1e6 turns into infinity, 0x7c00.
    for (const Half h : {Half{0, 0x0000}, Half{0.5, 0x3800}, Half{1, 0x3c00}, Half{-2, 0xc000}, Half{65504, 0x7bff},
                         Half{1e6, 0x7c00}, Half{1.0 / 3, 0x3555}}) {
        EXPECT_EQ(half_from_double(h.v), h.bits) << h.v;
        // These two do not survive the trip: infinity has lost the 1e6, and 1/3 was rounded to
        // fit.
        if (h.bits != 0x7c00 && h.v != 1.0 / 3) {
            EXPECT_EQ(half_to_double(h.bits), h.v);
        }
    }
    // Bytes carry the low 8 bits; a signed byte goes as two's complement.
    CoopWriter(b, 19).byte(300).byte(-1).sbyte(-1).word(70000).dword(-1);
    // 300 leaves 300 - 256 = 44. 70000 leaves 4464, which is 0x1170 and goes low byte first as 70
    // 11.
    EXPECT_EQ(bytes_of(b), (Bytes{19, 44, 255, 255, 0x70, 0x11, 0xff, 0xff, 0xff, 0xff}));
    const Bytes wire = bytes_of(b);
    CoopReader r(wire);
    r.kind();
    // Steps over the two plain bytes to reach the signed one, whose 255 must read back as -1.
    r.byte("a"), r.byte("b");
    EXPECT_EQ(r.sbyte("c"), -1);
}

TEST(CoopCodec, ReadersRefuseWhatDoesNotHold) {
    // Puts the kind byte in front of a body made by hand, for messages the writers would not
    // produce.
    auto with = [](std::uint8_t kind, Bytes body) {
        body.insert(body.begin(), kind);
        return body;
    };
    PlayerInputMessage in;
    ByteBuffer good_input;
    write_player_input(good_input, in);
    Bytes short_input = bytes_of(good_input);
    // One missing byte at the end is enough: the reader must notice it at the last field.
    short_input.pop_back();
    // 33 digits, one more than the limit. It is otherwise a proper number, so its length is the
    // reason for the refusal.
    Bytes long_numeral = with(coop_kind::enemy_query, texts({"123456789012345678901234567890123"}));
    struct Case {
        const char* what;
        Bytes msg;
        std::function<void(CoopReader&)> read;
    };
    const auto sync = [](CoopReader& r) { EnemySyncMessage::read(r); };
    const Case cases[] = {
        {"a cut PlayerInput", short_input, [](CoopReader& r) { PlayerInputMessage::read(r); }},
        {"a numeral that is no number", with(coop_kind::enemy_query, texts({"12x"})),
         [](CoopReader& r) { IndexMessage::read(r); }},
        {"an exponent", with(coop_kind::enemy_query, texts({"1e5"})), [](CoopReader& r) { IndexMessage::read(r); }},
        {"not finite", with(coop_kind::enemy_query, texts({"inf"})), [](CoopReader& r) { IndexMessage::read(r); }},
        {"a numeral over 32 characters", long_numeral, [](CoopReader& r) { IndexMessage::read(r); }},
        {"a text without its 0", with(coop_kind::enemy_query, Bytes{'1', '2'}),
         [](CoopReader& r) { IndexMessage::read(r); }},
        {"bad JSON options", with(coop_kind::welcome, [] {
             // The slot byte comes first and is a valid one, which leaves the broken JSON as the
             // cause.
             Bytes b{1};
             const Bytes t = texts({"{not json"});
             b.insert(b.end(), t.begin(), t.end());
             return b;
         }()), [](CoopReader& r) { WelcomeMessage::read(r); }},
        {"a slot list with a 4", with(coop_kind::game_start, [] {
             Bytes b = texts({"[1,4]"});
             // The four seed bytes are complete, so the slot 4 in the list is what must be
             // refused.
             b.insert(b.end(), {1, 0, 0, 0});
             return b;
         }()), [](CoopReader& r) { GameStartMessage::read(r); }},
        {"a count beyond the bytes", with(coop_kind::enemy_sync, [] {
             // A sync seed of 1, low byte first, followed by a count of a million with three
             // numerals behind it. The reader must refuse rather than believe the count.
             Bytes b{1, 0};
             const Bytes t = texts({"1000000", "1", "2", "3"});
             b.insert(b.end(), t.begin(), t.end());
             return b;
         }()), sync},
        {"a count that is not whole", with(coop_kind::enemy_sync, [] {
             Bytes b{1, 0};
             // A well-formed numeral in the writer's own style, yet no possible count of records.
             const Bytes t = texts({"0.50"});
             b.insert(b.end(), t.begin(), t.end());
             return b;
         }()), sync},
        {"bytes after the last field", with(coop_kind::ping, Bytes{0}), [](CoopReader& r) { r.end(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoopReader r(c.msg);
        // Read outside the EXPECT_THROW: the kind byte itself is fine, and the error has to come
        // from the fields.
        r.kind();
        EXPECT_THROW(c.read(r), CoopError);
    }
    // Slots out of range in the input.
    in.slot = 4;
    // The writer takes the slot as given; the range is checked on reading.
    write_player_input(good_input, in);
    const Bytes wire = bytes_of(good_input);
    CoopReader r(wire);
    r.kind();
    EXPECT_THROW(PlayerInputMessage::read(r), CoopError);
}

TEST(CoopCodec, DiscoveryTakesOnlyShortAnnouncements) {
    ByteBuffer b;
    write_lobby_announce(b, "host");
    EXPECT_EQ(read_lobby_announce(b.written()), "host");
    Bytes other = bytes_of(b);
    // Nothing but the kind byte changes, so the same text is turned away for its kind.
    other[0] = 8;
    EXPECT_FALSE(read_lobby_announce(other)) << "another kind";
    Bytes big{7};
    // With the kind and the closing 0 this makes 72 bytes. Discovery answers with an empty result
    // here, where the readers above throw.
    big.insert(big.end(), 70, 'a');
    big.push_back(0);
    EXPECT_FALSE(read_lobby_announce(big)) << "over 64 bytes";
    EXPECT_FALSE(read_lobby_announce(Bytes{7, 'a'})) << "no end";
}

} // namespace
} // namespace hvx::test

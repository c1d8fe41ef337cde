/*
 * Checks a byte buffer whose reads and writes share one position. A write stores its value there
 * and moves on, and a seek back lets the same values be read in the order they were written. A
 * read that cannot be met returns nothing and leaves the position alone.
 */
#include "engine/data/buffer.h"

#include <gtest/gtest.h>

using namespace hvx;

TEST(DataBuffer, NumbersAndTextsRoundTripLittleEndian) {
    ByteBuffer b;
    b.write_u8(0xAB);
    b.write_u16(0x1234);
    b.write_u32(0xDEADBEEF);
    b.write_s32(-2);
    b.write_f32(1.5f);
    b.write_f64(-0.1);
    b.write_string("héllo");
    b.write_string("");
    // The u8 fills byte 0, the u16 bytes 1 and 2, the u32 bytes 3 to 6, so raw[3] is the lowest
    // byte of 0xDEADBEEF and raw[6] its highest.
    const auto& raw = b.bytes();
    EXPECT_EQ(raw[1], 0x34);
    EXPECT_EQ(raw[2], 0x12);
    EXPECT_EQ(raw[3], 0xEF);
    EXPECT_EQ(raw[6], 0xDE);

    ASSERT_TRUE(b.seek(0));
    EXPECT_EQ(*b.read_u8(), 0xAB);
    EXPECT_EQ(*b.read_u16(), 0x1234);
    EXPECT_EQ(*b.read_u32(), 0xDEADBEEFu);
    EXPECT_EQ(*b.read_s32(), -2);
    EXPECT_EQ(*b.read_f32(), 1.5f);
    EXPECT_EQ(*b.read_f64(), -0.1);
    EXPECT_EQ(*b.read_string(), "héllo");
    EXPECT_EQ(*b.read_string(), "");
    EXPECT_EQ(b.tell(), b.size());
    EXPECT_EQ(b.written().size(), b.size());
}

TEST(DataBuffer, ReadsPastTheEndAreReportedAndMoveNothing) {
    ByteBuffer b(std::vector<std::uint8_t>{1, 2, 3});
    ASSERT_TRUE(b.seek(1));
    EXPECT_FALSE(b.read_u32());
    EXPECT_FALSE(b.read_f64());
    EXPECT_FALSE(b.read_bytes(3));
    EXPECT_EQ(b.tell(), 1u);
    EXPECT_FALSE(b.read_string()) << "no terminating zero";
    EXPECT_EQ(b.tell(), 1u);
    // The failed reads used up nothing, so bytes 2 and 3 are still there and give 0x0302, low byte
    // first.
    EXPECT_EQ(*b.read_u16(), 0x0302);
    EXPECT_FALSE(b.read_u8());
    EXPECT_FALSE(b.seek(4));
    // The end itself is a valid position; one past it is not.
    EXPECT_TRUE(b.seek(3));
}

TEST(DataBuffer, WritesOverwriteAtThePositionAndGrow) {
    ByteBuffer b;
    b.write_u32(0);
    // From position 2 of 4, the write replaces two bytes and appends two, which makes 6.
    b.seek(2);
    b.write_u32(0x04030201);
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(b.bytes(), (std::vector<std::uint8_t>{0, 0, 1, 2, 3, 4}));
    b.seek(1);
    EXPECT_EQ(b.written().size(), 1u) << "a message is the bytes up to the position";
}

/*
 * Pins the conversions between integers and little-endian byte strings. The readers fall into
 * families that differ in how they take a wrong length: strict ones throw RangeError, lenient ones
 * fill the missing high bytes with zero, and exact-length ones return 0. Choosing another family
 * changes what malformed input does, so each has its own test. The rest covers taking bytes off a
 * command string, bit masks and joined ids.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "support/bytes.h"
#include "base/errors.h"
#include "base/packers.h"

namespace qc {
namespace {

using test::B;

TEST(Packers, PackLittleEndian) {
    EXPECT_EQ(PackInt16(0x1234), B({0x34, 0x12}));
    EXPECT_EQ(PackInt32(static_cast<uint32_t>(-1)), B({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PackInt32(305419896), B({0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(IntToBytes(1), PackInt32(1));
    EXPECT_EQ(WordToBytes(0xBEEF), PackInt16(0xBEEF));
    EXPECT_EQ(PackEightBytes(1, 2), B({1, 0, 0, 0, 2, 0, 0, 0}));
    // The zero byte in the middle shows that the given length decides, not a terminator.
    const char raw[3] = {'a', '\0', 'b'};
    EXPECT_EQ(BytesToString(raw, 3), std::string(raw, 3));
    EXPECT_EQ(BytesToString(raw, 0), "");
    EXPECT_EQ(BytesToString(raw, -5), "");
}

// The leading flag byte chooses how the four value bytes are read: 0 as signed, otherwise as
// unsigned. FF FF FF FF is thus -1 after a 0 and 4294967295 after a 1, and the packer accepts
// everything from -2^31 to 2^32 - 1.
TEST(Packers, FlaggedValueRoundTripAndLimits) {
    struct Case { int64_t v; ByteString bytes; };
    const Case cases[] = {
        {-1, B({0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {4294967295LL, B({1, 0xFF, 0xFF, 0xFF, 0xFF})},
        {0, B({1, 0, 0, 0, 0})},
        {-2147483648LL, B({0, 0, 0, 0, 0x80})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackFlaggedInt(c.v), c.bytes) << c.v;
        EXPECT_EQ(UnpackFlaggedInt(c.bytes), c.v) << c.v;
    }
    EXPECT_THROW(PackFlaggedInt(4294967296LL), RangeError);
    EXPECT_THROW(PackFlaggedInt(-2147483649LL), RangeError);
    // Any flag other than 0 reads as unsigned.
    EXPECT_EQ(UnpackFlaggedInt(B({2, 0xFF, 0xFF, 0xFF, 0xFF})), 4294967295LL);
    // A value cut short reads its missing high bytes as zero.
    EXPECT_EQ(UnpackFlaggedInt(B({0, 0xFF})), 255);
    EXPECT_EQ(UnpackFlaggedInt(""), 0);
}

TEST(Packers, StrictReadersRaiseOnShortStrings) {
    EXPECT_EQ(ReadWord(B({0x01, 0x02, 0x99})), 0x0201);
    EXPECT_EQ(UnpackInt16(B({0xFF, 0xFF})), 65535);
    EXPECT_THROW(ReadWord(B({0x01})), RangeError);
    EXPECT_EQ(ReadIntAt(B({0xFF, 0xFF, 0xFF, 0xFF})), -1);
    EXPECT_EQ(LeBytesToInt(B({0x78, 0x56, 0x34, 0x12, 0x00})), 0x12345678);
    EXPECT_THROW(ReadIntAt(B({1, 2, 3})), RangeError);
    // UnpackInt32 gives 0 for three bytes where ReadIntAt throws, so a caller cannot tell a short
    // string from a real zero.
    EXPECT_EQ(UnpackInt32(B({1, 2, 3})), 0);
    EXPECT_EQ(UnpackInt32(B({0, 0, 0, 0x80})), INT32_MIN);
}

TEST(Packers, LenientReadersZeroFillShortStrings) {
    EXPECT_EQ(UnpackInt16Raw(B({0x34, 0x12})), 0x1234);
    EXPECT_EQ(UnpackInt16Raw(B({0x34})), 0x34);
    EXPECT_EQ(UnpackInt16Raw(""), 0);
    EXPECT_EQ(UnpackInt64(B({1, 0, 0, 0, 0, 0, 0, 0x80})), INT64_MIN + 1);
    EXPECT_EQ(UnpackInt64(B({1, 2})), 0x0201);
    // The second argument becomes the high half: 0x3FF0000000000000 is 1.0 as an IEEE 754 double.
    EXPECT_EQ(UnpackDouble(PackEightBytes(0, 0x3FF00000)), 1.0);
    EXPECT_EQ(UnpackDouble(""), 0.0);
}

TEST(Packers, ExactLengthReaders) {
    struct Case { ByteString s; int32_t v; };
    // Two bytes are zero-extended, so FF FF is 65535, while four bytes keep their sign and give
    // -1. Lengths other than 1, 2 and 4 give 0 here.
    const Case cases[] = {
        {B({0xFF, 0xFF, 0xFF, 0xFF}), -1}, {B({0xFF, 0xFF}), 65535}, {B({7}), 7},
        {B({1, 2, 3}), 0}, {"", 0}, {B({1, 2, 3, 4, 5}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(UnpackByLength(c.s), c.v) << c.s.size();
    EXPECT_EQ(UnpackInt64Exact(B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})), -1);
    EXPECT_EQ(UnpackInt64Exact(B({1, 1, 1, 1, 1, 1, 1})), 0);
    EXPECT_EQ(UnpackInt64Exact(B({1, 1, 1, 1, 1, 1, 1, 1, 1})), 0);
}

TEST(Packers, PositionedReadersCheckBothEnds) {
    const ByteString s = B({0x10, 0x20, 0x30, 0x40, 0x50});
    EXPECT_THROW(ReadWordAt(s, 0), RangeError);
    EXPECT_THROW(ReadWordAt(s, -1), RangeError);
    // Positions are one-based, so 4 takes the fourth and fifth bytes, the last pair that fits.
    EXPECT_EQ(ReadWordAt(s, 4), 0x5040);
    EXPECT_THROW(ReadWordAt(s, 5), RangeError);
    // An end check that adds to the position in 32 bits would overflow here.
    EXPECT_THROW(ReadWordAt(s, INT32_MAX), RangeError);
    EXPECT_EQ(ReadIntAtPos(s, 2), 0x50403020);
    EXPECT_THROW(ReadIntAtPos(s, 3), RangeError);
    EXPECT_THROW(ReadIntAtPos(s, 0), RangeError);
    EXPECT_THROW(ReadIntAtPos("", 1), RangeError);
}

TEST(Packers, TakeCommandBytes) {
    ByteString s = "abcde";
    char dest[8] = {};
    try {
        TakeCommandBytes(s, dest, 6);
        FAIL() << "no error";
    } catch (const PlainError& e) {
        // The message names the count asked for, then the bytes present. The string stays whole
        // after the error.
        EXPECT_STREQ(e.what(), "command string size too small: 6 5");
    }
    EXPECT_EQ(s, "abcde");
    TakeCommandBytes(s, dest, 0);
    EXPECT_EQ(s, "abcde");
    TakeCommandBytes(s, dest, -3);
    EXPECT_EQ(s, "abcde");
    TakeCommandBytes(s, dest, 2);
    EXPECT_EQ(std::string(dest, 2), "ab");
    EXPECT_EQ(s, "cde");
    TakeCommandBytes(s, dest, 3);
    EXPECT_EQ(std::string(dest, 3), "cde");
    EXPECT_EQ(s, "");
    // An empty string raises even for a count of 0, which was a harmless no-op while the string
    // still had bytes.
    EXPECT_THROW(TakeCommandBytes(s, dest, 0), RangeError);
}

TEST(Packers, BitAndByteTests) {
    EXPECT_TRUE(HasAllBits(0x1234, 0));
    EXPECT_TRUE(HasAllBits(0, 0));
    // 0x0F shares only 0x08 with the mask 0x18; one matching bit is not enough.
    EXPECT_FALSE(HasAllBits8(0x0F, 0x18));
    EXPECT_TRUE(HasAllBits8(0x1F, 0x18));
    EXPECT_TRUE(HasAllBits32(0xFFFFFFFF, 0x80000001));
    EXPECT_FALSE(HasAllBits32(0x7FFFFFFF, 0x80000001));
    EXPECT_TRUE(ByteIsOne(1));
    // The whole byte is compared, so a set low bit alone does not count.
    EXPECT_FALSE(ByteIsOne(0x81));
    EXPECT_TRUE(FirstByteIsOne(B({1, 9, 9})));
    EXPECT_FALSE(FirstByteIsOne(B({0x81})));
    EXPECT_THROW(FirstByteIsOne(""), RangeError);
    // The second part loses its lowest bit before it becomes the high part: 3 gives 1, and 1 *
    // 65536 + 4660 = 70196. Likewise 255 gives 127 below.
    EXPECT_EQ(JoinIdParts(0x1234, 3), 70196);
    EXPECT_EQ(JoinIdParts(0xFFFF, 255), 8388607);
}

}  // namespace
}  // namespace qc

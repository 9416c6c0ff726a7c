/*
 * Checks the exact bytes that framing, scrambling, seeding and folding produce, and that each
 * scramble can be undone. The framing tests first install small tables with known entries, or read
 * the current ones, and compare the rewritten message byte by byte. Tests that change the tables
 * or the session hold a ScopedWire for their whole body. The round-trip tests pass their keys as
 * arguments and so need no session. The session tests apply a four-byte seed and then read what it
 * left in Session() and the check bytes.
 */
#include "net/wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/errors.h"
#include "engine/util/keys.h"
#include "net/net_test_util.h"
#include "support/fake_net_world.h"

namespace qc {
namespace {

using test::ScopedWire;

// Tables with a 3-byte A entry and a 5-byte B entry in every cell, identity codes except
// code 9 -> 0x77.
WireTables SmallTables() {
    // Starting from the current tables keeps the fields not replaced below, such as foldKey and
    // checkModuli, at usable values.
    WireTables t = CurrentWireTables();
    for (int c = 0; c < 256; ++c) t.codeSubstitution[c] = static_cast<uint8_t>(c);
    t.codeSubstitution[9] = 0x77;
    // With the same entry in every cell, the expected prefix does not depend on the session's row
    // and column. The A and B entries differ in length, so a frame shows which one was written and
    // which one was counted.
    t.headerA.assign(kHeaderRows * kHeaderColumns, ByteString("\x01\x02\x03", 3));
    t.headerB.assign(kHeaderRows * kHeaderColumns, ByteString("\x0A\x0B\x0C\x0D\x0E", 5));
    return t;
}

// With a 3-byte A entry, 250 message bytes make 3 + 1 + 250 = 254 and take the one-byte length.
// One byte more would make 255, and that already takes the two-byte form.
TEST(WireFrame, ShortAndLongFormsAtTheBoundary) {
    ScopedWire keep;
    SetWireTables(SmallTables());
    ByteString m250(250, 'x');
    m250[0] = 9;
    ByteString f = m250;
    FrameMessage(f);
    ASSERT_EQ(f.size(), 3u + 1 + 250);
    EXPECT_EQ(f.substr(0, 3), "\x01\x02\x03");
    EXPECT_EQ(static_cast<uint8_t>(f[3]), (3 + 1 + 250) % 256);
    EXPECT_EQ(static_cast<uint8_t>(f[4]), 0x77);

    ByteString m251(251, 'y');
    m251[0] = 9;
    f = m251;
    FrameMessage(f);
    EXPECT_EQ(f.substr(0, 5), "\x0A\x0B\x0C\x0D\x0E");
    // The total is 256, so the low byte is 0 and the high byte 1, low byte first. The 3 is the A
    // entry's length although the B entry is the one written.
    size_t t = 3 + 2 + 251;
    EXPECT_EQ(static_cast<uint8_t>(f[5]), t % 256);
    EXPECT_EQ(static_cast<uint8_t>(f[6]), t / 256);
}

// The finished frame is 307 bytes long while its length field says 305. The gap of two is the
// difference between the 5-byte B entry and the 3-byte A entry.
TEST(WireFrame, LongFormLengthCountsTableAEntry) {
    ScopedWire keep;
    SetWireTables(SmallTables());
    ByteString m(300, 'z');
    m[0] = 9;
    FrameMessage(m);
    // B entry, then 305 (3 + 2 + 300) as 0x31 0x01, then the substituted code.
    ASSERT_EQ(m.size(), 5u + 2 + 300);
    EXPECT_EQ(m.substr(0, 7), ByteString("\x0A\x0B\x0C\x0D\x0E\x31\x01", 7));
    EXPECT_EQ(static_cast<uint8_t>(m[7]), 0x77);
    EXPECT_EQ(m.substr(8), ByteString(299, 'z'));
}

TEST(WireFrame, CodeZeroUnchangedAndRealTablesSubstitute) {
    ScopedWire keep;
    // The explicit size is needed because a plain literal would end at the zero byte.
    ByteString m("\x00\x05", 2);
    FrameMessage(m);
    // The expected prefix comes from cell (0, 0), so the session must stand at that cell here.
    const ByteString& a = CurrentWireTables().A(0, 0);
    // The 3 covers the length byte itself and the two message bytes.
    EXPECT_EQ(m, a + static_cast<char>(a.size() + 3) + ByteString("\x00\x05", 2));
    // The real code table is a permutation of 1..255.
    std::array<int, 256> seen{};
    // Counting how often each value is hit shows both gaps and duplicates. Two codes sharing one
    // value could not be told apart by the receiver.
    for (int c = 1; c <= 255; ++c) ++seen[CurrentWireTables().codeSubstitution[c]];
    // Code 0 stands for itself, so no other code may map to it.
    EXPECT_EQ(seen[0], 0);
    for (int v = 1; v <= 255; ++v) EXPECT_EQ(seen[v], 1) << v;
}

TEST(WireFrame, OversizedRecordsAreRangeErrors) {
    ScopedWire keep;
    WireTables t = SmallTables();
    t.headerA.assign(kHeaderRows * kHeaderColumns, ByteString(255, 'a'));
    SetWireTables(t);
    // The message is only two bytes, so it is the 255-byte A entry that makes this frame fail.
    ByteString m("\x07\x01", 2);
    EXPECT_THROW(FrameMessage(m), RangeError);
    SetWireTables(SmallTables());
    // 3 + 2 + 65535 = 65540, more than a two-byte length can hold.
    ByteString big(65535, 'q');
    EXPECT_THROW(FrameMessage(big), RangeError);
    // One byte past 65535, the largest length the two bytes put in front of a scrambled record can
    // express.
    ByteString rec(65536, 'r');
    EXPECT_THROW(ScrambleMessage(rec), RangeError);
}

TEST(WireScramble, EveryVariantRoundTripsEveryLength) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int variant = 0; variant <= 6; ++variant) {
        for (size_t n = 0; n <= 80; ++n) {
            ByteString plain;
            for (size_t i = 0; i < n; ++i) plain.push_back(static_cast<char>(rng()));
            ByteString s = plain;
            ScrambleVariant(s, variant, 0x11, 0x22, 0x33);
            // Below three bytes only the round trip is checked. An empty string, for one, cannot
            // change.
            if (n >= 3) {
                EXPECT_NE(s, plain) << "variant " << variant << " n " << n;
            }
            DescrambleVariant(s, variant, 0x11, 0x22, 0x33);
            EXPECT_EQ(s, plain) << "variant " << variant << " n " << n;
        }
    }
}

// Variant 0 undone at every length 0-70 and every alignment of the frame against the plain
// byte chain (the last two bytes with the keys, then each byte with the one two places on):
// the bytes of the frame, the returned head word, and the bytes on either side untouched.
TEST(WireScramble, VariantZeroInPlaceMatchesTheByteChainAtEveryLengthAndAlignment) {
    std::mt19937 rng(11);
    constexpr uint8_t k1 = 0xA5, k2 = 0x3C;
    constexpr size_t kGuard = 24;
    for (size_t n = 0; n <= 70; ++n) {
        // Sixteen successive start offsets reach every address modulo 16, wherever the buffer
        // itself was allocated.
        for (size_t align = 0; align < 16; ++align) {
            // For n 5 and align 3 the buffer has 56 bytes: the frame takes 27 to 31, and 24 guard
            // bytes remain after it.
            ByteString buffer(align + n + 2 * kGuard, '\0');
            for (char& c : buffer) c = static_cast<char>(rng());
            const ByteString before = buffer;
            char* const frame = buffer.data() + kGuard + align;
            ByteString expected(frame, n);
            // A lone byte is keyed with k1, but from two bytes on the last one takes k2 and the
            // one before it k1.
            if (n > 0) expected[n - 1] = static_cast<char>(expected[n - 1] ^ (n >= 2 ? k2 : k1));
            if (n > 1) expected[n - 2] = static_cast<char>(expected[n - 2] ^ k1);
            // Going down matters: each byte needs the one two places on already restored. With
            // keys 11 and 22, 05 0A 15 2A first gives 04 08 at the end, then 0A ^ 08 = 02 and 05 ^
            // 04 = 01.
            for (size_t i = n >= 2 ? n - 2 : 0; i-- > 0;)
                expected[i] = static_cast<char>(expected[i] ^ expected[i + 2]);
            // The head word holds up to eight restored bytes, the first one lowest: 01 02 03 gives
            // 0x030201, and an empty frame gives 0.
            uint64_t expectedHead = 0;
            for (size_t i = std::min<size_t>(n, 8); i-- > 0;)
                expectedHead = expectedHead << 8 | static_cast<uint8_t>(expected[i]);

            const uint64_t head = DescrambleVariant0(frame, n, k1, k2);
            EXPECT_EQ(ByteString(frame, n), expected) << "n " << n << " align " << align;
            EXPECT_EQ(head, expectedHead) << "n " << n << " align " << align;
            EXPECT_EQ(buffer.substr(0, kGuard + align), before.substr(0, kGuard + align))
                << "n " << n << " align " << align;
            EXPECT_EQ(buffer.substr(kGuard + align + n), before.substr(kGuard + align + n))
                << "n " << n << " align " << align;
        }
    }
}

// 0x40 ^ 0x11 is 0x51 and 0x40 ^ 0x22 is 0x62; the third key has no effect on these results.
TEST(WireScramble, ShortStringsUseOnlyTheKeys) {
    ByteString one("\x40", 1);
    ScrambleVariant(one, 0, 0x11, 0x22, 0x33);
    EXPECT_EQ(one, ByteString("\x51", 1));
    ByteString two("\x40\x40", 2);
    ScrambleVariant(two, 0, 0x11, 0x22, 0x33);
    EXPECT_EQ(two, ByteString("\x51\x62", 2));
    // Variant 0 chain: p1 ^= p3, p2 ^= p4, then the last two with K1, K2.
    ByteString four("\x01\x02\x04\x08", 4);
    // 01 ^ 04 = 05 and 02 ^ 08 = 0A use bytes that are still plain; only then do 04 ^ 11 = 15 and
    // 08 ^ 22 = 2A follow.
    ScrambleVariant(four, 0, 0x11, 0x22, 0x33);
    EXPECT_EQ(four, ByteString("\x05\x0A\x15\x2A", 4));
}

TEST(WireScramble, VariantOutsideRangePassesButLengthIsAdded) {
    ScopedWire keep;
    Session().variant = 9;
    ByteString r("\x8E\x63\x05\x07\x01", 5);
    ScrambleMessage(r);
    // The length, 5, counts the record without the two length bytes themselves.
    EXPECT_EQ(r, ByteString("\x05\x00\x8E\x63\x05\x07\x01", 7));
    ByteString c("\x8E\x63", 2);
    // Here the record is passed without length bytes, and none are stripped from it.
    DescrambleFrame(c);
    EXPECT_EQ(c, ByteString("\x8E\x63", 2));
}

TEST(WireSession, SeedSetsCellAndDivisorWithinRange) {
    ScopedWire keep;
    // Three bytes are too few for a seed: the call returns false and the divisor stays 0.
    EXPECT_FALSE(ApplyConnectionSeed(std::string_view("\x01\x02\x03", 3)));
    EXPECT_EQ(Session().checkDivisor, 0);
    // Seeds with the top bit set would show a signed remainder as a negative row or column.
    for (uint32_t s : {0u, 1u, 0xFFFFFFFFu, 0x12345678u, 0xCAFEBABEu}) {
        // The seed travels low byte first: 0x12345678 becomes 78 56 34 12.
        std::string seed = {static_cast<char>(s), static_cast<char>(s >> 8), static_cast<char>(s >> 16),
                            static_cast<char>(s >> 24)};
        ASSERT_TRUE(ApplyConnectionSeed(seed));
        EXPECT_GE(Session().prefixRow, 0);
        EXPECT_LT(Session().prefixRow, kHeaderRows);
        EXPECT_GE(Session().prefixColumn, 0);
        EXPECT_LT(Session().prefixColumn, kHeaderColumns);
        EXPECT_GE(Session().checkDivisor, 12);
        EXPECT_LE(Session().checkDivisor, 15);
        EXPECT_EQ(Session().variant, 0);
    }
}

TEST(WireSession, CheckBytesDependOnSeedAndRoleValue) {
    ScopedWire keep;
    test::FakeNetWorld world;
    ASSERT_TRUE(ApplyConnectionSeed("\x10\x20\x30\x40"));
    std::array<int, 12> base{};
    for (int i = 0; i < 12; ++i) base[i] = SessionCheckByte(i);
    EXPECT_EQ(SessionCheckByte0(), base[0]);
    EXPECT_EQ(SessionCheckByte11(), base[11]);
    EXPECT_THROW(SessionCheckByte(12), RangeError);
    EXPECT_THROW(SessionCheckByte(-1), RangeError);
    // One byte of the role value's high half moves check byte 0 by exactly that much.
    world.roleValue = uint64_t{1} << 32;
    // The sum wraps at the modulus, so a base value of modulus - 1 becomes 0. No new seed is
    // applied: the role value is read again on each call.
    EXPECT_EQ(SessionCheckByte(0), (base[0] + 1) % CurrentWireTables().checkModuli[0]);
    EXPECT_EQ(SessionCheckByte(1), base[1]);
    // The low half plays no part.
    world.roleValue = 0xFFFFFFFF;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(SessionCheckByte(i), base[i]);
}

TEST(WireFold, FoldsTwoBytesIntoOne) {
    ScopedWire keep;
    uint8_t k = CurrentWireTables().foldKey;
    ByteString r("\xFB\x93\x08\x00\x12\x34\xAA", 7);
    // The position counts from 1, so 5 names the bytes 12 and 34. They become one byte, 0x26 ^ k,
    // and the record shrinks from seven bytes to six.
    ByteString f = FoldCodeField(r, 5);
    EXPECT_EQ(f, ByteString("\xFB\x93\x08\x00", 4) + static_cast<char>(0x12 ^ 0x34 ^ k) + "\xAA");
    // Only one byte stands at position 5, with no partner to fold, so the record comes back
    // unchanged.
    EXPECT_EQ(FoldCodeField(ByteString("\xFB\x93\x08\x00\x12", 5), 5), ByteString("\xFB\x93\x08\x00\x12", 5));
}

TEST(WireTablesLoad, MalformedSettingsAreReported) {
    KeySettings k = KeySettings::Parse("wire_keys_hex = 01 02\n");
    EXPECT_THROW(LoadWireTables(k), PlainError);
    WireTables t = LoadWireTables(Keys());
    EXPECT_EQ(t.headerA.size(), static_cast<size_t>(kHeaderRows * kHeaderColumns));
    // In the loaded tables both entries of a cell have the same size, so a long frame's length,
    // counted with the A entry, equals its real size. SmallTables breaks this on purpose.
    for (size_t i = 0; i < t.headerA.size(); ++i) ASSERT_EQ(t.headerA[i].size(), t.headerB[i].size());
}

}  // namespace
}  // namespace qc

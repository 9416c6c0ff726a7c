/*
 * Pins the byte format shared by TNetCommon_Write and TNetCommon_Read: little-endian fields, and
 * strings behind a 16-bit length. The reader keeps a one-based position and mostly answers short
 * input with zero or partial values, while the writer refuses values that do not fit. The last
 * test runs both through the global accessors, feeding the writer's buffer to the reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/bytes.h"
#include "base/errors.h"
#include "base/globals.h"
#include "base/net_message.h"

namespace qc {
namespace {

using test::B;

TEST(NetReader, ShortFieldsReadPartlyAndStillAdvance) {
    TNetCommon_Read r;
    r.SetBuffer(B({1, 2, 3}), 1);
    EXPECT_EQ(r.ReadWord(), 513);
    EXPECT_EQ(r.Position(), 3);
    // The position moves by the full field width, from 3 to 5, although the buffer ends at 3.
    // AtEnd must therefore accept positions well past the end.
    EXPECT_EQ(r.ReadWord(), 3);  // one byte left
    EXPECT_EQ(r.Position(), 5);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_EQ(r.ReadInt64(), 0);
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadRest(), "");
    EXPECT_EQ(r.Position(), 5);

    // Three bytes remain of a buffer that holds at least four: 0, and a move by 4.
    r.SetBuffer(B({9, 9, 1, 2, 3}), 3);
    EXPECT_EQ(r.ReadInt(), 0);
    EXPECT_EQ(r.Position(), 7);
    // Two bytes remain: the word they hold.
    r.SetBuffer(B({9, 9, 9, 0x34, 0x12}), 4);
    EXPECT_EQ(r.ReadDWord(), 0x1234);
    EXPECT_EQ(r.Position(), 8);

    // The whole buffer is shorter than the field: 0, nothing consumed.
    r.SetBuffer(B({1, 2, 3}), 1);
    EXPECT_EQ(r.ReadInt(), 0);
    EXPECT_EQ(r.Position(), 1);
    EXPECT_EQ(r.ReadInt64(), 0);
    EXPECT_EQ(r.Position(), 1);
    EXPECT_EQ(r.ReadByte(), 1);
}

TEST(NetReader, IntWithTopBitRaisesAndKeepsPosition) {
    TNetCommon_Read r;
    r.SetBuffer(B({0xFF, 0xFF, 0xFF, 0xFF}), 1);
    EXPECT_THROW(r.ReadInt(), RangeError);
    EXPECT_EQ(r.Position(), 1);
    // The failed ReadInt consumed nothing, so the same four bytes can be read again as a signed
    // DWord.
    EXPECT_EQ(r.ReadDWord(), -1);
    EXPECT_EQ(r.Position(), 5);
    r.SetBuffer(B({0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 0, 0, 0x80}), 1);
    EXPECT_EQ(r.ReadInt(), INT32_MAX);
    // Unlike ReadInt, ReadInt64 accepts a set top bit: the bytes form 0x8000000000000001.
    EXPECT_EQ(r.ReadInt64(), INT64_MIN + 1);
    EXPECT_TRUE(r.AtEnd());
}

TEST(NetReader, Strings) {
    TNetCommon_Read r;
    r.SetBuffer(B({5, 0, 'a', 'b', 'c'}), 1);
    EXPECT_EQ(r.ReadString(), "abc");  // length 5 passes: the whole buffer holds 5 bytes
    // The position advances by the declared length, not by the bytes delivered: 1 + 2 + 5 = 8.
    EXPECT_EQ(r.Position(), 8);

    r.SetBuffer(B({0, 0, 'x'}), 1);
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.Position(), 3);
    r.SetBuffer(B({9, 0, 'x'}), 1);  // longer than the whole buffer
    EXPECT_EQ(r.ReadString(), "");
    // Only the two length bytes were consumed, which leaves the x for ReadRest.
    EXPECT_EQ(r.Position(), 3);
    EXPECT_EQ(r.ReadRest(), "x");

    r.SetBuffer(B({2, 0, 'a', 0, 1, 0, 'z'}), 1);
    EXPECT_EQ(r.ReadString(), std::string("a\0", 2));
    EXPECT_EQ(r.ReadString(), "z");
    EXPECT_TRUE(r.AtEnd());
}

TEST(NetReader, ReadBlock) {
    TNetCommon_Read r;
    char dest[16];
    // The Q fill tells bytes that were zeroed from bytes that were never written.
    std::memset(dest, 'Q', sizeof dest);
    r.SetBuffer(B({3, 0, 'a', 'b', 'c', 3, 0, 'd', 'e', 'f'}), 1);
    ASSERT_TRUE(r.ReadBlock(dest, 16));
    EXPECT_EQ(std::string(dest, 16), std::string("abc") + std::string(13, '\0'));
    std::memset(dest, 'Q', sizeof dest);
    EXPECT_FALSE(r.ReadBlock(dest, 0));  // the string is consumed, the destination untouched
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(dest[0], 'Q');
    EXPECT_FALSE(r.ReadBlock(dest, 16));  // nothing left: an empty string

    r.SetBuffer(B({3, 0, 'a', 'b', 'c'}), 1);
    // dest has only 16 bytes, so a size of 1025 has to be refused before anything is written.
    EXPECT_FALSE(r.ReadBlock(dest, 1025));
    r.SetBuffer(B({3, 0, 'a', 'b', 'c'}), 1);
    EXPECT_FALSE(r.ReadBlock(dest, -1));
    EXPECT_EQ(dest[0], 'Q');

    // A string longer than the 1,024-byte work block still gives its first bytes.
    ByteString big = B({0x00, 0x05});  // length 1280
    for (int i = 0; i < 1280; ++i) big.push_back(static_cast<char>('A' + i % 26));
    r.SetBuffer(big, 1);
    ASSERT_TRUE(r.ReadBlock(dest, 16));
    EXPECT_EQ(std::string(dest, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(r.AtEnd());
}

TEST(NetReader, RestAndSetBuffer) {
    TNetCommon_Read r;
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.ReadByte(), 0);
    r.SetBuffer("hello", 1);
    EXPECT_TRUE(r.HasBytes(5));
    EXPECT_FALSE(r.HasBytes(6));
    EXPECT_EQ(r.ReadRest(), "hello");
    EXPECT_EQ(r.Position(), 6);
    EXPECT_THROW(r.SetBuffer("x", 0), RangeError);
    // The refused start position left the previous buffer in place.
    EXPECT_EQ(r.Buffer(), "hello");
}

TEST(NetWriter, AppendsFieldsAndRefusesBadValues) {
    TNetCommon_Write w;
    EXPECT_TRUE(w.WriteChar(50));
    EXPECT_TRUE(w.WriteByte(0xFF));
    EXPECT_TRUE(w.WriteWord(0x1234));
    EXPECT_TRUE(w.WriteInt(1));
    EXPECT_TRUE(w.WriteDWord(4294967295u));
    EXPECT_FALSE(w.WriteString(""));
    EXPECT_TRUE(w.WriteString("ab"));
    // The two zeros before the 2 are the length of the empty string: WriteString returned false
    // for it, yet its prefix is in the buffer.
    const ByteString want = B({50, 0xFF, 0x34, 0x12, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 2, 0, 'a', 'b'});
    EXPECT_EQ(w.GetBuffer(), want);
    EXPECT_EQ(w.GetBuffer(), want);

    EXPECT_THROW(w.WriteInt(-1), RangeError);
    // 65536 does not fit the 16-bit length. The check comes before the prefix is appended, since
    // the buffer is unchanged afterwards.
    EXPECT_THROW(w.WriteString(std::string(65536, 'x')), RangeError);
    EXPECT_EQ(w.GetBuffer(), want);
    EXPECT_TRUE(w.WriteString(std::string(65535, 'x')));
    EXPECT_EQ(w.GetBuffer().size(), want.size() + 2 + 65535);
    w.Clear();
    EXPECT_EQ(w.GetBuffer(), "");
}

TEST(NetWriter, WhatTheWriterBuildsTheReaderReads) {
    TNetCommon_Read reader;
    TNetCommon_Write writer;
    // The accessors give the global pointers, so local objects have to stand behind them before
    // NetReader() and NetWriter() are used below.
    ScopedGlobal<TNetCommon_Read*> r(NetReader(), &reader);
    ScopedGlobal<TNetCommon_Write*> w(NetWriter(), &writer);
    NetWriter()->Clear();
    NetWriter()->WriteByte(7);
    NetWriter()->WriteWord(65535);
    NetWriter()->WriteInt(INT32_MAX);
    NetWriter()->WriteDWord(0x80000000u);
    NetWriter()->WriteString("GBK 文字");
    NetReader()->SetBuffer(NetWriter()->GetBuffer(), 1);
    EXPECT_EQ(NetReader()->ReadByte(), 7);
    EXPECT_EQ(NetReader()->ReadWord(), 65535);
    EXPECT_EQ(NetReader()->ReadInt(), INT32_MAX);
    // The writer takes a DWord as unsigned and the reader returns it as signed, so 0x80000000
    // comes back as INT32_MIN with the same bits.
    EXPECT_EQ(NetReader()->ReadDWord(), INT32_MIN);
    EXPECT_EQ(NetReader()->ReadString(), "GBK 文字");
    EXPECT_TRUE(NetReader()->AtEnd());
}

}  // namespace
}  // namespace qc

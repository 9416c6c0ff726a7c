/*
 * Pins the edge behaviour of the checked integer helpers, the one-based ByteString helpers, the
 * text line splitter and the KeySettings parser. Failures show up in two ways, and the cases keep
 * them apart: some calls throw a typed error, while others clamp or return false. The KeySettings
 * cases parse small inline texts, apart from one lookup in the shared Keys() settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "base/errors.h"
#include "engine/util/keys.h"

namespace qc {
namespace {

TEST(CheckedArithmetic, RaisesAtTheEdges) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(CheckedAdd<int32_t>(kMax - 1, 1), kMax);
    EXPECT_THROW(CheckedAdd<int32_t>(kMax, 1), IntOverflowError);
    EXPECT_THROW(CheckedSub<int32_t>(kMin, 1), IntOverflowError);
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits, so looking at the sign of the
    // product could not reveal the overflow.
    EXPECT_THROW(CheckedMul<int32_t>(65536, 65536), IntOverflowError);
    EXPECT_THROW(CheckedDiv<int32_t>(1, 0), DivByZeroError);
    EXPECT_THROW(CheckedDiv<int32_t>(kMin, -1), IntOverflowError);
    // The quotient of this pair does not fit, but the remainder is a plain 0. The built-in % is
    // undefined here, so the helper has to treat -1 apart.
    EXPECT_EQ(CheckedMod<int32_t>(kMin, -1), 0);
    EXPECT_THROW(Narrow<int16_t>(40000), RangeError);
    EXPECT_EQ(Narrow<uint8_t>(255), 255);
    EXPECT_THROW(Narrow<uint32_t>(-1), RangeError);
    int a[3] = {1, 2, 3};
    EXPECT_EQ(At(a, 2), 3);
    EXPECT_THROW(At(a, 3), RangeError);
    EXPECT_THROW(At(a, -1), RangeError);
}

TEST(ByteString, OneBasedHelpersClampLikeTheClassicOnes) {
    const ByteString s = "abcdef";
    EXPECT_EQ(Copy1(s, 2, 3), "bcd");
    EXPECT_EQ(Copy1(s, 0, 2), "ab");
    EXPECT_EQ(Copy1(s, 5, 100), "ef");
    EXPECT_EQ(Copy1(s, 7, 1), "");
    EXPECT_EQ(Pos1("cd", s), 3);
    EXPECT_EQ(Pos1("x", s), 0);
    EXPECT_EQ(ByteAt1(s, 6), 'f');
    EXPECT_THROW(ByteAt1(s, 0), RangeError);
    EXPECT_THROW(ByteAt1(s, 7), RangeError);
    ByteString d = s;
    Delete1(d, 2, 2);
    EXPECT_EQ(d, "adef");
    int32_t v = 0;
    EXPECT_TRUE(TryStrToInt(" -12 ", v));
    EXPECT_EQ(v, -12);
    // One more than the int32_t maximum: out of range gives false, not an exception.
    EXPECT_FALSE(TryStrToInt("2147483648", v));
    EXPECT_FALSE(TryStrToInt("12a", v));
}

TEST(ByteString, TextLinesEndAtLfWithAnOptionalCr) {
    std::vector<std::string> lines;
    // Only an LF ends a line, so the CR inside "b\rc" stays, and the unterminated "last" is still
    // delivered.
    ForEachTextLine("a\r\n\nb\rc\nlast", [&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b\rc", "last"}));
    lines.clear();
    ForEachTextLine("x\n", [&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{"x"}));
}

TEST(ByteString, LiteralsAreGbkBytes) {
    const ByteString s = "中";
    // Two bytes hold only while the compiler emits narrow literals in GBK; UTF-8 would give three.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(s[0]), 0xD6);
    EXPECT_EQ(static_cast<uint8_t>(s[1]), 0xD0);
}

TEST(KeySettings, ParsesTextNumbersAndHexBytes) {
    auto k = KeySettings::Parse("# c\n a = hello \r\nn=0x10\nb = 0a ff\n");
    EXPECT_EQ(k.Text("a"), "hello");
    EXPECT_EQ(k.Int("n"), 16);
    EXPECT_EQ(k.Bytes("b"), std::string("\x0a\xff", 2));
    EXPECT_THROW(k.Text("missing"), PlainError);
    EXPECT_TRUE(Keys().Has("word_line_key_hex"));
}

TEST(KeySettings, ConstantsMustFitTheirWidth) {
    auto k = KeySettings::Parse("a = 0xff\nb = 0x100\nc = 0xffffffff\nd = -1\ne = x\n");
    EXPECT_EQ(k.Constant("a", 1), 0xFFu);
    // The second argument is a width in bytes: 0x100 needs nine bits, so it fails at 1 and passes
    // at 2.
    EXPECT_THROW(k.Constant("b", 1), PlainError);
    EXPECT_EQ(k.Constant("b", 2), 0x100u);
    EXPECT_EQ(k.Constant("c", 4), 0xFFFFFFFFu);
    EXPECT_THROW(k.Constant("c", 2), PlainError);
    EXPECT_THROW(k.Constant("d", 4), PlainError);
    EXPECT_THROW(k.Constant("e", 4), PlainError);
    EXPECT_THROW(k.Constant("missing", 4), PlainError);
}

}  // namespace
}  // namespace qc

/*
 * Pins the exact results of the text helpers, mostly as pairs of input and output with the edge
 * cases next to the plain ones. Many of the helpers report bad input through an ordinary value
 * such as 0, an empty string or an untouched output argument, while some throw RangeError for text
 * that is too long. The address test also swaps in its own list of host addresses for the length
 * of a scope.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/globals.h"
#include "engine/util/text_utils.h"
#include "support/log_lines.h"

namespace qc {
namespace {

// Bare digits get the given prefix and are padded to eight, while nine digits stay whole and ten
// leave the text unchanged. Leading letters act as the account's own prefix in lower case: "Abc12"
// becomes "abc00000012".
TEST(TextUtilsTest, NormalizeAccountName) {
    const struct {
        const char* account;
        const char* expected;
    } cases[] = {
        {"12345", "qq00012345"},
        {"123456789", "qq123456789"},
        {"007", "qq00000007"},
        {" 12", "qq00000012"},
        {"1234567890", "1234567890"},
        {"Abc12", "abc00000012"},
        {"ab 12", "ab00000012"},
        {"abc", "abc"},
        {"a1b2", "a1b2"},
        {"ABCDEFGHIJ1", "ABCDEFGHIJ1"},
        // Accounts that do not read exactly as a number are kept as typed instead of
        // becoming the prefix's account 00000000.
        {"", ""},
        {"   ", "   "},
        {"12 ", "12 "},
        {"99999999999", "99999999999"},
        {"12\x01", "12\x01"},
        {"ab\x01", "ab\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(NormalizeAccountName(ByteString(c.account), "qq"), ByteString(c.expected));
    }
}

TEST(TextUtilsTest, PadAccountNumber) {
    ByteString r = "unchanged";
    PadAccountNumber("p", 5, 10, r);
    EXPECT_EQ(r, "p0000000005");
    r = "unchanged";
    PadAccountNumber("p", 1000000, 5, r);
    // 1000000 is 10^(5 + 1), too large for five digits, so the output argument is left alone.
    EXPECT_EQ(r, "unchanged");
    PadAccountNumber("p", -7, 5, r);
    // The sign is placed before the padding and does not use up one of the five digits.
    EXPECT_EQ(r, "p-00007");
    PadAccountNumber("p", 42, 3, r);  // other counts use eight digits
    EXPECT_EQ(r, "p00000042");
    // Extreme digit counts: 10^(digits + 1) is formed without overflow.
    PadAccountNumber("p", 42, INT32_MAX, r);
    EXPECT_EQ(r, "p00000042");
    r = "unchanged";
    PadAccountNumber("p", 42, INT32_MIN, r);
    EXPECT_EQ(r, "unchanged");
}

TEST(TextUtilsTest, NumbersAndDigits) {
    // The whole text must read as a number: leading blanks are accepted, a trailing one is not.
    // The 0 for failure looks the same as a real zero.
    EXPECT_EQ(TextToIntDef("12 "), 0);
    EXPECT_EQ(TextToIntDef("$1F"), 31);
    EXPECT_EQ(TextToIntDef("0x10"), 16);
    EXPECT_EQ(TextToIntDef("-7"), -7);
    EXPECT_EQ(TextToIntDef("  42"), 42);
    // One above INT32_MAX, so it counts as unreadable, whereas -2147483648 still fits.
    EXPECT_EQ(TextToIntDef("2147483648"), 0);
    EXPECT_EQ(TextToIntDef("-2147483648"), INT32_MIN);
    EXPECT_EQ(TextToIntDef(""), 0);
    // Empty and blank texts pass here, but IsAllDigits refuses the empty one.
    EXPECT_TRUE(IsNumberText(""));
    EXPECT_TRUE(IsNumberText("   "));
    EXPECT_FALSE(IsNumberText("12a"));
    EXPECT_TRUE(IsNumberText(" 007\t"));
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("1 2"));
    EXPECT_THROW(IsAllDigits(std::string(256, '1')), RangeError);
}

TEST(TextUtilsTest, FieldsAndSmallTransforms) {
    // Fields are counted from 1. Field 0, a field past the end and an empty field all give "", so
    // a caller cannot tell them apart.
    EXPECT_EQ(GetDelimitedField("a;b;c", 2, ';'), "b");
    EXPECT_EQ(GetDelimitedField("a;b;c", 3, ';'), "c");
    EXPECT_EQ(GetDelimitedField("a;b;c", 4, ';'), "");
    EXPECT_EQ(GetDelimitedField("a;;c", 2, ';'), "");
    EXPECT_EQ(GetDelimitedField("a;b", 0, ';'), "");
    EXPECT_EQ(GetDelimitedField("", 1, ';'), "");
    EXPECT_EQ(GetDelimitedField("CheckPlayTime", 2, ':'), "");
    EXPECT_EQ(RemoveSpacesLower("A B c"), "abc");
    EXPECT_EQ(ReverseText("abc"), "cba");
    EXPECT_EQ(ReverseText(""), "");
    EXPECT_EQ(CopyText("x\0y"), ByteString("x\0y"));
    EXPECT_EQ(GetFileVersionText(""), "");
    EXPECT_EQ(GetFileVersionText("/no/such/file"), "");
}

TEST(TextUtilsTest, SubstituteLettersKeepsTwoByteCharacters) {
    const ByteString text = "az中Z1";
    const ByteString out = SubstituteLetters(text);
    // Only the single-byte letters a to z change; the GBK character and others stay.
    EXPECT_NE(out.find("中"), ByteString::npos);
    EXPECT_EQ(out.substr(out.size() - 2), "Z1");
}

TEST(TextUtilsTest, LocalIpAddressTakesTheLastOfAtMostElevenAddresses) {
    {
        // Nothing installed: the host's own lookup, nothing logged as missing.
        ResetNotBuiltLog();
        test::LogLines log;
        const std::vector<std::string> own = platform::LocalHostAddresses();
        // The expected value comes from the same lookup, so the test also holds on a machine
        // without any address.
        EXPECT_EQ(LocalIpAddress(), own.empty() ? std::string() : own.back());
        EXPECT_EQ(log.Count("not built"), 0);
    }
    struct Host : HostAddressLinks {
        std::vector<std::string> list;
        std::vector<std::string> Addresses() override { return list; }
    } host;
    // Installed only now, so the block above still ran without a link. Each call asks the host
    // again, which is why changing host.list is enough.
    ScopedLinks<HostAddressLinks> links(HostAddressSlot(), host);
    host.list = {"10.0.0.1", "192.168.1.2"};
    EXPECT_EQ(LocalIpAddress(), "192.168.1.2");
    host.list = {};
    EXPECT_EQ(LocalIpAddress(), "");
    // Eleven or more: the eleventh, and no range error (the side record asking would be lost).
    host.list.clear();
    for (int i = 1; i <= 13; ++i) host.list.push_back("10.0.0." + std::to_string(i));
    EXPECT_EQ(LocalIpAddress(), "10.0.0.11");
}

TEST(TextUtilsTest, WrapTextLines) {
    ByteString t(30, 'x');
    WrapTextLines(t, 20);
    // A break comes after 19 single-byte characters, not 20.
    EXPECT_EQ(t, ByteString(19, 'x') + "\r" + ByteString(11, 'x'));

    // Two-byte characters: ten per line of 20 columns, and the end of the text is wrapped too.
    ByteString c;
    for (int i = 0; i < 25; ++i) c += "中";
    WrapTextLines(c, 20);
    std::size_t start = 0;
    while (true) {
        const std::size_t cr = c.find('\r', start);
        // The last line has no break after it and is measured to the end of the text.
        const std::size_t len = (cr == ByteString::npos ? c.size() : cr) - start;
        EXPECT_LE(len, 20u);
        if (cr == ByteString::npos) break;
        start = cr + 1;
    }
    // 25 characters of two bytes fill lines of 10, 10 and 5, which takes two breaks.
    EXPECT_EQ(std::count(c.begin(), c.end(), '\r'), 2);

    ByteString withBreak = "abc\rdef";
    WrapTextLines(withBreak, 20);
    // Both lines are short enough already, so the existing break stays and none is added.
    EXPECT_EQ(withBreak, "abc\rdef");
    ByteString big(65536, 'a');
    EXPECT_THROW(WrapTextLines(big, 20), RangeError);
}

}  // namespace
}  // namespace qc

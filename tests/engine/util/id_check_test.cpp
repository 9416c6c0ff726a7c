/*
 * Checks the validation of 18-character identity numbers and a helper that overwrites selected
 * bits in a byte buffer. Sample numbers are built from a date and a sequence, then completed with
 * a check character computed here, so a wrong date can be tested without a wrong check character
 * getting in the way. The age rule depends on the current day, so the fixture puts a manual clock
 * in place of the real one.
 */
#include "engine/util/id_check.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/errors.h"
#include "platform/clock.h"

namespace qc {
namespace {

// ISO 7064 MOD 11-2 in its iterative form, written apart from the code under test.
char Iso7064(const std::string& digits17) {
    int p = 0;
    // For 11010519491231002 the loop ends with p = 2, so check is (12 - 2) % 11 = 10, written as
    // X. With p = 0 the result is 12 % 11 = 1.
    for (char c : digits17) p = ((p + (c - '0')) * 2) % 11;
    const int check = (12 - p) % 11;
    return check == 10 ? 'X' : static_cast<char>('0' + check);
}

std::string WithCheck(const std::string& first17) { return first17 + Iso7064(first17); }

// Six fixed digits, eight of the date and three of the sequence make 17; the check character is
// the 18th. The date is not validated, so impossible dates can be built on purpose.
std::string Number(int year, int month, int day, const std::string& seq = "123") {
    char buf[32];
    std::snprintf(buf, sizeof buf, "110105%04d%02d%02d%s", year, month, day, seq.c_str());
    return WithCheck(buf);
}

class IdCheck : public ::testing::Test {
protected:
    IdCheck() : scope_(clock_) {
        platform::LocalDateTime t;
        t.year = 2026;
        t.month = 6;
        t.day = 15;
        clock_.SetLocal(t);
    }
    // scope_ is constructed from this clock, so the clock must be declared first.
    platform::ManualClock clock_;
    platform::ScopedClock scope_;
};

TEST_F(IdCheck, CheckCharacterMatchesAnIndependentComputation) {
    // The published example number of the national standard.
    EXPECT_EQ(IdCheckCharacter("11010519491231002X"), 'X');
    EXPECT_EQ(CheckIdNumber("11010519491231002X"), 0);
    // These have 17 digits and no check character: IdCheckCharacter accepts them as well as full
    // numbers.
    const std::array<std::string, 6> samples = {
        "44030419800101001", "32010219991231987", "51010820000229123",
        "00000000000000000", "99999999999999999", "12345678901234567"};
    for (const auto& s : samples) EXPECT_EQ(IdCheckCharacter(s), Iso7064(s)) << s;
    for (int seq = 0; seq < 1000; seq += 37) {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%03d", seq);
        const std::string n = Number(1990, 5, 17, buf);
        EXPECT_EQ(IdCheckCharacter(n), n[17]) << n;
        EXPECT_EQ(CheckIdNumber(n), 0) << n;
    }
}

TEST_F(IdCheck, FormCodes) {
    struct Case { std::string number; int code; };
    const std::string good = Number(1990, 5, 17);
    std::string badCheck = good;
    badCheck[17] = badCheck[17] == '0' ? '1' : '0';
    // The code for a bad day depends on the month: 4 in a month of 31 days, 5 in one of 30, 6 in
    // February. 1900 is no leap year, being divisible by 100 but not by 400; 2000 is one.
    // Replacing the century also spoils the check character, yet 2 is expected, so the century
    // must be judged before it.
    const Case cases[] = {
        {good.substr(0, 17), 1},
        {good + "1", 1},
        {"110105900517123", 1},            // the older 15-digit form
        {"", 1},
        {Number(1990, 5, 17).replace(6, 2, "17"), 2},
        {Number(1990, 5, 17).replace(6, 2, "21"), 2},
        {Number(1990, 13, 1), 3},
        {Number(1990, 0, 1), 3},
        {Number(1990, 1, 0), 4},
        {Number(1990, 1, 32), 4},
        {Number(1990, 4, 31), 5},
        {Number(1990, 11, 0), 5},
        {Number(1900, 2, 29), 6},
        {Number(2000, 2, 29), 0},
        {Number(2004, 2, 29), 0},
        {Number(2001, 2, 29), 6},
        {Number(2001, 2, 0), 6},
        {badCheck, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckIdNumber(c.number), c.code) << c.number;
}

TEST_F(IdCheck, LowerCaseXCountsAsX) {
    // Find a sequence whose check character is X.
    for (int seq = 0; seq < 1000; ++seq) {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%03d", seq);
        std::string n = Number(1980, 3, 3, buf);
        if (n[17] != 'X') continue;
        EXPECT_EQ(CheckIdNumber(n), 0);
        n[17] = 'x';
        EXPECT_EQ(CheckIdNumber(n), 0);
        n[17] = '0';
        EXPECT_EQ(CheckIdNumber(n), 7);
        return;
    }
    FAIL() << "no sequence with check character X";
}

TEST_F(IdCheck, NonDigitsAreRefusedNotRaised) {
    const std::string good = Number(1990, 5, 17);
    for (std::size_t i = 0; i < 17; ++i) {
        // The last character is negative where char is signed. Which code comes back depends on
        // the position, hence the range below.
        for (char bad : {'a', ' ', '-', '+', '$', '\x81'}) {
            std::string n = good;
            n[i] = bad;
            uint8_t code = 0;
            ASSERT_NO_THROW(code = CheckIdNumber(n)) << i;
            EXPECT_GE(code, 2) << i;
            EXPECT_LE(code, 7) << i;
        }
    }
    // A February date with an unreadable year is refused too.
    std::string feb = Number(2000, 2, 29);
    // Index 8 is the third digit of the year. The century "20" stays intact, so the number is not
    // refused with code 2.
    feb[8] = 'y';
    EXPECT_EQ(CheckIdNumber(feb), 7);
    EXPECT_THROW(IdCheckCharacter("1234"), RangeError);
}

TEST_F(IdCheck, AgeAgainstToday) {
    // Today is 15 June 2026: the 18th birthday must lie before today.
    EXPECT_EQ(CheckIdNumber(Number(2008, 6, 15)), 8);  // 18th birthday today
    EXPECT_EQ(CheckIdNumber(Number(2008, 6, 14)), 0);  // yesterday
    EXPECT_EQ(CheckIdNumber(Number(2008, 6, 16)), 8);  // same month, later day
    // An earlier month passes although day 30 is later than 15; in the next line a later month
    // fails although day 1 is earlier.
    EXPECT_EQ(CheckIdNumber(Number(2008, 5, 30)), 0);
    EXPECT_EQ(CheckIdNumber(Number(2008, 7, 1)), 8);
    EXPECT_EQ(CheckIdNumber(Number(2007, 12, 31)), 0);
    EXPECT_EQ(CheckIdNumber(Number(2009, 1, 1)), 8);
}

TEST(StoreBits, ReplacesOnlyTheSelectedBits) {
    uint8_t buf[4] = {0xFF, 0xFF, 0xA5, 0x00};
    StoreBits(buf, sizeof buf, 1, 15, 0);  // clears bit 7 of byte 1
    EXPECT_EQ(buf[0], 0xFF);
    EXPECT_EQ(buf[1], 0x7F);
    EXPECT_EQ(buf[2], 0xA5);
    // 0x3C moved up by 4 is 0x3C0: its C fills the high half of byte 0 and its 3 the low half of
    // byte 1. The other halves keep their F and 7.
    StoreBits(buf, sizeof buf, 0xFF, 4, 0x3C);  // an 8-bit field across bytes 0 and 1
    EXPECT_EQ(buf[0], 0xCF);
    EXPECT_EQ(buf[1], 0x73);
    // Positions 1 to 16 leave bit 0 of byte 0 alone and reach bit 0 of byte 2, so 0xA5 becomes
    // 0xA4.
    for (int pos = 1; pos <= 16; ++pos) StoreBits(buf, sizeof buf, 1, pos, 0);
    EXPECT_EQ(buf[0], 0x01);
    EXPECT_EQ(buf[1], 0x00);
    EXPECT_EQ(buf[2], 0xA4);
    // The word must lie inside the buffer.
    EXPECT_THROW(StoreBits(buf, sizeof buf, 1, 24, 0), RangeError);
    EXPECT_THROW(StoreBits(buf, sizeof buf, 1, -1, 0), RangeError);
}

}  // namespace
}  // namespace qc

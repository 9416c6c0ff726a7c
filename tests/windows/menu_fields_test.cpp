// The shared message-field readers, calendar texts, eight-way directions and item-kind
// groups.
#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "windows/menu_fields.h"

namespace qc::test {
namespace {

TEST(MenuFields, ReadersCheckEveryByteIndex) {
    // The low byte comes first: 0x41 + 0x42 * 256 = 65 + 16896 = 16961.
    EXPECT_EQ(UnpackInt16("\x41\x42"), 16961);
    EXPECT_THROW(UnpackInt16("A"), RangeError);
    EXPECT_EQ(UnpackInt32Strict(std::string(4, '\xFF')), -1);
    EXPECT_THROW(UnpackInt32Strict(""), RangeError);
    EXPECT_THROW(UnpackInt32Strict("abc"), RangeError);
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at its first byte.
    const std::string text("\x00\x01\x00\x00\x80", 5);
    EXPECT_EQ(UnpackInt32At(text, 1), 256);
    // Positions count from 1, so position 2 takes bytes 01 00 00 80, and the high bit makes the
    // result negative.
    EXPECT_EQ(UnpackInt32At(text, 2), static_cast<int32_t>(0x80000001u));
    // Position 3 would need bytes 3 to 6 of a five-byte text, so the whole four-byte span must
    // fit, not just its start.
    for (int32_t bad : {0, 3, -1}) EXPECT_THROW(UnpackInt32At(text, bad), RangeError) << bad;
}

TEST(MenuFields, CalendarSplitsQuartersIntoYearMonthAndDay) {
    struct Case {
        int64_t value;
        GameDate date;
    };
    // A day is 96 quarters, a month 30 days (2880) and a year 12 months (34560). Thus 34559 is the
    // last quarter of year 0, while months and days count from 1.
    for (const Case& c : {Case{0, {0, 1, 1}}, Case{34559, {0, 12, 30}}, Case{34560, {1, 1, 1}},
                          Case{2880 + 96 * 14, {0, 2, 15}}, Case{34560LL * 255 + 34559, {255, 12, 30}}})
        EXPECT_EQ(SplitGameDate(c.value), c.date) << c.value;
    // Year 255 is the last one accepted; the first quarter of year 256 throws in both functions.
    EXPECT_THROW(SplitGameDate(34560LL * 256), RangeError);
    EXPECT_THROW(FormatGameCalendar(34560LL * 256), RangeError);
}

TEST(MenuFields, CalendarTexts) {
    EXPECT_EQ(PadNumber2(9), " 9");
    EXPECT_EQ(PadNumber2(12), "12");
    EXPECT_EQ(FormatGameDate(2880, 1), " 2月 1日");
    EXPECT_EQ(FormatGameDate(2880 * 2 + 96 * 14, 1), " 3月15日");
    // The text shows the year one higher than SplitGameDate gives it. Eight quarters make a
    // double-hour, so quarter 95 of a day is 11 * 8 + 7: the twelfth name, quarter 7.
    EXPECT_EQ(FormatGameCalendar(0), "沧岚1年1月1日子时0刻");
    // Year 2, month 11, day 30, the last double-hour's last quarter.
    EXPECT_EQ(FormatGameCalendar(34560 + 2880 * 10 + 96 * 29 + 95), "沧岚2年11月30日亥时7刻");
}

TEST(MenuFields, EightWayDirectionsFromBToA) {
    struct Case {
        int32_t ax, ay;
        int32_t direction;
    };
    // B is the origin; y grows downwards.
    for (const Case& c : {Case{0, -10, 0}, Case{-10, -10, 1}, Case{-10, 0, 2}, Case{-10, 10, 3}, Case{0, 10, 4},
                          Case{10, 10, 5}, Case{10, 0, 6}, Case{10, -10, 7}, Case{0, 0, 0}, Case{100, -1, 6},
                          Case{-1, -100, 0}}) {
        EXPECT_EQ(Direction8(c.ax, c.ay, 0, 0), c.direction) << c.ax << "," << c.ay;
        // When both points coincide the direction is 0, so the opposite must still be 4.
        EXPECT_EQ(OppositeDirection8(c.ax, c.ay, 0, 0), (c.direction + 4) % 8);
    }
    // Only the offset counts: (15 - 5, 5 - 5) = (10, 0) gives 6, as from the origin.
    EXPECT_EQ(Direction8(15, 5, 5, 5), 6);
}

TEST(MenuFields, ItemKindGroups) {
    struct Case {
        int32_t kind;
        bool weapon, armour, other, material;
    };
    // The kinds sit at the group edges. Kind 34 is material alone although 33 and 35 are both
    // "other", and 40 belongs to no group.
    for (const Case& c : {Case{0, true, false, false, false}, Case{9, true, false, false, false},
                          Case{10, false, true, false, false}, Case{17, false, true, false, false},
                          Case{18, false, false, true, false}, Case{33, false, false, true, false},
                          Case{34, false, false, false, true}, Case{35, false, false, true, false},
                          Case{39, false, false, true, false}, Case{40, false, false, false, false}}) {
        EXPECT_EQ(IsWeaponKind(c.kind), c.weapon) << c.kind;
        EXPECT_EQ(IsArmourKind(c.kind), c.armour) << c.kind;
        EXPECT_EQ(IsOtherKind(c.kind), c.other) << c.kind;
        EXPECT_EQ(IsMaterialKind(c.kind), c.material) << c.kind;
    }
}

}  // namespace
}  // namespace qc::test

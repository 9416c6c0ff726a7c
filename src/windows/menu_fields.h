// Small routines that many windows share: readers of little-endian integers in message
// texts (the shared packers), the texts of the game calendar, the eight-way direction between two screen
// points, the four item-kind groups (weapons, armour, other things, materials) and the
// pet-trade pick.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytestring.h"
#include "base/packers.h"

namespace qc {

// The message-field readers under the names the menus use; UnpackInt16 (bytes 1 and 2,
// range error on a shorter text) is the shared packer's own.
// Signed 32-bit value of bytes 1 to 4; range error on a shorter text (an empty one too).
inline int32_t UnpackInt32Strict(std::string_view text) { return ReadIntAt(text); }
// Signed 32-bit value of bytes pos .. pos + 3 (1-based); range error when any lies outside.
inline int32_t UnpackInt32At(std::string_view text, int32_t pos) { return ReadIntAtPos(text, pos); }

// The calendar counts quarters: 96 a day, 2,880 a 30-day month, 34,560 a 12-month year.
struct GameDate {
    uint8_t Year = 0, Month = 0, Day = 0;
    bool operator==(const GameDate&) const = default;
};
// Range error when the year passes 255 (or the value is negative).
GameDate SplitGameDate(int64_t value);
// The decimal text of n, with one leading blank below 10.
ByteString PadNumber2(uint8_t n);
// Mode 1 (the only mode in use): " 3月15日"; other modes give an empty text.
ByteString FormatGameDate(int64_t value, int32_t mode);
// "沧岚<year+1>年<month>月<day>日<double-hour>时<quarter>刻".
ByteString FormatGameCalendar(int64_t value);

// The eight-way direction from point B to point A (y grows downwards), counter-clockwise
// from up: 0 up, 1 up-left, 2 left, 3 down-left, 4 down, 5 down-right, 6 right, 7 up-right.
int32_t Direction8(int32_t ax, int32_t ay, int32_t bx, int32_t by);
int32_t OppositeDirection8(int32_t ax, int32_t ay, int32_t bx, int32_t by);

// The item-kind groups of an item record's kind byte, tested in this order; a kind that
// passes none belongs to no group.
inline bool IsWeaponKind(int32_t kind) { return kind < 10; }
inline bool IsArmourKind(int32_t kind) { return kind >= 10 && kind <= 17; }
inline bool IsOtherKind(int32_t kind) { return (kind >= 18 && kind <= 33) || (kind >= 35 && kind <= 39); }
inline bool IsMaterialKind(int32_t kind) { return kind == 34; }

// The pick of the command panel's pet-trade cursor, run by a click on the game surface: a
// player without a Q-treasure (or with an empty record) is invited to trade (151/21); a
// player with one is refused; an NPC asks for a player.
void PetTradePick();

}  // namespace qc

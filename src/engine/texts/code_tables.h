// Fixed code tables shared by several features: the seventeen sects, the server groups,
// the secret-manual and treasure-book rules, and the equipment banned from contests.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// Rows 1..17 (index 0 unused).
extern const std::array<uint8_t, 18> SectCodeTable;
extern const std::array<std::string_view, 18> SectNameTable;

// Rows 1..19 (index 0 unused) of 32-bit item ids; rows 1..16 hold their ids from the
// table's first use (FillContestBannedEquipment fills them again at start-up), rows
// 17..19 stay empty.
struct BannedEquipmentRow {
    int32_t count = 0;
    std::vector<int32_t> ids;
};
std::array<BannedEquipmentRow, 20>& ContestBannedEquipment();

// Appends one id to one row; a row outside 1..19 raises RangeError.
void AddContestBannedEquipment(int32_t row, int32_t itemId);
// Empties the table and fills rows 1..16 with their ids (start-up, before the main window).
void FillContestBannedEquipment();

uint16_t ItemIdLow16(int32_t value);
bool IsManualWithoutExchange(int32_t itemId);
// The secret manual from which a treasure book is made; 0 when the id is no treasure book.
uint16_t ManualOfTreasureBook(int32_t itemId);
// Number of book ids that ManualOfTreasureBook maps.
int32_t TreasureBookPairCount();
bool IsOneToNine(int32_t value);
// Row 1..17 of the sect code, 0 for code 0 or an unknown code.
int32_t SectRowOfCode(int32_t sectCode);
ByteString SectNameOfCode(int32_t sectCode);
// 1..4 for server numbers 1..400 in blocks of 100, 0 otherwise.
uint8_t ServerGroupOfId(int32_t serverNumber);

}  // namespace qc

// Check of an 18-character resident identity number (area code, birth date YYYYMMDD,
// sequence, ISO 7064 MOD 11-2 check character) and of the holder's age, and a small
// bit-field store.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// 0 well formed and of age (18th birthday before today); 1 length not 18; 2 century not
// 18..20; 3 month not 1..12; 4/5/6 day outside the month (31-day months / 30-day months /
// February); 7 check character wrong or a character that is not a digit; 8 well formed
// but the 18th birthday is today or later. Today is the local date of the current clock.
uint8_t CheckIdNumber(const ByteString& number);

// The check character ('0'..'9' or 'X') of the first 17 characters; raises RangeError
// when the number is shorter than 17 characters or one of them is not a digit.
char IdCheckCharacter(const ByteString& number);

// In the little-endian word of bytes p and p + 1 (p = position / 8), replaces the bits
// selected by mask << (position mod 8) with those of value << (position mod 8). Raises
// RangeError when the word does not lie inside the buffer.
void StoreBits(uint8_t* buffer, std::size_t size, uint16_t mask, int32_t position,
               uint8_t value);

}  // namespace qc

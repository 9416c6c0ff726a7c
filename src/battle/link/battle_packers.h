// The battle link's field packers: a flag byte, 16- and 32-bit little-endian integers as
// raw characters, and their readers. The readers read a short field as 0 (never an
// error) and never remove characters; the caller cuts the field off after reading it.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc::fightlink {

ByteString PackBool(uint8_t flag);
// True when the first character is 1; an empty string is a range error.
bool UnpackBool(std::string_view s);
ByteString PackInt16(uint16_t value);
uint16_t UnpackInt16(std::string_view s);
ByteString PackInt32(int32_t value);
int32_t UnpackInt32(std::string_view s);

}  // namespace qc::fightlink

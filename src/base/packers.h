// Little-endian byte-string packers: the one place where integers become byte runs of
// messages and records and are read back, plus the bit-mask and byte-flag tests that
// the message handlers share. All multi-byte values are little-endian whatever the
// host's byte order. Positions are 1-based where an operation takes one.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

// ---- packers ------------------------------------------------------------

// 2 bytes: low byte, high byte.
ByteString PackInt16(uint16_t value);
// 4 bytes, least significant first; signed values are passed as their bit pattern.
ByteString PackInt32(uint32_t value);
// The 4 bytes of low, then the 4 bytes of high (a 64-bit integer or a double in halves).
ByteString PackEightBytes(uint32_t low, uint32_t high);
// The 5-byte flagged value: flag 1 for zero or positive (then unsigned 32 bits), flag 0
// for negative (then two's complement). Raises a range error above 4,294,967,295 or
// below -2,147,483,648.
ByteString PackFlaggedInt(int64_t value);
// A copy of the first `count` bytes of `block`; empty when count is 0 or less.
ByteString BytesToString(const void* block, int32_t count);

// Other names under which the game's units call the same packers.
inline ByteString WordToBytes(uint16_t value) { return PackInt16(value); }
inline ByteString IntToBytes(uint32_t value) { return PackInt32(value); }

// ---- readers from the start of a string (extra bytes are ignored) -------

// byte 1 + 256 * byte 2; range error on fewer than 2 bytes.
uint16_t ReadWord(std::string_view s);
// int32 from bytes 1 to 4 (two's complement); range error on fewer than 4 bytes.
int32_t ReadIntAt(std::string_view s);
// The same value as ReadIntAt, but 0 on fewer than 4 bytes; never an error.
int32_t UnpackInt32(std::string_view s);

inline uint16_t UnpackInt16(std::string_view s) { return ReadWord(s); }
inline int32_t LeBytesToInt(std::string_view s) { return ReadIntAt(s); }

// The readers below read as many bytes as the string holds, up to their width; a
// missing high byte counts as zero (a message that ends early reads as a small value).
uint16_t UnpackInt16Raw(std::string_view s);
int64_t UnpackInt64(std::string_view s);
double UnpackDouble(std::string_view s);
// Flag byte 0 gives the 32-bit field sign-extended; any other flag gives it unsigned.
int64_t UnpackFlaggedInt(std::string_view s);

// By the exact length: 4 bytes the int32, 2 bytes the uint16, 1 byte the byte; else 0.
int32_t UnpackByLength(std::string_view s);
// Exactly 8 bytes give the signed 64-bit value; any other length gives 0.
int64_t UnpackInt64Exact(std::string_view s);

// ---- readers at a 1-based position --------------------------------------

// Range error unless 1 <= pos and pos + 1 <= length.
uint16_t ReadWordAt(std::string_view s, int32_t pos);
// Range error unless 1 <= pos and pos + 3 <= length.
int32_t ReadIntAtPos(std::string_view s, int32_t pos);

// ---- consuming ----------------------------------------------------------

// Moves the first `count` bytes of `s` into `destination` and deletes them from `s`.
// count > length: PlainError "command string size too small: <count> <length>", s
// unchanged. Empty s (count then 0 or less): range error. count <= 0 otherwise: nothing.
void TakeCommandBytes(ByteString& s, void* destination, int32_t count);

// ---- tests and a small conversion ---------------------------------------

inline bool HasAllBits8(uint8_t value, uint8_t mask) { return (value & mask) == mask; }
inline bool HasAllBits(uint16_t value, uint16_t mask) { return (value & mask) == mask; }
inline bool HasAllBits32(uint32_t value, uint32_t mask) { return (value & mask) == mask; }
inline bool ByteIsOne(uint8_t b) { return b == 1; }
// Byte 1 equals 1; range error on an empty string.
bool FirstByteIsOne(std::string_view s);
// (high div 2) * 65,536 + low: the lowest bit of high is dropped.
inline int32_t JoinIdParts(uint16_t low, uint8_t high) {
    return static_cast<int32_t>(high / 2) * 65536 + static_cast<int32_t>(low);
}

}  // namespace qc

// Byte strings written as lists of byte values or little-endian fields, for fixtures and
// expected messages.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/bytestring.h"

namespace qc::test {

inline ByteString B(std::initializer_list<int> bytes) {
    ByteString s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// A message field: `v` as four, two or one little-endian bytes.
inline ByteString I32(int32_t v) {
    ByteString p;
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return p;
}
inline ByteString U16(uint16_t v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline ByteString B(uint8_t v) { return ByteString(1, static_cast<char>(v)); }

// Appends `v` as two or four little-endian bytes (the byte order of every data file).
inline void PutLe16(ByteString& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
inline void PutLe32(ByteString& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace qc::test

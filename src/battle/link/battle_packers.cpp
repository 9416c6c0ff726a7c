/*
 * Packs flags and integers into little-endian byte strings and reads them back, ignoring bytes
 * beyond the value's width.
 */
#include "battle/link/battle_packers.h"

#include "base/errors.h"

namespace qc::fightlink {

ByteString PackBool(uint8_t flag) { return ByteString(1, flag != 0 ? '\x01' : '\x00'); }

bool UnpackBool(std::string_view s) {
    if (s.empty()) throw RangeError("battle flag of no bytes");
    // Only byte 1 reads as true: 2 gives false, although PackBool turns a flag of 2 into 1.
    return static_cast<uint8_t>(s[0]) == 1;
}

ByteString PackInt16(uint16_t v) {
    return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

uint16_t UnpackInt16(std::string_view s) {
    // Short input reads as 0, whereas an empty flag throws.
    if (s.size() < 2) return 0;
    return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) | static_cast<uint8_t>(s[1]) << 8);
}

ByteString PackInt32(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                      static_cast<char>(v >> 24)};
}

int32_t UnpackInt32(std::string_view s) {
    if (s.size() < 4) return 0;
    uint32_t v = 0;
    // Runs from the highest byte down: bytes 01 02 00 00 give 0x0201, which is 513.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

}  // namespace qc::fightlink

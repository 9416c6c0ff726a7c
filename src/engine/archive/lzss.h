// LZSS unpacking of packed archive entries (scene maps, map NPC data, event packages,
// sprite-part frames). A packed block may start with an 8-byte header: the magic
// 56 8D 0F 20 and the int32 unpacked size. The stream is groups of one flag byte (bits
// from bit 0; 1 = literal byte, 0 = match of two bytes B1 B2: ring position
// B1 + (B2 >> 4) * 256, length (B2 & 15) + 3) over a 4,096-byte ring preset to blanks
// whose write position starts at 4,078.
#pragma once

#include <cstdint>

namespace qc {

constexpr uint32_t kLzssMagic = 0x200F8D56;

// The unpacked size stored in the header of `block` (`length` bytes); 0 when the block has
// no header (or is shorter than one).
int32_t LzssUnpackedSize(const uint8_t* block, int32_t length);

// Unpacks `input` (inputLength bytes, header included when there is one; a header whose
// size is 0 is read as packed data) into `output` and returns the number of bytes
// produced. Never reads past inputLength and never writes past `capacity`: a stream that
// would produce more than `capacity` bytes gives -1, which no caller takes for the size it
// expected. Reentrant: the ring is the output itself, so no state is shared between calls.
int32_t LzssDecode(int32_t inputLength, const uint8_t* input, uint8_t* output, int32_t capacity);

}  // namespace qc

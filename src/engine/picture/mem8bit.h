// 8-bit run-length pictures: a palette of up to 256 RGB565 colours and per-row run-length
// coded indexes, expanded at load time into an ordinary 16-bit picture.
//
// Entry layout (little-endian): int32 Width, Height, Extra1, Extra2, PaletteBytes
// (at most 512), the palette words, int32 RleBytes, the packed rows. Each row: a count
// byte C; 1..255 is followed by one index byte that fills the next C pixels; 0 means the
// rest of the row follows as literal index bytes. The indexes are one continuous block:
// a run past its row end goes on into the next row's first pixels while that row still
// codes a whole row of its own, so the rows after it shift and the last one reaches past
// the block, where its surplus is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/picture/plain_pic.h"

namespace qc {

class Tqo_Mem8bit : public Tqo_MemSur {
public:
    Tqo_Mem8bit() = default;
    ~Tqo_Mem8bit() override;

    int32_t Extra1() const { return extra1_; }
    int32_t Extra2() const { return extra2_; }

    // Reads one entry from the entry's current cursor (callers SeekEntry first) and
    // replaces size, extras and pixels. An index that names no entry leaves the picture as
    // it was. A damaged entry (negative or oversized fields, a palette over 512 bytes, a
    // palette index beyond the palette, packed data that ends early or reaches past the
    // entry) raises a read error and leaves the picture as it
    // was; size arithmetic that overflows raises an integer-overflow error.
    void LoadFromArchive(Tqo_MrgFile& archive, int32_t index);
    // The same from a block of bytes holding the entry; returns the bytes it used.
    std::size_t LoadFromBytes(const uint8_t* data, std::size_t size);

    // Decodes the run-length rows of a Width x Height picture from `packed` into
    // `indexes` (Width x Height bytes). Raises a read error when the packed data ends
    // early; what the rows code beyond the index block is dropped.
    void DecodeRle(const uint8_t* packed, std::size_t packedBytes, uint8_t* indexes) const;
    // Frees the old block and allocates Width x Height x 2 + 8 bytes, Pitch = 2 x Width.
    void AllocPixels();

    bool IsPixelColor(int32_t x, int32_t y, uint16_t colour) const override;

    // Where an entry's bytes come from (defined in the implementation).
    class Source;

private:
    void Load(Source& in);

    int32_t extra1_ = 0;
    int32_t extra2_ = 0;
};

}  // namespace qc

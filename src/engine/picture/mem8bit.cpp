#include "engine/picture/mem8bit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_io.h"
#include "engine/archive/mrg_file.h"
#include "base/errors.h"

namespace qc {

namespace {

constexpr int32_t kMaxPaletteBytes = 512;
// A count/index byte pair codes at most 255 pixels and a literal at least one byte per
// pixel, so a picture can hold at most this many pixels per packed byte.
constexpr int64_t kMaxPixelsPerPackedByte = 255;

void DecodeRows(const uint8_t* packed, std::size_t packedBytes, int32_t width, int32_t height, uint8_t* out) {
    if (width <= 0 || height <= 0) return;
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t in = 0;
    // The index block is continuous: a run past its row end goes on into the next row's
    // first pixels. The rows after it still code whole rows of their own, so the last row
    // reaches past the block; what lies beyond its end is dropped.
    std::size_t pos = 0;
    auto fill = [&](uint8_t value, std::size_t n) {
        const std::size_t kept = pos < total ? std::min(n, total - pos) : 0;
        if (kept != 0) std::memset(out + pos, value, kept);
        pos += n;
    };
    for (int32_t row = 0; row < height; ++row) {
        int64_t col = 0;
        while (col < width) {
            if (in >= packedBytes) throw ReadError();
            const uint8_t count = packed[in++];
            if (count != 0) {
                if (in >= packedBytes) throw ReadError();
                fill(packed[in++], count);
                col += count;
            } else {
                const std::size_t n = static_cast<std::size_t>(width - col);
                if (n > packedBytes - in) throw ReadError();
                const std::size_t kept = pos < total ? std::min(n, total - pos) : 0;
                if (kept != 0) std::memcpy(out + pos, packed + in, kept);
                in += n;
                pos += n;
                col = width;
            }
        }
    }
}

}  // namespace

// Where an entry's bytes come from: the archive from the entry's cursor, or a block.
class Tqo_Mem8bit::Source {
public:
    virtual ~Source() = default;
    // Bytes that can still be read; reading more is a read error.
    virtual int64_t Remaining() const = 0;
    virtual void Read(void* buffer, int32_t count) = 0;

    int32_t ReadInt32() {
        uint8_t b[4];
        Read(b, 4);
        return LoadLEInt32(b);
    }
};

namespace {

class ArchiveSource final : public Tqo_Mem8bit::Source {
public:
    // A cursor outside the entry leaves nothing to read inside it, and a damaged entry
    // size counts only the bytes the file holds: the packed block's length is checked
    // against them before its buffer is allocated.
    ArchiveSource(Tqo_MrgFile& archive, int32_t index)
        : archive_(archive), index_(index), remaining_(archive.HeldBytesFromCursor(index)) {}
    int64_t Remaining() const override { return remaining_; }
    void Read(void* buffer, int32_t count) override {
        if (count < 0 || count > remaining_) throw ReadError();
        if (count == 0) return;
        archive_.ReadNext(index_, buffer, count);
        remaining_ -= count;
    }

private:
    Tqo_MrgFile& archive_;
    int32_t index_;
    int64_t remaining_ = 0;
};

class BlockSource final : public Tqo_Mem8bit::Source {
public:
    BlockSource(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int64_t Remaining() const override { return static_cast<int64_t>(size_ - used_); }
    void Read(void* buffer, int32_t count) override {
        if (count < 0 || static_cast<std::size_t>(count) > size_ - used_) throw ReadError();
        if (count == 0) return;
        std::memcpy(buffer, data_ + used_, static_cast<std::size_t>(count));
        used_ += static_cast<std::size_t>(count);
    }
    std::size_t Used() const { return used_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

}  // namespace

Tqo_Mem8bit::~Tqo_Mem8bit() = default;

void Tqo_Mem8bit::LoadFromArchive(Tqo_MrgFile& archive, int32_t index) {
    if (archive.GetEntrySize(index) < 0) return;  // no entry: nothing is read, nothing changes
    ArchiveSource in(archive, index);
    Load(in);
}

std::size_t Tqo_Mem8bit::LoadFromBytes(const uint8_t* data, std::size_t size) {
    BlockSource in(data, data == nullptr ? 0 : size);
    Load(in);
    return in.Used();
}

// Everything is read and checked before the picture changes, so a damaged entry leaves
// the previous picture intact.
void Tqo_Mem8bit::Load(Source& in) {
    const int32_t width = in.ReadInt32();
    const int32_t height = in.ReadInt32();
    if (width < 0 || height < 0) throw ReadError();
    // Width x Height x 2 + 8 must fit the size arithmetic of a pixel block.
    CheckedAdd<int32_t>(CheckedMul<int32_t>(CheckedMul<int32_t>(width, height), 2), 8);
    const int32_t extra1 = in.ReadInt32();
    const int32_t extra2 = in.ReadInt32();
    const int32_t paletteBytes = in.ReadInt32();
    if (paletteBytes < 0 || paletteBytes > kMaxPaletteBytes) throw ReadError();
    uint8_t palette[kMaxPaletteBytes];
    in.Read(palette, paletteBytes);
    const int32_t colours = paletteBytes / 2;
    const int32_t rleBytes = in.ReadInt32();
    if (rleBytes < 0 || rleBytes > in.Remaining()) throw ReadError();
    const int64_t pixels = int64_t{width} * height;
    // More pixels than the packed bytes can code is a damaged entry; this also keeps a
    // damaged size from allocating far more than the entry could ever fill.
    if (pixels > int64_t{rleBytes} * kMaxPixelsPerPackedByte) throw ReadError();
    std::vector<uint8_t> packed(static_cast<std::size_t>(rleBytes));
    in.Read(packed.data(), rleBytes);
    // Not cleared: a successful decode writes every index, a failed one is never read.
    const auto indexes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<std::size_t>(pixels));
    DecodeRows(packed.data(), packed.size(), width, height, indexes.get());
    for (int64_t i = 0; i < pixels; ++i)
        if (indexes[static_cast<std::size_t>(i)] >= colours) throw ReadError();  // beyond the palette

    uint16_t* out = AllocBlock(width, height);
    for (int64_t i = 0; i < pixels; ++i) {
        const uint8_t* c = palette + 2 * std::size_t{indexes[static_cast<std::size_t>(i)]};
        out[i] = LoadLE16(c);
    }
    extra1_ = extra1;
    extra2_ = extra2;
}

void Tqo_Mem8bit::DecodeRle(const uint8_t* packed, std::size_t packedBytes, uint8_t* indexes) const {
    DecodeRows(packed, packed == nullptr ? 0 : packedBytes, Width(), Height(), indexes);
}

void Tqo_Mem8bit::AllocPixels() { AllocBlock(Width(), Height()); }

bool Tqo_Mem8bit::IsPixelColor(int32_t x, int32_t y, uint16_t colour) const {
    return Tqo_MemSur::IsPixelColor(x, y, colour);
}

}  // namespace qc

/*
 * Holds 16-bit pictures and draws one onto another. A picture's pixel block is either its own,
 * made by AllocBlock, or lent through AttachPixels; the drawing code reads both through the same
 * pointer, size and byte pitch. The blits first clip the source against the destination, then hand
 * the remaining rectangle and its landing point to a 16-bit pixel routine or to a row copy. The
 * hit-testing forms reuse that clip to decide whether the mouse is over the picture, and report
 * the element through HoverCandidateSink. A destination without a block raises an error, while a
 * source without one draws nothing.
 */
#include "engine/picture/plain_pic.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/additive_layers.h"
#include "engine/picture/blit16.h"
#include "platform/pixel_rows.h"
#include "base/errors.h"

namespace qc {

// Called from inside the hit-testing draws, once for each hit, so overlapping elements arrive in
// drawing order with the topmost last. While it is null, hits are dropped and the drawing is
// unaffected.
void (*HoverCandidateSink)(Tqo_Element* element) = nullptr;
// The single instances of this unit, owned by the state store of the context in use.
struct EnginePicturePlainPicInstances {
    // Both pictures are owned through these raw pointers: null until CreateFramePictures runs and
    // null again after FreeFramePictures.
    Tqo_PlainPic* WorkPic = nullptr;
    Tqo_PlainPic* LightPic = nullptr;
    bool Display15Bit = false;
};

// Returns a reference to the stored pointer, not a copy, because CreateFramePictures and
// FreeFramePictures assign through it.
Tqo_PlainPic*& WorkPic() { return Instance<EnginePicturePlainPicInstances>().WorkPic; }
Tqo_PlainPic*& LightPic() { return Instance<EnginePicturePlainPicInstances>().LightPic; }
bool& Display15Bit() { return Instance<EnginePicturePlainPicInstances>().Display15Bit; }

// ---- Tqo_MemSur ----------------------------------------------------------

Tqo_MemSur::~Tqo_MemSur() = default;

// A point outside the picture, or any point of a picture without pixels, counts as having the
// colour. The hit tests ask with the key colour, so such a point reads as see-through and gives no
// hit.
bool Tqo_MemSur::IsPixelColor(int32_t x, int32_t y, uint16_t colour) const {
    if (pixels_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return true;
    return PixelAt(x, y) == colour;
}

bool Tqo_MemSur::IsPixelColorCheckered(int32_t x, int32_t y, uint16_t colour) const {
    if (pixels_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return true;
    // Points with an even x + y match whatever their pixel holds; only the odd ones are compared.
    // (2, 4) sums to 6 and returns true at once, (2, 5) sums to 7 and looks at the pixel.
    if (((x + y) & 1) == 0) return true;
    return PixelAt(x, y) == colour;
}

// Gives 0 outside the picture, which a caller can't tell from a real pixel of value 0; the colour
// tests above therefore check the bounds themselves first.
uint16_t Tqo_MemSur::PixelAt(int32_t x, int32_t y) const {
    if (pixels_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // The pitch is in bytes and may exceed width x 2 for lent pixels, so the row is found through
    // a byte pointer before indexing 16-bit words.
    const auto* row = reinterpret_cast<const uint8_t*>(pixels_) + static_cast<int64_t>(pitch_) * y;
    return reinterpret_cast<const uint16_t*>(row)[x];
}

// Makes this picture a view of memory it does not own: the lender must keep the pixels alive as
// long as they are used here. The arguments are checked before anything is released, so a refused
// call leaves the current picture as it was.
void Tqo_MemSur::AttachPixels(uint16_t* pixels, int32_t width, int32_t height, int32_t pitchBytes) {
    if (width < 0 || height < 0 || pitchBytes < 0 || pitchBytes % 2 != 0 || int64_t{pitchBytes} < int64_t{width} * 2)
        throw RangeError();
    // Releases the picture's own block, so the lent pixels must not lie inside it. With no owned
    // block left, nothing here ever frees the lender's memory.
    FreeBlock();
    // Without pixels the size is forced to zero too, so no picture has a size but no block.
    if (pixels == nullptr) width = height = pitchBytes = 0;
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitchBytes;
}

// Replaces the block with a zeroed one whose rows have no gaps. All checks and the allocation come
// before the members change, so a failure keeps the old picture; after success, earlier pixel
// pointers into an owned block are invalid.
uint16_t* Tqo_MemSur::AllocBlock(int32_t width, int32_t height) {
    if (width < 0 || height < 0) throw RangeError();
    // Width x Height x 2 + 8 bytes, checked, as the pixel routines' block layout has it.
    const int32_t bytes = CheckedAdd<int32_t>(CheckedMul<int32_t>(CheckedMul<int32_t>(width, height), 2), 8);
    // Checked separately because a height of 0 makes the product above 0 for every width:
    // 1,500,000,000 x 0 passes there, but its pitch of 3,000,000,000 does not fit.
    const int32_t pitch = CheckedMul<int32_t>(width, 2);
    // Zeroed by one memset: the value-initialised array was a loop checked pixel by pixel
    // in the checking build, a large share of making a screen-sized picture there.
    auto block = std::unique_ptr<uint16_t[]>(new uint16_t[static_cast<size_t>(bytes) / 2]);
    // 800 x 600 gives 960,008 bytes, or 480,004 words. The 8 extra bytes also mean that a 0 x 0
    // picture has a non-null block and counts as loaded.
    std::memset(block.get(), 0, static_cast<size_t>(bytes));
    owned_ = std::move(block);
    pixels_ = owned_.get();
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    return pixels_;
}

// For lent pixels the reset has nothing to free, and the view is merely forgotten.
void Tqo_MemSur::FreeBlock() {
    owned_.reset();
    pixels_ = nullptr;
    width_ = height_ = pitch_ = 0;
}

// ---- Tqo_PlainPic: set-up ------------------------------------------------

Tqo_PlainPic::~Tqo_PlainPic() = default;

// Allocates even when the size stays the same, so the picture is always cleared and pointers into
// its former block must not be kept.
uint16_t* Tqo_PlainPic::SetSize(int32_t width, int32_t height) { return AllocBlock(width, height); }

// The entry is Width and Height as little-endian int32, then Width x Height 16-bit words without
// gaps. A failure in the pixel read itself comes after any resize, so unlike a bad header it can
// leave the picture changed.
void Tqo_PlainPic::LoadFromArchive(Tqo_MrgFile& archive, int32_t index) {
    // An index that names no entry reads nothing, so no size is known: keep the picture.
    const int32_t entrySize = archive.GetEntrySize(index);
    if (entrySize < 0) return;
    if (entrySize < 8) throw ReadError();  // not even the header: never read the next entry
    uint8_t header[8];
    // The order of the reads matters: this one starts at the entry's beginning, and the height and
    // the pixels are then read on from where the previous read stopped.
    archive.ReadEntryAt(index, header, 4, 0);
    archive.ReadNext(index, header + 4, 4);
    const int32_t w = LoadLEInt32(header);
    const int32_t h = LoadLEInt32(header + 4);
    // The pixels must be there: a negative size or more pixels than the entry holds is a
    // damaged entry, refused before the picture changes.
    if (w < 0 || h < 0 || int64_t{w} * h * 2 > int64_t{entrySize} - 8) throw ReadError();
    // An owned block of the right size is reused without clearing, since the read covers it. Lent
    // pixels are never loaded into, even when the size matches; the picture gets a block of its
    // own instead.
    if (w != Width() || h != Height() || Pixels() == nullptr || !OwnsPixels()) SetSize(w, h);
    // The block is owned here, so Pitch is exactly 2 x Width and one read fills all rows: 100 x 50
    // pixels take 10,000 bytes. AllocBlock has already checked that this product fits.
    const int32_t bytes = Pitch() * Height();
    if (bytes > 0) archive.ReadNext(index, Pixels(), bytes);
    // The words were read as raw little-endian bytes, so a big-endian machine has to swap each
    // one.
    if constexpr (std::endian::native == std::endian::big) {
        for (int32_t i = 0; i < w * h; ++i) Pixels()[i] = static_cast<uint16_t>(Pixels()[i] << 8 | Pixels()[i] >> 8);
    }
}

// The picture's own size decides how much is read, so SetSize must come first. Source rows are
// taken as Width x 3 bytes apart, with no padding between them.
void Tqo_PlainPic::LoadFromBgr24(const uint8_t* buffer, std::size_t bufferBytes) {
    if (Pixels() == nullptr) throw PlainError("memory not load");
    const size_t w = static_cast<size_t>(Width());
    const size_t h = static_cast<size_t>(Height());
    // A null buffer passes only when the picture has no pixels to fill.
    if (bufferBytes < w * h * 3 || (w * h > 0 && buffer == nullptr)) throw RangeError();
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* s = buffer + y * w * 3;
        auto* d = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(Pixels()) + static_cast<size_t>(Pitch()) * y);
        // Keeps the top 5 bits of blue, 6 of green and 5 of red. Blue 255, green 128, red 64
        // become 31 + 32 x 32 + 8 x 2048 = 17,439 (0x441F).
        for (size_t x = 0; x < w; ++x, s += 3)
            d[x] = static_cast<uint16_t>((s[0] >> 3) + (s[1] >> 2) * 32 + (s[2] >> 3) * 2048);
    }
}

// ---- Tqo_PlainPic: drawing -----------------------------------------------

namespace {

// The part of a source that one draw touches, in source coordinates, and where its
// top-left lands in the destination.
struct Clip {
    TRect src;  // empty when nothing is drawn
    // The landing point has a meaning only while src is not empty.
    int32_t dstX = 0;
    int32_t dstY = 0;
    bool Empty() const { return src.IsEmpty(); }
};

// Clips `area` (a rectangle of the source, already limited to the source's bounds),
// whose corner (areaOriginX, areaOriginY) in source coordinates lands at (x, y), against
// the destination. Everything in 64 bits, so no placement can overflow.
Clip ClipAgainst(const Tqo_MemSur& dest, const TRect& area, int64_t originX, int64_t originY, int32_t x,
                 int32_t y) {
    // The destination expressed in source coordinates.
    const int64_t l = std::max<int64_t>(area.Left, originX - x);
    // Source row s lands at y + (s - originY), so the destination's top edge is source row originY
    // - y. The other three edges follow the same way. For a 100-wide source drawn at x = -30,
    // columns 30 to 99 remain and dstX becomes 0.
    const int64_t t = std::max<int64_t>(area.Top, originY - y);
    const int64_t r = std::min<int64_t>(area.Right, originX - x + dest.Width());
    const int64_t b = std::min<int64_t>(area.Bottom, originY - y + dest.Height());
    Clip c;
    // A source that only touches the destination's edge has r equal to l or b equal to t, and is
    // not drawn.
    if (r <= l || b <= t) return c;
    // Narrowing loses nothing: a non-empty result lies within `area`, and its landing point lies
    // within the destination.
    c.src = TRect{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r), static_cast<int32_t>(b)};
    c.dstX = static_cast<int32_t>(x + (l - originX));
    c.dstY = static_cast<int32_t>(y + (t - originY));
    return c;
}

// Empty bounds for a source without pixels make every clip of it empty, and the draws return
// before they use its null pointer.
TRect SourceBounds(const Tqo_MemSur& s) {
    if (s.Pixels() == nullptr) return TRect{};
    return TRect{0, 0, s.Width(), s.Height()};
}

// Runs before the clipping, so a missing destination block is reported even when the draw would
// have touched nothing.
void RequireBlock(const Tqo_MemSur& dest) {
    if (dest.Pixels() == nullptr) throw PlainError("memory not load");
}

Clip ClipWhole(const Tqo_MemSur& dest, const Tqo_MemSur& source, int32_t x, int32_t y) {
    RequireBlock(dest);
    return ClipAgainst(dest, SourceBounds(source), 0, 0, x, y);
}

// Rectangle forms: srcRect is limited to the source first, so no draw ever reads outside
// the picture, and srcRect's top-left still lands at (x, y).
Clip ClipRectOf(const Tqo_MemSur& dest, const TRect& sourceBounds, const TRect& srcRect, int32_t x, int32_t y) {
    RequireBlock(dest);
    const TRect area = platform::IntersectRect(srcRect, sourceBounds);
    if (area.IsEmpty()) return Clip{};
    // The origin is the corner of srcRect, not of the limited area. With srcRect.Left = -10 drawn
    // at x = 50, source column 0 lands at 60, as if the ten missing columns had been there.
    return ClipAgainst(dest, area, srcRect.Left, srcRect.Top, x, y);
}

Clip ClipRect(const Tqo_MemSur& dest, const Tqo_MemSur& source, const TRect& srcRect, int32_t x, int32_t y) {
    return ClipRectOf(dest, SourceBounds(source), srcRect, x, y);
}

// The key applies when `mask` shares at least one bit with the source's key mask; a mask of 0
// always draws unkeyed.
bool IsKeyed(const Tqo_MemSur& source, uint8_t mask) { return (source.KeyMask() & mask) != 0; }

// Needs a non-empty clip: the span computation uses Height - 1 and the pointers assume real
// blocks.
void CopyRows(const Tqo_MemSur& source, Tqo_MemSur& dest, const Clip& c) {
    const size_t bytes = static_cast<size_t>(c.src.Width()) * 2;
    // The block copy takes its strides in 16-bit words, so each pitch must be positive and even to
    // be halved.
    if (source.Pitch() > 0 && dest.Pitch() > 0 && source.Pitch() % 2 == 0 && dest.Pitch() % 2 == 0) {
        // Blocks that do not overlap (a picture may view another's pixels, so the spans
        // are compared, not the pictures) are copied as one block.
        const uint16_t* s = source.Pixels() + int64_t{source.Pitch() / 2} * c.src.Top + c.src.Left;
        uint16_t* d = dest.Pixels() + int64_t{dest.Pitch() / 2} * c.dstY + c.dstX;
        const auto from = reinterpret_cast<uintptr_t>(s), at = reinterpret_cast<uintptr_t>(d);
        const uintptr_t last = static_cast<uintptr_t>(c.src.Height() - 1);
        // A span runs from the first row's start to the last row's end: 10 rows of 200 bytes at a
        // pitch of 1,600 span 9 x 1,600 + 200 = 14,600 bytes. Two rectangles side by side in one
        // picture have overlapping spans though they share no pixel, and go on to the row loop.
        if (at + last * static_cast<uintptr_t>(dest.Pitch()) + bytes <= from ||
            from + last * static_cast<uintptr_t>(source.Pitch()) + bytes <= at) {
            platform::CopyRows(s, source.Pitch() / 2, d, dest.Pitch() / 2, c.src.Width(), c.src.Height());
            return;
        }
    }
    for (int32_t j = 0; j < c.src.Height(); ++j) {
        const auto* s = reinterpret_cast<const uint8_t*>(source.Pixels()) +
                        static_cast<int64_t>(source.Pitch()) * (c.src.Top + j) + int64_t{c.src.Left} * 2;
        auto* d = reinterpret_cast<uint8_t*>(dest.Pixels()) + static_cast<int64_t>(dest.Pitch()) * (c.dstY + j) +
                  int64_t{c.dstX} * 2;
        // Rows that do not overlap take memcpy, only overlapping ones (a picture drawn onto
        // itself) memmove. Same bytes either way; the sanitizer build's memmove copies byte
        // by byte, and this copy ran for every plain picture of every frame.
        const auto at = reinterpret_cast<uintptr_t>(d), from = reinterpret_cast<uintptr_t>(s);
        if (at + bytes <= from || from + bytes <= at) std::memcpy(d, s, bytes);
        else std::memmove(d, s, bytes);
    }
}

void DrawPlainOrKeyed(Tqo_PlainPic& dest, const Tqo_MemSur& source, const Clip& c, uint8_t mask) {
    // Must come first, because an empty clip may belong to a source whose pixel pointer is null.
    if (c.Empty()) return;
    if (IsKeyed(source, mask))
        BlitKeyed16(source.Pixels(), dest.Pixels(), c.src, c.dstX, c.dstY, source.ColorKey(), source.Pitch(),
                    dest.Pitch());
    else
        CopyRows(source, dest, c);
}

// For the routines that take a key argument on every call; an unkeyed source passes 0 instead of
// its stored key.
uint16_t KeyOrZero(const Tqo_MemSur& source, uint8_t mask) { return IsKeyed(source, mask) ? source.ColorKey() : 0; }

// Uses the clipped landing point, not the requested one: drawing at (-1, 4) lands at (0, 4), which
// gives phase 0. The sum is made in 64 bits so that it cannot overflow.
int32_t PhaseOf(const Clip& c) { return static_cast<int32_t>((int64_t{c.dstX} + c.dstY) & 1); }

// Takes 64-bit coordinates because mouse minus position can leave the 32-bit range. Callers narrow
// them only after this test has passed, when they are known to lie in the source.
bool InsideClip(const Clip& c, int64_t px, int64_t py) {
    return !c.Empty() && px >= c.src.Left && px < c.src.Right && py >= c.src.Top && py < c.src.Bottom;
}

}  // namespace

void Tqo_PlainPic::Blit(int32_t x, int32_t y, const Tqo_MemSur& source, uint8_t mask) {
    DrawPlainOrKeyed(*this, source, ClipWhole(*this, source, x, y), mask);
}

void Tqo_PlainPic::BlitRect(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask) {
    DrawPlainOrKeyed(*this, source, ClipRect(*this, source, srcRect, x, y), mask);
}

// The source's key is passed whatever its key mask says, as there is no mask argument here.
void Tqo_PlainPic::BlitTinted(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t tint) {
    const Clip c = ClipWhole(*this, source, x, y);
    if (c.Empty()) return;
    BlitTinted16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, source.ColorKey(), tint, source.Pitch(), Pitch());
}

void Tqo_PlainPic::BlitRectTinted(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect,
                                  uint16_t tint) {
    const Clip c = ClipRect(*this, source, srcRect, x, y);
    if (c.Empty()) return;
    BlitTinted16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, source.ColorKey(), tint, source.Pitch(), Pitch());
}

void Tqo_PlainPic::BlitAdditive(int32_t x, int32_t y, const Tqo_MemSur& source, uint8_t mask) {
    const Clip c = ClipWhole(*this, source, x, y);
    if (c.Empty()) return;
    BlitAdditive16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, KeyOrZero(source, mask), source.Pitch(),
                   Pitch());
}

void Tqo_PlainPic::BlitRectAdditive(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect,
                                    uint8_t mask) {
    const Clip c = ClipRect(*this, source, srcRect, x, y);
    if (c.Empty()) return;
    BlitAdditive16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, KeyOrZero(source, mask), source.Pitch(),
                   Pitch());
}

// Runs the clipping of BlitRectAdditive for a source known only by its size, so the same rectangle
// and position give the same placement. Nothing is drawn; a size of zero or less gives an empty
// placement, and a target without a block still raises an error.
AdditivePlacement PlaceAdditive(const Tqo_PlainPic& target, int32_t x, int32_t y, int32_t sourceWidth,
                                int32_t sourceHeight, const TRect& srcRect) {
    const TRect bounds = sourceWidth > 0 && sourceHeight > 0 ? TRect{0, 0, sourceWidth, sourceHeight} : TRect{};
    const Clip c = ClipRectOf(target, bounds, srcRect, x, y);
    if (c.Empty()) return AdditivePlacement{};
    return AdditivePlacement{c.src, c.dstX, c.dstY};
}

void Tqo_PlainPic::BlitAlpha(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t alpha, uint8_t mask) {
    const Clip c = ClipWhole(*this, source, x, y);
    if (c.Empty()) return;
    BlitAlpha16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, alpha, KeyOrZero(source, mask), source.Pitch(),
                Pitch());
}

void Tqo_PlainPic::BlitRectAlpha(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t alpha,
                                 const TRect& srcRect, uint8_t mask) {
    const Clip c = ClipRect(*this, source, srcRect, x, y);
    if (c.Empty()) return;
    BlitAlpha16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, alpha, KeyOrZero(source, mask), source.Pitch(),
                Pitch());
}

void Tqo_PlainPic::BlitScaled(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t factor, uint8_t mask) {
    const Clip c = ClipWhole(*this, source, x, y);
    if (c.Empty()) return;
    BlitScaled16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, factor, KeyOrZero(source, mask),
                 source.Pitch(), Pitch());
}

void Tqo_PlainPic::BlitRectScaled(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t factor,
                                  const TRect& srcRect, uint8_t mask) {
    const Clip c = ClipRect(*this, source, srcRect, x, y);
    if (c.Empty()) return;
    BlitScaled16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, factor, KeyOrZero(source, mask),
                 source.Pitch(), Pitch());
}

// The key is fixed at 0; the source's own key and key mask are not consulted.
void Tqo_PlainPic::BlitCheckered(int32_t x, int32_t y, const Tqo_MemSur& source) {
    const Clip c = ClipWhole(*this, source, x, y);
    if (c.Empty()) return;
    BlitCheckered16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, 0, source.Pitch(), Pitch(), PhaseOf(c));
}

void Tqo_PlainPic::BlitCheckeredTinted(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t tint) {
    const Clip c = ClipWhole(*this, source, x, y);
    if (c.Empty()) return;
    BlitCheckeredTinted16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, 0, tint, source.Pitch(), Pitch(),
                          PhaseOf(c));
}

// Hit tests only count the part that was actually drawn: a point on the source outside
// the drawn (clipped) rectangle is not under a visible pixel.
void Tqo_PlainPic::BlitWithHitTest(Tqo_Element* element, int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                                   const Tqo_MemSur& source, uint8_t mask) {
    const Clip c = ClipWhole(*this, source, x, y);
    DrawPlainOrKeyed(*this, source, c, mask);
    // Turns the mouse position into source coordinates: mouse 130 over a picture drawn at 100 is
    // source column 30.
    const int64_t px = int64_t{mouseX} - x, py = int64_t{mouseY} - y;
    if (!InsideClip(c, px, py)) return;
    // An unkeyed source is hit anywhere in its drawn rectangle; a keyed one is missed where the
    // pixel has the key colour.
    if (!IsKeyed(source, mask) ||
        !source.IsPixelColor(static_cast<int32_t>(px), static_cast<int32_t>(py), source.ColorKey()))
        if (HoverCandidateSink != nullptr) HoverCandidateSink(element);
}

void Tqo_PlainPic::BlitRectWithHitTest(Tqo_Element* element, int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                                       const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask) {
    const Clip c = ClipRect(*this, source, srcRect, x, y);
    DrawPlainOrKeyed(*this, source, c, mask);
    // The rectangle's corner is what lands at (x, y), so it is added back: mouse 130, x 100 and
    // srcRect.Left 40 give source column 70.
    const int64_t px = int64_t{mouseX} - x + srcRect.Left, py = int64_t{mouseY} - y + srcRect.Top;
    if (!InsideClip(c, px, py)) return;
    if (!IsKeyed(source, mask) ||
        !source.IsPixelColor(static_cast<int32_t>(px), static_cast<int32_t>(py), source.ColorKey()))
        if (HoverCandidateSink != nullptr) HoverCandidateSink(element);
}

void Tqo_PlainPic::BlitCheckeredWithHitTest(Tqo_Element* element, int32_t mouseX, int32_t mouseY, int32_t x,
                                            int32_t y, const Tqo_MemSur& source) {
    const Clip c = ClipWhole(*this, source, x, y);
    if (c.Empty()) return;
    BlitCheckered16(source.Pixels(), Pixels(), c.src, c.dstX, c.dstY, 0, source.Pitch(), Pitch(), PhaseOf(c));
    const int64_t px = int64_t{mouseX} - x, py = int64_t{mouseY} - y;
    if (!InsideClip(c, px, py)) return;
    // Half of the points never hit: those with an even sum of source coordinates report a match at
    // once. The others hit unless their pixel is 0, the key used for the drawing.
    if (!source.IsPixelColorCheckered(static_cast<int32_t>(px), static_cast<int32_t>(py), 0))
        if (HoverCandidateSink != nullptr) HoverCandidateSink(element);
}

// Fills `dest` with one word per source pixel: 0 where the pixel has the source's key colour or
// column + row is odd, 0x0841 elsewhere. The words are written one after another regardless of
// dest's pitch, so a 3 x 2 source fills the first 6 words. A source without pixels needs no room
// and returns true.
bool Tqo_PlainPic::MakeCheckerMask(const Tqo_MemSur& source, Tqo_MemSur& dest) {
    const int64_t w = source.Pixels() ? source.Width() : 0;
    const int64_t h = source.Pixels() ? source.Height() : 0;
    const int64_t need = w * h;
    // Counts whole pitches, including any gap at a row's end, because the mask is written straight
    // through the gaps.
    const int64_t room = dest.Pixels() ? int64_t{dest.Pitch()} / 2 * dest.Height() : 0;
    if (need > room) return false;  // the mask would not fit: write nothing
    uint16_t* out = dest.Pixels();
    for (int64_t row = 0; row < h; ++row)
        for (int64_t col = 0; col < w; ++col) {
            const uint16_t s = source.PixelAt(static_cast<int32_t>(col), static_cast<int32_t>(row));
            *out++ = (s == source.ColorKey() || ((col + row) & 1) != 0) ? 0 : 0x0841;
        }
    return true;
}

void CreateFramePictures() {
    // Makes a repeated call free the earlier pair first; pointers taken from WorkPic or LightPic
    // before the call are then invalid.
    FreeFramePictures();
    // Stored before it is sized, so if SetSize throws, the next FreeFramePictures can still delete
    // it.
    WorkPic() = new Tqo_PlainPic();
    WorkPic()->SetSize(800, 600);
    LightPic() = new Tqo_PlainPic();
    LightPic()->SetSize(800, 600);
}

// May be called at any time, also twice in a row: deleting a null pointer does nothing, and each
// pointer is cleared after its picture is gone.
void FreeFramePictures() {
    delete LightPic();
    LightPic() = nullptr;
    delete WorkPic();
    WorkPic() = nullptr;
}

}  // namespace qc

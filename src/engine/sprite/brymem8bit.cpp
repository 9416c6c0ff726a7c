/*
 * Turns one palette-indexed sprite frame at a time into RGB565 pixels in a reusable block and
 * hands the result to a picture or a surface. SetCapacity must have made the block before Expand
 * or ExpandSmall can fill it; both go through Fits and then ExpandSpriteFrame, which also works on
 * memory supplied by other callers. The current frame is described by width_ and height_, and 0 x
 * 0 means there is nothing to draw. The hit-test point is shared state that has to be set before a
 * blit.
 */
#include "engine/sprite/brymem8bit.h"

#include <algorithm>
#include <cstring>

#include "base/single_state.h"
#include "engine/sprite/role_palette.h"
#include "base/errors.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineSpriteBrymem8bitInstances {
    int32_t SpriteHitX = 0;
    int32_t SpriteHitY = 0;
};

int32_t& SpriteHitX() { return Instance<EngineSpriteBrymem8bitInstances>().SpriteHitX; }
int32_t& SpriteHitY() { return Instance<EngineSpriteBrymem8bitInstances>().SpriteHitY; }

// Colour-transform codes:
//   0          checkerboard as requested, no table
//   1 .. 9     as requested, table T
//   10, 20     checkerboard on, no table
//   11 .. 19   checkerboard on, table T - 10
//   21 .. 30   as requested, table T
//   31 and up  checkerboard on, table (T mod 10) + 20 (40 gives the empty table 20)
//   negative   as requested, no table
// The three-quarter expansion decodes the codes the same way, so a small sprite drawn with
// a dithered tint (11 .. 19, 31 .. 40) looks like its full-size drawing instead of
// vanishing through one of the empty tables.
TransformDecode DecodeTransform(int32_t t, bool checkerRequested) {
    if (t <= 0) return {0, checkerRequested};
    if (t <= 9) return {t, checkerRequested};
    // 20 has to be caught here: the t <= 30 case would pass it on as table 20 with the
    // checkerboard only as requested.
    if (t == 10 || t == 20) return {0, true};
    if (t <= 19) return {t - 10, true};
    if (t <= 30) return {t, checkerRequested};
    // 35 gives 35 % 10 + 20 = table 25.
    return {t % 10 + 20, true};
}

Tbrymem8bit::Tbrymem8bit() = default;
Tbrymem8bit::~Tbrymem8bit() = default;

void Tbrymem8bit::SetCapacity(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || width > platform::Surface::kMaxSide || height > platform::Surface::kMaxSide)
        throw RangeError();
    const int32_t bytes = width * height * 2 + 8;
    capacityWidth_ = width;
    capacityHeight_ = height;
    // Only the byte count is compared, so going from 4 x 6 to 6 x 4 (56 bytes both) keeps the
    // block and the frame in it.
    if (pixels_ && bytes == allocatedBytes_) return;
    pixels_ = std::make_unique<uint16_t[]>(static_cast<std::size_t>(bytes) / 2);
    allocatedBytes_ = bytes;
    width_ = height_ = 0;
}

bool Tbrymem8bit::Fits(int32_t fw, int32_t fh, std::size_t frameBytes, const uint8_t* framePixels,
                       const uint16_t* palette) const {
    if (fw <= 0 || fh <= 0 || !pixels_ || framePixels == nullptr || palette == nullptr) return false;
    // The area is compared, not the sides, because rows are packed by the frame's own width: 600 x
    // 10 fits a capacity of 100 x 100.
    const int64_t count = int64_t{fw} * fh;
    return count <= int64_t{capacityWidth_} * capacityHeight_ && static_cast<uint64_t>(count) <= frameBytes;
}

void ExpandSpriteFrame(uint16_t* out, int32_t x, int32_t y, uint8_t checker, int32_t fw, int32_t fh,
                       const uint8_t* src, const uint16_t* palette, int32_t transform, bool small, int32_t& width,
                       int32_t& height) {
    width = height = 0;
    const TransformDecode d = DecodeTransform(transform, checker != 0);
    // The table is indexed by the RGB565 colour, not by the palette index, so it applies after the
    // palette look-up.
    const uint16_t* table = d.Table ? RoleColorTable(d.Table) : nullptr;
    // The phase is fixed to the screen: a pixel is kept where r + c + x + y is odd.
    const int32_t phase = static_cast<int32_t>((int64_t{x} + y) & 1);
    if (!small) {
        width = fw;
        height = fh;
        for (int32_t r = 0; r < fh; ++r) {
            const uint8_t* s = src + static_cast<std::size_t>(r) * fw;
            uint16_t* o = out + static_cast<std::size_t>(r) * fw;
            if (!table && !d.Checker) {
                for (int32_t c = 0; c < fw; ++c) o[c] = palette[s[c]];
                continue;
            }
            for (int32_t c = 0; c < fw; ++c) {
                uint16_t colour = palette[s[c]];
                if (table) colour = table[colour];
                // Runs after the table so that the dither's zeros are not recoloured. At (3, 4)
                // the phase is 1: pixel (0, 0) stays and its right neighbour becomes 0.
                if (d.Checker && ((r + c + phase) & 1) == 0) colour = 0;
                o[c] = colour;
            }
        }
        return;
    }
    // Rows and columns 0, 4, 8, ... are dropped.
    const int32_t ow = fw - (fw + 3) / 4;
    // (n + 3) / 4 counts the multiples of 4 below n: a side of 10 loses 0, 4 and 8 and keeps 7. A
    // side of 1 keeps nothing.
    const int32_t oh = fh - (fh + 3) / 4;
    if (ow <= 0 || oh <= 0) return;
    width = ow;
    height = oh;
    uint16_t* o = out;
    // The dither counts written rows and columns. Source columns 3 and 5 become neighbours once 4
    // is dropped, and with source indexes they would get the same dither value.
    int32_t orow = 0;
    for (int32_t r = 0; r < fh; ++r) {
        if (r % 4 == 0) continue;
        const uint8_t* s = src + static_cast<std::size_t>(r) * fw;
        int32_t ocol = 0;
        for (int32_t c = 0; c < fw; ++c) {
            if (c % 4 == 0) continue;
            uint16_t colour = palette[s[c]];
            if (table) colour = table[colour];
            if (d.Checker && ((orow + ocol + phase) & 1) == 0) colour = 0;
            *o++ = colour;
            ++ocol;
        }
        ++orow;
    }
}

void Tbrymem8bit::Expand(int32_t x, int32_t y, uint8_t checker, int32_t fw, int32_t fh, const uint8_t* src,
                         std::size_t frameBytes, const uint16_t* palette, int32_t transform) {
    // Cleared first, so a rejected frame cannot leave the previous one to be drawn again.
    width_ = height_ = 0;
    if (!Fits(fw, fh, frameBytes, src, palette)) return;
    ExpandSpriteFrame(pixels_.get(), x, y, checker, fw, fh, src, palette, transform, false, width_, height_);
}

void Tbrymem8bit::ExpandSmall(int32_t x, int32_t y, uint8_t checker, int32_t fw, int32_t fh, const uint8_t* src,
                              std::size_t frameBytes, const uint16_t* palette, int32_t transform) {
    width_ = height_ = 0;
    // The room is tested for the full-size frame, although the reduced one needs less.
    if (!Fits(fw, fh, frameBytes, src, palette)) return;
    ExpandSpriteFrame(pixels_.get(), x, y, checker, fw, fh, src, palette, transform, true, width_, height_);
}

void Tbrymem8bit::BlitToPicture(int32_t x, int32_t y, Tqo_Element* owner, uint8_t keyMask, Tqo_PlainPic& picture) {
    BlitPixelsToPicture(pixels_.get(), width_, height_, x, y, owner, keyMask, picture);
}

void Tbrymem8bit::BlitPixelsToPicture(const uint16_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
                                      Tqo_Element* owner, uint8_t keyMask, Tqo_PlainPic& picture) {
    if (!pixels || width <= 0 || height <= 0) return;
    // The source surface only reads the pixels.
    surface_.AttachPixels(const_cast<uint16_t*>(pixels), width, height, width * 2);
    surface_.SetKeyMask(keyMask);
    // Without the key set here, zero pixels are transparent only in the meaning of keyMask 1.
    if (keyMask == 1) surface_.SetColorKey(0);
    picture.BlitWithHitTest(owner, SpriteHitX(), SpriteHitY(), x, y, surface_, keyMask);
}

void Tbrymem8bit::CopyToBitmap(platform::Surface& bitmap, bool skipZero) const {
    if (width_ <= 0 || height_ <= 0) return;
    platform::LockedPixels lp;
    if (!bitmap.Lock(lp)) return;
    const int32_t w = std::min(width_, lp.width);
    const int32_t h = std::min(height_, lp.height);
    for (int32_t r = 0; r < h; ++r) {
        // The source row step is the full width_, even when w was clipped; the target's pitch is
        // in bytes, hence the byte pointer below.
        const uint16_t* s = pixels_.get() + static_cast<std::size_t>(r) * width_;
        auto* d = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(lp.pixels) +
                                              static_cast<std::size_t>(r) * lp.pitch);
        if (!skipZero) {
            std::memcpy(d, s, static_cast<std::size_t>(w) * 2);
            continue;
        }
        for (int32_t c = 0; c < w; ++c)
            if (s[c] != 0) d[c] = s[c];
    }
    bitmap.Unlock();
}

uint16_t Tbrymem8bit::PixelAt(int32_t x, int32_t y) const {
    // An empty buffer has width_ 0 and returns here, before pixels_ is touched, which may still be
    // null.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace qc

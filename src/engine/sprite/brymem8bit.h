// The sprite work buffer: every 8-bit sprite frame the composer draws is expanded here
// into RGB565 pixels (palette look-up, optional colour transform, optional screen-fixed
// checkerboard dithering, optionally at three-quarter size) and then handed over, either
// by a colour-keyed blit with hit test into a 16-bit picture or by a copy onto a 16-bit
// surface. Pixel value 0 is transparent throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/picture/plain_pic.h"
#include "platform/surface.h"

namespace qc {

class Tqo_Element;

// The hit-test point that sprite blits test against, in the coordinates of the pictures
// sprites are drawn into. The world model copies the mouse point here before drawing.
int32_t& SpriteHitX();
int32_t& SpriteHitY();

// Drawing positions far outside any picture are pulled in to +-1,000,000 at the public
// drawing operations, so that adding frame offsets can never overflow.
constexpr int32_t kDrawCoordLimit = 1000000;
inline int32_t ClampDrawCoord(int32_t v) {
    return v < -kDrawCoordLimit ? -kDrawCoordLimit : v > kDrawCoordLimit ? kDrawCoordLimit : v;
}

// What a colour-transform code means: the table it selects (0 for none) and whether it
// forces the checkerboard on.
struct TransformDecode {
    int32_t Table = 0;
    bool Checker = false;
};
// Both expansions decode the code this way (see the .cpp for the table of codes).
TransformDecode DecodeTransform(int32_t transform, bool checkerRequested);

// The expansion itself, into `out` (room for frameWidth x frameHeight pixels): at full size
// or, with `small`, at three-quarter size. Sets width and height of what it wrote (0 x 0
// when nothing). The caller has checked the frame's pixels and the room.
void ExpandSpriteFrame(uint16_t* out, int32_t x, int32_t y, uint8_t checker, int32_t frameWidth,
                       int32_t frameHeight, const uint8_t* framePixels, const uint16_t* palette, int32_t transform,
                       bool small, int32_t& width, int32_t& height);

class Tbrymem8bit {
public:
    Tbrymem8bit();
    ~Tbrymem8bit();
    Tbrymem8bit(const Tbrymem8bit&) = delete;
    Tbrymem8bit& operator=(const Tbrymem8bit&) = delete;

    // Makes the pixel block width x height pixels (plus 8 spare bytes); a block of the same
    // size stays in use. Negative or oversized sizes raise a range error.
    void SetCapacity(int32_t width, int32_t height);

    // Expands a frame of frameWidth x frameHeight palette indexes (`framePixels` holds
    // `frameBytes` bytes) at full size. (x, y) is the frame's screen position and only sets
    // the checkerboard's phase. A frame larger than the capacity, or whose pixels are not
    // all there, leaves the buffer empty (0 x 0) so that nothing is drawn.
    void Expand(int32_t x, int32_t y, uint8_t checker, int32_t frameWidth, int32_t frameHeight,
                const uint8_t* framePixels, std::size_t frameBytes, const uint16_t* palette, int32_t transform);
    // The same at three-quarter size: every source row and column whose index is a
    // multiple of 4 is dropped.
    void ExpandSmall(int32_t x, int32_t y, uint8_t checker, int32_t frameWidth, int32_t frameHeight,
                     const uint8_t* framePixels, std::size_t frameBytes, const uint16_t* palette,
                     int32_t transform);

    // Blits the buffer into `picture` at (x, y), clipped, zero pixels left out (with
    // keyMask 1), and makes `owner` the hover candidate when (SpriteHitX, SpriteHitY) falls
    // on a copied pixel.
    void BlitToPicture(int32_t x, int32_t y, Tqo_Element* owner, uint8_t keyMask, Tqo_PlainPic& picture);
    // The same for width x height expanded pixels kept elsewhere (the sprite cache's).
    void BlitPixelsToPicture(const uint16_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
                             Tqo_Element* owner, uint8_t keyMask, Tqo_PlainPic& picture);
    // Copies the buffer into the top-left of `bitmap` (clipped to it); with skipZero only
    // the non-zero pixels are written, so the bitmap's content shows through.
    void CopyToBitmap(platform::Surface& bitmap, bool skipZero) const;

    int32_t CapacityWidth() const { return capacityWidth_; }
    int32_t CapacityHeight() const { return capacityHeight_; }
    int32_t AllocatedBytes() const { return allocatedBytes_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const uint16_t* Pixels() const { return pixels_.get(); }
    // The pixel at (x, y) of the current frame; 0 outside it.
    uint16_t PixelAt(int32_t x, int32_t y) const;

private:
    bool Fits(int32_t frameWidth, int32_t frameHeight, std::size_t frameBytes, const uint8_t* framePixels,
              const uint16_t* palette) const;

    int32_t capacityWidth_ = 0;
    int32_t capacityHeight_ = 0;
    int32_t allocatedBytes_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::unique_ptr<uint16_t[]> pixels_;
    Tqo_MemSur surface_;
};

}  // namespace qc
